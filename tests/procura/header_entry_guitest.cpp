// The slip header of the order entry window, driven by real key and mouse events on the offscreen
// platform: Enter from field to field, the master lookups and drop-downs, loading a slip by its
// number, the slip searches with the slip search window, the new purchase number, and the header
// check on entering the lines grid.
#include <procura/SlipHeader.h>
#include <procura/windows/ProcuraDayFind.h>
#include <procura/windows/Procura_main.h>

#include "OrderWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// The window with VMStocking "NO" (the normal layout).
struct Screen : procuratest::OrderWindow {
    // The setting goes into the fixture before open() is called, so a test that needs the other
    // layout writes "YES" over it between constructing the Screen and opening it, as the day
    // search test does.
    explicit Screen(QDate businessDay = QDate(2008, 5, 1)) : OrderWindow(businessDay) {
        fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    }

    // The keys F1..F11 that are shown, as "1 7 8".
    QString keys() const {
        // Numbers are collected in ascending order and joined by single blanks, so an expected
        // text must list the keys the same way. A hidden button simply leaves a gap: with F1, F3,
        // F4 and F6 shown the result is "1 3 4 6".
        QStringList on;
        for (int n = 1; n <= 11; ++n) {
            if (shown(u"btnF%1"_s.arg(n)))
                on << QString::number(n);
        }
        return on.join(u' ');
    }
    // The texts pile up in the order they were raised until prompt.clear(). A test that checks a
    // second message on its own has to clear the first one before causing it.
    QStringList messages() const { return prompt.texts(); }

    // Clicks into a field and types over what it holds, as the user does; no Enter.
    void type(const QString& field, const QString& text) {
        auto* e = find<QLineEdit>(field);
        QTest::mouseClick(e, Qt::LeftButton);
        // Ctrl+A selects the old text so that the first typed key replaces it; without it the keys
        // would go in wherever the click put the cursor.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text sends no key at all, so clearing a field needs a Delete on the
        // selection.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
        // Lets queued work of the window finish, so that a test can read labels and header
        // directly after the call.
        QCoreApplication::processEvents();
    }
    // Types into the field that has the focus, then Enter.
    void enter(const QString& text) {
        QWidget* f = QApplication::focusWidget();
        EXPECT_NE(f, nullptr);
        // A null QString and an empty one mean different things here. With QString() the field
        // keeps its text and only Enter is sent, which accepts a preset date or a filled-in code;
        // with a non-null empty text the field is cleared first. A focused widget that is no line
        // edit also gets just the Enter.
        if (auto* e = qobject_cast<QLineEdit*>(f); e && !text.isNull()) {
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            if (text.isEmpty())
                QTest::keyClick(e, Qt::Key_Delete);
            else
                QTest::keyClicks(e, text);
        }
        press(Qt::Key_Return);
    }
    // A mouse click on a cell of the lines grid (row 1-based, as the grid numbers them).
    void clickGrid(int row, int column) {
        auto* g = find<QTableView>(u"grdMain"_s);
        const QModelIndex i = g->model()->index(row - 1, column);
        // An item view takes its mouse events on the viewport, and visualRect() is in viewport
        // coordinates, so the click has to be sent there and not to the table itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QCoreApplication::processEvents();
    }
    // Reads the window's own grid with a 1-based row and not the table view; a test that cares
    // about what the view shows asks the view's model as well, whose rows start at 0.
    QString cell(int row, int column) const { return w->grid().cell(row, column); }
    QString total(int column) const { return find<QTableWidget>(u"grdTotal"_s)->item(0, column)->text(); }

    // Answers the next slip search window with keys, once it is open; what it listed goes to
    // *listed ("slip 仕入先名 商品数 発注金額" per row).
    void answerSearch(QList<int> keys, QStringList* listed) {
        // The search window is modal, so the enter() that opens it does not return until it is
        // closed. The answer is therefore queued beforehand and runs inside the modal event loop.
        // Call this directly before the opening key: if events were processed in between, the
        // timer would fire with no modal window and the assertion below would fail. The list
        // passed in must outlive that event loop.
        QTimer::singleShot(0, w.get(), [keys, listed] {
            auto* d = qobject_cast<TfrmProcuraDayFind*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QTableWidget* g = d->grid();
            for (int r = 0; r < g->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < g->columnCount(); ++c)
                    cells << g->item(r, c)->text();
                // Rows are appended, so a list used for a second search has to be cleared first.
                listed->append(cells.join(u' '));
            }
            // A key that closes the window must be the last in the list, since the later ones
            // would still be sent to its grid. The tests end with Return or F10 to take a slip, or
            // F1 to cancel.
            for (int k : keys)
                QTest::keyClick(g, Qt::Key(k));
        });
    }

    // One order row of slip `slip` for a goods of the fixture.
    void orderRow(qint64 processingNo, const QString& slip, const QString& goods, qint64 ordered,
                  qint64 received, qint64 price, qint64 supplier = 1,
                  const QString& supplierName = u"東京商事"_s) {
        // Rows that share a slip number form one slip. The goods name is made from the last digit
        // of the code, so 100000000002 is stored as 商品2, and the outstanding quantity of a row is
        // ordered minus received, for example 10 - 4 = 6.
        fx.insertOrderLine({.processingNo = processingNo,
                            .slip = slip,
                            .goods = goods,
                            .name = u"商品"_s + goods.right(1),
                            .ordered = ordered,
                            .received = received,
                            .price = price,
                            .supplier = supplier,
                            .supplierName = supplierName});
    }
};

const QString NotFound = u"該当Noが存在しません"_s;
const QString NotRegistered = u"登録されてません"_s;
const QString Unusable = u"入力された伝票番号は使用できません"_s;

// Order correction from order mode.
void toCorrection(Screen& s) {
    // A failed assertion in this helper leaves only the helper; the calling test carries on in
    // whatever mode the window is in.
    s.press(Qt::Key_F8);
    ASSERT_EQ(s.w->mode(), orders::Mode::Correction);
}
// Purchase from order mode; the queued reset has run.
void toPurchase(Screen& s) {
    s.press(Qt::Key_F7);
    ASSERT_EQ(s.w->mode(), orders::Mode::Purchase);
}

} // namespace

TEST(HeaderEntry, OrderHeaderByEnterFromFieldToField) {
    Screen s;
    // The counter value 12 is what the window shows as the proposed slip number, padded to four
    // digits. It has to be in the ini file before open() reads it.
    s.fx.setIni(s.fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    s.open();
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0012"_s);
    EXPECT_EQ(s.focus(), u"txtHatsuDay"_s);
    // The null text accepts the preset order date, and the next Enter does the same for the
    // delivery date. The values checked at the end, 1 May and 2 May, are thus the window's own
    // defaults for business day 1 May.
    s.enter(QString());
    EXPECT_EQ(s.focus(), u"txtNounyuDay"_s);
    EXPECT_EQ(s.keys(), u"1"_s); // the order date hid F7, F8, F9
    s.enter(QString());
    EXPECT_EQ(s.focus(), u"txtShiire"_s);
    // A leading zero is harmless: "01" finds the supplier with code 1.
    s.enter(u"01"_s);
    EXPECT_EQ(s.text(u"lblShiireName"_s), u"東京商事"_s);
    EXPECT_EQ(s.w->header().supplier->name, u"東京商事"_s);
    EXPECT_EQ(s.focus(), u"txtShop"_s);
    s.enter(u"1"_s);
    // A found shop code is rewritten in its stored four-digit form, whereas supplier and staff
    // codes are numbers and are compared as such below.
    EXPECT_EQ(s.text(u"txtShop"_s), u"0001"_s);
    EXPECT_EQ(s.text(u"lblShopName"_s), u"本店"_s);
    EXPECT_EQ(s.focus(), u"txtTanCD"_s);
    s.enter(u"2"_s);
    EXPECT_EQ(s.text(u"lblTanName"_s), u"佐藤花子"_s);
    // The header is complete: the grid at row 1, column 2, with F3, F4 "F4 項目訂正" and F6.
    EXPECT_EQ(s.focus(), u"grdMain"_s);
    auto* grid = s.find<QTableView>(u"grdMain"_s);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), SlipGrid::Code);
    EXPECT_EQ(s.keys(), u"1 3 4 6"_s);
    EXPECT_EQ(s.text(u"btnF4"_s), u"F4 項目訂正"_s);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();

    const SlipHeader& h = s.w->header();
    // The three records are optionals that are dereferenced right after this, so the test must
    // stop here if one is absent.
    ASSERT_TRUE(h.supplier && h.shop && h.staff);
    EXPECT_EQ(h.supplier->code, 1);
    EXPECT_EQ(h.shop->code, u"0001"_s);
    EXPECT_EQ(h.staff->name, u"佐藤花子"_s);
    EXPECT_EQ(h.orderDate(), QDate(2008, 5, 1));
    EXPECT_EQ(h.deliveryDate(), QDate(2008, 5, 2));

    // Header correction: back to the order date with the line keys hidden; Enter walks again.
    s.press(Qt::Key_F4);
    EXPECT_EQ(s.focus(), u"txtHatsuDay"_s);
    EXPECT_EQ(s.keys(), u"1"_s);
}

TEST(HeaderEntry, FieldLookups) {
    struct Case {
        const char* name;
        const char16_t* field;
        const char16_t* typed;
        const char16_t* fieldAfter;
        const char16_t* label;
        const char16_t* labelText;
        const char16_t* message; // empty: found
        const char16_t* focusAfter;
    };
    // Only a found shop is padded: "1" becomes "0001", but the unknown "7" stays as typed. Staff
    // text without digits is looked up as code 0, which is found here because the test adds a
    // staff record with that code. In the failing rows the focus stays in the field, so the user
    // can correct it.
    const Case cases[] = {
        {"shop 1 is 0001", u"txtShop", u"1", u"0001", u"lblShopName", u"本店", u"", u"txtTanCD"},
        {"unknown shop", u"txtShop", u"7", u"7", u"lblShopName", u"", u"登録されてません", u"txtShop"},
        {"shop not a number", u"txtShop", u"1a", u"1a", u"lblShopName", u"",
         u"「1a」は数字ではありません\n納入場所のコードは数字で入力してください", u"txtShop"},
        {"staff letters are 0", u"txtTanCD", u"ab", u"ab", u"lblTanName", u"未設定", u"", u"grdMain"},
        {"unknown supplier", u"txtShiire", u"99", u"99", u"lblShiireName", u"", u"登録されてません",
         u"txtShiire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        // The record behind the "staff letters are 0" row; without it the text "ab" would have no
        // staff record with code 0 to find.
        s.fx.insert(u"Staff"_s, {{u"担当者コード"_s, 0}, {u"担当者名"_s, u"未設定"_s}});
        s.open();
        // Supplier and shop first, so a found staff reaches the grid.
        s.type(u"txtShiire"_s, u"1"_s);
        s.press(Qt::Key_Return);
        // Shop 2 is entered first so that the "shop 1" row proves a real change from one found
        // shop to another.
        s.type(u"txtShop"_s, u"2"_s);
        s.press(Qt::Key_Return);
        s.type(QString::fromUtf16(c.field), QString::fromUtf16(c.typed));
        s.press(Qt::Key_Return);
        const QString field = QString::fromUtf16(c.field);
        EXPECT_EQ(s.text(field), QString::fromUtf16(c.fieldAfter));
        EXPECT_EQ(s.text(QString::fromUtf16(c.label)), QString::fromUtf16(c.labelText));
        const QString message = QString::fromUtf16(c.message);
        EXPECT_EQ(s.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(s.focus(), QString::fromUtf16(c.focusAfter));
        const SlipHeader& h = s.w->header();
        // A refused code must also remove a record found earlier. In the last row supplier 1 was
        // already accepted, and after "99" the header may no longer hold it.
        const bool found = message.isEmpty();
        if (field == u"txtShop"_s)
            EXPECT_EQ(h.shop.has_value(), found);
        else if (field == u"txtTanCD"_s)
            EXPECT_EQ(h.staff.has_value(), found);
        else
            EXPECT_EQ(h.supplier.has_value(), found);
    }
}

TEST(HeaderEntry, EditingACodeDropsItsRecord) {
    Screen s;
    s.open();
    s.type(u"txtShiire"_s, u"1"_s);
    s.press(Qt::Key_Return);
    // These two calls fill shop and staff, as the focus moves on by itself after each found code.
    s.enter(u"1"_s);
    s.enter(u"1"_s);
    ASSERT_EQ(s.focus(), u"grdMain"_s);
    // The supplier is changed to 2 without Enter: its name goes, and the grid is refused.
    s.type(u"txtShiire"_s, u"2"_s);
    EXPECT_EQ(s.text(u"lblShiireName"_s), QString());
    EXPECT_FALSE(s.w->header().supplier.has_value());
    // The shop and staff are still valid, so the refusal can only come from the supplier that was
    // dropped by the edit.
    s.clickGrid(1, SlipGrid::Code);
    EXPECT_EQ(s.messages(), QStringList{u"仕入先が選択されていません"_s});
    EXPECT_EQ(s.focus(), u"txtShiire"_s);
}

TEST(HeaderEntry, DateEntry) {
    Screen s;
    s.open();
    // Half typed: "2008/13/  " is refused and the focus stays.
    s.type(u"txtHatsuDay"_s, u"200813"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.messages(), QStringList{u"入力日付エラー"_s});
    EXPECT_EQ(s.focus(), u"txtHatsuDay"_s);
    s.prompt.clear();
    // 2008 is a leap year, so 29 February is accepted, while 30 February, typed below into the
    // delivery date, is refused like an incomplete date.
    s.enter(u"20080229"_s);
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(s.focus(), u"txtNounyuDay"_s);
    EXPECT_EQ(s.w->header().orderDate(), QDate(2008, 2, 29));
    s.enter(u"20080230"_s);
    EXPECT_EQ(s.messages(), QStringList{u"入力日付エラー"_s});
    EXPECT_EQ(s.focus(), u"txtNounyuDay"_s);
}

TEST(HeaderEntry, DropDownChoosesAndMovesOn) {
    Screen s;
    s.open();
    // Enter on an emptied code field opens the drop-down of that master instead of reporting an
    // error.
    s.type(u"txtShiire"_s, QString());
    s.press(Qt::Key_Return);
    auto* box = s.find<QComboBox>(u"cmbShiire"_s);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The popup is a window of its own around the list view, so comparing windows shows that it is
    // the supplier's list and not one of the others.
    EXPECT_EQ(popup, box->view()->window());
    ASSERT_EQ(box->count(), 3);
    EXPECT_TRUE(box->itemText(1).contains(u"大阪物産"_s));
    // The list may not be squeezed to the width of a narrow code field, or the names in it could
    // not be read.
    EXPECT_GE(box->view()->width(), 300);
    // The keys go to whatever has the focus while the popup is open. The list starts on its first
    // entry, so one Down reaches index 1, supplier 2, and Return takes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The choice is carried out partly through queued events; only after they have run are the
    // popup closed, the code and name filled and the focus moved on.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(s.text(u"txtShiire"_s), u"2"_s);
    EXPECT_EQ(s.text(u"lblShiireName"_s), u"大阪物産"_s);
    EXPECT_EQ(s.focus(), u"txtShop"_s);

    s.enter(QString()); // empty shop: its list opens on 0001
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.text(u"txtShop"_s), u"0001"_s);
    EXPECT_EQ(s.text(u"lblShopName"_s), u"本店"_s);
    EXPECT_EQ(s.focus(), u"txtTanCD"_s);

    // Staff works as the supplier does: Down and Return take the second entry, and the code
    // appears unpadded as "2", unlike the shop's "0001".
    s.enter(QString());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.text(u"txtTanCD"_s), u"2"_s);
    EXPECT_EQ(s.text(u"lblTanName"_s), u"佐藤花子"_s);
    EXPECT_EQ(s.focus(), u"grdMain"_s);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    const SlipHeader& h = s.w->header();
    ASSERT_TRUE(h.supplier && h.shop && h.staff);
    EXPECT_EQ(h.supplier->code, 2);
    EXPECT_EQ(h.staff->code, 2);
}

TEST(HeaderEntry, SlipNumberTextsThatLoadNothing) {
    struct Case {
        const char* name;
        orders::Mode mode;
        const char16_t* typed;
        const char16_t* fieldAfter;
    };
    // A slip number is the day, one digit for the kind and a four-digit serial: 20080501 + 2 +
    // 0012 is a purchase. In the tests 0 marks an order, 2 a purchase and 3 a return. A number of
    // the wrong kind empties the field, while one that merely finds nothing stays for correction.
    // A bare day starts a search only with VMStocking "YES", and a short supplier code starts one
    // in purchase mode, which five characters do not.
    const Case cases[] = {
        {"purchase number in correction", orders::Mode::Correction, u"2008050120012", u""},
        {"no such order", orders::Mode::Correction, u"2008050100099", u"2008050100099"},
        {"empty in correction", orders::Mode::Correction, u"", u""},
        {"day search without VMStocking", orders::Mode::Correction, u"20080501", u"20080501"},
        {"five characters", orders::Mode::Purchase, u"12345", u"12345"},
        {"return number in purchase", orders::Mode::Purchase, u"2008050130001", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        // One real order exists, so a case that wrongly fell back to some slip would show up in
        // the grid.
        s.orderRow(1, u"2008050100001"_s, u"100000000001"_s, 5, 0, 100);
        s.open();
        if (c.mode == orders::Mode::Correction)
            toCorrection(s);
        else
            toPurchase(s);
        ASSERT_EQ(s.focus(), u"txtDenNo"_s);
        s.enter(QString::fromUtf16(c.typed));
        EXPECT_EQ(s.messages(), QStringList{NotFound});
        EXPECT_EQ(s.text(u"txtDenNo"_s), QString::fromUtf16(c.fieldAfter));
        EXPECT_EQ(s.focus(), u"txtDenNo"_s);
        EXPECT_FALSE(s.w->grid().hasCode(1));
        EXPECT_FALSE(s.w->header().slipLoaded);
    }
}

TEST(HeaderEntry, PartlyReceivedOrderLoadsItsOutstandingQuantities) {
    struct Case {
        orders::Mode mode;
        const char16_t* quantity1;
        const char16_t* quantity2;
        const char16_t* totalQuantity;
        const char16_t* focusAfter;
    };
    // Correction starts from what is still outstanding, 10 - 4 = 6 and 5 - 0 = 5, together 11.
    // Purchase starts from 0, because the user enters what has actually arrived.
    const Case cases[] = {
        {orders::Mode::Correction, u"6", u"5", u"11", u"txtTanCD"},
        {orders::Mode::Purchase, u"0", u"0", u"0", u"txtNounyuDay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Screen s;
        // Row 21 is inserted before row 20 on purpose: the grid has to follow the processing
        // number, not the order of insertion, and the header has to keep the lowest number, 20.
        s.orderRow(21, u"2008050100007"_s, u"100000000002"_s, 5, 0, 90);
        s.orderRow(20, u"2008050100007"_s, u"100000000001"_s, 10, 4, 120);
        s.open();
        if (c.mode == orders::Mode::Correction)
            toCorrection(s);
        else
            toPurchase(s);
        s.enter(u"2008050100007"_s);
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
        EXPECT_EQ(s.cell(1, SlipGrid::No), u"1"_s);
        EXPECT_EQ(s.cell(1, SlipGrid::Code), u"100000000001"_s);
        EXPECT_EQ(s.cell(1, SlipGrid::Stock), u"10"_s);
        EXPECT_EQ(s.cell(1, SlipGrid::Outstanding), u"6"_s);
        EXPECT_EQ(s.cell(1, SlipGrid::Quantity), QString::fromUtf16(c.quantity1));
        EXPECT_EQ(s.cell(1, SlipGrid::Price), u"120"_s);
        EXPECT_EQ(s.cell(2, SlipGrid::Code), u"100000000002"_s);
        EXPECT_EQ(s.cell(2, SlipGrid::Outstanding), u"5"_s);
        EXPECT_EQ(s.cell(2, SlipGrid::Quantity), QString::fromUtf16(c.quantity2));
        EXPECT_FALSE(s.w->grid().hasCode(3));
        EXPECT_EQ(s.total(1), QString::fromUtf16(c.totalQuantity));
        // What the grid view shows is the loaded slip.
        auto* grid = s.find<QTableView>(u"grdMain"_s);
        // Model rows count from 0, so index 1 is the grid's row 2.
        EXPECT_EQ(grid->model()->index(1, SlipGrid::Outstanding).data().toString(), u"5"_s);
        EXPECT_EQ(s.text(u"txtShiire"_s), u"1"_s);
        EXPECT_EQ(s.text(u"lblShiireName"_s), u"東京商事"_s);
        EXPECT_EQ(s.focus(), QString::fromUtf16(c.focusAfter));
        // With a slip loaded the mode and search keys F7, F8 and F10 are gone, so the loaded lines
        // cannot be carried into another mode by accident.
        for (int n : {7, 8, 10})
            EXPECT_FALSE(s.shown(u"btnF%1"_s.arg(n))) << n;
        EXPECT_TRUE(s.w->header().slipLoaded);
        EXPECT_EQ(s.w->header().firstProcessingNumber, 20);
        EXPECT_TRUE(s.w->header().loadedSlipCurrent());

        // The staff must be entered again; then the grid opens at the quantity of row 1.
        if (c.mode == orders::Mode::Purchase)
            s.enter(QString()); // purchase date
        if (c.mode == orders::Mode::Purchase)
            s.enter(QString()); // supplier, as the slip filled it
        s.enter(u"1"_s);
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
        EXPECT_EQ(s.focus(), u"grdMain"_s);
        // The goods are known already, so the grid opens on the quantity, not on the goods code as
        // it does for a new slip.
        EXPECT_EQ(grid->currentIndex().column(), SlipGrid::Quantity);
        EXPECT_EQ(s.keys(), c.mode == orders::Mode::Correction ? u"1 3 4"_s : u"1 4 5"_s);
    }
}

TEST(HeaderEntry, LoadStopsAtAGoodsWithoutStockRow) {
    Screen s;
    storetest::Goods g;
    g.code = u"300000000001"_s;
    g.name = u"在庫なし"_s;
    // The goods master has this code but no stock record belongs to it, which is what makes the
    // load give up at the second row.
    g.withStockRow = false;
    s.fx.insertGoods(g);
    s.orderRow(1, u"2008050100003"_s, u"100000000001"_s, 2, 0, 100);
    s.orderRow(2, u"2008050100003"_s, u"300000000001"_s, 2, 0, 100);
    s.open();
    toCorrection(s);
    s.enter(u"2008050100003"_s);
    // The message, then the grid refuses the header: the slip cannot be processed.
    EXPECT_EQ(s.messages(),
              (QStringList{u"データの整合性が取れてない\nこのデータでは処理することはできません"_s,
                           u"担当者が選択されていません"_s}));
    // Row 1 stays visible although the load failed, so what the grid shows does not prove that a
    // slip is loaded; slipLoaded does.
    EXPECT_EQ(s.cell(1, SlipGrid::Code), u"100000000001"_s);
    EXPECT_FALSE(s.w->grid().hasCode(2));
    EXPECT_FALSE(s.w->header().slipLoaded);
    s.prompt.clear();
    // The header check asks for the staff before it asks whether the number was loaded. Once the
    // staff is filled in, the next attempt gets as far as the number and sends the user back to
    // it.
    s.enter(u"1"_s);
    EXPECT_EQ(s.messages(), QStringList{Unusable});
    EXPECT_EQ(s.focus(), u"txtDenNo"_s);
}

TEST(HeaderEntry, SupplierSearchListsOpenOrdersAndOkLoadsTheChosenSlip) {
    Screen s;
    // Slip 1: one row received in full, one outstanding. Slip 2: all received. Slip 3: another
    // supplier. Slip 4: outstanding, listed after slip 1.
    s.orderRow(1, u"2008050100001"_s, u"100000000001"_s, 3, 3, 100);
    s.orderRow(2, u"2008050100001"_s, u"100000000002"_s, 4, 1, 50);
    s.orderRow(3, u"2008050100002"_s, u"100000000001"_s, 2, 2, 100);
    s.orderRow(4, u"2008050100003"_s, u"200000000001"_s, 1, 0, 300, 2, u"大阪物産"_s);
    s.orderRow(5, u"2008043000004"_s, u"100000000002"_s, 2, 0, 90);
    s.open();
    toPurchase(s);

    QStringList listed;
    // The list runs by slip number, so the slip of 30 April comes first and Down moves to
    // 2008050100001.
    s.answerSearch({Qt::Key_Down, Qt::Key_Return}, &listed);
    s.enter(u"1"_s);
    // Only rows with something outstanding count, but at their full ordered value: the second slip
    // shows 1 goods and 4 x 50 = 200, not 3 x 50. The other supplier's slip and the fully received
    // one are left out.
    EXPECT_EQ(listed, (QStringList{u"2008043000004 東京商事 1 180"_s, u"2008050100001 東京商事 1 200"_s}));
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"2008050100001"_s);
    EXPECT_TRUE(s.w->header().slipLoaded);
    // The chosen slip is loaded whole, including row 1, which was received in full and did not
    // count in the search list.
    EXPECT_EQ(s.cell(1, SlipGrid::Code), u"100000000001"_s);
    EXPECT_EQ(s.cell(2, SlipGrid::Outstanding), u"3"_s);
    EXPECT_EQ(s.focus(), u"txtNounyuDay"_s);

    // A supplier without open orders; then Cancel in the window resets the slip.
    s.press(Qt::Key_Escape);
    s.enter(u"9"_s);
    EXPECT_EQ(s.messages(), QStringList{u"入力した仕入先の発注はありません"_s});
    s.prompt.clear();
    listed.clear();
    s.answerSearch({Qt::Key_F1}, &listed);
    s.enter(u"2"_s);
    EXPECT_EQ(listed, QStringList{u"2008050100003 大阪物産 1 300"_s});
    EXPECT_EQ(s.text(u"txtDenNo"_s), QString());
    EXPECT_EQ(s.focus(), u"txtDenNo"_s);
    EXPECT_FALSE(s.w->grid().hasCode(1));
    EXPECT_TRUE(s.messages().isEmpty());
}

TEST(HeaderEntry, DaySearchWithStockingListsTheDaysSlips) {
    Screen s;
    // This replaces the "NO" that the Screen constructor wrote and has to come before open(),
    // which builds the layout.
    s.fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
    s.orderRow(1, u"2008050100001"_s, u"100000000001"_s, 3, 3, 100);
    s.orderRow(2, u"2008050100002"_s, u"100000000002"_s, 2, 0, 90, 2, u"大阪物産"_s);
    s.orderRow(3, u"2008043000001"_s, u"100000000002"_s, 2, 0, 90);
    s.open();
    toCorrection(s);
    QStringList listed;
    // F10 takes the current row without moving, so the first slip of the list is loaded.
    s.answerSearch({Qt::Key_F10}, &listed);
    s.enter(u"20080501"_s);
    // Unlike the supplier search, this one includes a fully received slip (3 x 100 = 300) and all
    // suppliers of the day; the slip of 30 April is left out.
    EXPECT_EQ(listed, (QStringList{u"2008050100001 東京商事 1 300"_s, u"2008050100002 大阪物産 1 180"_s}));
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"2008050100001"_s);
    EXPECT_TRUE(s.w->header().slipLoaded);
    // With VMStocking "YES" the goods code stands in column 3.
    EXPECT_EQ(s.cell(1, SlipGrid::Second), u"100000000001"_s);
    EXPECT_EQ(s.focus(), u"txtTanCD"_s);
}

// 02:00 on 1 May with DayLimitTime 4 and slip counter 12: the window opens on business day 30 April.
void openBeforeDayChange(Screen& s) {
    // The clock, the day limit and the counter are set before open(). The Screen must also be
    // constructed with 30 April, the business day that 02:00 belongs to when the day changes at
    // 04:00.
    s.fx.clock().set(QDateTime(QDate(2008, 5, 1), QTime(2, 0)));
    s.fx.setVmpos(u"KIHON"_s, u"DayLimitTime"_s, u"4"_s);
    s.fx.setIni(s.fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    s.open();
}

// The program started before DayLimitTime and posts into 30 April; the clock passing 04:00 does
// not move the day of a new purchase number.
TEST(HeaderEntry, NewPurchaseNumberCarriesTheBusinessDayTheProgramHolds) {
    Screen s(QDate(2008, 4, 30));
    openBeforeDayChange(s);
    ASSERT_EQ(s.w->state().businessDay, u"20080430"_s);
    // 05:30 is past the limit, so a day worked out afresh from the clock would be 1 May. The
    // number still has to read 20080430 + 2 + 0012.
    s.fx.clock().set(QDateTime(QDate(2008, 5, 1), QTime(5, 30)));
    toPurchase(s);
    s.enter(QString());
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"2008043020012"_s);
}

TEST(HeaderEntry, NewPurchaseNumberBeforeDayLimitTimeCarriesYesterday) {
    Screen s(QDate(2008, 4, 30));
    openBeforeDayChange(s);
    toPurchase(s);
    // Enter on the empty slip number in purchase mode generates a new number rather than reporting
    // that none was found, as correction mode does.
    s.enter(QString());
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"2008043020012"_s);
    EXPECT_EQ(s.focus(), u"txtShiire"_s);
    EXPECT_TRUE(s.w->header().newPurchaseNumber);
    // The purchase header has no shop step, so the supplier leads directly to the staff.
    s.enter(u"1"_s);
    EXPECT_EQ(s.focus(), u"txtTanCD"_s);
    s.enter(u"1"_s);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    EXPECT_EQ(s.focus(), u"grdMain"_s);
    EXPECT_EQ(s.keys(), u"1 3 6"_s);
    // Back to the slip number with the mouse: its buttons (F7, F8 while row 1 is empty).
    QTest::mouseClick(s.find(u"txtDenNo"_s), Qt::LeftButton);
    EXPECT_EQ(s.keys(), u"1 7 8"_s);
}

TEST(HeaderEntry, SupplierSlipNumberLeadsIntoTheGrid) {
    Screen s;
    // This setting puts the supplier's slip number between staff and grid, so the staff code no
    // longer opens the grid. It must be written before open().
    s.fx.setProcura(u"KIHON"_s, u"2ndCodeUse"_s, u"YES"_s);
    s.open();
    toPurchase(s);
    s.enter(QString());
    s.enter(u"1"_s);
    s.enter(u"1"_s);
    EXPECT_EQ(s.focus(), u"txtSDenNo"_s);
    s.enter(QString()); // empty, 2ndCodeThrough "NO": nothing happens
    EXPECT_EQ(s.focus(), u"txtSDenNo"_s);
    s.enter(u"A-17"_s);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    auto* grid = s.find<QTableView>(u"grdMain"_s);
    // Text such as "A-17" is accepted as it is, since this number is the supplier's own and need
    // not be numeric.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, SlipGrid::Code));
    EXPECT_NE(QApplication::focusWidget(), grid); // the cell editor has the keys
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(s.w->header().supplierSlipNumber, u"A-17"_s);
}

TEST(HeaderEntry, HandTypedPurchaseNumberIsRefusedOnEnteringTheGrid) {
    Screen s;
    s.open();
    toPurchase(s);
    // The number has the form of a valid purchase number, so the refusal does not depend on how it
    // looks but on the missing Enter: nothing marked it as loaded or newly generated.
    s.type(u"txtDenNo"_s, u"2008050120001"_s); // no Enter: neither loaded nor generated
    s.type(u"txtShiire"_s, u"1"_s);
    s.press(Qt::Key_Return);
    // The staff code is the last header field, so Enter here tries to open the grid and runs the
    // header check.
    s.enter(u"1"_s);
    EXPECT_EQ(s.messages(), QStringList{Unusable});
    EXPECT_EQ(s.focus(), u"txtDenNo"_s);
}

TEST(HeaderEntry, HeaderCheckOnEnteringTheGrid) {
    struct Case {
        const char* name;
        orders::Mode mode;
        std::function<void(Screen&)> fill;
        const char16_t* message;
        const char16_t* focus;
    };
    // Field and text are captured by value because the step runs later, from the case table, when
    // the arguments are gone. An argument of {} is an empty text, which type() turns into a
    // Delete.
    auto code = [](const QString& field, const QString& text) {
        return [field, text](Screen& s) {
            s.type(field, text);
            s.press(Qt::Key_Return);
        };
    };
    auto all = [](std::initializer_list<std::function<void(Screen&)>> steps) {
        // The steps are copied into a vector because the array behind an initializer_list does not
        // outlive the call, while the returned function is kept in the table.
        std::vector<std::function<void(Screen&)>> v(steps);
        return [v](Screen& s) {
            for (const auto& f : v)
                f(s);
        };
    };
    // The check reports the first gap only, so the order cases fill one more field each: date,
    // supplier, shop, staff. In the first row the supplier is missing as well, yet only the date
    // is named. For a purchase, Enter on the empty number supplies a new one, which moves the
    // complaint on to the supplier.
    const Case cases[] = {
        {"order: no order date", orders::Mode::Order, all({code(u"txtHatsuDay"_s, {})}),
         u"発注日が入力されていません", u"txtHatsuDay"},
        {"order: no supplier", orders::Mode::Order, all({}), u"仕入先が選択されていません", u"txtShiire"},
        {"order: no shop", orders::Mode::Order, all({code(u"txtShiire"_s, u"1"_s)}),
         u"納入場所が選択されていません", u"txtShop"},
        {"order: no staff", orders::Mode::Order,
         all({code(u"txtShiire"_s, u"1"_s), code(u"txtShop"_s, u"1"_s)}), u"担当者が選択されていません",
         u"txtTanCD"},
        {"correction: no number", orders::Mode::Correction, all({}), u"伝票番号が入力されていません",
         u"txtDenNo"},
        {"correction: number not loaded", orders::Mode::Correction,
         all({[](Screen& s) { s.type(u"txtDenNo"_s, u"2008050100001"_s); }, code(u"txtTanCD"_s, u"1"_s)}),
         u"入力された伝票番号は使用できません", u"txtDenNo"},
        {"purchase: no number", orders::Mode::Purchase, all({}), u"伝票番号が入力されていません",
         u"txtDenNo"},
        {"purchase: no supplier", orders::Mode::Purchase, all({code(u"txtDenNo"_s, {})}),
         u"仕入先が選択されていません", u"txtShiire"},
        {"return: no staff", orders::Mode::Return, all({code(u"txtShiire"_s, u"2"_s)}),
         u"担当者が選択されていません", u"txtTanCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.open();
        if (c.mode == orders::Mode::Correction)
            toCorrection(s);
        else if (c.mode != orders::Mode::Order)
            toPurchase(s);
        // Return mode is reached through purchase mode, where F8 leads to returns; from order mode
        // the same key leads to correction.
        if (c.mode == orders::Mode::Return)
            s.press(Qt::Key_F8);
        ASSERT_EQ(s.w->mode(), c.mode);
        c.fill(s);
        // The filling steps may raise messages of their own, for example Enter on the emptied
        // date, and only the message of the click below is to be compared.
        s.prompt.clear();
        s.clickGrid(1, SlipGrid::Code);
        EXPECT_EQ(s.messages(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_EQ(s.focus(), QString::fromUtf16(c.focus));
    }
}

TEST(HeaderEntry, NextSlipNumberSkipsTheDaysUsedSerials) {
    Screen s;
    s.fx.setIni(s.fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    // The counter proposes 12, but an order of that day already carries 0012, so the window has to
    // move on to 0013.
    s.orderRow(1, u"2008050100012"_s, u"100000000001"_s, 1, 0, 100);
    s.open();
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0013"_s);
    // The reset shows it again, after another station took 0013.
    s.orderRow(2, u"2008050100013"_s, u"100000000001"_s, 1, 0, 100);
    // The counter in the ini file is not touched by this test; the step to 0014 comes from looking
    // at the stored slips again during the reset.
    s.press(Qt::Key_Escape);
    EXPECT_EQ(s.text(u"txtDenNo"_s), u"0014"_s);
}

// Each mode's new slip walked with Enter alone, in the form's order of that mode: order date,
// delivery date, supplier, shop, staff, grid for an order; slip number (a new number), supplier,
// staff, grid for a purchase; supplier, staff, grid for a return.
TEST(HeaderEntry, EnterWalksEachModesHeaderInTheFormsOrder) {
    const struct {
        const char* name;
        std::vector<int> switches; // the keys that reach the mode from order mode
        const char* start;         // where the focus is in the mode
        std::vector<std::pair<const char16_t*, const char*>> steps; // typed (nullptr: the text
                                                                    // as it is), Enter: focus
    } cases[] = {
        {"order",
         {},
         "txtHatsuDay",
         {{nullptr, "txtNounyuDay"},
          {nullptr, "txtShiire"},
          {u"1", "txtShop"},
          {u"1", "txtTanCD"},
          {u"1", "grdMain"}}},
        {"purchase",
         {Qt::Key_F7},
         "txtDenNo",
         {{nullptr, "txtShiire"}, {u"1", "txtTanCD"}, {u"1", "grdMain"}}},
        {"return", {Qt::Key_F7, Qt::Key_F8}, "txtShiire", {{u"1", "txtTanCD"}, {u"1", "grdMain"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.open();
        for (int key : c.switches)
            s.press(key);
        // Both paths are collected and compared once at the end, so a failure prints the whole
        // walk and shows where it left the expected order.
        QStringList want{QString::fromLatin1(c.start)}, seen{s.focus()};
        for (const auto& [typed, focus] : c.steps) {
            // nullptr becomes a null QString, which enter() takes as "leave the text alone"; for
            // the purchase number that means Enter on an empty field and so a new number.
            s.enter(typed ? QString::fromUtf16(typed) : QString());
            want << QString::fromLatin1(focus);
            seen << s.focus();
        }
        EXPECT_EQ(seen, want);
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u" | "_s).toStdString();
    }
}

// The supplier, shop and staff codes show four digits whole, in the normal and the compact layout.
TEST(HeaderEntry, CodeFieldsShowAFourDigitCodeWhole) {
    for (const char* stocking : {"NO", "YES"}) {
        SCOPED_TRACE(stocking);
        Screen s;
        // Written before open() in both rounds, since the layout and with it the field widths
        // depend on it.
        s.fx.setProcura(u"OTHER"_s, u"VMStocking"_s, QString::fromLatin1(stocking));
        s.open();
        for (const QString& name : {u"txtShiire"_s, u"txtShop"_s, u"txtTanCD"_s})
            EXPECT_EQ(storetest::codeCutOff(*s.find<QLineEdit>(name), 4), QString()) << name.toStdString();
    }
}
