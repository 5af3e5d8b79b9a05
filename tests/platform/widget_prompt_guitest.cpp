/*
 * Drives the real dialogs of WidgetPrompt and checks the font substitutions. A prompt call blocks
 * in its own event loop until the dialog closes, so each test first queues a helper on a zero
 * timer and then makes the call. The helper runs inside that loop, finds the active modal widget,
 * notes what it shows and answers it. The results reach the test through pointers and captured
 * references, which are read after the call returns.
 */
#include <platform/widgets/Fonts.h>
#include <platform/widgets/WidgetPrompt.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <functional>

using namespace plat;

namespace {

// What a message box showed. The test owns it and it must live until the box is answered, because
// the timer writes through a pointer.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with a key press, noting what it showed.
void answerWith(Qt::Key key, Seen* seen) {
    // The timer fires only once an event loop runs, which here is the one inside the prompt call.
    // Queued after that call, it would come too late and the box would wait forever.
    QTimer::singleShot(0, [key, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerWith(key, seen); // not shown yet
            return;
        }
        // Noted before the key press, since the key closes the box.
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        QTest::keyClick(box, key);
    });
}

} // namespace

TEST(WidgetPrompt, ShowsMessageBoxesAndReturnsTheAnswer) {
    // The title expected wherever a row passes an empty one.
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8("発注仕入"));
    WidgetPrompt prompt;
    const QString text = QString::fromUtf8("日報が使用できません！\nリトライしますか？");
    const QString appTitle = QString::fromUtf8("発注仕入");
    const QString ownTitle = QString::fromUtf8("確認");

    struct Case {
        const char* name;
        // Gets the title and returns the prompt's answer. message and error have no answer, so
        // their rows return true to fit the same comparison.
        std::function<bool(const QString&)> show;
        Qt::Key key;
        bool answer;
        QMessageBox::Icon icon;
        QString title;
    } cases[] = {
        {"message",
         [&](const QString& t) {
             prompt.message(text, t);
             return true;
         },
         Qt::Key_Return, true, QMessageBox::Information, QString()},
        {"error",
         [&](const QString& t) {
             prompt.error(text, t);
             return true;
         },
         Qt::Key_Return, true, QMessageBox::Critical, QString()},
        {"warning, Enter is Yes", [&](const QString& t) { return prompt.warningYesNo(text, t); },
         Qt::Key_Return, true, QMessageBox::Warning, ownTitle},
        {"warning, Esc is No", [&](const QString& t) { return prompt.warningYesNo(text, t); }, Qt::Key_Escape,
         false, QMessageBox::Warning, QString()},
        {"question, Enter is Yes", [&](const QString& t) { return prompt.question(text, t); }, Qt::Key_Return,
         true, QMessageBox::Question, QString()},
        {"question, Esc is No", [&](const QString& t) { return prompt.question(text, t); }, Qt::Key_Escape,
         false, QMessageBox::Question, ownTitle},
        {"question with No preset, Enter is No",
         [&](const QString& t) { return prompt.questionDefaultNo(text, t); }, Qt::Key_Return, false,
         QMessageBox::Question, QString()},
        {"question with No preset, Y is Yes",
         [&](const QString& t) { return prompt.questionDefaultNo(text, t); }, Qt::Key_Y, true,
         QMessageBox::Question, QString()},
    };
    for (const Case& c : cases) {
        Seen seen;
        answerWith(c.key, &seen);
        EXPECT_EQ(c.show(c.title), c.answer) << c.name;
        EXPECT_EQ(seen.text, text) << c.name;
        EXPECT_EQ(seen.icon, c.icon) << c.name;
        // Example: the row "warning, Enter is Yes" passes its own title and must see it, while
        // "warning, Esc is No" passes none and must see the application's display name.
        EXPECT_EQ(seen.title, c.title.isEmpty() ? appTitle : c.title) << c.name;
    }
}

namespace {

// Runs step on the next file dialog once it is shown.
void onFileDialog(std::function<void(QFileDialog*)> step) {
    QTimer::singleShot(0, [step] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The step sends keys and reads child widgets, so it waits until the dialog is visible and
        // not merely the active modal one.
        if (!d || !d->isVisible()) {
            onFileDialog(step); // not shown yet
            return;
        }
        step(d);
    });
}

} // namespace

TEST(WidgetPrompt, SaveFileDialogSuggestsANameAndAddsTheEnding) {
    WidgetPrompt prompt;
    QTemporaryDir dir;
    const QString suggested = dir.filePath(QStringLiteral("list.csv"));
    const QList<Prompt::FileFilter> csv{{QStringLiteral("CSV"), {QStringLiteral("*.csv")}}};

    // Esc cancels: no path.
    QString shownName;
    onFileDialog([&](QFileDialog* d) {
        // The name belongs to the line edit inside Qt's own file dialog. A native system dialog
        // has no such child.
        shownName = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(prompt.saveFileName(QStringLiteral("CSV"), csv, suggested), QString());
    EXPECT_EQ(shownName, QStringLiteral("list.csv"));

    // A name typed without its ending gets the filter's.
    onFileDialog([](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setFocus();
        // Selects the suggested name so that typing replaces it. Otherwise the new text could be
        // added to list.csv.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("orders"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The typed name has no folder and no ending: orders becomes orders.csv in the folder of the
    // suggested path.
    EXPECT_EQ(prompt.saveFileName(QStringLiteral("CSV"), csv, suggested),
              dir.filePath(QStringLiteral("orders.csv")));
}

TEST(Fonts, GothicFacesAreSubstituted) {
    // The test main installs the substitutions, as the programs do.
    for (const char* face : {"ＭＳ ゴシック", "MS Gothic"})
        EXPECT_TRUE(QFont::substitutes(QString::fromUtf8(face))
                        .contains(QStringLiteral("IPAGothic"), Qt::CaseInsensitive))
            << face;
    // The proportional faces need a proportional substitute. Each face is checked in its
    // full-width and its ASCII spelling, since a font may be asked for by either.
    for (const char* face : {"ＭＳ Ｐゴシック", "MS PGothic"})
        EXPECT_TRUE(QFont::substitutes(QString::fromUtf8(face))
                        .contains(QStringLiteral("IPAPGothic"), Qt::CaseInsensitive))
            << face;

    // QFont keeps the family that was asked for, even when another one is drawn.
    const QFont f = fonts::gothic(16, true);
    EXPECT_EQ(f.family(), QString::fromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    // QFontInfo tells which font is really used, so this can hold only on a machine where the
    // substitute is installed.
    if (QFontDatabase::hasFamily(QStringLiteral("IPAGothic")))
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("IPAGothic"));
}
