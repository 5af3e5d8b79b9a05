/*
 * Drives the remarks window that F5 opens from the slip selection window, and follows its lines
 * from the ini file into the fields, back into the file with F10 and onto the printed slip. The
 * steps inside withDialog run while the window is open; what was saved or printed is looked at
 * after it has closed. Each test has a store fixture of its own, so the remarks of one do not
 * reach another.
 */
#include "FormprintScreen.h"

#include <formprint/Remarks.h>
#include <formprint/windows/BikouInput.h>

#include <platform/IniFile.h>

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using formprinttest::FormprintScreen;
using formprinttest::PdfText;

namespace {

// Lines count from 1. The result is null when the dialog has no field of that name.
QLineEdit* lineOf(QWidget* dialog, int n) {
    return dialog->findChild<QLineEdit*>(u"txtBikouLine%1"_s.arg(n));
}

// Keys to the dialog's focused control.
void key(int k) {
    // The focus is looked up at each call, so a key that moves it decides where the next one goes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    QCoreApplication::processEvents();
}

// Clears the field with Delete before typing, because an empty text sends no keys and would leave
// the old content standing.
void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    formprinttest::typeText(e, text);
}

// Loads the file anew at each call. The fallback text tells a key that is missing from one that
// was written empty.
QString iniValue(const FormprintScreen& s, int n) {
    return plat::IniFile::load(s.fx.installation().procuraIni())
        .readString(u"SLIP"_s, u"BikouLine%1"_s.arg(n), u"<none>"_s);
}

} // namespace

TEST(BikouInput, OpensWithTheLinesOfTheFileAndF10WritesThem) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    s.open();
    // Written by hand after the program started: opening the window takes it over.
    s.fx.setProcura(u"SLIP"_s, u"BikouLine2"_s, u"手書きの行"_s);
    s.withDialog(Qt::Key_F5, [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), u"備考欄入力内容"_s);
        EXPECT_EQ(lineOf(d, 1)->text(), u"備考："_s);
        EXPECT_EQ(lineOf(d, 2)->text(), u"手書きの行"_s);
        EXPECT_EQ(d->findChild<QPushButton*>(u"btnF1"_s)->text(), u"F1 戻る"_s);
        EXPECT_EQ(d->findChild<QPushButton*>(u"btnF10"_s)->text(), u"F10 書込"_s);
        EXPECT_EQ(QApplication::focusWidget(), lineOf(d, 1))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        // End drops any selection and puts the cursor behind 備考：, so the typed text is added to it
        // and does not replace it.
        key(Qt::Key_End);
        formprinttest::typeText(lineOf(d, 1), u"月末締め"_s);
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), lineOf(d, 2));
        typeInto(lineOf(d, 5), u"以上"_s);
        key(Qt::Key_F10);
        EXPECT_TRUE(d->isVisible()); // stays open
        key(Qt::Key_F1);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(iniValue(s, 1), u"備考：月末締め"_s);
    EXPECT_EQ(iniValue(s, 2), u"手書きの行"_s);
    EXPECT_EQ(iniValue(s, 5), u"以上"_s);

    s.search(u"20080501"_s);
    s.press(Qt::Key_F10);
    const PdfText t(s.lastPdf());
    EXPECT_EQ(t.find(1, u"備考：月末締め"_s).size(), 1);
    EXPECT_EQ(t.find(1, u"以上"_s).size(), 1);
}

TEST(BikouInput, ClosingWithF1DropsTheEdits) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    s.fx.setProcura(u"SLIP"_s, u"BikouLine1"_s, u"元の備考"_s);
    s.open();
    // The whole file is compared byte for byte, so a rewrite that changes any other key fails as
    // well.
    const QByteArray before = storetest::fileBytes(s.fx.installation().procuraIni());
    s.withDialog(Qt::Key_F5, [&](QWidget* d) {
        typeInto(lineOf(d, 1), u"書き換え"_s);
        key(Qt::Key_F1);
    });
    EXPECT_EQ(storetest::fileBytes(s.fx.installation().procuraIni()), before);
    s.search(u"20080501"_s);
    s.press(Qt::Key_F10);
    const PdfText t(s.lastPdf());
    EXPECT_EQ(t.find(1, u"元の備考"_s).size(), 1);
    EXPECT_TRUE(t.find(1, u"書き換え"_s).isEmpty());
}

TEST(BikouInput, AnEmptyFirstLineStaysEmptyAfterARestart) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    s.open();
    s.withDialog(Qt::Key_F5, [&](QWidget* d) {
        typeInto(lineOf(d, 1), QString());
        key(Qt::Key_F10);
    });
    // The key has to be there with an empty value; a missing key would read as the fallback text.
    EXPECT_EQ(iniValue(s, 1), QString());

    s.open(); // the next start
    s.withDialog(Qt::Key_F5, [&](QWidget* d) { EXPECT_EQ(lineOf(d, 1)->text(), QString()); });
    s.search(u"20080501"_s);
    s.press(Qt::Key_F10);
    EXPECT_FALSE(PdfText(s.lastPdf()).page(1).contains(u"備考"_s));
}

TEST(BikouInput, ALineTakesNoMoreBytesThanItsBoxHolds) {
    FormprintScreen s;
    s.open();
    s.withDialog(Qt::Key_F5, [&](QWidget* d) {
        // In CP932 あ takes two bytes: 60 of them are 120 bytes, and the field stops taking them at
        // 51.
        typeInto(lineOf(d, 1), QString(60, u'あ'));
        EXPECT_EQ(lineOf(d, 1)->text(), QString(51, u'あ')); // 102 bytes
        typeInto(lineOf(d, 2), QString(60, u'あ'));
        EXPECT_EQ(lineOf(d, 2)->text(), QString(49, u'あ')); // 98 bytes: one more does not fit
        formprinttest::typeText(lineOf(d, 2), u"ab"_s);
        EXPECT_EQ(lineOf(d, 2)->text(), QString(49, u'あ') + u"a"_s);
        typeInto(lineOf(d, 3), u"caf\u00e9"_s); // a character CP932 lacks cannot be typed
        EXPECT_EQ(lineOf(d, 3)->text(), u"caf"_s);
        key(Qt::Key_F10);
    });
    EXPECT_EQ(iniValue(s, 1), QString(51, u'あ'));
    EXPECT_EQ(iniValue(s, 3), u"caf"_s);
}
