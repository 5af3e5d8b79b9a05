#include <procura/windows/Labelprint.h>
#include <procura/windows/Procura_main.h>

#include "OrderWindow.h"

#include <formprint/PdfText.h>

#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

const QString Choco = u"100000000001"_s;
const QString Chips = u"100000000002"_s;

// The compact screen of VMStocking "YES" with the history panel shown at start.
struct Screen : procuratest::OrderWindow {
    Screen() {
        fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
        fx.setVmpos(u"KIHON"_s, u"GINFODISP"_s, u"1"_s);
    }
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
    void enter(const QString& text = {}) {
        type(text);
        press(Qt::Key_Return);
    }
    // Order header, then lines by JAN with the quantity typed and the price as it is.
    void orderWith(const QList<std::pair<QString, QString>>& lines) {
        enter();
        enter();
        enter(u"1"_s);
        enter(u"1"_s);
        enter(u"1"_s);
        ASSERT_EQ(focus(), u"grdMain"_s) << prompt.texts().join(u" | "_s).toStdString();
        for (const auto& [jan, quantity] : lines) {
            enter(jan);
            enter(quantity);
            enter();
        }
    }
    QRect geometry(const QString& name) const { return find(name)->geometry(); }
    void goToRow(int row) {
        auto* grid = find<QTableView>(u"grdMain"_s);
        grid->setCurrentIndex(grid->model()->index(row - 1, SlipGrid::Name));
        QCoreApplication::processEvents();
    }
    void setSub(const QString& code, const QString& field, qint64 value) {
        fx.db().exec(u"UPDATE GoodsSub SET "_s + field + u" = :V WHERE 商品コード = :C"_s,
                     {{u":V"_s, value}, {u":C"_s, code}});
    }
};

} // namespace

TEST(HistoryPanel, F11OnAnEmptySlipHides) {
    Screen s;
    s.open();
    ASSERT_TRUE(s.shown(u"Panel1"_s));
    s.press(Qt::Key_F11);
    EXPECT_FALSE(s.shown(u"Panel1"_s));
    s.press(Qt::Key_F11); // hidden already: stays hidden
    EXPECT_FALSE(s.shown(u"Panel1"_s));
    EXPECT_TRUE(s.prompt.entries.isEmpty());
}

// WeekSet 10 days before the business day: week 2 of the cycle. Column 4 shows week 2, then 1, 8, 7.
TEST(HistoryPanel, FiguresOfTheCurrentLine) {
    Screen s;
    s.fx.setVmpos(u"KIHON"_s, u"WeekSet"_s, u"2008/04/21"_s);
    s.fx.setVmpos(u"KIHON"_s, u"GINFODISP"_s, u"0"_s);
    for (int w = 1; w <= 8; ++w) {
        s.setSub(Choco, u"仕入数%1週"_s.arg(w), 10 * w);
        s.setSub(Choco, u"販売数%1週"_s.arg(w), w);
    }
    for (int m = 1; m <= 12; ++m) {
        s.setSub(Choco, u"仕入数%1月"_s.arg(m), 5);
        s.setSub(Choco, u"販売数%1月"_s.arg(m), m);
        s.setSub(Choco, u"在庫数%1月"_s.arg(m), 100 + m);
        s.setSub(Chips, u"仕入数%1月"_s.arg(m), 1);
    }
    Tfrm_OrderInputMain& w = s.open();
    ASSERT_EQ(w.state().weekNumber, 2);
    ASSERT_FALSE(s.shown(u"Panel1"_s));
    s.orderWith({{u"4900000000016"_s, u"2"_s}, {u"4900000000023"_s, u"1"_s}});
    s.goToRow(1);
    s.press(Qt::Key_F11);
    ASSERT_TRUE(s.shown(u"Panel1"_s));
    const QStringList weeks{s.text(u"lblWS1"_s), s.text(u"lblWS2"_s), s.text(u"lblWS3"_s),
                            s.text(u"lblWS4"_s)};
    EXPECT_EQ(weeks, (QStringList{u"70"_s, u"80"_s, u"10"_s, u"20"_s}));
    EXPECT_EQ(s.text(u"lblWH1"_s), u"7"_s);
    EXPECT_EQ(s.text(u"lblWH4"_s), u"2"_s);
    EXPECT_EQ(s.text(u"lblWZ1"_s), u"0"_s); // never filled
    EXPECT_EQ(s.text(u"lblMS01"_s), u"5"_s);
    EXPECT_EQ(s.text(u"lblMH12"_s), u"12"_s);
    EXPECT_EQ(s.text(u"lblMZ05"_s), u"105"_s);
    EXPECT_EQ(s.text(u"lblTS"_s), u"60"_s);
    EXPECT_EQ(s.text(u"lblTH"_s), u"78"_s);
    EXPECT_EQ(s.text(u"lblTZ"_s), u"10"_s);
    EXPECT_EQ(s.text(u"lblWT1"_s), u"１週"_s);
    EXPECT_EQ(s.text(u"lblMT9"_s), u"９月"_s);
    EXPECT_EQ(s.text(u"lblMT10"_s), u"10月"_s);

    // The current line moves: the panel follows it; an empty row shows zeros.
    s.goToRow(2);
    EXPECT_EQ(s.text(u"lblTS"_s), u"12"_s);
    EXPECT_EQ(s.text(u"lblWS4"_s), u"0"_s);
    s.goToRow(3);
    EXPECT_EQ(s.text(u"lblTS"_s), u"0"_s);
    EXPECT_EQ(s.text(u"lblMS01"_s), u"0"_s);
    // Figures changed in the store show once the line of the goods is the current one again.
    s.setSub(Choco, u"仕入数1月"_s, 7);
    s.goToRow(1);
    EXPECT_EQ(s.text(u"lblMS01"_s), u"7"_s);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    // F11 again hides it.
    s.press(Qt::Key_F11);
    EXPECT_FALSE(s.shown(u"Panel1"_s));
}

// The compact layout: the window, the header rows, the detail panel and the history panel.
TEST(HistoryPanel, CompactLayoutPositions) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    EXPECT_EQ(w.size(), QSize(800, 550));
    EXPECT_EQ(s.geometry(u"pnlTitle"_s).height(), 24);
    EXPECT_EQ(s.geometry(u"pnlHeader"_s).height(), 118);
    for (const QString& n : {u"lblDenNo"_s, u"lblHattyubi"_s, u"lblShiire"_s, u"lblTantou"_s})
        EXPECT_EQ(s.geometry(n).y(), n == u"lblShiire"_s   ? 64
                                     : n == u"lblTantou"_s ? 92
                                                           : 36)
            << n.toStdString();
    for (const QString& n : {u"txtDenNo"_s, u"txtHatsuDay"_s})
        EXPECT_EQ(s.geometry(n).y(), 32) << n.toStdString();
    for (const QString& n : {u"txtShiire"_s, u"cmbShiire"_s})
        EXPECT_EQ(s.geometry(n).y(), 60) << n.toStdString();
    for (const QString& n : {u"txtTanCD"_s, u"cmbTantou"_s, u"txtSDenNo"_s})
        EXPECT_EQ(s.geometry(n).y(), 88) << n.toStdString();
    EXPECT_EQ(s.geometry(u"lblToday"_s).topLeft(), QPoint(640, 34));
    EXPECT_EQ(s.geometry(u"Panel4"_s).height(), 96);
    const QRect total = s.geometry(u"grdTotal"_s);
    EXPECT_EQ(s.find(u"grdTotal"_s)->parentWidget()->mapTo(&w, total.topRight()).x(), 800 - 4 - 1);
    EXPECT_EQ(s.find(u"StatusPanel1"_s)->width(), 680);

    // The history panel: no wider than the window, the rows at y 12, 30, 48, 66.
    const QRect panel = s.geometry(u"Panel1"_s);
    EXPECT_LE(panel.right(), 799);
    EXPECT_EQ(s.geometry(u"lblRS"_s), QRect(45, 30, 46, 17));
    EXPECT_EQ(s.geometry(u"lblRH"_s).y(), 48);
    EXPECT_EQ(s.geometry(u"lblRZ"_s).y(), 66);
    EXPECT_EQ(s.geometry(u"lblWT1"_s), QRect(95, 12, 34, 17));
    EXPECT_EQ(s.geometry(u"lblWS2"_s).x(), 95 + 36);
    EXPECT_EQ(s.geometry(u"lblWS4"_s).x(), 95 + 3 * 36);
    EXPECT_EQ(s.geometry(u"lblMT1"_s).x(), 95 + 3 * 36 + 34 + 7);
    EXPECT_EQ(s.geometry(u"lblMS12"_s).x(), 244 + 11 * 36);
    EXPECT_EQ(s.geometry(u"lblTT"_s), QRect(244 + 11 * 36 + 34 + 7, 12, 62, 17));
    EXPECT_LE(s.find(u"lblTZ"_s)->mapTo(&w, QPoint(61, 0)).x(), 799);
}

// F2 in purchase mode with KaiTagPrint "YES": the labels of the slip's lines, one job per line.
TEST(Labels, F2PrintsTheSlipsLabels) {
    Screen s;
    s.fx.setVmpos(u"Kaitori"_s, u"KaiTagPrint"_s, u"YES"_s);
    s.fx.setVmpos(u"KIHON"_s, u"ShiireBarcodeSelect"_s, u"YES"_s);
    s.fx.setVmpos(u"BARCODE"_s, u"GcodeJanPrint"_s, u"1"_s);
    s.fx.db().exec(u"UPDATE GoodsMst SET バーコード発行数 = 2 WHERE 商品コード = :C"_s, {{u":C"_s, Choco}});
    Tfrm_OrderInputMain& w = s.open();
    QTemporaryDir dir;
    w.labelPrint().setPdfFolder(dir.path());
    s.press(Qt::Key_F7);
    ASSERT_EQ(w.mode(), orders::Mode::Purchase);
    s.enter(); // a new purchase number
    s.enter(); // purchase date
    s.enter(u"1"_s);
    s.enter(u"1"_s);
    ASSERT_EQ(s.focus(), u"grdMain"_s) << s.prompt.texts().join(u" | "_s).toStdString();
    s.enter(u"4900000000016"_s);
    s.enter(u"3"_s);
    s.enter();
    s.enter(u"4900000000023"_s);
    s.enter(u"1"_s);
    s.enter();
    ASSERT_TRUE(s.shown(u"btnF2"_s));
    s.press(Qt::Key_F2);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    const formprinttest::PdfText first(dir.filePath(u"labels-1.pdf"_s));
    EXPECT_EQ(first.pageCount(), 6); // 3 × バーコード発行数 2
    EXPECT_TRUE(first.page(6).contains(u"4900000000016"_s)) << first.page(6).toStdString();
    EXPECT_TRUE(first.page(1).contains(u"¥210"_s)) << first.page(1).toStdString();
    const formprinttest::PdfText second(dir.filePath(u"labels-2.pdf"_s));
    EXPECT_EQ(second.pageCount(), 1);
    EXPECT_TRUE(second.page(1).contains(u"ポテトチップス"_s));
    // The slip stays on the screen; the cursor stands below its last line.
    EXPECT_EQ(w.grid().goodsCode(2), Chips);
    const QModelIndex current = s.find<QTableView>(u"grdMain"_s)->currentIndex();
    EXPECT_EQ(current.row() + 1, 3);
    EXPECT_EQ(current.column(), int(SlipGrid::Code));
}

// Without any printer the user is told and nothing else happens, the cursor included.
TEST(Labels, NoPrinter) {
    Screen s;
    s.fx.setVmpos(u"Kaitori"_s, u"KaiTagPrint"_s, u"YES"_s);
    Tfrm_OrderInputMain& w = s.open();
    w.labelPrint().setPrinters({}, {});
    s.press(Qt::Key_F7);
    s.enter();
    s.enter();
    s.enter(u"1"_s);
    s.enter(u"1"_s);
    s.enter(u"4900000000016"_s);
    s.enter(u"2"_s);
    s.enter();
    // The user goes back up to the line just typed.
    s.goToRow(1);
    auto* grid = s.find<QTableView>(u"grdMain"_s);
    const QModelIndex before = grid->currentIndex();
    ASSERT_EQ(before.row(), 0);
    s.press(Qt::Key_F2);
    EXPECT_EQ(s.prompt.texts(), QStringList{TfrmLabelPrint::noPrinterText()});
    EXPECT_EQ(w.grid().goodsCode(1), Choco);
    // Nothing printed: the cursor stays where the user had it.
    EXPECT_EQ(grid->currentIndex(), before);
}

// With ShirePricecardPrint "YES" a posted purchase prints the labels of the lines it posted, taken
// before the screen is reset.
TEST(Labels, PurchasePostingPrintsItsLabels) {
    Screen s;
    s.fx.setVmpos(u"KIHON"_s, u"ShirePricecardPrint"_s, u"YES"_s);
    Tfrm_OrderInputMain& w = s.open();
    QTemporaryDir dir;
    w.labelPrint().setPdfFolder(dir.path());
    s.press(Qt::Key_F7);
    s.enter();
    s.enter();
    s.enter(u"1"_s);
    s.enter(u"1"_s);
    s.enter(u"4900000000016"_s);
    s.enter(u"3"_s);
    s.enter();
    ASSERT_TRUE(s.shown(u"btnF10"_s));
    s.press(Qt::Key_F10);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(
        s.fx.db()
            .scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 商品コード = :C AND substr(発注番号, 9, 1) = '2'"_s,
                    {{u":C"_s, Choco}})
            .toLongLong(),
        1);
    EXPECT_FALSE(w.entry().hasTypedLines());
    const formprinttest::PdfText labels(dir.filePath(u"labels-1.pdf"_s));
    EXPECT_EQ(labels.pageCount(), 3);
    EXPECT_TRUE(labels.page(1).contains(u"100-000000-001"_s)) << labels.page(1).toStdString();
}
