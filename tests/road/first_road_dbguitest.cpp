// The road of one order through the programs, on one installation and through the windows with
// real key events: the order typed in Procura, F9 starting Formprint, the order form printed by
// Formprint's window into a PDF, the goods received against the order partly and then the rest,
// a return and its return slip printed the same way. After every step the whole transaction
// table, the stock rows, the records the step appended to the operation log and the daily
// report's department totals are compared with what the shop expects. Ledgerlist's lists, run
// from its window, show what is outstanding after the partial receipt, and at the end the order,
// the purchases and the return as the rows hold them.
#include "LedgerlistWindow.h"
#include "StoreRows.h"

#include <procura/OrderWindow.h>

#include <formprint/PdfText.h>
#include <support/PostingGoods.h>
#include <support/WindowScreen.h>
#include <support/WindowServices.h>

#include <core/DailyReport.h>
#include <core/DailyReportImage.h>
#include <core/SlipCounter.h>
#include <formprint/windows/FormprintMain.h>
#include <procura/windows/Procura_main.h>

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace postingtest;
using ledgerlist::ListKind;
using orders::Mode;
using procura::SlipGrid;
using storetest::fileBytes;

namespace {

std::string joined(const QStringList& l) {
    return l.join(u'\n').toStdString();
}

// Whether the layout text of a printed page has a line of these words, apart by blanks only.
bool hasLine(const QString& page, const QStringList& words) {
    QStringList quoted;
    for (const QString& w : words)
        quoted << QRegularExpression::escape(w);
    const QRegularExpression line(u"^\\s*"_s + quoted.join(u"\\s+"_s) + u"\\s*$"_s,
                                  QRegularExpression::MultilineOption);
    return line.match(page).hasMatch();
}

// The texts somewhere on a printed page, and lines of words on it.
void expectOnPage(const QString& page, const QStringList& texts, const QList<QStringList>& lines) {
    for (const QString& text : texts)
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    for (const QStringList& words : lines)
        EXPECT_TRUE(hasLine(page, words)) << words.join(u' ').toStdString() << "\n" << page.toStdString();
}

struct Road : procuratest::OrderWindow {
    Road() {
        fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        fx.setProcura(u"SLIP"_s, u"SlipProgramName"_s, QString::fromUtf8(FORMPRINT_PROGRAM));
        fx.setIni(fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    }

    // Types text into the focused field and confirms it with Enter.
    void enter(const QString& text = {}) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        if (!text.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), text);
        press(Qt::Key_Return);
    }
    // Types into the current cell of the grid (the first key opens its editor) and confirms it.
    void typeCell(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        press(Qt::Key_Return);
    }
    QTableView* gridView() const { return find<QTableView>(u"grdMain"_s); }
    // Characters typed one by one into whatever has the focus (the first opens a cell's editor).
    void type(const QString& text) {
        for (QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    // A click on a cell of the grid, then the queued events.
    void clickCell(int row, int column) {
        const QModelIndex i = gridView()->model()->index(row - 1, column);
        gridView()->scrollTo(i);
        QTest::mouseClick(gridView()->viewport(), Qt::LeftButton, {}, gridView()->visualRect(i).center());
        QCoreApplication::processEvents();
    }
    void backToProcura() {
        w->activateWindow();
        for (int i = 0; i < 200 && QApplication::activeWindow() != w.get(); ++i)
            QTest::qWait(10);
        ASSERT_EQ(QApplication::activeWindow(), w.get());
    }
    void expectNoMessages() {
        EXPECT_TRUE(prompt.entries.isEmpty()) << prompt.texts().join(u" | "_s).toStdString();
        prompt.clear();
    }

    // Every row of the transaction table in processing order: slip, line, goods, ordered,
    // price, order amount, received this time, its amount, received in all (NULL as empty).
    QStringList hattyu() {
        return roadtest::rowTexts(
            fx.db(), u"SELECT 発注番号, 行番号, 商品コード, 発注数, 発注単価, 発注金額, "
                     u"今回仕入数, 今回仕入金額, 合計仕入数 FROM Hattyu ORDER BY 処理ナンバー"_s);
    }
    // The stock rows of the three goods: code, stock, stock value, purchases in all (amount, quantity).
    QStringList goodsSub() {
        return roadtest::rowTexts(fx.db(),
                                  u"SELECT 商品コード, 在庫, 在庫金額, 仕入累計金額, 総仕入数 FROM GoodsSub "
                                  u"WHERE 商品コード IN (:A, :B, :C) ORDER BY 商品コード"_s,
                                  {{u":A"_s, Choco}, {u":B"_s, Chips}, {u":C"_s, Cells}});
    }

    // The operation log records appended since the last call.
    QStringList newLogRecords() {
        return roadtest::logRecordsFrom(fileBytes(w->startUp().operationLog()->path()), m_logSeen);
    }
    void skipLog() { newLogRecords(); }

    // The daily report's purchase totals of the departments 100 and 200 and of the day:
    // "department quantity amount", the missing department as "-".
    QStringList departmentTotals() {
        const core::DailyReportImage image(fileBytes(fx.dailyReportPath()));
        QStringList out;
        for (int dept : {100, 200}) {
            QString text = u"%1 -"_s.arg(dept);
            for (int slot = 0; slot < core::DailyReportImage::Departments; ++slot)
                if (image.code(slot) == dept)
                    text = u"%1 %2 %3"_s.arg(dept).arg(image.quantity(slot)).arg(image.amount(slot));
            out << text;
        }
        out << u"day %1 %2"_s.arg(image.dayQuantity()).arg(image.dayAmount());
        return out;
    }
    qint64 counter() const { return core::SlipCounter(fx.installation().numwriteIni()).read(); }

    // The order loaded in purchase mode by its number; the focus ends in the grid.
    void loadForPurchase(const QString& slip) {
        ASSERT_EQ(w->mode(), Mode::Purchase);
        ASSERT_EQ(focus(), u"txtDenNo"_s);
        enter(slip);
        ASSERT_TRUE(prompt.entries.isEmpty()) << prompt.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(focus(), u"txtNounyuDay"_s);
        enter();       // purchase date: the business day
        enter();       // supplier as loaded
        enter(u"1"_s); // staff 山田太郎
        ASSERT_EQ(focus(), u"grdMain"_s);
    }

    qsizetype m_logSeen = 0;
};

// Formprint's window on the same installation, its print dialog answered into a PDF file.
struct FormprintWindow : storetest::WindowServices {
    FormprintWindow(storetest::StoreFixture& fx, const QString& pdfName) : pdf(fx.root() + u'/' + pdfName) {
        prompt.defaultAnswer = true;
        prompt.onPrinter = [this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        };
        w = std::make_unique<formprint::TfrmFormprintMain>(buildServices(fx, core::Program::Formprint));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents();
    }
    void press(int key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key(key));
        QCoreApplication::processEvents();
    }
    // The list of the day's slips: slip number and supplier of each row.
    QStringList listed() const {
        QStringList out;
        for (int r = 0; r < storetest::control<QTableWidget>(*w, "grdSMain")->rowCount(); ++r)
            out << storetest::control<QTableWidget>(*w, "grdSMain")->item(r, 0)->text() + u'|' +
                       storetest::control<QTableWidget>(*w, "grdSMain")->item(r, 1)->text();
        return out;
    }
    // F10 on the selected slip: the text of the one page printed into the PDF file, with no error
    // shown; empty when there is none.
    QString printSelected() {
        press(Qt::Key_F10);
        for (const auto& e : prompt.entries)
            EXPECT_NE(e.kind, u"error"_s) << e.text.toStdString();
        if (!QFileInfo::exists(pdf)) {
            ADD_FAILURE() << "nothing printed into " << pdf.toStdString();
            return {};
        }
        const formprinttest::PdfText text(pdf);
        EXPECT_EQ(text.pageCount(), 1);
        return text.page(1);
    }

    QString pdf;
    std::unique_ptr<formprint::TfrmFormprintMain> w;
};

} // namespace

TEST(FirstRoad, OrderFormPurchasesAndReturn) {
    Road s;
    procura::Tfrm_OrderInputMain& w = s.open();
    s.skipLog(); // the start-up's records
    const QStringList reportAtStart = s.departmentTotals();
    EXPECT_EQ(joined(reportAtStart), joined({u"100 -"_s, u"200 -"_s, u"day 0 0"_s}));

    // 1. The order: header field by field, three lines, one quantity edited again, F10.
    ASSERT_EQ(s.text(u"txtDenNo"_s), u"0012"_s);
    s.enter();       // order date
    s.enter();       // delivery date
    s.enter(u"1"_s); // supplier 東京商事
    s.enter(u"2"_s); // delivery shop 駅前店
    s.enter(u"1"_s); // staff 山田太郎
    ASSERT_EQ(s.focus(), u"grdMain"_s);
    for (const Line& l : {Line{Choco, 8, 120}, Line{Chips, 4, 90}, Line{Cells, 2, 300}}) {
        s.typeCell(l.code);
        s.typeCell(QString::number(l.q));
        s.typeCell(QString::number(l.p));
    }
    s.clickCell(1, SlipGrid::Quantity); // 8 chocolates become 10, left by Tab
    s.type(u"10"_s);
    s.press(Qt::Key_Tab);
    s.expectNoMessages();
    s.press(Qt::Key_F10);
    s.expectNoMessages();
    EXPECT_EQ(w.message(), u"発行伝票番号： 2008050100012"_s);
    EXPECT_EQ(joined(s.hattyu()), joined({
                                      u"2008050100012|1|100000000001|10|120|1200|||0"_s,
                                      u"2008050100012|2|100000000002|4|90|360|||0"_s,
                                      u"2008050100012|3|200000000001|2|300|600|||0"_s,
                                  }));
    const QStringList stockAtStart = {u"100000000001|10|1200|0|0"_s, u"100000000002|0|0|0|0"_s,
                                      u"200000000001|24|7200|0|0"_s};
    EXPECT_EQ(joined(s.goodsSub()), joined(stockAtStart)); // an order leaves the stock alone
    EXPECT_EQ(joined(s.newLogRecords()), joined({
                                             u"$$ 2008050100012 25 2160 3"_s,
                                             u"## 100000000001 25 0 120 10 1200 10"_s,
                                             u"## 100000000002 25 0 90 4 360 0"_s,
                                             u"## 200000000001 25 0 300 2 600 24"_s,
                                         }));
    EXPECT_EQ(s.departmentTotals(), reportAtStart); // and the daily report
    EXPECT_EQ(s.counter(), 13);

    // 2. F9 starts Formprint, which prints the day's order form from its own window.
    s.press(Qt::Key_F9);
    EXPECT_EQ(s.shell.opened, QStringList{QString::fromUtf8(FORMPRINT_PROGRAM)});
    s.expectNoMessages();
    {
        FormprintWindow fp(s.fx, u"order-form.pdf"_s);
        EXPECT_EQ(storetest::control<QLineEdit>(*fp.w, "txtPrintDate")->text(), u"2008/05/01"_s);
        fp.press(Qt::Key_Return); // lists the day's order slips
        EXPECT_EQ(fp.listed(), QStringList{u"2008050100012|東京商事"_s});
        // Each line's quantity and amount under its name, and the slip's totals.
        expectOnPage(fp.printSelected(), {u"発注書"_s, u"2008050100012"_s, u"東京商事"_s, u"乾電池"_s},
                     {{u"チョコレート"_s, u"ミルク"_s, u"10"_s, u"1,200"_s},
                      {u"ポテトチップス"_s, u"うすしお"_s, u"4"_s, u"360"_s},
                      {u"合"_s, u"計"_s, u"16"_s, u"2,160"_s}});
    }
    s.backToProcura();

    // 3. The goods arrive in part: 6 chocolates (typed 5, edited to 6) and the 4 chips. The
    //    batteries' line, received at 0, writes no row but takes its department slot.
    s.press(Qt::Key_F7);
    s.loadForPurchase(u"2008050100012"_s);
    ASSERT_EQ(w.grid().lineCount(), 3);
    s.typeCell(u"5"_s);
    s.clickCell(2, SlipGrid::Quantity);
    s.type(u"4"_s);
    s.clickCell(1, SlipGrid::Quantity);
    s.type(u"6"_s);
    s.press(Qt::Key_Tab);
    s.expectNoMessages();
    s.press(Qt::Key_F10);
    s.expectNoMessages();
    EXPECT_EQ(joined(s.hattyu()), joined({
                                      u"2008050100012|1|100000000001|10|120|1200|6|720|6"_s,
                                      u"2008050100012|2|100000000002|4|90|360|4|360|4"_s,
                                      u"2008050100012|3|200000000001|2|300|600|||0"_s,
                                      u"2008050120012|1|100000000001||120||6|720|6"_s,
                                      u"2008050120012|2|100000000002||90||4|360|4"_s,
                                  }));
    EXPECT_EQ(joined(s.goodsSub()), joined({u"100000000001|16|1920|720|6"_s, u"100000000002|4|360|360|4"_s,
                                            u"200000000001|24|7200|0|0"_s}));
    EXPECT_EQ(joined(s.newLogRecords()), joined({
                                             u"$$ 2008050120012 2 1080 2"_s,
                                             u"## 100000000001 2 0 120 6 720 16"_s,
                                             u"## 100000000002 2 0 90 4 360 4"_s,
                                         }));
    EXPECT_EQ(joined(s.departmentTotals()), joined({u"100 10 1080"_s, u"200 0 0"_s, u"day 10 1080"_s}));
    EXPECT_EQ(s.counter(), 13); // a purchase against an order keeps the order's serial

    // Ledgerlist: 4 chocolates and the 2 batteries are still outstanding, the chips are not.
    {
        roadtest::LedgerlistWindow list(s.fx);
        EXPECT_EQ(joined(list.listed(ListKind::Outstanding)),
                  joined({u"発注残リスト"_s, u"0001|東京商事||||"_s, u"伝票番号|2008050100012||||"_s,
                          u"100000000001|チョコレート　ミルク|4900000000016|10|6|4"_s,
                          u"200000000001|乾電池　単３　４本|4500000000018|2|0|2"_s, u"合計|（伝票）||12||6"_s,
                          u"合計|（仕入先）||12||6"_s, u"|合計|（総合）|12||6"_s}));
    }
    s.backToProcura();

    // 4. The rest: the 4 chocolates still outstanding and the 2 batteries. A purchase row's
    //    合計仕入数 is what that slip received; the order rows carry the running totals.
    s.loadForPurchase(u"2008050100012"_s);
    s.typeCell(u"4"_s);
    s.clickCell(3, SlipGrid::Quantity);
    s.type(u"2"_s);
    s.press(Qt::Key_Tab);
    s.expectNoMessages();
    s.press(Qt::Key_F10);
    s.expectNoMessages();
    EXPECT_EQ(joined(s.hattyu()), joined({
                                      u"2008050100012|1|100000000001|10|120|1200|4|480|10"_s,
                                      u"2008050100012|2|100000000002|4|90|360|4|360|4"_s,
                                      u"2008050100012|3|200000000001|2|300|600|2|600|2"_s,
                                      u"2008050120012|1|100000000001||120||6|720|6"_s,
                                      u"2008050120012|2|100000000002||90||4|360|4"_s,
                                      u"2008050120012|1|100000000001||120||4|480|4"_s,
                                      u"2008050120012|3|200000000001||300||2|600|2"_s,
                                  }));
    EXPECT_EQ(joined(s.goodsSub()), joined({u"100000000001|20|2400|1200|10"_s, u"100000000002|4|360|360|4"_s,
                                            u"200000000001|26|7800|600|2"_s}));
    EXPECT_EQ(joined(s.newLogRecords()), joined({
                                             u"$$ 2008050120012 2 1080 2"_s,
                                             u"## 100000000001 2 0 120 4 480 20"_s,
                                             u"## 200000000001 2 0 300 2 600 26"_s,
                                         }));
    EXPECT_EQ(joined(s.departmentTotals()), joined({u"100 14 1560"_s, u"200 2 600"_s, u"day 16 2160"_s}));
    EXPECT_EQ(s.counter(), 13);

    // 5. A return: two chocolates back to 東京商事. It takes them from the stock and from the
    //    goods' purchase totals, and from the department and day totals.
    s.press(Qt::Key_F8);
    ASSERT_EQ(w.mode(), Mode::Return);
    ASSERT_EQ(s.focus(), u"txtShiire"_s);
    s.enter(u"1"_s);
    s.enter(u"1"_s);
    ASSERT_EQ(s.focus(), u"grdMain"_s);
    s.typeCell(Choco);
    s.typeCell(u"2"_s);
    s.typeCell(u"120"_s);
    s.expectNoMessages();
    EXPECT_EQ(w.grid().cell(1, SlipGrid::Amount), u"-240"_s);
    s.press(Qt::Key_F10);
    s.expectNoMessages();
    EXPECT_EQ(w.message(), u"発行伝票番号： 2008050130013"_s);
    const QStringList rows = s.hattyu();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.last().toStdString(), "2008050130013|1|100000000001||120||2|240|");
    EXPECT_EQ(joined(s.goodsSub()), joined({u"100000000001|18|2160|960|8"_s, u"100000000002|4|360|360|4"_s,
                                            u"200000000001|26|7800|600|2"_s}));
    EXPECT_EQ(joined(s.newLogRecords()), joined({
                                             u"$$ 2008050130013 2 -240 1"_s,
                                             u"## 100000000001 2 3 -120 -2 -240 18"_s,
                                         }));
    EXPECT_EQ(joined(s.departmentTotals()), joined({u"100 12 1320"_s, u"200 2 600"_s, u"day 14 1920"_s}));
    EXPECT_EQ(s.counter(), 14);

    // 6. Formprint prints the return slip of the day.
    s.press(Qt::Key_F9);
    EXPECT_EQ(s.shell.opened.size(), 2);
    {
        FormprintWindow fp(s.fx, u"return-slip.pdf"_s);
        QTest::mouseClick(storetest::control<QRadioButton>(*fp.w, "rdoReturn"), Qt::LeftButton);
        ASSERT_TRUE(storetest::control<QRadioButton>(*fp.w, "rdoReturn")->isChecked());
        storetest::control<QLineEdit>(*fp.w, "txtPrintDate")->setFocus();
        fp.press(Qt::Key_Return);
        EXPECT_EQ(fp.listed(), QStringList{u"2008050130013|東京商事"_s});
        const QString page = fp.printSelected();
        expectOnPage(
            page, {u"仕入返品伝票"_s, u"2008050130013"_s, u"東京商事"_s, u"御返品申し上げます"_s},
            {{u"チョコレート"_s, u"ミルク"_s, u"2"_s, u"240"_s}, {u"合"_s, u"計"_s, u"2"_s, u"240"_s}});
        EXPECT_FALSE(page.contains(u"ポテトチップス"_s)) << page.toStdString();
    }

    // 7. Ledgerlist at the end of the day: the order, the two purchases, the return, and nothing
    //    outstanding any more.
    roadtest::LedgerlistWindow list(s.fx);
    EXPECT_EQ(
        joined(list.listed(ListKind::Order)),
        joined({u"発注リスト"_s, u"0001|東京商事||||"_s, u"伝票番号|2008050100012||||"_s,
                u"100000000001|チョコレート　ミルク|4900000000016|10|120|1,200"_s,
                u"100000000002|ポテトチップス　うすしお|4900000000023|4|90|360"_s,
                u"200000000001|乾電池　単３　４本|4500000000018|2|300|600"_s, u"合計|（伝票）||16||2,160"_s,
                u"合計|（仕入先）||16||2,160"_s, u"|合計|（総合）|16||2,160"_s}));
    // Both receipts carry the order's number: one slip, each goods' quantities added up.
    EXPECT_EQ(
        joined(list.listed(ListKind::Purchase)),
        joined({u"仕入リスト"_s, u"0001|東京商事||||"_s, u"伝票番号|2008050120012||||"_s,
                u"100000000001|チョコレート　ミルク|4900000000016|10|120|1,200"_s,
                u"100000000002|ポテトチップス　うすしお|4900000000023|4|90|360"_s,
                u"200000000001|乾電池　単３　４本|4500000000018|2|300|600"_s, u"合計|（伝票）||16||2,160"_s,
                u"合計|（仕入先）||16||2,160"_s, u"|合計|（総合）|16||2,160"_s}));
    EXPECT_EQ(joined(list.listed(ListKind::PurchaseReturn)),
              joined({u"仕入返品リスト"_s, u"0001|東京商事||||"_s, u"伝票番号|2008050130013||||"_s,
                      u"100000000001|チョコレート　ミルク|4900000000016|2|120|240"_s,
                      u"合計|（伝票）||2||240"_s, u"合計|（仕入先）||2||240"_s, u"|合計|（総合）|2||240"_s}));
    EXPECT_EQ(list.listed(ListKind::Outstanding), QStringList{u"指定された範囲の発注残データがありません"_s});
}
