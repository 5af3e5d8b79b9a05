// Line entry of the order entry window, driven by real key events on the offscreen platform: the
// goods lookup from the code cell (with the duplicate-code window), the limits, the order
// correction marks, the line keys, the goods search, the master price confirmation, the line check
// and the painting of the grid.
#include <procura/windows/Ex_Kanaken.h>
#include <procura/windows/MsgCheckInfo.h>
#include <procura/windows/MultiCodeCheck.h>
#include <procura/windows/Procura_main.h>
#include <procura/windows/SlipGridModel.h>

#include "OrderWindow.h"

#include <core/OperationLog.h>
#include <platform/Cp932.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

using C = SlipGrid::Column;

// The window with VMStocking "NO" (the normal layout).
struct Screen : procuratest::OrderWindow {
    Screen() { fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s); }

    QTableView* grid() const { return find<QTableView>(u"grdMain"_s); }
    QString cell(int row, int column) const { return w->grid().cell(row, column); }
    // The line as the grid shows it: columns 0, 1, 4 … 9
    // ("mark|No|name|stock|outstanding|quantity|price|amount").
    QString line(int row) const {
        QStringList cells;
        for (int c : {0, 1, 4, 5, 6, 7, 8, 9})
            cells << grid()->model()->index(row - 1, c).data().toString();
        return cells.join(u'|');
    }
    QString total(int column) const { return find<QTableWidget>(u"grdTotal"_s)->item(0, column)->text(); }
    QString label(const QString& name) const { return find<QLabel>(name)->text(); }
    std::pair<int, int> current() const {
        const QModelIndex i = grid()->currentIndex();
        return {i.row() + 1, i.column()};
    }
    // A cell editor is open and has the focus.
    bool editing() const { return focus() == u"cellEditor"_s; }

    // The widget that takes the keys; after a dialog closed, once the window is active again.
    QWidget* keyTarget() const {
        if (!QApplication::focusWidget()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    }
    // The text of the open cell editor.
    QString editorText() const {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e && e->objectName() == u"cellEditor"_s ? e->text() : u"(no editor)"_s;
    }

    // A key to keyTarget(), then the queued events.
    void press(int key) {
        QWidget* target = keyTarget();
        QTest::keyClick(target, Qt::Key(key));
        QCoreApplication::processEvents();
    }
    // Types characters one by one into whatever has the focus (the first one opens a cell's editor).
    void type(const QString& text) {
        for (QChar c : text) {
            QTest::keyClicks(keyTarget(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    void enter(const QString& text = {}) {
        type(text);
        press(Qt::Key_Return);
    }
    // A code, then Enter on the code, the quantity and the price as they are.
    void addLine(const QString& code) {
        enter(code);
        enter();
        enter();
    }
    void clickCell(int row, int column) {
        const QModelIndex i = grid()->model()->index(row - 1, column);
        grid()->scrollTo(i);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(i).center());
        QCoreApplication::processEvents();
    }
    // The colour a cell is painted in, a pixel inside its top left corner.
    QColor background(int row, int column) const {
        const QModelIndex i = grid()->model()->index(row - 1, column);
        grid()->scrollTo(i);
        const QImage image = grid()->viewport()->grab().toImage();
        return image.pixelColor(grid()->visualRect(i).topLeft() + QPoint(1, 1));
    }

    // Whether the grid (its cells, title row, scroll bar and frame) as last painted into the window
    // shows what painting it afresh shows: nothing left as it was before a change, however little
    // of the grid a change paints again.
    testing::AssertionResult gridOnScreenIsCurrent() const {
        const QRect area(grid()->mapTo(w.get(), QPoint(0, 0)), grid()->size());
        const QImage onScreen = w->screen()
                                    ->grabWindow(w->winId(), area.x(), area.y(), area.width(), area.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (onScreen.size() != fresh.size())
            return testing::AssertionFailure() << "the window's image of the grid has another size";
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                if (onScreen.pixel(x, y) != fresh.pixel(x, y)) {
                    const QModelIndex at = grid()->indexAt(grid()->viewport()->mapFrom(grid(), QPoint(x, y)));
                    return testing::AssertionFailure()
                           << "row " << at.row() + 1 << ", column " << at.column()
                           << " shows what it showed before (pixel " << x << ", " << y << ")";
                }
        return testing::AssertionSuccess();
    }

    // Order mode header by Enter from field to field: dates as they are, supplier 1, shop 0001,
    // staff 1; the grid then has the focus at row 1, column 2.
    void orderHeader() {
        enter();
        enter();
        enter(u"1"_s);
        enter(u"1"_s);
        enter(u"1"_s);
        ASSERT_EQ(focus(), u"grdMain"_s) << prompt.texts().join(u" | "_s).toStdString();
    }
    // Loads order slip `slip` in order correction (F8) or purchase (F7) and enters the grid.
    void loadSlip(orders::Mode mode, const QString& slip) {
        press(mode == orders::Mode::Correction ? Qt::Key_F8 : Qt::Key_F7);
        ASSERT_EQ(w->mode(), mode);
        enter(slip);
        if (mode == orders::Mode::Purchase) {
            enter(); // purchase date
            enter(); // supplier, as the slip filled it
        }
        enter(u"1"_s);
        ASSERT_EQ(focus(), u"grdMain"_s) << prompt.texts().join(u" | "_s).toStdString();
        ASSERT_TRUE(w->header().slipLoaded);
    }
    void orderRow(qint64 processingNo, const QString& slip, const QString& goods, qint64 ordered,
                  qint64 price, qint64 line) {
        fx.insertOrderLine({.processingNo = processingNo,
                            .slip = slip,
                            .goods = goods,
                            .name = u"商品"_s,
                            .ordered = ordered,
                            .price = price,
                            .line = line});
    }
    qint64 masterPrice(const QString& code) {
        QSqlQuery q = fx.db().prepare(u"SELECT 金額３ FROM GoodsMst WHERE 商品コード = :Code"_s);
        q.bindValue(u":Code"_s, code);
        core::Database::run(q);
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // The titles of the event records of the day's operation log.
    QStringList logEvents() {
        QFile f(w->startUp().operationLog()->path());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        QStringList titles;
        for (qsizetype at = core::oplog::HeaderSize; at + core::oplog::EventSize <= bytes.size();
             at += core::oplog::SlotSize) {
            if (bytes.mid(at, 2) == "**") {
                QByteArray title = bytes.mid(at + 6, 16);
                while (title.endsWith('\0'))
                    title.chop(1);
                titles << plat::cp932::decode(title);
            }
        }
        return titles;
    }
};

// Runs f on the next modal window once it is open (the caller then opens it).
template <class D> void onModal(std::function<void(D*)> f) {
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [f, poll, tries] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            f(d);
        } else if (++*tries < 300) {
            QTimer::singleShot(10, *poll);
        } else {
            ADD_FAILURE() << "no window opened";
            *poll = nullptr; // ends the cycle of the poll holding itself
        }
    };
    QTimer::singleShot(0, *poll);
}

// Text committed by the input method, as kana reach a field.
void commitText(QWidget* w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(w, &e);
}

// F6, then in the goods search: the kana through the input method, Enter to search, Enter to take
// the first goods found.
void takeFromSearch(Screen& s, const QString& kana) {
    onModal<TfrmEx_Kanaken>([kana](TfrmEx_Kanaken* d) {
        commitText(d->searchBox(), kana);
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QTest::keyClick(d->grid(), Qt::Key_Return);
    });
    s.press(Qt::Key_F6);
}

// A goods of the test's own beside the fixture's: its code, name, purchase price (金額３) and kana.
storetest::Goods ownGoods(const QString& code, const QString& name, qint64 cost, const QString& kana = {}) {
    storetest::Goods g;
    g.code = code;
    g.name = name;
    g.kana = kana;
    g.prices[2] = cost;
    return g;
}

} // namespace

TEST(LinesEntry, CodeEnterFillsTheLineAndTheDetailPanel) {
    Screen s;
    s.orderRow(1, u"2008043000001"_s, u"100000000001"_s, 4, 120, 1);
    s.open();
    s.orderHeader();
    EXPECT_TRUE(s.shown(u"btnF6"_s));
    EXPECT_FALSE(s.shown(u"btnF10"_s));
    s.enter(u"4900000000016"_s); // the JAN of 100000000001
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(s.cell(1, C::Code), u"100000000001"_s);
    EXPECT_EQ(s.cell(1, C::Second), u"4900000000016"_s); // Order2ndCode 0: ＪＡＮ
    EXPECT_EQ(s.line(1), u"|1|チョコレート　ミルク|10|4|1|120|120"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));
    EXPECT_EQ(s.total(1), u"1"_s);
    EXPECT_EQ(s.total(2), u"120"_s);
    EXPECT_TRUE(s.shown(u"btnF3"_s));
    EXPECT_TRUE(s.shown(u"btnF10"_s));
    EXPECT_EQ(s.label(u"lblJan"_s), u"4900000000016"_s);
    EXPECT_EQ(s.label(u"lblInstore"_s), u"2100000000012"_s);
    EXPECT_EQ(s.label(u"lblKataban"_s), u"CH-100-M"_s);
    EXPECT_EQ(s.label(u"lblGnameSub"_s), u"５０ｇ"_s);
    EXPECT_EQ(s.label(u"lblYouryou"_s), u"12"_s);

    // Quantity 3, price as it is: the cursor goes on to the code cell of row 2, editing.
    s.enter(u"3"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Price)));
    s.enter();
    EXPECT_EQ(s.line(1), u"|1|チョコレート　ミルク|10|4|3|120|360"_s);
    EXPECT_EQ(s.current(), std::make_pair(2, int(C::Code)));
    EXPECT_TRUE(s.editing());
    EXPECT_EQ(s.total(2), u"360"_s);
    // The detail panel follows the current row: row 2 has no goods.
    EXPECT_TRUE(s.label(u"lblJan"_s).isEmpty());
    s.clickCell(1, C::Name);
    EXPECT_EQ(s.label(u"lblJan"_s), u"4900000000016"_s);
    // Row 3 lies beyond the next free row: nothing can be typed there and F6 is not offered.
    s.clickCell(3, C::Code);
    EXPECT_FALSE(s.shown(u"btnF6"_s));
    s.type(u"1"_s);
    EXPECT_FALSE(s.editing());
    EXPECT_TRUE(s.cell(3, C::Code).isEmpty());
}

TEST(LinesEntry, LookupFailures) {
    Screen s;
    storetest::Goods noStockRow = ownGoods(u"300000000001"_s, u"在庫なし"_s, 0);
    noStockRow.jan = u"4900000000099"_s;
    noStockRow.withStockRow = false;
    s.fx.insertGoods(noStockRow);
    s.open();
    s.orderHeader();
    s.addLine(u"100000000001"_s);
    s.addLine(u"100000000002"_s);
    // A code nobody has, typed over row 1: the message, and the line goes; row 2 closes the gap.
    s.clickCell(1, C::Code);
    s.enter(u"999"_s);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"未登録コードです"_s});
    EXPECT_EQ(s.cell(1, C::Code), u"100000000002"_s);
    EXPECT_EQ(s.cell(1, C::No), u"1"_s);
    EXPECT_FALSE(s.w->grid().hasCode(2));
    EXPECT_EQ(s.total(1), u"1"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Code)));
    // A goods without its stock row: the integrity message, the new row stays empty.
    s.prompt.clear();
    s.clickCell(2, C::Code);
    s.enter(u"4900000000099"_s);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"データの整合性が取れてない\nこのデータでは無理"_s});
    EXPECT_TRUE(s.line(2).remove(u'|').isEmpty());
    // Characters outside the filter never reach the cell.
    s.prompt.clear();
    s.clickCell(2, C::Code);
    s.type(u"ab.1#-"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"未登録コードです"_s}) << "ab1- was looked up";
}

TEST(LinesEntry, DuplicateCodeWindowShowsTheMatchesAndTakesTheChoice) {
    Screen s;
    // "LR6-4P" is 型番１ of 200000000001 and the in-store code of a new goods.
    storetest::Goods caseGoods = ownGoods(u"300000000002"_s, u"電池ケース"_s, 75);
    caseGoods.instore = u"LR6-4P"_s;
    caseGoods.stock = 7;
    s.fx.insertGoods(caseGoods);
    s.open();
    s.orderHeader();
    QStringList listed;
    QList<bool> red;
    onModal<TfrmMultiCodeCheck>([&](TfrmMultiCodeCheck* d) {
        QTableWidget* g = d->grid();
        for (int r = 0; r < g->rowCount(); ++r) {
            listed << g->item(r, 0)->text() + u' ' + g->item(r, 5)->text();
            for (int c = 0; c < 6; ++c)
                red << (g->item(r, c)->foreground().color() == QColor(Qt::red));
        }
        QTest::keyClick(g, Qt::Key_F10); // swallowed
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Return);
    });
    s.enter(u"LR6-4P"_s);
    EXPECT_EQ(listed, (QStringList{u"200000000001 乾電池　単３　４本"_s, u"300000000002 電池ケース"_s}));
    // Row 1: 型番１ matched; row 2: インストアコード.
    EXPECT_EQ(
        red, (QList<bool>{false, false, false, false, true, false, false, false, true, false, false, false}));
    EXPECT_EQ(s.cell(1, C::Code), u"300000000002"_s);
    EXPECT_EQ(s.line(1), u"|1|電池ケース|7|0|1|75|75"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));

    // Cancel leaves the code cell empty.
    s.clickCell(2, C::Code);
    onModal<TfrmMultiCodeCheck>([](TfrmMultiCodeCheck* d) { QTest::keyClick(d->grid(), Qt::Key_F1); });
    s.enter(u"LR6-4P"_s);
    EXPECT_TRUE(s.cell(2, C::Code).isEmpty());
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
}

// A goods whose 商品コード has 8 digits cannot be found by it (8 digits are searched as a JAN), but
// chosen in the duplicate-code window it is taken by that code.
TEST(LinesEntry, DuplicateCodeWindowTakesAnEightDigitGoodsCode) {
    Screen s;
    storetest::Goods shortCode = ownGoods(u"49000123"_s, u"輸入菓子"_s, 150);
    shortCode.instore = u"K-77"_s;
    shortCode.stock = 4;
    storetest::Goods other = ownGoods(u"300000000009"_s, u"菓子箱"_s, 60);
    other.kataban1 = u"K-77"_s;
    s.fx.insertGoods(shortCode);
    s.fx.insertGoods(other);
    s.open();
    s.orderHeader();

    s.enter(u"49000123"_s);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"入力されたコードは存在しません"_s});
    EXPECT_TRUE(s.cell(1, C::Code).isEmpty());
    s.prompt.clear();

    QStringList listed;
    onModal<TfrmMultiCodeCheck>([&](TfrmMultiCodeCheck* d) {
        for (int r = 0; r < d->grid()->rowCount(); ++r)
            listed << d->grid()->item(r, 0)->text();
        QTest::keyClick(d->grid(), Qt::Key_Down);
        QTest::keyClick(d->grid(), Qt::Key_Return);
    });
    s.enter(u"K-77"_s);
    EXPECT_EQ(listed, (QStringList{u"300000000009"_s, u"49000123"_s}));
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(s.cell(1, C::Code), u"49000123"_s);
    EXPECT_EQ(s.line(1), u"|1|輸入菓子|4|0|1|150|150"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));
}

TEST(LinesEntry, SameGoodsAgainJumpsToItsLine) {
    Screen s;
    s.open();
    s.orderHeader();
    for (const QString& code :
         {u"100000000001"_s, u"100000000002"_s, u"100000000003"_s, u"200000000001"_s, u"200000000002"_s})
        s.addLine(code);
    ASSERT_EQ(s.current(), std::make_pair(6, int(C::Code)));
    s.enter(u"4900000000030"_s); // the JAN of row 3's goods
    EXPECT_EQ(s.current(), std::make_pair(3, int(C::Quantity)));
    EXPECT_TRUE(s.line(6).remove(u'|').isEmpty());
    EXPECT_EQ(s.w->grid().lineCount(), 5);
    EXPECT_EQ(s.total(1), u"5"_s);
}

TEST(LinesEntry, QuantityAndPriceLimits) {
    Screen s;
    s.open();
    s.orderHeader();
    s.enter(u"100000000001"_s);
    // The quantity cell refuses "-" outside purchase mode and "." anywhere.
    s.type(u"-3.0001"_s);
    EXPECT_EQ(s.editorText(), u"30001"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.w->message(), u"数量は３００００までです"_s);
    EXPECT_EQ(s.cell(1, C::Quantity), u"30001"_s);
    EXPECT_EQ(s.cell(1, C::Amount), u"120"_s); // not recomputed
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));
    s.enter(u"20000"_s);
    EXPECT_TRUE(s.w->message().isEmpty());
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Price)));
    // 20000 × 5001 is over the amount limit; × 5000 passes.
    s.enter(u"5001"_s);
    EXPECT_EQ(s.w->message(), u"処理限度額オーバーです  F10実行は押さないでください"_s);
    EXPECT_EQ(s.cell(1, C::Amount), u"2400000"_s);
    s.enter(u"5000"_s);
    EXPECT_TRUE(s.w->message().isEmpty());
    EXPECT_EQ(s.cell(1, C::Amount), u"100000000"_s);
    EXPECT_EQ(s.total(2), u"100000000"_s);
    EXPECT_TRUE(s.shown(u"btnF10"_s));
    // One more yen on a second line is over the slip total: F10 goes, the totals stay.
    s.enter(u"100000000002"_s);
    EXPECT_EQ(s.w->message(), u"処理限度金額オーバー  F10実行は押さないでください"_s);
    EXPECT_FALSE(s.shown(u"btnF10"_s));
    EXPECT_EQ(s.total(2), u"100000000"_s);
}

TEST(LinesEntry, PriceCellTakesOneMinusAndSaysWhenItIsNoNumber) {
    Screen s;
    s.open();
    s.orderHeader();
    s.enter(u"100000000001"_s);
    s.enter();
    ASSERT_EQ(s.current(), std::make_pair(1, int(C::Price)));
    s.type(u"--."_s);
    EXPECT_EQ(s.editorText(), u"-"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"入力に誤りがあります"_s});
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Price)));
    EXPECT_EQ(s.cell(1, C::Amount), u"120"_s);
}

TEST(LinesEntry, PriceNoUseMovesOnAfterTheQuantity) {
    Screen s;
    s.fx.setProcura(u"KIHON"_s, u"PriceNoUse"_s, u"YES"_s);
    s.open();
    s.orderHeader();
    s.enter(u"100000000001"_s);
    s.enter(u"2"_s);
    EXPECT_EQ(s.current(), std::make_pair(2, int(C::Code)));
    EXPECT_TRUE(s.editing());
    EXPECT_EQ(s.cell(1, C::Amount), u"240"_s);
    // The price cannot be edited.
    s.clickCell(1, C::Price);
    s.type(u"9"_s);
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.cell(1, C::Price), u"120"_s);
}

TEST(LinesEntry, OrderCorrectionMarksAndF3) {
    Screen s;
    for (int n = 1; n <= 3; ++n)
        s.orderRow(n, u"2008050100005"_s, u"10000000000"_s + QString::number(n), 10, 100, n);
    s.open();
    s.loadSlip(orders::Mode::Correction, u"2008050100005"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));
    EXPECT_EQ(s.line(1), u"|1|商品|10|10|10|100|0"_s);
    s.enter(u"8"_s);
    EXPECT_EQ(s.line(1), u"減|1|商品|10|10|8|100|-200"_s);
    s.enter(); // the price as loaded: no mark of its own; on to row 2
    EXPECT_EQ(s.current(), std::make_pair(2, int(C::Quantity)));
    s.enter(u"0"_s);
    EXPECT_EQ(s.cell(2, C::Mark), u"取消"_s);
    EXPECT_EQ(s.cell(2, C::Amount), u"-1000"_s);
    s.enter();
    s.enter(u"12"_s);
    EXPECT_EQ(s.cell(3, C::Mark), u"増"_s);
    EXPECT_EQ(s.cell(3, C::Amount), u"200"_s);
    s.enter(u"90"_s); // another price than the order's
    EXPECT_EQ(s.cell(3, C::Mark), u"増"_s);
    EXPECT_EQ(s.cell(3, C::Amount), u"80"_s);
    EXPECT_EQ(s.total(1), u"20"_s);
    EXPECT_EQ(s.total(2), u"-1120"_s);
    // A cancelled line is painted red.
    EXPECT_EQ(s.background(2, C::Name), QColor(255, 0, 0));
    EXPECT_EQ(s.background(1, C::Name), QColor(201, 255, 254));
    // F3 on the cancelled line restores it; the cursor moves down one.
    s.clickCell(2, C::Quantity);
    s.press(Qt::Key_F3);
    EXPECT_EQ(s.line(2), u"|2|商品|0|10|10|100|0"_s);
    EXPECT_EQ(s.current(), std::make_pair(3, int(C::Quantity)));
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    // F4 "一括取消" cancels every line.
    ASSERT_EQ(s.find<QPushButton>(u"btnF4"_s)->text(), u"F4 一括取消"_s);
    s.press(Qt::Key_F4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(s.cell(r, C::Mark) + s.cell(r, C::Quantity) + u'|' + s.cell(r, C::Amount), u"取消0|-1000"_s)
            << r;
    EXPECT_EQ(s.total(2), u"-3000"_s);
}

TEST(LinesEntry, PurchaseAgainstAnOrderReceivesWithF4AndF5) {
    Screen s;
    s.orderRow(1, u"2008050100006"_s, u"100000000001"_s, 4, 100, 1);
    s.orderRow(2, u"2008050100006"_s, u"100000000002"_s, 6, 50, 2);
    s.open();
    s.loadSlip(orders::Mode::Purchase, u"2008050100006"_s);
    EXPECT_EQ(s.find<QPushButton>(u"btnF4"_s)->text(), u"F4 一括入荷"_s);
    EXPECT_EQ(s.cell(1, C::Quantity), u"0"_s);
    s.press(Qt::Key_F4);
    EXPECT_EQ(s.line(1), u"|1|商品|10|4|4|100|400"_s);
    EXPECT_EQ(s.line(2), u"|2|商品|0|6|6|50|300"_s);
    EXPECT_EQ(s.total(1), u"10"_s);
    EXPECT_EQ(s.total(2), u"700"_s);
    EXPECT_EQ(s.focus(), u"grdMain"_s);
    // Received lines are painted orange.
    EXPECT_EQ(s.background(2, C::Name), QColor(255, 128, 64));
    // F5 toggles the current line between nothing and all received.
    s.clickCell(1, C::Quantity);
    s.press(Qt::Key_F5);
    EXPECT_EQ(s.cell(1, C::Quantity) + u'|' + s.cell(1, C::Amount), u"0|0"_s);
    EXPECT_EQ(s.current(), std::make_pair(2, int(C::Quantity)));
    EXPECT_EQ(s.total(2), u"300"_s);
    s.clickCell(1, C::Quantity);
    s.press(Qt::Key_F5);
    EXPECT_EQ(s.cell(1, C::Quantity) + u'|' + s.cell(1, C::Amount), u"4|400"_s);
    EXPECT_EQ(s.total(2), u"700"_s);
}

TEST(LinesEntry, F3DeletesALineAfterAsking) {
    Screen s;
    s.open();
    s.orderHeader();
    s.addLine(u"100000000001"_s);
    s.addLine(u"100000000002"_s);
    s.addLine(u"200000000001"_s);
    s.clickCell(2, C::Name);
    s.prompt.queueAnswers({false});
    s.press(Qt::Key_F3);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"削除しますか?"_s});
    EXPECT_EQ(s.w->grid().lineCount(), 3);
    s.prompt.clear();
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F3);
    EXPECT_EQ(s.cell(2, C::Code), u"200000000001"_s);
    EXPECT_EQ(s.cell(2, C::No), u"2"_s);
    EXPECT_EQ(s.w->grid().lineCount(), 2);
    EXPECT_EQ(s.total(1), u"2"_s);
    EXPECT_EQ(s.current(), std::make_pair(3, int(C::Code)));
    EXPECT_EQ(s.focus(), u"grdMain"_s);
}

TEST(LinesEntry, GoodsSearchByKanaPutsTheChoiceIntoTheLine) {
    Screen s;
    s.fx.insertGoods(ownGoods(u"300000000003"_s, u"調味料"_s, 50, u"ﾁｮｳﾐﾘｮｳ"_s));
    s.open();
    s.orderHeader();
    s.addLine(u"200000000001"_s);
    QStringList listed;
    int firstRow = -1;
    onModal<TfrmEx_Kanaken>([&](TfrmEx_Kanaken* d) {
        EXPECT_EQ(d->field(), TfrmEx_Kanaken::Field::Kana);
        EXPECT_EQ(d->focusWidget(), d->searchBox());
        commitText(d->searchBox(), u"ﾁｮ"_s);
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        auto* m = d->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString() + u' ' + m->index(r, 1).data().toString();
        firstRow = d->grid()->currentIndex().row();
        QTest::keyClick(d->grid(), Qt::Key_Down);
        QTest::keyClick(d->grid(), Qt::Key_Return);
    });
    s.press(Qt::Key_F6);
    EXPECT_EQ(listed, (QStringList{u"300000000003 ﾁｮｳﾐﾘｮｳ"_s, u"100000000001 ﾁｮｺﾚｰﾄﾐﾙｸ"_s}));
    EXPECT_EQ(firstRow, 0);
    EXPECT_EQ(s.cell(2, C::Code), u"100000000001"_s);
    EXPECT_EQ(s.line(2), u"|2|チョコレート　ミルク|10|0|1|120|120"_s);
    EXPECT_EQ(s.current(), std::make_pair(2, int(C::Quantity)));
    EXPECT_EQ(s.focus(), u"grdMain"_s);
    // F6 on a line that holds goods fills the next free row, the line stays.
    s.clickCell(1, C::Name);
    takeFromSearch(s, u"ﾁｮｳ"_s);
    EXPECT_EQ(s.cell(1, C::Code), u"200000000001"_s);
    EXPECT_EQ(s.cell(3, C::Code), u"300000000003"_s);
    // Cancel: the code cell of the first free row, editing.
    onModal<TfrmEx_Kanaken>([](TfrmEx_Kanaken* d) { QTest::keyClick(d->searchBox(), Qt::Key_F1); });
    s.press(Qt::Key_F6);
    EXPECT_EQ(s.current(), std::make_pair(4, int(C::Code)));
    EXPECT_TRUE(s.editing());
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
}

TEST(LinesEntry, ChangedPriceAsksToWriteTheMaster) {
    struct Case {
        const char* name;
        bool stocking;
        QList<int> keys; // on the confirmation window; empty: no window expected
        qint64 master;
        const char* event;
    };
    const Case cases[] = {
        {"yes", true, {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Y}, 150, "発注金額訂正/MST"},
        {"no", true, {Qt::Key_N}, 120, "発注金額訂正"},
        {"no question without VMStocking", false, {}, 120, "発注金額訂正"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.fx.setProcura(u"OTHER"_s, u"VMStocking"_s, c.stocking ? u"YES"_s : u"NO"_s);
        s.fx.setVmpos(u"KIHON"_s, u"GmstPriceChg"_s, u"YES"_s);
        s.fx.clock().set(QDateTime(QDate(2008, 5, 1), QTime(10, 30, 15)));
        s.open();
        s.orderHeader();
        s.enter(u"4900000000016"_s);
        s.enter();
        bool wasOpenAfterOtherKeys = false;
        bool asked = false;
        if (!c.keys.isEmpty()) {
            onModal<TfrmMsgCheckInfo>([&](TfrmMsgCheckInfo* d) {
                asked = true;
                for (int k : c.keys) {
                    wasOpenAfterOtherKeys = d->isVisible();
                    QTest::keyClick(d, Qt::Key(k));
                }
            });
        }
        s.enter(u"150"_s);
        EXPECT_EQ(asked, !c.keys.isEmpty());
        if (c.keys.size() > 1) {
            EXPECT_TRUE(wasOpenAfterOtherKeys) << "Enter, Space and Esc do nothing";
        }
        EXPECT_EQ(s.cell(1, C::Amount), u"150"_s);
        EXPECT_EQ(s.masterPrice(u"100000000001"_s), c.master);
        EXPECT_EQ(s.logEvents(), QStringList{QString::fromUtf8(c.event)});
        s.clickCell(1, C::Name);
        EXPECT_EQ(s.label(u"lblMstMoney"_s), QString::number(c.master));
        EXPECT_EQ(s.label(u"lblKakaku"_s), c.master == 150 ? u"2008/05/01"_s : QString());
    }
}

TEST(LinesEntry, LeavingTheGridChecksTheLines) {
    Screen s;
    s.open();
    s.orderHeader();
    s.enter(u"100000000001"_s);
    s.enter(u"0"_s);
    s.enter(u"0"_s);
    ASSERT_EQ(s.cell(1, C::Amount), u"0"_s);
    QTest::mouseClick(s.find(u"txtTanCD"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.prompt.texts(), QStringList{u"入力に誤りがあります"_s});
    EXPECT_EQ(s.focus(), u"grdMain"_s);
}

TEST(LinesEntry, NewPurchaseAndReturnLines) {
    {
        // Purchase without an order: the purchase price, F2 for the labels, received lines orange.
        Screen s;
        s.fx.setVmpos(u"Kaitori"_s, u"KaiTagPrint"_s, u"YES"_s);
        s.open();
        s.press(Qt::Key_F7);
        ASSERT_EQ(s.w->mode(), orders::Mode::Purchase);
        s.enter(); // a new purchase number
        s.enter(u"1"_s);
        s.enter(u"1"_s);
        ASSERT_EQ(s.focus(), u"grdMain"_s) << s.prompt.texts().join(u" | "_s).toStdString();
        EXPECT_FALSE(s.shown(u"btnF2"_s));
        s.enter(u"100000000001"_s);
        EXPECT_TRUE(s.shown(u"btnF2"_s));
        EXPECT_EQ(s.line(1), u"|1|チョコレート　ミルク|10|0|1|120|120"_s);
        EXPECT_EQ(s.background(1, C::Name), QColor(255, 128, 64));
        EXPECT_EQ(s.background(2, C::Name), QColor(Qt::white));
    }
    {
        // Purchase return: amounts negative, lines pink.
        Screen s;
        s.open();
        s.press(Qt::Key_F7);
        s.press(Qt::Key_F8);
        ASSERT_EQ(s.w->mode(), orders::Mode::Return);
        s.enter(u"1"_s);
        s.enter(u"1"_s);
        ASSERT_EQ(s.focus(), u"grdMain"_s) << s.prompt.texts().join(u" | "_s).toStdString();
        s.enter(u"100000000001"_s);
        EXPECT_EQ(s.cell(1, C::Amount), u"-120"_s);
        s.enter(u"2"_s);
        s.enter(u"300"_s);
        EXPECT_EQ(s.line(1), u"|1|チョコレート　ミルク|10|0|2|300|-600"_s);
        EXPECT_EQ(s.total(2), u"-600"_s);
        EXPECT_EQ(s.background(1, C::Name), QColor(255, 220, 225));
    }
}

// A goods chosen in the search is taken by its 商品コード even where that code, typed, would not
// find it (an 8-digit goods code is searched as a JAN).
TEST(LinesEntry, GoodsSearchTakesAnEightDigitGoodsCode) {
    Screen s;
    s.fx.insertGoods(ownGoods(u"30000001"_s, u"短いコード"_s, 40, u"ﾐｼﾞｶｲ"_s));
    s.open();
    s.orderHeader();
    takeFromSearch(s, u"ﾐｼﾞ"_s);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(s.cell(1, C::Code), u"30000001"_s);
    EXPECT_EQ(s.line(1), u"|1|短いコード|0|0|1|40|40"_s);
    // Typed, the same code is not found.
    s.clickCell(2, C::Code);
    s.enter(u"30000001"_s);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"入力されたコードは存在しません"_s});
}

// On the compact screen with the sales history panel shown, a cell change leaves the red message
// line alone: a limit message stays until the user goes on, through F11 hiding and showing the
// panel again.
TEST(LinesEntry, LimitMessagesStayBesideTheHistoryPanel) {
    Screen s;
    s.fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
    s.fx.setVmpos(u"KIHON"_s, u"GINFODISP"_s, u"1"_s);
    s.open();
    ASSERT_TRUE(s.shown(u"Panel1"_s));
    s.orderHeader();
    s.enter(u"4900000000016"_s);
    s.enter(u"30001"_s);
    EXPECT_EQ(s.w->message(), u"数量は３００００までです"_s);
    EXPECT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));
    s.enter(u"20000"_s);
    s.enter(u"5000"_s);
    ASSERT_EQ(s.total(2), u"100000000"_s);
    // A second line is over the slip total: the cursor moves on to its quantity, the message stays.
    s.enter(u"4900000000030"_s);
    EXPECT_EQ(s.current(), std::make_pair(2, int(C::Quantity)));
    EXPECT_EQ(s.w->message(), u"処理限度金額オーバー  F10実行は押さないでください"_s);
    s.clickCell(1, C::Name);
    EXPECT_EQ(s.w->message(), u"処理限度金額オーバー  F10実行は押さないでください"_s);
    s.press(Qt::Key_F11);
    EXPECT_FALSE(s.shown(u"Panel1"_s));
    s.press(Qt::Key_F11);
    EXPECT_TRUE(s.shown(u"Panel1"_s));
    EXPECT_EQ(s.w->message(), u"処理限度金額オーバー  F10実行は押さないでください"_s);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
}

// An order line at price 0, cancelled with F3, stands at quantity 0 and price 0: leaving the grid
// and F10 take it, and the correction writes the cancellation.
TEST(LinesEntry, CancelledLineAtPriceZeroPassesTheLineCheck) {
    Screen s;
    s.orderRow(1, u"2008050100007"_s, u"100000000001"_s, 5, 0, 1);
    s.orderRow(2, u"2008050100007"_s, u"100000000002"_s, 3, 100, 2);
    s.open();
    s.loadSlip(orders::Mode::Correction, u"2008050100007"_s);
    ASSERT_EQ(s.current(), std::make_pair(1, int(C::Quantity)));
    s.press(Qt::Key_F3);
    EXPECT_EQ(s.line(1), u"取消|1|商品|10|5|0|0|0"_s);
    QTest::mouseClick(s.find(u"txtTanCD"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(s.focus(), u"txtTanCD"_s);
    // Back in the grid, Enter on row 2's quantity shows F10 again.
    s.clickCell(2, C::Quantity);
    s.enter();
    ASSERT_TRUE(s.shown(u"btnF10"_s));
    s.press(Qt::Key_F10);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    QSqlQuery q = s.fx.db().exec(u"SELECT 商品コード, 発注番号 FROM Hattyu ORDER BY 商品コード"_s);
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u' ' + q.value(1).toString();
    EXPECT_EQ(rows, (QStringList{u"100000000001 2008050110007"_s, u"100000000002 2008050100007"_s}));
    EXPECT_FALSE(s.w->entry().hasTypedLines());
}

// F7 discards the slip: a line the line check refuses brings no message on the way. In order
// correction the slip number field shows F7 when the user goes there, and the failed line check
// brings the focus back to the grid, F7 still shown.
TEST(LinesEntry, F7DiscardsAnIncompleteSlipWithoutTheLineCheck) {
    Screen s;
    s.orderRow(1, u"2008050100008"_s, u"100000000001"_s, 5, 100, 1);
    s.open();
    s.loadSlip(orders::Mode::Correction, u"2008050100008"_s);
    s.enter();
    s.enter(u"-"_s);
    ASSERT_EQ(s.cell(1, C::Price), u"-"_s);
    QTest::mouseClick(s.find(u"txtDenNo"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(s.prompt.texts(), (QStringList{u"入力に誤りがあります"_s, u"入力に誤りがあります"_s}));
    ASSERT_EQ(s.focus(), u"grdMain"_s);
    ASSERT_TRUE(s.shown(u"btnF7"_s));
    s.prompt.clear();
    s.press(Qt::Key_F7);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(s.w->mode(), orders::Mode::Order);
    EXPECT_FALSE(s.w->entry().hasTypedLines());
    EXPECT_EQ(s.focus(), u"txtHatsuDay"_s);
}

// The grid paints again only what a change touched; what it shows is still the whole slip after
// each kind of change: lines added, a cell confirmed, a line deleted (the rows below move up), a
// jump to a goods already on the slip, a failed lookup, the slip dropped, the mode switched.
TEST(LinesEntry, TheGridOnScreenFollowsEveryChange) {
    QApplication::setCursorFlashTime(0); // a caret that does not blink looks alike in both images
    Screen s;
    s.open();
    s.orderHeader();
    ASSERT_TRUE(s.gridOnScreenIsCurrent()) << "the empty slip";
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"three lines added",
         [&] {
             s.addLine(u"100000000001"_s);
             s.addLine(u"100000000002"_s);
             s.addLine(u"200000000001"_s);
         }},
        {"a quantity confirmed", [&] { s.clickCell(2, C::Quantity), s.enter(u"7"_s); }},
        {"line 1 deleted",
         [&] {
             s.clickCell(1, C::Name);
             s.prompt.queueAnswers({true});
             s.press(Qt::Key_F3);
         }},
        {"a goods of line 1 typed on row 3", [&] { s.clickCell(3, C::Code), s.enter(u"100000000002"_s); }},
        {"an unknown code over line 1", [&] { s.clickCell(1, C::Code), s.enter(u"999"_s); }},
        {"the slip dropped", [&] { s.press(Qt::Key_Escape); }},
        {"the purchase mode", [&] { s.press(Qt::Key_F7); }},
        {"a purchase line",
         [&] {
             s.enter(); // a new purchase number
             s.enter(u"1"_s);
             s.enter(u"1"_s);
             s.addLine(u"100000000001"_s);
         }},
        {"the purchase slip dropped", [&] { s.press(Qt::Key_Escape); }},
    };
    for (const auto& step : steps) {
        step.step();
        EXPECT_TRUE(s.gridOnScreenIsCurrent()) << step.what;
    }
    EXPECT_EQ(s.w->mode(), orders::Mode::Purchase);
}
