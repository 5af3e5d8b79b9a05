// The error handler is the application object itself, so this test makes its own application
// instead of using the shared test main.
#include <platform/Prompt.h>
#include <platform/widgets/StoreApplication.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <stdexcept>

using namespace plat;

namespace {

// An entry field whose F10 handler fails the way a posting fails on an engine error.
class FailingEdit : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F10)
            throw std::runtime_error("database is locked");
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

TEST(StoreApplication, ShowsTheErrorAndTheWindowStaysUsable) {
    auto* app = static_cast<StoreApplication*>(QCoreApplication::instance());
    RecordingPrompt prompt;
    app->setPrompt(&prompt);

    FailingEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    QTest::keyClick(&edit, Qt::Key_F10);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.entries[0].text, QStringLiteral("database is locked"));

    QTest::keyClicks(&edit, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    EXPECT_EQ(prompt.entries.size(), 1);

    // A non-ASCII engine text arrives unchanged.
    StoreApplication::showException(&prompt,
                                    std::runtime_error(QString::fromUtf8("一意制約違反").toStdString()));
    EXPECT_EQ(prompt.entries.last().text, QString::fromUtf8("一意制約違反"));
    app->setPrompt(nullptr);
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
