// F10 in the order entry window, driven by real key events on the offscreen platform: a whole
// order typed field by field and line by line, a purchase against it, a refusal, and an engine
// error that leaves everything as it was.
#include <procura/LineRules.h>
#include <procura/OrderScreen.h>
#include <procura/SlipPosting.h>
#include <procura/windows/Labelprint.h>
#include <procura/windows/Procura_main.h>
#include <procura/windows/SlipGridModel.h>

#include "OrderWindow.h"
#include <support/PostingGoods.h>

#include <core/SlipCounter.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace procura;

using namespace procuratest;
using namespace postingtest;
using storetest::fileBytes;

namespace {

// The window with VMStocking "NO" and slip counter 12.
struct Screen : procuratest::OrderWindow {
    Screen() {
        fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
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
    // The header of an order: dates as shown, supplier 1, shop 2, staff 1; the focus ends in the grid.
    void orderHeader() {
        enter();       // order date
        enter();       // delivery date
        enter(u"1"_s); // supplier 東京商事
        enter(u"2"_s); // delivery shop 駅前店
        enter(u"1"_s); // staff 山田太郎
        ASSERT_TRUE(prompt.entries.isEmpty()) << prompt.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(focus(), u"grdMain"_s);
    }
    // Lines typed code, quantity, price, each confirmed with Enter.
    void typeLines(const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            typeCell(l.code);
            typeCell(QString::number(l.q));
            typeCell(QString::number(l.p));
        }
        ASSERT_TRUE(prompt.entries.isEmpty()) << prompt.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(w->grid().lineCount(), int(lines.size()));
    }

    QTableView* grid() const { return find<QTableView>(u"grdMain"_s); }
    // A click on a cell of the grid (which leaves a cell being typed in), then the queued events.
    void clickCell(int row, int column) {
        const QModelIndex i = grid()->model()->index(row - 1, column);
        grid()->scrollTo(i);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(i).center());
        QCoreApplication::processEvents();
    }
    // Characters typed one by one into whatever has the focus (the first opens a cell's editor).
    void type(const QString& text) {
        for (QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    // The lines as the grid shows them: code, quantity, price, amount of each row with a code.
    QStringList screenLines() const {
        QStringList out;
        const QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount() && !m->index(r, SlipGrid::Code).data().toString().isEmpty(); ++r) {
            QStringList cells;
            for (int c :
                 {int(SlipGrid::Code), int(SlipGrid::Quantity), int(SlipGrid::Price), int(SlipGrid::Amount)})
                cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // The same four values of the posted rows, in row order.
    QStringList postedLines() {
        QSqlQuery q = fx.db().exec(
            u"SELECT 商品コード, 発注数, 発注単価, 発注金額 FROM Hattyu ORDER BY 処理ナンバー"_s);
        QStringList out;
        while (q.next())
            out << u"%1|%2|%3|%4"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                        q.value(3).toString());
        return out;
    }

    qint64 counter() const { return core::SlipCounter(fx.installation().numwriteIni()).read(); }
    qint64 stockOf(const QString& code) {
        return fx.db()
            .scalar(u"SELECT 在庫 FROM GoodsSub WHERE 商品コード = :C"_s, {{u":C"_s, code}})
            .toLongLong();
    }
    QString logPath() { return w->startUp().operationLog()->path(); }
};

// What the message line and F10 looked like each time the message line was painted.
struct PaintSpy : QObject {
    QLabel* line;
    QWidget* f10;
    QStringList painted;
    PaintSpy(QLabel* l, QWidget* key) : line(l), f10(key) { line->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted << line->text() + (f10->isVisible() ? u" [F10]"_s : QString());
        return false;
    }
};

} // namespace

// The header typed field by field, three lines, F10: the rows, the log, the counter, the screen.
TEST(PostingWindow, OrderPostedAndScreenReset) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    ASSERT_EQ(s.text(u"txtDenNo"_s), u"0012"_s);
    ASSERT_EQ(s.focus(), u"txtHatsuDay"_s);
    s.orderHeader();
    s.typeLines({{Choco, 3, 120}, {Chips, 2, 90}, {Cells, 1, 300}});
    ASSERT_TRUE(s.find(u"btnF10"_s)->isVisible());
    const QByteArray logBefore = fileBytes(s.logPath());
    PaintSpy spy(s.find<QLabel>(u"pnlMessage"_s), s.find(u"btnF10"_s));

    s.press(Qt::Key_F10);

    // The processing line was on the screen while the slip was written, F10 away.
    EXPECT_TRUE(spy.painted.contains(procura::SlipPosting::processingText()))
        << spy.painted.join(u" | "_s).toStdString();

    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    QSqlQuery q =
        s.fx.db().exec(u"SELECT 処理ナンバー, 発注番号, 行番号, 商品コード, 発注数, 発注単価, 発注金額, "
                       u"合計仕入数, 仕入先コード, 仕入先名, 担当者, 納入先店舗コード, 入荷予定日 "
                       u"FROM Hattyu ORDER BY 処理ナンバー"_s);
    QStringList rows;
    qint64 firstNumber = 0;
    while (q.next()) {
        if (!firstNumber)
            firstNumber = q.value(0).toLongLong();
        QStringList v;
        v << QString::number(q.value(0).toLongLong() - firstNumber);
        for (int c = 1; c < 12; ++c)
            v << q.value(c).toString();
        v << q.value(12).toDate().toString(u"yyyy/MM/dd"_s);
        rows << v.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{
                        u"0|2008050100012|1|100000000001|3|120|360|0|1|東京商事|1|0002|2008/05/02"_s,
                        u"1|2008050100012|2|100000000002|2|90|180|0|1|東京商事|1|0002|2008/05/02"_s,
                        u"2|2008050100012|3|200000000001|1|300|300|0|1|東京商事|1|0002|2008/05/02"_s,
                    }));
    EXPECT_EQ(s.stockOf(Choco), 10); // orders leave the stock alone
    EXPECT_EQ(s.counter(), 13);

    // The slip record and three line records follow what the log held before.
    const QByteArray log = fileBytes(s.logPath());
    ASSERT_EQ(log.size(), logBefore.size() + 128 + 3 * 64);
    EXPECT_EQ(log.mid(logBefore.size(), 2), "$$");
    EXPECT_EQ(log.mid(logBefore.size() + 88, 13), "2008050100012");
    EXPECT_EQ(log.mid(logBefore.size() + 128, 2), "##");

    // The screen: the closing message, the next slip number, an empty slip in order mode.
    EXPECT_EQ(w.message(), u"発行伝票番号： 2008050100012"_s);
    EXPECT_EQ(w.mode(), orders::Mode::Order);
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0013"_s);
    EXPECT_TRUE(s.text(u"txtShiire"_s).isEmpty());
    EXPECT_FALSE(w.entry().hasTypedLines());
    EXPECT_FALSE(s.find(u"btnF10"_s)->isVisible());
    EXPECT_EQ(s.focus(), u"txtHatsuDay"_s);
    EXPECT_EQ(w.entry().lastPosting().slipNumber, u"2008050100012"_s);
    EXPECT_EQ(w.entry().lastPosting().lineUnitCost[0],
              120); // the cost per unit of the stock row, for the log
}

// F10 with nothing to post is refused where the user sees it, and nothing is written.
TEST(PostingWindow, RefusalsKeepTheSlip) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    s.orderHeader();
    s.typeLines({{Choco, 0, 120}});
    s.press(Qt::Key_F10);
    ASSERT_EQ(s.prompt.entries.size(), 1);
    EXPECT_EQ(s.prompt.entries[0].text, procura::SlipPosting::noQuantityText());
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
    EXPECT_EQ(w.grid().goodsCode(1), Choco);
    EXPECT_TRUE(s.find(u"btnF10"_s)->isVisible());
    EXPECT_EQ(s.counter(), 12);
}

// A price typed but not confirmed when F10 comes: the first F10 confirms the cell as Enter
// would (amount and totals follow), the second posts what the screen shows.
TEST(PostingWindow, CellBeingTypedIsConfirmedFirst) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    s.orderHeader();
    s.typeCell(Choco);
    s.typeCell(u"3"_s);
    ASSERT_EQ(s.focus(), u"cellEditor"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"50"_s);

    s.press(Qt::Key_F10);
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
    EXPECT_EQ(w.grid().cell(1, SlipGrid::Price), u"150"_s);
    EXPECT_EQ(w.grid().cell(1, SlipGrid::Amount), u"450"_s);

    s.press(Qt::Key_F10);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(s.fx.db()
                  .scalar(u"SELECT 発注金額 FROM Hattyu WHERE 商品コード = :C"_s, {{u":C"_s, Choco}})
                  .toLongLong(),
              450);
    EXPECT_EQ(w.message(), u"発行伝票番号： 2008050100012"_s);
}

// F7 to purchase mode, the order loaded by its number, 5 of its 10 received.
TEST(PostingWindow, PurchaseAgainstAnOrder) {
    Screen s;
    s.fx.setVmpos(u"KIHON"_s, u"ShirePricecardPrint"_s, u"YES"_s);
    Tfrm_OrderInputMain& w = s.open();
    s.orderHeader();
    s.typeLines({{Choco, 10, 120}, {Chips, 4, 90}});
    s.press(Qt::Key_F10);
    ASSERT_EQ(w.message(), u"発行伝票番号： 2008050100012"_s);
    const QByteArray reportBefore = fileBytes(s.fx.dailyReportPath());

    s.press(Qt::Key_F7);
    ASSERT_EQ(w.mode(), orders::Mode::Purchase);
    ASSERT_EQ(s.focus(), u"txtDenNo"_s);
    s.enter(u"2008050100012"_s); // loads the order; the purchase date is next
    ASSERT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w.grid().goodsCode(2), Chips);
    ASSERT_EQ(s.focus(), u"txtNounyuDay"_s);
    s.enter();       // purchase date today
    s.enter();       // supplier as loaded
    s.enter(u"1"_s); // staff: into the grid, at the first line's quantity
    ASSERT_EQ(s.focus(), u"grdMain"_s);
    s.typeCell(u"5"_s);
    ASSERT_EQ(w.grid().cell(1, SlipGrid::Quantity), u"5"_s);
    ASSERT_TRUE(s.find(u"btnF10"_s)->isVisible());

    w.labelPrint().setPrinters({}, {});
    s.press(Qt::Key_F10);

    EXPECT_EQ(s.fx.db()
                  .scalar(u"SELECT 合計仕入数 FROM Hattyu WHERE 発注番号 = :N AND 商品コード = :C"_s,
                          {{u":N"_s, u"2008050100012"_s}, {u":C"_s, Choco}})
                  .toLongLong(),
              5);
    EXPECT_EQ(s.fx.db()
                  .scalar(u"SELECT 今回仕入数 FROM Hattyu WHERE 発注番号 = :N AND 商品コード = :C"_s,
                          {{u":N"_s, u"2008050120012"_s}, {u":C"_s, Choco}})
                  .toLongLong(),
              5);
    EXPECT_EQ(
        s.fx.db()
            .scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 発注番号 = :N"_s, {{u":N"_s, u"2008050120012"_s}})
            .toLongLong(),
        1);
    EXPECT_EQ(s.stockOf(Choco), 15);
    EXPECT_EQ(s.counter(), 13); // a purchase against an order keeps the order's serial
    EXPECT_NE(fileBytes(s.fx.dailyReportPath()), reportBefore);

    // No new slip number to announce. The received line's labels went to the label printer, and
    // this station has none: the user is told, the posting stands.
    EXPECT_TRUE(w.message().isEmpty()) << w.message().toStdString();
    EXPECT_EQ(s.prompt.texts(), QStringList{TfrmLabelPrint::noPrinterText()});
    EXPECT_EQ(w.mode(), orders::Mode::Purchase);
    EXPECT_TRUE(s.text(u"txtDenNo"_s).isEmpty());
    EXPECT_FALSE(w.entry().hasTypedLines());
    EXPECT_FALSE(w.header().slipLoaded);
    EXPECT_EQ(w.entry().lastPosting().lineStock[0], 15);
}

// An engine error while the rows are written: the error box with the engine's text, nothing in
// the database or the files, the slip still on the screen with F10; once mended it posts.
TEST(PostingWindow, EngineErrorKeepsEverything) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    if (s.fx.isPostgres()) {
        s.fx.db().exec(u"CREATE FUNCTION fail_rows() RETURNS trigger AS $$ BEGIN "
                       u"RAISE EXCEPTION 'injected row failure'; END $$ LANGUAGE plpgsql"_s);
        s.fx.db().exec(
            u"CREATE TRIGGER fail_rows BEFORE INSERT ON Hattyu FOR EACH ROW EXECUTE FUNCTION fail_rows()"_s);
    } else {
        s.fx.db().exec(u"CREATE TRIGGER fail_rows BEFORE INSERT ON Hattyu "
                       u"BEGIN SELECT RAISE(ABORT, 'injected row failure'); END"_s);
    }
    s.orderHeader();
    s.typeLines({{Choco, 3, 120}, {Chips, 2, 90}});
    const QByteArray logBefore = fileBytes(s.logPath());
    const QByteArray counterBefore = fileBytes(s.fx.installation().numwriteIni());

    s.press(Qt::Key_F10);

    ASSERT_EQ(s.prompt.entries.size(), 1);
    EXPECT_EQ(s.prompt.entries[0].kind, u"error"_s);
    EXPECT_TRUE(s.prompt.entries[0].text.contains(u"injected row failure"_s))
        << s.prompt.entries[0].text.toStdString();
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
    EXPECT_EQ(fileBytes(s.logPath()), logBefore);
    EXPECT_EQ(fileBytes(s.fx.installation().numwriteIni()), counterBefore);
    EXPECT_TRUE(w.message().isEmpty()) << w.message().toStdString();
    EXPECT_EQ(w.grid().goodsCode(2), Chips);
    EXPECT_EQ(s.text(u"txtShiire"_s), u"1"_s);
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0012"_s);
    EXPECT_TRUE(s.find(u"btnF10"_s)->isVisible());

    s.fx.db().exec(u"DROP TRIGGER fail_rows"_s + (s.fx.isPostgres() ? u" ON Hattyu"_s : QString()));
    s.prompt.clear();
    s.press(Qt::Key_F10);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.message(), u"発行伝票番号： 2008050100012"_s);
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 2);
    EXPECT_EQ(s.counter(), 13);
}

// What the screen shows is what is posted, however a cell was left. Lines confirmed with Enter are
// edited again, the cells left by the mouse, Tab or Enter on an emptied code; F10 posts the
// lines the screen then shows, or nothing when the screen says the slip is over its limit.
TEST(PostingWindow, CellsEditedAfterConfirmingArePostedAsShown) {
    struct Case {
        const char* name;
        std::vector<Line> typed;
        std::function<void(Screen&)> edit;
        QStringList shown; // the screen's lines before F10 (code|quantity|price|amount)
        bool posted;
    } cases[] = {
        {"an emptied code cell gets its code back on Enter",
         {{Choco, 3, 120}, {Chips, 2, 90}, {Cells, 1, 300}},
         [](Screen& s) {
             s.clickCell(2, SlipGrid::Code);
             s.type(u"9"_s);
             s.press(Qt::Key_Backspace);
             s.press(Qt::Key_Return);
         },
         {Choco + u"|3|120|360"_s, Chips + u"|2|90|180"_s, Cells + u"|1|300|300"_s},
         true},
        {"an emptied code cell left by the mouse gets its code back",
         {{Choco, 3, 120}, {Chips, 2, 90}},
         [](Screen& s) {
             s.clickCell(1, SlipGrid::Code);
             s.type(u"9"_s);
             s.press(Qt::Key_Backspace);
             s.clickCell(2, SlipGrid::Quantity);
         },
         {Choco + u"|3|120|360"_s, Chips + u"|2|90|180"_s},
         true},
        {"another code typed and left by the mouse is not taken",
         {{Choco, 3, 120}, {Chips, 2, 90}},
         [](Screen& s) {
             s.clickCell(1, SlipGrid::Code);
             s.type(Cells);
             s.clickCell(2, SlipGrid::Price);
         },
         {Choco + u"|3|120|360"_s, Chips + u"|2|90|180"_s},
         true},
        {"another code typed and left by F10 is not taken, and that F10 posts nothing",
         {{Choco, 3, 120}, {Chips, 2, 90}},
         [](Screen& s) {
             s.clickCell(2, SlipGrid::Code);
             s.type(Cells);
             s.press(Qt::Key_F10);
             EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
         },
         {Choco + u"|3|120|360"_s, Chips + u"|2|90|180"_s},
         true},
        {"a quantity and a price left by the mouse and by Tab are confirmed",
         {{Choco, 3, 120}, {Chips, 2, 90}},
         [](Screen& s) {
             s.clickCell(1, SlipGrid::Quantity);
             s.type(u"5"_s);
             s.clickCell(2, SlipGrid::Price);
             s.type(u"95"_s);
             s.press(Qt::Key_Tab);
         },
         {Choco + u"|5|120|600"_s, Chips + u"|2|95|190"_s},
         true},
        {"a quantity typed and the F10 button clicked: the first click confirms the cell",
         {{Choco, 3, 120}},
         [](Screen& s) {
             s.clickCell(1, SlipGrid::Quantity);
             s.type(u"5"_s);
             QTest::mouseClick(s.find<QPushButton>(u"btnF10"_s), Qt::LeftButton);
             QCoreApplication::processEvents();
             EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
         },
         {Choco + u"|5|120|600"_s},
         true},
        {"a price left by the Up arrow is confirmed",
         {{Choco, 3, 120}, {Chips, 2, 90}},
         [](Screen& s) {
             s.clickCell(2, SlipGrid::Price);
             s.type(u"80"_s);
             s.press(Qt::Key_Up);
         },
         {Choco + u"|3|120|360"_s, Chips + u"|2|80|160"_s},
         true},
        {"two quantities raised over the slip limit without Enter",
         {{Choco, 1, 5000}, {Chips, 1, 5000}},
         [](Screen& s) {
             s.clickCell(1, SlipGrid::Quantity);
             s.type(u"20000"_s);
             s.clickCell(2, SlipGrid::Quantity);
             s.type(u"20000"_s);
             s.press(Qt::Key_Tab);
         },
         {Choco + u"|20000|5000|100000000"_s, Chips + u"|20000|5000|100000000"_s},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        Tfrm_OrderInputMain& w = s.open();
        s.orderHeader();
        s.typeLines(c.typed);
        c.edit(s);
        EXPECT_EQ(s.screenLines().join(u" / "_s).toStdString(), c.shown.join(u" / "_s).toStdString());
        s.press(Qt::Key_F10);
        if (c.posted) {
            EXPECT_EQ(w.message(), u"発行伝票番号： 2008050100012"_s)
                << s.prompt.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(s.postedLines().join(u" / "_s).toStdString(), c.shown.join(u" / "_s).toStdString());
        } else {
            EXPECT_EQ(w.message(), LineRules::totalLimitMessage());
            EXPECT_FALSE(s.find(u"btnF10"_s)->isVisible());
            EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
            EXPECT_EQ(s.counter(), 12);
        }
    }
}
