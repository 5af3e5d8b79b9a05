#include <platform/Prompt.h>
#include <platform/widgets/Numedit.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using plat::TNumEdit;

namespace {

// A window with the box and a second field to move the focus to.
struct Box {
    QWidget window;
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    Box() {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(edit);
        l->addWidget(other);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
    // Focus enters the box with its text selected (Tab order), as from the previous field.
    void enter() {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Focus in, caret at the end, nothing selected.
    void enterAtEnd() {
        enter();
        QTest::keyClick(edit, Qt::Key_End);
    }
    void type(const char* keys) { QTest::keyClicks(edit, QString::fromLatin1(keys)); }
    void key(Qt::Key k) { QTest::keyClick(edit, k); }
};

} // namespace

TEST(TNumEdit, FourDigitsRefuseAFifthAndTheNegativeLimit) {
    Box b;
    b.edit->SetMaxDegits(4);
    b.edit->SetValue(9999);
    b.enterAtEnd();
    QSignalSpy beeps(b.edit, &TNumEdit::beeped);
    b.type("1");
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(b.edit->text(), u"9999"_s);
    EXPECT_EQ(b.edit->Value(), 9999);
    b.type("-");
    EXPECT_EQ(b.edit->text(), u"-9999"_s);
    EXPECT_EQ(b.edit->Value(), -9999);
    b.type("0");
    EXPECT_EQ(beeps.count(), 2) << "-99990 is refused as -10000 would be";
    EXPECT_EQ(b.edit->Value(), -9999);
    b.edit->SetValue(-1000);
    QTest::keyClick(b.edit, Qt::Key_Home);
    QTest::keyClick(b.edit, Qt::Key_Right);
    b.type("1");
    EXPECT_EQ(beeps.count(), 3) << "-11000 has five digits";
}

TEST(TNumEdit, ZeroDisplayAndTheFirstDigit) {
    Box b;
    b.edit->ZeroDisplay = true;
    b.edit->SetValue(0);
    EXPECT_EQ(b.edit->text(), u"0"_s);
    b.enterAtEnd();
    b.type("5");
    EXPECT_EQ(b.edit->text(), u"5"_s);
    EXPECT_EQ(b.edit->cursorPosition(), 1);
    b.edit->SetValue(0);
    b.type("0");
    EXPECT_EQ(b.edit->text(), u"0"_s);
    b.type("07");
    EXPECT_EQ(b.edit->text(), u"7"_s);

    Box empty;
    empty.edit->SetValue(0);
    EXPECT_EQ(empty.edit->text(), QString()) << "zero shows nothing without ZeroDisplay";
}

TEST(TNumEdit, EnteringSelectsAndTheFirstDigitReplaces) {
    Box b;
    b.edit->SetMaxDegits(4);
    b.edit->SetValue(9999);
    b.enter();
    EXPECT_EQ(b.edit->selectedText(), u"9999"_s);
    b.type("12");
    EXPECT_EQ(b.edit->text(), u"12"_s);
    EXPECT_EQ(b.edit->Value(), 12);
}

TEST(TNumEdit, BackspaceToEmpty) {
    for (bool zero : {true, false}) {
        Box b;
        b.edit->ZeroDisplay = zero;
        b.edit->SetValue(123);
        b.enterAtEnd();
        b.key(Qt::Key_Backspace);
        EXPECT_EQ(b.edit->text(), u"12"_s);
        EXPECT_EQ(b.edit->Value(), 12);
        b.key(Qt::Key_Backspace);
        b.key(Qt::Key_Backspace);
        EXPECT_EQ(b.edit->text(), zero ? u"0"_s : QString());
        EXPECT_EQ(b.edit->Value(), 0);
    }
}

TEST(TNumEdit, DeleteTakesTheCharacterAfterTheCaret) {
    Box b;
    b.edit->SetValue(4567);
    b.enterAtEnd();
    b.key(Qt::Key_Home);
    b.key(Qt::Key_Right);
    b.key(Qt::Key_Delete);
    EXPECT_EQ(b.edit->text(), u"467"_s);
    EXPECT_EQ(b.edit->cursorPosition(), 1);
}

TEST(TNumEdit, MinusTogglesSignAndColour) {
    Box b;
    const QColor normal = b.edit->palette().color(QPalette::Text);
    b.edit->SetValue(25);
    b.enterAtEnd();
    b.type("-");
    EXPECT_EQ(b.edit->text(), u"-25"_s);
    EXPECT_EQ(b.edit->palette().color(QPalette::Text), QColor(Qt::red));
    b.type("-");
    EXPECT_EQ(b.edit->text(), u"25"_s);
    EXPECT_EQ(b.edit->palette().color(QPalette::Text), normal);

    b.edit->CanNegative = false;
    QSignalSpy beeps(b.edit, &TNumEdit::beeped);
    b.type("-");
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(b.edit->Value(), 25);
}

TEST(TNumEdit, CommaFormatMovesTheCaretOverANewComma) {
    Box b;
    b.edit->CommaFormat = true;
    b.edit->SetValue(123);
    b.enterAtEnd();
    b.type("4");
    EXPECT_EQ(b.edit->text(), u"1,234"_s);
    EXPECT_EQ(b.edit->cursorPosition(), 5);
    b.type("5");
    EXPECT_EQ(b.edit->text(), u"12,345"_s);
    EXPECT_EQ(b.edit->cursorPosition(), 6);
    b.key(Qt::Key_Backspace);
    EXPECT_EQ(b.edit->text(), u"1,234"_s);
    EXPECT_EQ(b.edit->cursorPosition(), 5);
}

TEST(TNumEdit, EighteenDigitsExact) {
    Box b;
    ASSERT_TRUE(b.edit->SetMaxDegits(18));
    b.edit->ZeroDisplay = true;
    b.edit->SetValue(0);
    b.enterAtEnd();
    b.type("999999999999999999");
    EXPECT_EQ(b.edit->Value(), 999999999999999999LL);
    EXPECT_EQ(b.edit->text(), u"999999999999999999"_s);
    QSignalSpy beeps(b.edit, &TNumEdit::beeped);
    b.type("9");
    EXPECT_EQ(beeps.count(), 1);
    b.key(Qt::Key_Backspace);
    b.type("7");
    EXPECT_EQ(b.edit->Value(), 999999999999999997LL) << "a double would round this";
}

TEST(TNumEdit, MaxDegitsOutsideTheLimitsIsRefused) {
    Box b;
    plat::RecordingPrompt prompt;
    b.edit->setPrompt(&prompt);
    b.edit->SetMaxDegits(4);
    EXPECT_FALSE(b.edit->SetMaxDegits(19));
    EXPECT_FALSE(b.edit->SetMaxDegits(0));
    EXPECT_EQ(prompt.texts(),
              (QStringList{u"MaxDegitsは1～18までです。"_s, u"MaxDegitsは1～18までです。"_s}));
    EXPECT_EQ(b.edit->MaxDegits(), 4);
}

TEST(TNumEdit, LettersPasteAndFocusColours) {
    Box b;
    b.edit->ChangeColor = true;
    b.edit->SetValue(12);
    b.enterAtEnd();
    EXPECT_EQ(b.edit->palette().color(QPalette::Base), QColor(Qt::cyan));
    b.type("a.,x");
    EXPECT_EQ(b.edit->text(), u"12"_s);
    QApplication::clipboard()->setText(u"3a4"_s);
    QTest::keyClick(b.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.edit->text(), u"1234"_s);
    b.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(b.edit->palette().color(QPalette::Base), b.edit->ExitColor);
}

TEST(TNumEdit, WithoutPartChangeTheCaretStaysAtTheEnd) {
    Box b;
    b.edit->PartChange = false;
    b.edit->AutoSelect = false;
    b.edit->SetValue(345);
    b.enter();
    EXPECT_EQ(b.edit->cursorPosition(), 3);
    b.key(Qt::Key_Left);
    b.key(Qt::Key_Home);
    EXPECT_EQ(b.edit->cursorPosition(), 3);
    b.type("6");
    EXPECT_EQ(b.edit->text(), u"3456"_s);
}
