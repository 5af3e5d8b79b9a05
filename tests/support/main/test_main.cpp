/*
 * Runs tests that need an event-loop application but no GUI, returning 77 before any set-up when
 * postgres is chosen and STORE_TEST_PG is unset or empty.
 */
#include <QCoreApplication>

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
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
