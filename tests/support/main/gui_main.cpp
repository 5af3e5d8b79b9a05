/*
 * Runs the GUI tests under a QApplication, offscreen unless QT_QPA_PLATFORM is set, and returns 77
 * before any Qt set-up when STORE_TEST_ENGINE is postgres and STORE_TEST_PG is unset or empty.
 */
#include <platform/widgets/Fonts.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* engine = std::getenv("STORE_TEST_ENGINE");
    const char* pg = std::getenv("STORE_TEST_PG");
    if (engine && std::strcmp(engine, "postgres") == 0 && (!pg || !*pg)) {
        std::fprintf(stderr, "STORE_TEST_PG is not set: PostgreSQL run skipped\n");
        return 77;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    plat::fonts::installSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
