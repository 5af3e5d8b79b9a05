/*
 * Plays the slip selection window through its keys: a date is searched, the day's slips are
 * listed, and F10 prints the selected one into a PDF that is read back as text. The tests share no
 * state, since each builds its own fixture, puts rows in the order table and then opens the
 * window, which takes its settings at that moment. Settings therefore have to be written before
 * open(). What the user would have been told or asked is read from the recording prompt, and the
 * number of print requests shows whether a key press got as far as the printer.
 */
#include "FormprintScreen.h"

#include <formprint/Remarks.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using formprinttest::FormprintScreen;
using formprinttest::PdfText;

namespace {

// A cell without an item gives an empty text, so the list has as many entries as the grid has rows
// and a comparison also checks the row count.
QStringList column(const QTableWidget* g, int c) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

// The column must have a header item; there is no check for null.
QString heading(const QTableWidget* g, int c) {
    return g->horizontalHeaderItem(c)->text();
}

} // namespace

TEST(FormprintMain, StartsOnTodayWithTheOrderFormKind) {
    FormprintScreen s;
    // The window belongs to the screen object. This reference holds until the next open(), which
    // destroys the window and builds a new one.
    auto& w = s.open();
    EXPECT_EQ(w.windowTitle(), u"発注・仕入返品伝票印刷"_s);
    EXPECT_EQ(storetest::control<QGroupBox>(w, "grpPrintSelect")->title(), u"印刷種別"_s);
    EXPECT_TRUE(storetest::control<QRadioButton>(w, "rdoOrder")->isChecked());
    EXPECT_EQ(storetest::control<QRadioButton>(w, "rdoOrder")->text(), u"発注書"_s);
    EXPECT_EQ(storetest::control<QRadioButton>(w, "rdoReturn")->text(), u"仕入返品伝票"_s);
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtPrintDate")->text(), u"2008/05/01"_s);
    EXPECT_EQ(storetest::control<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2008, 5, 1));
    // The date field has the focus from the start, which is why the tests below can press Enter
    // right after open().
    EXPECT_EQ(s.focus(), u"txtPrintDate"_s);
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->columnCount(), 2);
    EXPECT_EQ(heading(storetest::control<QTableWidget>(w, "grdSMain"), 0), u"伝票番号"_s);
    EXPECT_EQ(heading(storetest::control<QTableWidget>(w, "grdSMain"), 1), u"仕入先名"_s);
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 0);
    EXPECT_EQ(storetest::control<QCheckBox>(w, "chkPreView")->text(), u"プレビューを見る"_s);
    EXPECT_FALSE(storetest::control<QCheckBox>(w, "chkPreView")->isChecked());
    // The box exists but stays hidden until TaxPrn is set, as the next test does.
    EXPECT_FALSE(storetest::control<QCheckBox>(w, "chkTax")->isVisible());
    EXPECT_EQ(w.findChild<QLabel*>(u"lblVersion"_s)->text(), u"Ver 1.07"_s);
    EXPECT_EQ(w.width(), 330);
    for (int n : {1, 5, 10})
        EXPECT_TRUE(w.findChild<QPushButton*>(u"btnF%1"_s.arg(n))->isVisible()) << n;
    EXPECT_EQ(w.findChild<QPushButton*>(u"btnF1"_s)->text(), u"F1 終了"_s);
    EXPECT_EQ(w.findChild<QPushButton*>(u"btnF5"_s)->text(), u"F5 備考"_s);
    EXPECT_EQ(w.findChild<QPushButton*>(u"btnF10"_s)->text(), u"F10 印刷"_s);
    // The F9 button is looked up by name and must exist, although it is not shown.
    EXPECT_FALSE(w.findChild<QPushButton*>(u"btnF9"_s)->isVisible());
}

TEST(FormprintMain, SettingsShapeTheScreen) {
    FormprintScreen s;
    // Written in small letters on purpose of the comparison below: yes has to tick the box just as
    // YES does for the other settings.
    s.fx.setProcura(u"SLIP"_s, u"PreviewChk"_s, u"yes"_s);
    s.fx.setProcura(u"SLIP"_s, u"TaxPrn"_s, u"YES"_s);
    s.fx.setProcura(u"SLIP"_s, u"MakerDsp"_s, u"YES"_s);
    auto& w = s.open();
    EXPECT_TRUE(storetest::control<QCheckBox>(w, "chkPreView")->isChecked());
    EXPECT_TRUE(storetest::control<QCheckBox>(w, "chkTax")->isVisible());
    EXPECT_EQ(storetest::control<QCheckBox>(w, "chkTax")->text(), u"消費税印字"_s);
    // TaxPrn only brings the box into view; ticking it is left to the user.
    EXPECT_FALSE(storetest::control<QCheckBox>(w, "chkTax")->isChecked());
    // The maker column makes the window 90 pixels wider, 420 instead of 330.
    EXPECT_EQ(w.width(), 420);
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->width(), 410);
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->columnCount(), 3);
    EXPECT_EQ(heading(storetest::control<QTableWidget>(w, "grdSMain"), 2), u"メーカー名"_s);
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->columnWidth(2), 92);
}

TEST(FormprintMain, TheMakerColumnMovesF5AndF10RightWithTheWindow) {
    FormprintScreen s;
    // Where each key's button stands in the window, and its size.
    const auto buttons = [&] {
        QList<QRect> out;
        for (int n : {1, 5, 10}) {
            // Reads s.w at each call, so the same lambda measures whichever window is open. The
            // position is mapped to the window because a button may sit inside another widget.
            auto* b = s.w->findChild<QPushButton*>(u"btnF%1"_s.arg(n));
            out << QRect(b->mapTo(s.w.get(), QPoint(0, 0)), b->size());
        }
        return out;
    };
    s.open();
    // Kept as plain rectangles, since the buttons themselves go away with the first window.
    const QList<QRect> narrow = buttons();
    s.fx.setProcura(u"SLIP"_s, u"MakerDsp"_s, u"YES"_s);
    s.open();
    const QList<QRect> wide = buttons();
    ASSERT_EQ(s.w->width(), 420);

    EXPECT_EQ(wide[0], narrow[0]) << "F1 stays on the left";
    // Index 1 is F5 and index 2 is F10, in the order the lambda collects them.
    for (int i : {1, 2}) {
        EXPECT_EQ(wide[i], narrow[i].translated(90, 0)) << "F5 and F10 move right by 90 pixels";
        EXPECT_LT(wide[i - 1].right(), wide[i].left()) << "the buttons do not overlap";
    }
    // Both sides grow by the same 90 pixels, the window's width and the button's position, so the
    // gap is unchanged.
    EXPECT_EQ(420 - wide[2].right(), 330 - narrow[2].right()) << "F10 keeps its distance from the right edge";
}

TEST(FormprintMain, EnterInTheDateListsTheDaysSlipsAndF10PrintsTheSelectedOne) {
    FormprintScreen s;
    // The higher number is stored first, so the order of the list below comes from the slip number
    // and not from the order of the rows.
    s.rows.lines(u"2008050100002"_s, 13);
    s.rows.add({.slip = u"2008050100001"_s, .supplierName = u"大阪物産"_s, .supplier = 2});
    // The ninth digit is the kind: 3 makes this a return slip, which the order form list must
    // leave out.
    s.rows.add({.slip = u"2008050130001"_s});
    auto& w = s.open();
    // Nothing is typed, so Enter searches the day the field starts with.
    s.press(Qt::Key_Return);
    EXPECT_EQ(column(storetest::control<QTableWidget>(w, "grdSMain"), 0),
              (QStringList{u"2008050100001"_s, u"2008050100002"_s}));
    EXPECT_EQ(column(storetest::control<QTableWidget>(w, "grdSMain"), 1),
              (QStringList{u"大阪物産"_s, u"東京商事"_s}));
    EXPECT_EQ(s.focus(), u"grdSMain"_s);
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->currentRow(), 0);

    // The list starts on row 0; one Down selects row 1, the slip with 13 lines.
    s.press(Qt::Key_Down);
    EXPECT_EQ(w.screen().selected(), 1);
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.count(u"print"_s), 1);
    const PdfText t(s.lastPdf());
    ASSERT_EQ(t.pageCount(), 2);
    EXPECT_EQ(t.find(1, u"1/2"_s).size(), 1);
    EXPECT_EQ(t.find(2, u"2/2"_s).size(), 1);
    EXPECT_EQ(t.find(1, u"2008050100002"_s).size(), 1);
    // The rows are named by their running number, so 商品13 is the last line of the slip, and it has
    // to be on the second page.
    EXPECT_EQ(t.find(2, u"商品13"_s).size(), 1);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u'|').toStdString();
}

TEST(FormprintMain, CancellingThePrintDialogPrintsNothing) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    s.open();
    s.press(Qt::Key_Return);
    // Takes the place of the default answer yes for the next question, which is the print dialog.
    s.prompt.queueAnswers({false});
    s.press(Qt::Key_F10);
    // The request is recorded even though it was refused; only the missing file shows that nothing
    // was printed.
    EXPECT_EQ(s.count(u"print"_s), 1);
    EXPECT_FALSE(QFileInfo::exists(s.lastPdf()));
}

TEST(FormprintMain, TheReturnKindListsKindThreeAndPrintsAReturnSlip) {
    FormprintScreen s;
    // One slip for each kind digit from 0 to 3. The order form kind lists only the 0, the return
    // kind only the 3.
    s.rows.add({.slip = u"2008050100001"_s});
    s.rows.add({.slip = u"2008050110001"_s});
    s.rows.add({.slip = u"2008050120001"_s});
    s.rows.add({.slip = u"2008050130004"_s, .quantity = 2, .price = 300});
    auto& w = s.open();
    s.press(Qt::Key_Return);
    ASSERT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 1);

    // A change of kind empties the list; the search lists the return slips only.
    QTest::mouseClick(storetest::control<QRadioButton>(w, "rdoReturn"), Qt::LeftButton);
    EXPECT_TRUE(storetest::control<QRadioButton>(w, "rdoReturn")->isChecked());
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 0);
    // With the list empty there is no selected slip, so F10 must not even ask for a printer.
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.count(u"print"_s), 0);

    // Changing the kind does not search by itself; the date has to be entered again.
    s.search(u"20080501"_s);
    EXPECT_EQ(column(storetest::control<QTableWidget>(w, "grdSMain"), 0), (QStringList{u"2008050130004"_s}));
    s.press(Qt::Key_F10);
    const PdfText t(s.lastPdf());
    EXPECT_EQ(t.find(1, u"仕入返品伝票"_s).size(), 1);
    EXPECT_EQ(t.find(1, u"返品日："_s).size(), 1);
    // 2 × 300 = 600, and with a single line the total is the same figure.
    EXPECT_EQ(t.find(1, u"600"_s).size(), 2); // the line's amount and the total
}

TEST(FormprintMain, ASearchWithoutSlipsEmptiesTheListAndF10PrintsNothing) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 2);
    auto& w = s.open();
    s.press(Qt::Key_Return);
    // The list has to be filled first, or the empty list after the second search would prove
    // nothing.
    ASSERT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 1);

    s.search(u"20080502"_s);
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtPrintDate")->text(), u"2008/05/02"_s);
    EXPECT_EQ(s.messages(), QStringList{u"指定された日の「発注書」はありません"_s});
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 0);
    EXPECT_EQ(s.focus(), u"txtPrintDate"_s);
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.count(u"print"_s), 0);
    // No file name was asked for either, so the print did not start and then stop halfway.
    EXPECT_EQ(s.printed, 0);
}

TEST(FormprintMain, EditingTheDateEmptiesTheList) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    auto& w = s.open();
    s.press(Qt::Key_Return);
    ASSERT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 1);
    storetest::control<QLineEdit>(w, "txtPrintDate")->setFocus();
    // Position 9 is in front of the last digit of 2008/05/01. The typed 2 takes the place of the 1
    // and is not inserted before it.
    storetest::control<QLineEdit>(w, "txtPrintDate")->setCursorPosition(9);
    s.type(u"2"_s);
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtPrintDate")->text(), u"2008/05/02"_s);
    // No Enter was pressed: the edit alone empties the list, so slips of the old day cannot be
    // printed under the new date.
    EXPECT_EQ(storetest::control<QTableWidget>(w, "grdSMain")->rowCount(), 0);
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.count(u"print"_s), 0);
}

TEST(FormprintMain, ADateThatIsNotADateSaysSoWhenTheFieldIsLeft) {
    FormprintScreen s;
    auto& w = s.open();
    storetest::control<QLineEdit>(w, "txtPrintDate")->selectAll();
    // Eight digits are typed and the field keeps its slashes, so the message shows 2008/13/01.
    s.type(u"20081301"_s);
    s.press(Qt::Key_Tab);
    EXPECT_EQ(s.messages(), QStringList{u"日付が正しくありません：2008/13/01"_s});
    // A rejected date does not reach the calendar, which stays on the day it had.
    EXPECT_EQ(storetest::control<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2008, 5, 1));

    // Enter says it once and stays in the field.
    s.prompt.clear();
    // Day 30 and month 2 are each in range, but February has no such day. One message in the list
    // means that Enter and leaving the field do not both report it.
    s.search(u"20080230"_s);
    EXPECT_EQ(s.messages(), QStringList{u"日付が正しくありません：2008/02/30"_s});
    EXPECT_EQ(s.focus(), u"txtPrintDate"_s);

    // A good date leaving the field sets the calendar.
    s.prompt.clear();
    storetest::control<QLineEdit>(w, "txtPrintDate")->selectAll();
    s.type(u"20080615"_s);
    s.press(Qt::Key_Tab);
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(storetest::control<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2008, 6, 15));
}

TEST(FormprintMain, ADayPickedInTheCalendarIsSearched) {
    FormprintScreen s;
    // The slip lies on a day other than the starting one, so it can only be listed if the picked
    // day was searched.
    s.rows.lines(u"2008050300001"_s, 1);
    auto& w = s.open();
    // Sends the calendar's own signal instead of opening the popup and clicking a day in it.
    emit storetest::control<QDateEdit>(w, "DateTimePicker1")->calendarWidget()->clicked(QDate(2008, 5, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtPrintDate")->text(), u"2008/05/03"_s);
    EXPECT_EQ(column(storetest::control<QTableWidget>(w, "grdSMain"), 0), (QStringList{u"2008050300001"_s}));
}

TEST(FormprintMain, PerMakerASlipIsListedAndPrintedOncePerMaker) {
    FormprintScreen s;
    s.fx.setProcura(u"SLIP"_s, u"MakerDsp"_s, u"YES"_s);
    s.rows.add({.slip = u"2008050100001"_s,
                .maker = u"テスト電機"_s,
                .quantity = 2,
                .price = 500,
                .name = u"電池"_s});
    s.rows.add({.slip = u"2008050100001"_s,
                .maker = u"サンプル製菓"_s,
                .quantity = 3,
                .price = 100,
                .name = u"飴"_s});
    // A maker of NULL counts as a group of its own; it is listed first and shown as a full-width
    // space.
    s.rows.add({.slip = u"2008050100001"_s, .name = u"無名"_s, .makerNull = true});
    auto& w = s.open();
    s.press(Qt::Key_Return);
    // One slip number with three makers gives three rows, so the number alone does not say which
    // part gets printed.
    EXPECT_EQ(column(storetest::control<QTableWidget>(w, "grdSMain"), 0), QStringList(3, u"2008050100001"_s));
    EXPECT_EQ(column(storetest::control<QTableWidget>(w, "grdSMain"), 2),
              (QStringList{u"　"_s, u"サンプル製菓"_s, u"テスト電機"_s}));

    // Two steps down from row 0 reach テスト電機, whose only item is 電池.
    s.press(Qt::Key_Down);
    s.press(Qt::Key_Down);
    s.press(Qt::Key_F10);
    PdfText t(s.lastPdf());
    EXPECT_EQ(t.find(1, u"電池"_s).size(), 1);
    EXPECT_TRUE(t.find(1, u"飴"_s).isEmpty());
    EXPECT_TRUE(t.page(1).contains(u"合   計"_s));

    s.press(Qt::Key_Up);
    s.press(Qt::Key_F10);
    // Each print goes to a new file, so the text has to be read again from the latest one.
    t = PdfText(s.lastPdf());
    EXPECT_EQ(t.find(1, u"飴"_s).size(), 1);
    EXPECT_TRUE(t.find(1, u"電池"_s).isEmpty());
}

TEST(FormprintMain, PreviewShowsThePagesInsteadOfPrinting) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 3);
    auto& w = s.open();
    s.press(Qt::Key_Return);
    storetest::control<QCheckBox>(w, "chkPreView")->setChecked(true);
    s.press(Qt::Key_F10);
    // The preview is recorded under a kind of its own. Its pages still end up in the fixture's
    // PDF, which is how they can be read back here.
    EXPECT_EQ(s.count(u"print"_s), 0);
    EXPECT_EQ(s.count(u"preview"_s), 1);
    EXPECT_EQ(PdfText(s.lastPdf()).find(1, u"商品3"_s).size(), 1);
}

TEST(FormprintMain, TaxIsPrintedWhileTheBoxIsTicked) {
    FormprintScreen s;
    s.fx.setProcura(u"SLIP"_s, u"TaxPrn"_s, u"YES"_s);
    s.fx.setVmpos(u"KIHON"_s, u"TAXRATE"_s, u"5"_s);
    s.rows.add({.slip = u"2008050100001"_s, .quantity = 1, .price = 12345});
    auto& w = s.open();
    s.press(Qt::Key_Return);
    // The box is not ticked yet, so this print has to come without the tax although the setting is
    // on.
    s.press(Qt::Key_F10);
    EXPECT_FALSE(PdfText(s.lastPdf()).page(1).contains(u"消費税"_s));
    storetest::control<QCheckBox>(w, "chkTax")->setChecked(true);
    // Prints the same slip again with no new search: the list and its selection outlast a print.
    s.press(Qt::Key_F10);
    // 5 percent of 12345 is 617.25, printed as 617.
    EXPECT_EQ(PdfText(s.lastPdf()).find(1, u"617"_s).size(), 1);
}

TEST(FormprintMain, ALogoThatCannotBeLoadedIsNamedAndTheSlipPrintsWithoutIt) {
    FormprintScreen s;
    const QString logo = s.fx.root() + u"/none.png"_s;
    s.fx.setProcura(u"SLIP"_s, u"OrderLogo"_s, logo);
    s.rows.lines(u"2008050100001"_s, 1);
    s.open();
    s.press(Qt::Key_Return);
    s.press(Qt::Key_F10);
    // Exactly one message, and it must name the path, so the user can tell which file is at fault.
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages().first().contains(logo)) << s.messages().first().toStdString();
    EXPECT_EQ(PdfText(s.lastPdf()).find(1, u"商品1"_s).size(), 1);
}

TEST(FormprintMain, ASlipWhoseRowsAreGoneSaysSo) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    s.open();
    s.press(Qt::Key_Return);
    // The rows go after the slip was listed. F10 reads them again, finds none and must give the
    // message instead of printing an empty form.
    s.fx.db().exec(u"DELETE FROM Hattyu"_s);
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.messages(), QStringList{formprint::SlipPrintScreen::slipGoneMessage(u"2008050100001"_s)});
    EXPECT_EQ(s.count(u"print"_s), 0);
}

TEST(FormprintMain, F1ClosesTheWindow) {
    FormprintScreen s;
    auto& w = s.open();
    s.press(Qt::Key_F1);
    // Closing hides the window but does not destroy it, as the screen object still owns it; asking
    // it here is therefore valid.
    EXPECT_FALSE(w.isVisible());
}

TEST(FormprintMain, APrinterThatCannotBeOpenedSaysSo) {
    FormprintScreen s;
    s.rows.lines(u"2008050100001"_s, 1);
    const QString unwritable = s.fx.root() + u"/no-such-folder/slip.pdf"_s;
    // Replaces the fixture's own answer to the print dialog. The folder in the path does not
    // exist, so the PDF cannot be opened for writing.
    s.prompt.onPrinter = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(unwritable);
    };
    s.open();
    s.press(Qt::Key_Return);
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.messages(), QStringList{u"印刷できませんでした："_s + unwritable});
}
