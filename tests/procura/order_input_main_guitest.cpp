// The main window of the order entry program, driven by real key events on the offscreen
// platform: start-up, the mode switch table, the reset, the end, the plain colours.
#include <procura/windows/Procura_main.h>
#include <procura/windows/SlipGridModel.h>

#include "OrderWindow.h"

#include <platform/widgets/WidgetPrompt.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// The window as each test's settings make it.
struct Screen : procuratest::OrderWindow {
    // rgb() carries the alpha in its top byte, so an opaque title gives 0xFF7994FF; the mask
    // leaves 0x7994FF, the form in which the expected colours are written.
    quint32 titleColour() const {
        return find(u"pnlTitle"_s)->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    }

    // An executable file in the installation, for SlipProgramName and ENDPGNAME.
    QString program(const QString& name) {
        const QString path = fx.root() + u'/' + name;
        QFile f(path);
        // An ASSERT cannot stand here: it returns without a value, which a method returning
        // QString does not allow.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The execute bit is added to the permissions the file already has, so its owner can still
        // read and write it.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // Supplier, shop and staff 1, each confirmed with Enter: the focus goes into the grid.
    void typeHeader() {
        // The keys go to each named field and not to the widget with the focus. That suits order
        // mode, where txtShop is shown; purchase mode hides it, and the test there types its
        // header through the focus widget.
        for (const QString& field : {u"txtShiire"_s, u"txtShop"_s, u"txtTanCD"_s}) {
            QTest::keyClicks(find(field), u"1"_s);
            QTest::keyClick(find(field), Qt::Key_Return);
        }
    }
    // Types into grid row 1, column 2 and confirms the cell.
    void typeLine(const QString& code) {
        auto* grid = find<QTableView>(u"grdMain"_s);
        grid->setFocus();
        // The model counts rows from 0 and the slip grid from 1, so what is typed here is read
        // back with goodsCode(1). A second call types over the same row and adds no line.
        grid->setCurrentIndex(grid->model()->index(0, SlipGrid::Code));
        // The first character goes to the table and opens the cell's editor, which then has the
        // focus. The remaining 11 of a 12-digit code and the Enter therefore go to the focus
        // widget, looked up anew for each call.
        QTest::keyClicks(grid, code.left(1));
        QTest::keyClicks(QApplication::focusWidget(), code.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Lets events posted by the Enter run before the caller looks at the slip.
        QCoreApplication::processEvents();
    }
};

// Answers the next message box with a key once it is shown, noting its text.
void answerBox(Qt::Key key, QString* text) {
    // Has to be called before the action that opens the box, because that action does not return
    // until the box is answered; the timer fires inside the box's own event loop. While no message
    // box is active the function arms itself again, so text must stay alive until one has been
    // answered.
    QTimer::singleShot(0, [key, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerBox(key, text);
            return;
        }
        *text = box->text();
        // The text is taken before the key is sent, since the key closes the box.
        QTest::keyClick(box, key);
    });
}

const QString Refusal =
    u"日報ファイルが作成されていません！\nレジ画面を一度起動し、終了させてから\n再度起動させてください"_s;

} // namespace

TEST(OrderInputMain, StartsInOrderMode) {
    Screen s;
    // Comes back in txtDenNo as 0012, padded to four digits. The compact screen test sets
    // StartBillNo instead and sees 41 as 0041.
    s.fx.setIni(s.fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    s.fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    Tfrm_OrderInputMain& w = s.open();
    EXPECT_EQ(w.windowTitle(), u"発注仕入"_s);
    EXPECT_EQ(w.size(), QSize(1016, 486));
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.mode(), orders::Mode::Order);
    EXPECT_EQ(s.text(u"pnlTitle"_s), u"発　　注"_s);
    EXPECT_EQ(s.titleColour(), 0x7994FFu);
    EXPECT_EQ(s.text(u"txtHatsuDay"_s), u"2008/05/01"_s);
    // In order mode the delivery date starts one day after the order date; in purchase mode the
    // same field starts at the business day itself.
    EXPECT_EQ(s.text(u"txtNounyuDay"_s), u"2008/05/02"_s);
    EXPECT_EQ(s.text(u"lblToday"_s), u"2008年05月01日(木)"_s);
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0012"_s);
    EXPECT_FALSE(s.find(u"txtDenNo"_s)->isEnabled());
    EXPECT_EQ(s.focus(), u"txtHatsuDay"_s);
    EXPECT_EQ(w.state().businessDay, u"20080501"_s);
    // 2008/05/01 is 24 days after the WeekSet date. Days 0 to 6 are week 1, so days 21 to 27 are
    // week 4.
    EXPECT_EQ(w.state().weekNumber, 4); // WeekSet 2008/04/07
    for (int n : {1, 7, 8})
        EXPECT_TRUE(s.shown(u"btnF%1"_s.arg(n))) << n;
    // F9 is missing because no slip program is set, F11 because VMStocking is "NO", and F10
    // because the slip has no lines yet.
    for (int n : {2, 3, 4, 5, 6, 9, 10, 11})
        EXPECT_FALSE(s.shown(u"btnF%1"_s.arg(n))) << n;
    EXPECT_FALSE(s.shown(u"txtSDenNo"_s));
    EXPECT_FALSE(s.shown(u"Panel1"_s));
    EXPECT_FALSE(s.shown(u"lblTimer"_s));
    auto* grid = s.find<QTableView>(u"grdMain"_s);
    QStringList headers;
    for (int c = 0; c < 10; ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{u""_s, u"No"_s, u"商品コード"_s, u"第２コード"_s, u"商品名"_s, u"在庫"_s,
                                    u"発注残"_s, u"数量"_s, u"単価"_s, u"合計金額"_s}));
    // The rows are there before anything is typed, so the model's row count says nothing about the
    // number of lines on the slip.
    EXPECT_EQ(grid->model()->rowCount(), 200);
    EXPECT_FALSE(grid->isColumnHidden(3));
    EXPECT_EQ(s.find<QPushButton>(u"btnF1"_s)->width(), 97);
    // One button of 97 and a gap of 2 make 99: F7 stands right beside F1, and the hidden F2 to F6
    // take no room between them.
    EXPECT_EQ(s.find<QPushButton>(u"btnF7"_s)->x() - s.find<QPushButton>(u"btnF1"_s)->x(), 99);
    auto* total = s.find<QTableWidget>(u"grdTotal"_s);
    EXPECT_EQ(total->item(0, 0)->text(), u"　合　計　"_s);
    EXPECT_EQ(total->item(0, 1)->text(), u"0"_s);
    EXPECT_EQ(total->item(0, 2)->text(), u"0"_s);
}

TEST(OrderInputMain, CompactScreenWithStocking) {
    Screen s;
    s.fx.setVmpos(u"KIHON"_s, u"GINFODISP"_s, u"1"_s);
    s.fx.setVmpos(u"KIHON"_s, u"StartBillNo"_s, u"41"_s);
    // Written in lower case here and in upper case on the next line. Both settings take effect, as
    // the loop over the hidden shop and delivery date fields shows.
    s.fx.setProcura(u"KIHON"_s, u"DeliveredplaceOff"_s, u"yes"_s);
    s.fx.setProcura(u"KIHON"_s, u"DeliveryDayOff"_s, u"YES"_s);
    Tfrm_OrderInputMain& w = s.open();
    EXPECT_EQ(w.size(), QSize(800, 550));
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0041"_s); // the operation log's serial
    auto* grid = s.find<QTableView>(u"grdMain"_s);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), u"コード"_s);
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(grid->columnWidth(4), 261);
    EXPECT_TRUE(s.shown(u"Panel1"_s));
    EXPECT_TRUE(s.shown(u"btnF11"_s));
    EXPECT_TRUE(s.shown(u"lblTimer"_s));
    // The label can be compared to the second because the time comes from the fixture and not from
    // the machine.
    EXPECT_EQ(s.text(u"lblTimer"_s), u"10:00:00"_s);
    EXPECT_EQ(s.find<QPushButton>(u"btnF1"_s)->width(), 77);
    EXPECT_EQ(s.text(u"lblGcodeTitle"_s), u"商品コード"_s);
    EXPECT_EQ(s.text(u"lblYouryouTitle"_s), u"発注単位"_s);
    for (const QString& name :
         {u"txtShop"_s, u"cmbShop"_s, u"lblShop"_s, u"txtNounyuDay"_s, u"lblNounyuDay"_s})
        EXPECT_FALSE(s.shown(name)) << name.toStdString();
    // F11 on an empty slip hides the history panel.
    s.press(Qt::Key_F11);
    EXPECT_FALSE(s.shown(u"Panel1"_s));
}

TEST(OrderInputMain, MissingDailyReportRefusesTheStart) {
    Screen s;
    ASSERT_TRUE(QFile::remove(s.fx.dailyReportPath()));
    Tfrm_OrderInputMain& w = s.open(false);
    ASSERT_EQ(s.prompt.entries.size(), 1);
    EXPECT_EQ(s.prompt.entries[0].kind, u"message"_s);
    EXPECT_EQ(s.prompt.entries[0].text, Refusal);
    // Tells this start from the one with a WeekSet error, which also reports a problem but leaves
    // the window open and not refused.
    EXPECT_TRUE(w.refused());
    // The window may still be visible when open() returns and close only once events run, so the
    // check is repeated until it holds or times out.
    QTRY_VERIFY(!w.isVisible());
}

// Posting a purchase adds to the daily report while posting an order leaves it alone, so order
// mode can do without the file. What goes is the way from order mode into purchase mode, the F7
// button; F8 to order correction stays.
TEST(OrderInputMain, NipCheckYesStartsWithoutReportAndWithoutF7) {
    Screen s;
    ASSERT_TRUE(QFile::remove(s.fx.dailyReportPath()));
    s.fx.setProcura(u"OTHER"_s, u"NipCheck"_s, u"YES"_s);
    Tfrm_OrderInputMain& w = s.open();
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(s.shown(u"btnF7"_s));
    EXPECT_TRUE(s.shown(u"btnF8"_s));
    // The start accepts the missing report and does not create one in its place.
    EXPECT_FALSE(QFile::exists(s.fx.dailyReportPath()));
    // F7 does nothing while its button is hidden; Esc keeps it hidden in order mode.
    s.press(Qt::Key_F7);
    EXPECT_EQ(w.mode(), orders::Mode::Order);
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(s.shown(u"btnF7"_s));
    // From order correction F7 is shown and leads back to order mode, where it is hidden again.
    s.press(Qt::Key_F8);
    EXPECT_EQ(w.mode(), orders::Mode::Correction);
    EXPECT_TRUE(s.shown(u"btnF7"_s));
    s.press(Qt::Key_F7);
    EXPECT_EQ(w.mode(), orders::Mode::Order);
    EXPECT_FALSE(s.shown(u"btnF7"_s));
}

TEST(OrderInputMain, WeekSetErrorOpensTheWindowButNeverPosts) {
    Screen s;
    s.fx.setVmpos(u"KIHON"_s, u"WeekSet"_s, u""_s);
    Tfrm_OrderInputMain& w = s.open();
    ASSERT_EQ(s.prompt.entries.size(), 1);
    EXPECT_EQ(s.prompt.entries[0].kind, u"error"_s);
    EXPECT_EQ(s.prompt.entries[0].text, u"週データ更新日付取得エラー\n"_s + s.fx.installDir());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.refused());
    // The error cuts the preparation of the screen short: the column headers and the business day
    // stay empty although the window is open. Code that runs in this state cannot count on either.
    EXPECT_TRUE(w.gridModel()->headerData(2, Qt::Horizontal).toString().isEmpty());
    EXPECT_TRUE(w.state().businessDay.isEmpty());
    // Whenever F10 is offered, it says why it cannot post.
    s.find(u"btnF10"_s)->show();
    s.press(Qt::Key_F10);
    EXPECT_TRUE(w.message().contains(u"WeekSet"_s)) << w.message().toStdString();
    // The refusal comes before anything is stored, so no order row is left behind.
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
}

// The mode switch table: F7 and F8 from each mode. F7 resets the slip right after the switch, so
// its keys and focus are those of the reset; F8's stand as the table leaves them.
TEST(OrderInputMain, ModeSwitchTable) {
    // One row of the table: path is pressed first, then key, and everything after key describes
    // the screen that must result. An empty path starts from order mode, in which the window
    // opens.
    struct Case {
        const char* name;
        QList<int> path; // keys that lead to the starting mode
        int key;
        orders::Mode mode;
        QString title;
        quint32 colour;
        QStringList shown, hidden;
        QList<std::pair<QString, QString>> texts; // captions, labels and field values
        bool slipNumberEnabled;
        QString focus;
    };
    const QString today = u"2008/05/01"_s, tomorrow = u"2008/05/02"_s;
    // Shared by the two cases that end in order mode, from purchase and from correction. Both must
    // give the same screen, so a field or caption left over from the earlier mode fails one of
    // them.
    const QStringList orderShown = {u"txtHatsuDay"_s, u"txtNounyuDay"_s, u"lblNounyuDay"_s, u"txtShiire"_s,
                                    u"txtShop"_s,     u"cmbShop"_s,      u"lblShopName"_s,  u"txtDenNo"_s,
                                    u"btnF1"_s,       u"btnF7"_s,        u"btnF8"_s,        u"btnF9"_s};
    const QStringList orderHidden = {u"txtSDenNo"_s, u"btnF2"_s, u"btnF3"_s, u"btnF4"_s,
                                     u"btnF5"_s,     u"btnF6"_s, u"btnF10"_s};
    // The captions of F7 and F8 name the mode the key leads to and so change with the mode: F8
    // reads 発注訂正 in order mode and 返品 in purchase mode. The delivery date label changes as well,
    // from 納入期日 to 仕入日.
    const QList<std::pair<QString, QString>> orderTexts = {
        {u"lblNounyuDay"_s, u"納入期日"_s}, {u"txtNounyuDay"_s, tomorrow}, {u"txtDenNo"_s, u"0001"_s},
        {u"btnF4"_s, u"F4 項目訂正"_s},     {u"btnF7"_s, u"F7 仕入"_s},    {u"btnF8"_s, u"F8 発注訂正"_s}};
    const QStringList purchaseShown = {u"txtDenNo"_s, u"txtNounyuDay"_s, u"lblNounyuDay"_s, u"txtShiire"_s,
                                       u"btnF1"_s,    u"btnF7"_s,        u"btnF8"_s};
    // F9 is hidden here even though the loop below sets a slip program for every case: the program
    // is a condition for the button, and the mode decides as well.
    const QStringList purchaseHidden = {u"txtHatsuDay"_s, u"txtShop"_s,   u"cmbShop"_s, u"lblShop"_s,
                                        u"lblShopName"_s, u"txtSDenNo"_s, u"btnF2"_s,   u"btnF3"_s,
                                        u"btnF4"_s,       u"btnF5"_s,     u"btnF6"_s,   u"btnF9"_s,
                                        u"btnF10"_s};
    const QList<std::pair<QString, QString>> purchaseTexts = {
        {u"lblNounyuDay"_s, u"仕入日"_s}, {u"txtNounyuDay"_s, today}, {u"txtDenNo"_s, u""_s},
        {u"btnF4"_s, u"F4 一括入荷"_s},   {u"btnF5"_s, u"F5 入荷"_s}, {u"btnF7"_s, u"F7 発注"_s},
        {u"btnF8"_s, u"F8 返品"_s}};
    // F7 is tried from all four modes, F8 from order and purchase only. In correction and return
    // the F8 button is hidden, which the hidden lists of those two cases check.
    const Case cases[] = {
        {"F7 order -> purchase",
         {},
         Qt::Key_F7,
         orders::Mode::Purchase,
         u"仕　　入"_s,
         0xFF972F,
         purchaseShown,
         purchaseHidden,
         purchaseTexts,
         true,
         u"txtDenNo"_s},
        {"F7 purchase -> order",
         {Qt::Key_F7},
         Qt::Key_F7,
         orders::Mode::Order,
         u"発　　注"_s,
         0x7994FF,
         orderShown,
         orderHidden,
         orderTexts,
         false,
         u"txtHatsuDay"_s},
        {"F8 order -> correction",
         {},
         Qt::Key_F8,
         orders::Mode::Correction,
         u"発　注　訂　正"_s,
         0xFF80FF,
         {u"txtDenNo"_s, u"btnF1"_s, u"btnF3"_s, u"btnF4"_s, u"btnF7"_s},
         {u"txtHatsuDay"_s, u"txtNounyuDay"_s, u"txtShiire"_s, u"txtShop"_s, u"lblShopName"_s, u"txtSDenNo"_s,
          u"btnF2"_s, u"btnF5"_s, u"btnF6"_s, u"btnF8"_s, u"btnF9"_s, u"btnF10"_s},
         {{u"txtDenNo"_s, u""_s}, {u"btnF4"_s, u"F4 一括取消"_s}, {u"btnF7"_s, u"F7 発注"_s}},
         true,
         u"txtDenNo"_s},
        {"F7 correction -> order",
         {Qt::Key_F8},
         Qt::Key_F7,
         orders::Mode::Order,
         u"発　　注"_s,
         0x7994FF,
         orderShown,
         orderHidden,
         orderTexts,
         false,
         u"txtHatsuDay"_s},
        {"F8 purchase -> return",
         {Qt::Key_F7},
         Qt::Key_F8,
         orders::Mode::Return,
         u"仕　入　返　品"_s,
         0x00BB00,
         {u"txtShiire"_s, u"btnF1"_s, u"btnF7"_s, u"btnF9"_s},
         {u"txtDenNo"_s, u"txtHatsuDay"_s, u"txtNounyuDay"_s, u"txtShop"_s, u"lblShopName"_s, u"txtSDenNo"_s,
          u"btnF2"_s, u"btnF3"_s, u"btnF4"_s, u"btnF5"_s, u"btnF6"_s, u"btnF8"_s, u"btnF10"_s},
         {{u"btnF7"_s, u"F7 仕入"_s}},
         true,
         u"txtShiire"_s},
        {"F7 return -> purchase",
         {Qt::Key_F7, Qt::Key_F8},
         Qt::Key_F7,
         orders::Mode::Purchase,
         u"仕　　入"_s,
         0xFF972F,
         purchaseShown,
         purchaseHidden,
         purchaseTexts,
         true,
         u"txtDenNo"_s},
    };
    // Each case gets a window and an installation of its own, so that it starts in order mode and
    // no setting or slip number carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        // The file must exist and be set before the window opens; without it F9 would stay hidden
        // and the cases that list btnF9 as shown would fail.
        s.fx.setProcura(u"SLIP"_s, u"SlipProgramName"_s, s.program(u"Formprint"_s));
        Tfrm_OrderInputMain& w = s.open();
        for (int k : c.path)
            s.press(k);
        s.press(c.key);
        EXPECT_EQ(w.mode(), c.mode);
        EXPECT_EQ(s.text(u"pnlTitle"_s), c.title);
        EXPECT_EQ(s.titleColour(), c.colour);
        for (const QString& name : c.shown)
            EXPECT_TRUE(s.shown(name)) << name.toStdString() << " shown";
        for (const QString& name : c.hidden)
            EXPECT_FALSE(s.shown(name)) << name.toStdString() << " hidden";
        for (const auto& [name, text] : c.texts)
            EXPECT_EQ(s.text(name), text) << name.toStdString();
        EXPECT_EQ(s.find(u"txtDenNo"_s)->isEnabled(), c.slipNumberEnabled);
        // The focus depends on the mode: the order date for an order, the supplier for a return,
        // and the slip number for purchase and correction, where an existing slip can be called
        // up.
        EXPECT_EQ(s.focus(), c.focus);
    }
}

// Settings that change what the mode table shows.
TEST(OrderInputMain, ModeSwitchFollowsSettings) {
    Screen s;
    // The second number field appears in purchase mode and goes away again in order mode. The
    // digit setting becomes its maximum length, here 5.
    s.fx.setProcura(u"KIHON"_s, u"2ndCodeUse"_s, u"YES"_s);
    s.fx.setProcura(u"KIHON"_s, u"2ndCodeDigit"_s, u"5"_s);
    s.fx.setProcura(u"KIHON"_s, u"DeliveryDayOff"_s, u"YES"_s);
    Tfrm_OrderInputMain& w = s.open();
    EXPECT_FALSE(s.shown(u"txtNounyuDay"_s));
    s.press(Qt::Key_F7);
    EXPECT_TRUE(s.shown(u"txtSDenNo"_s));
    EXPECT_TRUE(s.shown(u"lblSDenNo"_s));
    EXPECT_EQ(s.find<QLineEdit>(u"txtSDenNo"_s)->maxLength(), 5);
    EXPECT_TRUE(s.shown(u"txtNounyuDay"_s)); // the purchase date is always entered
    s.press(Qt::Key_F7);
    EXPECT_EQ(w.mode(), orders::Mode::Order);
    EXPECT_FALSE(s.shown(u"txtSDenNo"_s));
    EXPECT_FALSE(s.shown(u"txtNounyuDay"_s));
    // F8 does nothing in order correction, where its button is hidden.
    s.press(Qt::Key_F8);
    s.press(Qt::Key_F8);
    EXPECT_EQ(w.mode(), orders::Mode::Correction);
    EXPECT_EQ(s.text(u"pnlTitle"_s), u"発　注　訂　正"_s);
}

TEST(OrderInputMain, EscAfterLinesResetsTheSlip) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    s.press(Qt::Key_F7);                                   // purchase mode
    s.press(Qt::Key_Return);                               // a new purchase number
    // Typed through the focus widget, because each Enter moves the focus on. The shop is hidden in
    // purchase mode, so staff follows supplier directly.
    QTest::keyClicks(QApplication::focusWidget(), u"1"_s); // supplier
    s.press(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), u"2"_s); // staff
    s.press(Qt::Key_Return);
    s.typeLine(u"100000000001"_s);
    s.typeLine(u"100000000002"_s);
    // Both codes were typed into row 1 and the second replaced the first. The check makes sure
    // there is a line for Esc to clear.
    ASSERT_EQ(w.grid().goodsCode(1), u"100000000002"_s);
    // Both buttons are shown by hand, so that finding them hidden afterwards proves that the reset
    // hid them.
    s.find(u"btnF3"_s)->show();
    s.find(u"btnF10"_s)->show();
    s.press(Qt::Key_Escape);
    // Esc empties the slip but stays in the mode it was pressed in; it does not lead back to order
    // mode.
    EXPECT_EQ(w.mode(), orders::Mode::Purchase);
    for (int c = 0; c < SlipGrid::ColumnCount; ++c)
        EXPECT_TRUE(w.grid().cell(1, c).isEmpty()) << c;
    // This state decides whether closing asks a question, so the F1 at the end of the test depends
    // on the reset having cleared it.
    EXPECT_FALSE(w.entry().hasTypedLines());
    // The grid's current cell and the keyboard focus are reset separately: the cell goes back to
    // the code of the first row while the focus goes to txtDenNo.
    EXPECT_EQ(s.find<QTableView>(u"grdMain"_s)->currentIndex(), w.gridModel()->index(0, SlipGrid::Code));
    EXPECT_TRUE(s.text(u"txtShiire"_s).isEmpty());
    EXPECT_TRUE(s.text(u"txtTanCD"_s).isEmpty());
    EXPECT_TRUE(s.text(u"txtDenNo"_s).isEmpty());
    EXPECT_EQ(s.text(u"txtNounyuDay"_s), u"2008/05/01"_s);
    EXPECT_FALSE(s.shown(u"btnF3"_s));
    EXPECT_FALSE(s.shown(u"btnF10"_s));
    EXPECT_EQ(s.focus(), u"txtDenNo"_s);
    // A closing window has nothing left to ask about.
    s.press(Qt::Key_F1);
    EXPECT_TRUE(s.prompt.entries.isEmpty());
    EXPECT_FALSE(w.isVisible());
}

// The follow-on program starts under three conditions together: ENDPGNAME is set, its file exists,
// and the window was ended with F1. Each block after the second takes one of them away, the first
// has no setting at all, and the window closes in all four.
TEST(OrderInputMain, F1EndsAndStartsTheFollowOnProgram) {
    {
        Screen s;
        Tfrm_OrderInputMain& w = s.open();
        s.press(Qt::Key_F1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(s.shell.opened.isEmpty());
    }
    {
        Screen s;
        const QString follow = s.program(u"Menu"_s);
        s.fx.setProcura(u"OTHER"_s, u"ENDPGNAME"_s, follow);
        Tfrm_OrderInputMain& w = s.open();
        s.press(Qt::Key_F1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(s.shell.opened, QStringList{follow});
    }
    {
        // The close box does not start it.
        Screen s;
        s.fx.setProcura(u"OTHER"_s, u"ENDPGNAME"_s, s.program(u"Menu"_s));
        Tfrm_OrderInputMain& w = s.open();
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(s.shell.opened.isEmpty());
    }
    {
        // A follow-on program that is not there is reported; the window still ends.
        Screen s;
        s.fx.setProcura(u"OTHER"_s, u"ENDPGNAME"_s, s.fx.root() + u"/missing"_s);
        Tfrm_OrderInputMain& w = s.open();
        s.press(Qt::Key_F1);
        EXPECT_FALSE(w.isVisible());
        ASSERT_EQ(s.prompt.entries.size(), 1);
        EXPECT_EQ(s.prompt.entries[0].kind, u"error"_s);
        // The missing file is noticed before the start is attempted: the path never reaches the
        // shell.
        EXPECT_TRUE(s.shell.opened.isEmpty());
    }
}

// Lines typed and not posted are not thrown away without asking.
TEST(OrderInputMain, ClosingWithLinesAsksFirst) {
    Screen s;
    s.fx.setProcura(u"OTHER"_s, u"ENDPGNAME"_s, s.program(u"Menu"_s));
    Tfrm_OrderInputMain& w = s.open();
    s.typeHeader();
    s.typeLine(u"100000000001"_s);
    // The answer has to be queued before the key, because the question is asked and answered while
    // the key press is being handled.
    s.prompt.queueAnswers({false});
    s.press(Qt::Key_F1);
    ASSERT_EQ(s.prompt.entries.size(), 1);
    EXPECT_EQ(s.prompt.entries[0].kind, u"question"_s);
    EXPECT_TRUE(s.prompt.entries[0].defaultNo); // one stray Enter keeps the slip
    EXPECT_TRUE(w.isVisible());
    // Answering No stops the whole ending, the follow-on program included, and not just the
    // closing of the window.
    EXPECT_TRUE(s.shell.opened.isEmpty());
    EXPECT_EQ(w.grid().goodsCode(1), u"100000000001"_s);
    s.prompt.queueAnswers({false});
    // The close box asks the same question as F1, although it would not start the follow-on
    // program.
    w.close();
    EXPECT_TRUE(w.isVisible());
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F1);
    EXPECT_FALSE(w.isVisible());
    // The first F1 and the close box started nothing, so the single entry belongs to the F1 that
    // was answered with Yes.
    EXPECT_EQ(s.shell.opened.size(), 1);
}

// On real message boxes: Enter on the question of closing with typed lines answers No.
TEST(OrderInputMain, ClosingQuestionDefaultsToKeepingTheSlip) {
    Screen s;
    plat::WidgetPrompt boxes;
    // Set before open(), so that the window asks through real message boxes and the default button
    // can be tried with a real Enter.
    s.windowPrompt = &boxes;
    Tfrm_OrderInputMain& w = s.open();
    s.typeHeader();
    s.typeLine(u"100000000001"_s);
    ASSERT_EQ(w.grid().goodsCode(1), u"100000000001"_s);
    QString asked;
    // Armed first, since close() waits inside the box until it is answered.
    answerBox(Qt::Key_Return, &asked);
    w.close();
    // Also proves that a box appeared at all: without one the text would still be empty, and the
    // visible window alone would not show why it stayed open.
    EXPECT_EQ(asked, u"入力中の明細は登録されていません。\n破棄して終了しますか？"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.grid().goodsCode(1), u"100000000001"_s);
}

// A scanner user's next code after a message box goes into the line: the box gives the window
// and the cell back when it closes, with no window manager to do it.
TEST(OrderInputMain, FocusComesBackToTheCellAfterAMessageBox) {
    Screen s;
    plat::WidgetPrompt boxes;
    s.windowPrompt = &boxes;
    Tfrm_OrderInputMain& w = s.open();
    s.typeHeader();
    ASSERT_EQ(s.focus(), u"grdMain"_s);
    QString told;
    answerBox(Qt::Key_Return, &told);
    // This 9 and the eleven from the loop make a 12-digit code that the master does not hold. The
    // first goes to the table and opens the editor, the others to whichever widget has the focus
    // by then.
    s.press(Qt::Key_9);
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, u"未登録コードです"_s);
    EXPECT_EQ(QApplication::activeWindow(), &w);
    EXPECT_EQ(s.focus(), u"grdMain"_s);

    // The next code typed without touching the mouse fills the line.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The first digit is sent alone because it opens the editor and so moves the focus; the next
    // call looks the focus widget up again and reaches the editor with the other 11 digits.
    QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"00000000001"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid().goodsCode(1), u"100000000001"_s);
}

TEST(OrderInputMain, F9StartsTheSlipProgram) {
    {
        Screen s;
        const QString program = s.program(u"Formprint"_s);
        s.fx.setProcura(u"SLIP"_s, u"SlipProgramName"_s, program);
        s.open();
        EXPECT_TRUE(s.shown(u"btnF9"_s));
        s.press(Qt::Key_F9);
        EXPECT_EQ(s.shell.opened, QStringList{program});
    }
    {
        Screen s;
        // A path with no file behind it counts as no slip program. The button stays hidden, and
        // pressing the key all the same starts nothing.
        s.fx.setProcura(u"SLIP"_s, u"SlipProgramName"_s, s.fx.root() + u"/missing"_s);
        s.open();
        EXPECT_FALSE(s.shown(u"btnF9"_s));
        s.press(Qt::Key_F9);
        EXPECT_TRUE(s.shell.opened.isEmpty());
    }
}

TEST(OrderInputMain, KeysNotBuiltSaySo) {
    Screen s;
    s.open();
    // Enter reaches the header entry even in a half-typed date field.
    auto* date = s.find<QLineEdit>(u"txtHatsuDay"_s);
    date->clear();
    // The text() of a masked QLineEdit leaves out the positions not yet filled. maskedText keeps
    // them as spaces, so the result has 10 characters and year, month and day stand at fixed
    // places.
    EXPECT_EQ(Tfrm_OrderInputMain::maskedText(date), u"    /  /  "_s);
    QTest::keyClicks(date, u"200813"_s);
    // The six digits fill the year with 2008 and the month with 13. The field takes digits without
    // judging the month; the date is refused only when Enter is pressed.
    EXPECT_EQ(Tfrm_OrderInputMain::maskedText(date), u"2008/13/  "_s);
    // QLineEdit emits returnPressed only when its input satisfies the mask. With the day still
    // blank that signal does not come, so the entry must not depend on it to see this Enter.
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"入力日付エラー"_s});
    s.press(Qt::Key_Escape);
    // Esc puts the business day back in place of the refused date, so the field does not stay half
    // typed.
    EXPECT_EQ(s.text(u"txtHatsuDay"_s), u"2008/05/01"_s);
}

TEST(OrderInputMain, DoubleClickOnStatusBarGivesPlainColours) {
    Screen s;
    Tfrm_OrderInputMain& w = s.open();
    QWidget* header = s.find(u"pnlHeader"_s);
    // Read before the double click, to show that the header has a colour of its own that the
    // switch can take away.
    EXPECT_EQ(header->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xD9FFD9u);
    QTest::mouseDClick(s.find<QStatusBar>(u"StatusBar1"_s), Qt::LeftButton);
    EXPECT_TRUE(w.plainColours());
    // The panels are compared with the window's own background and not with a fixed value, so the
    // check holds under whatever palette the platform supplies.
    const QColor plain = w.palette().color(QPalette::Window);
    for (const QString& name : {u"pnlHeader"_s, u"pnlTotalLine"_s, u"Panel4"_s, u"pnlMessage"_s, u"Panel7"_s})
        EXPECT_EQ(s.find(name)->palette().color(QPalette::Window), plain) << name.toStdString();
    // The title keeps the colour of its mode.
    EXPECT_EQ(s.titleColour(), 0x7994FFu);
}
