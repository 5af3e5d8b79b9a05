/*
 * Checks the header of a slip without its window or a database: what Enter in the slip number
 * field leads to, how numbers and dates are formed, which item is refused, which keys show and
 * where the focus goes next. A header starts with reset() for a mode, then gets its records and a
 * number, for example through applyLoad() or applyNewPurchaseNumber(). checkForGrid() judges that
 * state and accepts a correction or purchase number only when it is marked as loaded or as new.
 * The order matters, since reset() drops the records and the loaded slip.
 */
#include <procura/SlipHeader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// keys is read by the key's number itself, without subtracting 1. The answer has three states:
// true shows the key, false hides it, and empty says nothing about it.
std::optional<bool> visible(const HeaderCheck& c, int key) {
    return c.keys[size_t(key)].visible;
}

// A header of the mode with every record found and today's dates.
SlipHeader complete(orders::Mode m) {
    SlipHeader h;
    // reset() clears supplier, shop and staff, so the records can only be set after it.
    h.reset(m, QDate(2008, 5, 1), 12);
    h.supplier = orders::SupplierRecord{1, u"東京商事"_s};
    h.shop = orders::ShopRecord{u"0001"_s, u"本店"_s};
    h.staff = orders::StaffRecord{1, u"山田太郎"_s};
    return h;
}

} // namespace

TEST(SlipHeader, SlipNumberEnterByModeAndText) {
    using A = SlipNumberAction;
    struct Case {
        orders::Mode mode;
        QString text;
        bool stocking;
        A action;
        bool emptied;
    };
    // A full number is eight digits of day and five more: 00012 for an order, 20012 for a
    // purchase. Shorter texts are told apart by their length here: 2 and 4 characters search the
    // suppliers, 8 the slips of a day, while 5 and 12 fit nothing.
    const Case cases[] = {
        {orders::Mode::Order, u"0012"_s, true, A::FocusOrderDate, false},
        {orders::Mode::Correction, u"2008050100012"_s, true, A::Load, false},
        {orders::Mode::Purchase, u"2008050100012"_s, true, A::Load, false},
        // a purchase number typed in order correction: refused and the field emptied
        {orders::Mode::Correction, u"2008050120012"_s, true, A::NotFound, true},
        {orders::Mode::Purchase, u"2008050130012"_s, false, A::NotFound, true},
        {orders::Mode::Purchase, u""_s, true, A::NewPurchaseNumber, false},
        {orders::Mode::Correction, u""_s, true, A::NotFound, false},
        {orders::Mode::Correction, u"12"_s, true, A::SupplierSearch, false},
        {orders::Mode::Purchase, u"abcd"_s, true, A::SupplierSearch, false},
        {orders::Mode::Correction, u"20080501"_s, true, A::DaySearch, false},
        // the day search exists only with VMStocking "YES", and only in order correction
        {orders::Mode::Correction, u"20080501"_s, false, A::NotFound, false},
        {orders::Mode::Purchase, u"20080501"_s, true, A::NotFound, false},
        {orders::Mode::Correction, u"12345"_s, true, A::NotFound, false},
        {orders::Mode::Correction, u"200805010001"_s, true, A::NotFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SlipNumberEnter e = SlipHeader::slipNumberEnter(c.mode, c.text, c.stocking);
        EXPECT_EQ(e.action, c.action);
        EXPECT_EQ(e.emptyField, c.emptied);
        // Only NotFound carries a message. The field is emptied just for the full numbers of the
        // wrong kind; the other refused texts stay in it.
        EXPECT_EQ(e.message, c.action == A::NotFound ? u"該当Noが存在しません"_s : QString());
    }
}

TEST(SlipHeader, NewPurchaseNumberDay) {
    struct Case {
        QString koshinTimeUse;
        int dayLimitTime;
        QTime at;
        QString expected;
    };
    // The number is the day, the digit 2 and a four-digit serial, so serial 7 on 1 May ends in
    // 20007. At 2:00 with the limit 4 the day steps back to 30 April, at 4:00 sharp it no longer
    // does, and with the limit 0 it stays 1 May. With koshinTimeUse "YES" businessDay is taken
    // instead, 28 April.
    const Case cases[] = {
        {u"NO"_s, 4, QTime(2, 0), u"2008043020007"_s}, // before the day-change hour: yesterday
        {u"NO"_s, 4, QTime(4, 0), u"2008050120007"_s},
        {u"NO"_s, 0, QTime(2, 0), u"2008050120007"_s},
        {u"YES"_s, 4, QTime(2, 0), u"2008042820007"_s}, // the register's business day
    };
    for (const Case& c : cases) {
        core::Settings s;
        s.koshinTimeUse = c.koshinTimeUse;
        s.dayLimitTime = c.dayLimitTime;
        s.businessDay = u"2008/04/28"_s;
        // A fixed clock, because the result depends on the hour at which the number is taken.
        const plat::FixedClock clock(QDateTime(QDate(2008, 5, 1), c.at));
        SlipHeader h;
        h.reset(orders::Mode::Purchase, clock.today(), 7);
        h.applyNewPurchaseNumber(s, clock, 7);
        EXPECT_EQ(h.slipNumberText, c.expected);
        // Without this flag checkForGrid() refuses the number like one typed by hand.
        EXPECT_TRUE(h.newPurchaseNumber);
    }
}

TEST(SlipHeader, MaskedDates) {
    EXPECT_EQ(SlipHeader::parseDate(u"2008/05/01"_s), QDate(2008, 5, 1));
    // Blanks after a single-digit month or day are accepted, but blanks in the year are not: "08
    // /05/01" below is refused.
    EXPECT_EQ(SlipHeader::parseDate(u"2008/5 /1 "_s), QDate(2008, 5, 1));
    for (const QString& bad : {u"2008/13/  "_s, u"2008/02/30"_s, u"    /  /  "_s, u""_s, u"08  /05/01"_s,
                               u"2008/0a/01"_s, u"2008-05-01"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(SlipHeader::parseDate(bad).isValid());
    }
    EXPECT_TRUE(SlipHeader::isEmptyDate(u"    /  /  "_s));
    // A half-typed date does not count as empty, so checkForGrid() reports it as a wrong date and
    // not as a missing one.
    EXPECT_FALSE(SlipHeader::isEmptyDate(u"2008/  /  "_s));
}

TEST(SlipHeader, ResetByMode) {
    SlipHeader h = complete(orders::Mode::Purchase);
    h.slipLoaded = true;
    h.loadedRows.append(procura::LoadedRow{5, u"100000000001"_s});
    h.reset(orders::Mode::Order, QDate(2008, 5, 1), 12);
    // The serial 12 is filled up to four digits for an order, while a purchase, further down,
    // starts without a number.
    EXPECT_EQ(h.slipNumberText, u"0012"_s);
    EXPECT_EQ(h.orderDateText, u"2008/05/01"_s);
    // An order starts with delivery on the day after the given date, a purchase with the given day
    // itself.
    EXPECT_EQ(h.deliveryDateText, u"2008/05/02"_s);
    EXPECT_FALSE(h.supplier || h.shop || h.staff || h.slipLoaded);
    EXPECT_TRUE(h.loadedRows.isEmpty());
    h.reset(orders::Mode::Purchase, QDate(2008, 5, 1), 12);
    EXPECT_EQ(h.slipNumberText, QString());
    EXPECT_EQ(h.deliveryDateText, u"2008/05/01"_s);
}

TEST(SlipHeader, CheckRefusesTheFirstMissingItem) {
    struct Case {
        const char* name;
        orders::Mode mode;
        std::function<void(SlipHeader&, core::Settings&)> change;
        QString message;
        HeaderField focus;
    };
    // Every case starts from a complete header, and its change decides which item is refused. The
    // message and the field to focus have to belong to that same item.
    const Case cases[] = {
        {"order date empty", orders::Mode::Order,
         [](SlipHeader& h, auto&) { h.orderDateText = SlipHeader::emptyDateText(); },
         u"発注日が入力されていません"_s, HeaderField::OrderDate},
        {"order date half typed", orders::Mode::Order,
         [](SlipHeader& h, auto&) { h.orderDateText = u"2008/13/  "_s; }, u"入力日付エラー"_s,
         HeaderField::OrderDate},
        {"delivery date half typed", orders::Mode::Order,
         [](SlipHeader& h, auto&) { h.deliveryDateText = u"2008/05/  "_s; }, u"入力日付エラー"_s,
         HeaderField::DeliveryDate},
        {"supplier edited after its lookup", orders::Mode::Order,
         [](SlipHeader& h, auto&) { h.clearSupplier(); }, u"仕入先が選択されていません"_s,
         HeaderField::Supplier},
        {"shop not found", orders::Mode::Order, [](SlipHeader& h, auto&) { h.clearShop(); },
         u"納入場所が選択されていません"_s, HeaderField::Shop},
        {"staff missing", orders::Mode::Order, [](SlipHeader& h, auto&) { h.clearStaff(); },
         u"担当者が選択されていません"_s, HeaderField::Staff},
        {"correction without number", orders::Mode::Correction,
         [](SlipHeader& h, auto&) { h.slipNumberText.clear(); }, u"伝票番号が入力されていません"_s,
         HeaderField::SlipNumber},
        {"correction without staff", orders::Mode::Correction,
         [](SlipHeader& h, auto&) {
             // This number was not loaded either, yet the staff is what gets reported: the staff
             // check comes before the check that the number is usable.
             h.slipNumberText = u"2008050100012"_s;
             h.clearStaff();
         },
         u"担当者が選択されていません"_s, HeaderField::Staff},
        {"correction of a number never loaded", orders::Mode::Correction,
         [](SlipHeader& h, auto&) { h.slipNumberText = u"2008050100012"_s; },
         u"入力された伝票番号は使用できません"_s, HeaderField::SlipNumber},
        {"correction: number changed after loading", orders::Mode::Correction,
         [](SlipHeader& h, auto&) {
             // Loading alone is not enough: 00013 in the field no longer equals the loaded 00012.
             h.slipLoaded = true;
             h.loadedSlipNumber = u"2008050100012"_s;
             h.slipNumberText = u"2008050100013"_s;
         },
         u"入力された伝票番号は使用できません"_s, HeaderField::SlipNumber},
        {"purchase number typed by hand", orders::Mode::Purchase,
         [](SlipHeader& h, auto&) { h.slipNumberText = u"2008050120012"_s; },
         u"入力された伝票番号は使用できません"_s, HeaderField::SlipNumber},
        {"purchase without number", orders::Mode::Purchase, [](SlipHeader&, auto&) {},
         u"伝票番号が入力されていません"_s, HeaderField::SlipNumber},
        {"purchase date half typed", orders::Mode::Purchase,
         [](SlipHeader& h, auto&) {
             // The number is marked as new, so the half-typed date is the only thing left to
             // refuse.
             h.slipNumberText = u"2008050120012"_s;
             h.newPurchaseNumber = true;
             h.deliveryDateText = u"2008/13/  "_s;
         },
         u"入力日付エラー"_s, HeaderField::DeliveryDate},
        {"purchase without supplier", orders::Mode::Purchase,
         [](SlipHeader& h, auto&) {
             h.slipNumberText = u"2008050120012"_s;
             h.newPurchaseNumber = true;
             h.clearSupplier();
         },
         u"仕入先が選択されていません"_s, HeaderField::Supplier},
        {"return without supplier", orders::Mode::Return, [](SlipHeader& h, auto&) { h.clearSupplier(); },
         u"仕入先が選択されていません"_s, HeaderField::Supplier},
        {"return without staff", orders::Mode::Return, [](SlipHeader& h, auto&) { h.clearStaff(); },
         u"担当者が選択されていません"_s, HeaderField::Staff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlipHeader h = complete(c.mode);
        core::Settings s;
        c.change(h, s);
        const HeaderCheck r = h.checkForGrid(s, false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
}

TEST(SlipHeader, CheckPassesWithTheKeysOfTheMode) {
    struct Case {
        const char* name;
        orders::Mode mode;
        std::function<void(SlipHeader&, core::Settings&)> change;
        // A key in neither list must stay empty in the result, so one shown or hidden by mistake
        // is caught too.
        std::vector<int> shown, hidden;
    };
    const Case cases[] = {
        {"order", orders::Mode::Order, [](SlipHeader&, auto&) {}, {3, 4, 6}, {5}},
        {"order without shop, DeliveredplaceOff",
         orders::Mode::Order,
         [](SlipHeader& h, core::Settings& s) {
             // The same missing shop is refused in the test above; deliveredplaceOff lifts that
             // demand.
             h.clearShop();
             s.deliveredplaceOff = u"YES"_s;
         },
         {3, 4, 6},
         {5}},
        {"order without delivery date, DeliveryDayOff",
         orders::Mode::Order,
         [](SlipHeader& h, core::Settings& s) {
             // An empty delivery date, not a half-typed one, passes with deliveryDayOff.
             h.deliveryDateText = SlipHeader::emptyDateText();
             s.deliveryDayOff = u"YES"_s;
         },
         {3, 4, 6},
         {5}},
        {"correction of the loaded slip",
         orders::Mode::Correction,
         [](SlipHeader& h, auto&) {
             // A correction needs both: the slip is loaded, and the field still shows the loaded
             // number.
             h.slipNumberText = h.loadedSlipNumber = u"2008050100012"_s;
             h.slipLoaded = true;
         },
         {3, 4},
         {}},
        {"purchase with a new number",
         orders::Mode::Purchase,
         [](SlipHeader& h, auto&) {
             // A new number shows keys 3 and 6 and hides 2, 4 and 5; the loaded order in the next
             // case turns all five round.
             h.slipNumberText = u"2008050120012"_s;
             h.newPurchaseNumber = true;
         },
         {3, 6},
         {2, 4, 5, 7, 8}},
        {"purchase against the loaded order, labels offered",
         orders::Mode::Purchase,
         [](SlipHeader& h, core::Settings& s) {
             // In purchase mode an order's number is accepted once its slip is loaded, without
             // newPurchaseNumber.
             h.slipNumberText = h.loadedSlipNumber = u"2008050100012"_s;
             h.slipLoaded = true;
             s.kaiTagPrint = u"YES"_s;
         },
         {2, 4, 5},
         {3, 6, 7, 8}},
        {"return", orders::Mode::Return, [](SlipHeader&, auto&) {}, {6}, {3, 4, 5, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlipHeader h = complete(c.mode);
        core::Settings s;
        c.change(h, s);
        const HeaderCheck r = h.checkForGrid(s, true);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.message, QString());
        for (int k = 1; k <= 11; ++k) {
            SCOPED_TRACE(k);
            const bool show = std::ranges::count(c.shown, k) > 0, hide = std::ranges::count(c.hidden, k) > 0;
            EXPECT_EQ(visible(r, k), show ? std::optional(true) : hide ? std::optional(false) : std::nullopt);
        }
    }
}

TEST(SlipHeader, IncompleteOrderHidesTheModeKeys) {
    SlipHeader h = complete(orders::Mode::Order);
    h.clearStaff();
    // A refused order hides keys 7 to 9, which a passing one leaves unmentioned, so the keys carry
    // meaning even when ok is false.
    const HeaderCheck r = h.checkForGrid(core::Settings{}, false);
    for (int k : {7, 8, 9})
        EXPECT_EQ(visible(r, k), std::optional(false));
    EXPECT_EQ(visible(r, 3), std::nullopt);
}

TEST(SlipHeader, FocusOrder) {
    using F = HeaderField;
    core::Settings s;
    core::Settings off;
    // These two settings take the delivery date and the shop out of the path, which then runs from
    // order date to supplier to staff.
    off.deliveryDayOff = off.deliveredplaceOff = u"YES"_s;
    core::Settings second;
    second.secondCodeUse = u"YES"_s;
    EXPECT_EQ(SlipHeader::nextField(F::OrderDate, orders::Mode::Order, s, false), F::DeliveryDate);
    EXPECT_EQ(SlipHeader::nextField(F::OrderDate, orders::Mode::Order, off, false), F::Supplier);
    EXPECT_EQ(SlipHeader::nextField(F::Supplier, orders::Mode::Order, s, false), F::Shop);
    EXPECT_EQ(SlipHeader::nextField(F::Supplier, orders::Mode::Order, off, false), F::Staff);
    EXPECT_EQ(SlipHeader::nextField(F::Supplier, orders::Mode::Purchase, s, false), F::Staff);
    EXPECT_EQ(SlipHeader::nextField(F::SlipNumber, orders::Mode::Correction, s, true), F::Staff);
    // In purchase mode the last argument decides the way on: true leads to the delivery date,
    // false to the supplier.
    EXPECT_EQ(SlipHeader::nextField(F::SlipNumber, orders::Mode::Purchase, s, true), F::DeliveryDate);
    EXPECT_EQ(SlipHeader::nextField(F::SlipNumber, orders::Mode::Purchase, s, false), F::Supplier);
    // secondCodeUse adds one more stop before the grid in purchase mode; an order goes straight on
    // to the grid even with it.
    EXPECT_EQ(SlipHeader::nextField(F::Staff, orders::Mode::Purchase, second, false), F::SupplierSlipNumber);
    EXPECT_EQ(SlipHeader::nextField(F::Staff, orders::Mode::Purchase, s, false), F::Grid);
    EXPECT_EQ(SlipHeader::nextField(F::Staff, orders::Mode::Order, second, false), F::Grid);
}

// A load as the slip number field applies it: the header takes the loaded-slip state from a
// complete load and only the supplier from an incomplete one, which leaves the slip unusable.
TEST(SlipHeader, AppliesALoad) {
    const QString slip = u"2008050100012"_s;
    // One complete load serves the loop and, with only its status changed, the stopped case at the
    // end, so the status alone makes the difference.
    procura::SlipLoad load;
    load.status = procura::SlipLoad::Status::Loaded;
    load.slipNumber = slip;
    load.supplier = orders::SupplierRecord{1, u"東京商事"_s};
    load.firstProcessingNumber = 20;
    load.rows = {procura::LoadedRow{20, u"300000000001"_s, 10, 4, 100, 1000, 400}};
    for (const orders::Mode mode : {orders::Mode::Correction, orders::Mode::Purchase}) {
        SCOPED_TRACE(int(mode));
        SlipHeader h;
        h.reset(mode, QDate(2008, 5, 1), 1);
        h.applyLoad(load);
        EXPECT_TRUE(h.slipLoaded);
        EXPECT_EQ(h.slipNumberText, slip);
        EXPECT_EQ(h.firstProcessingNumber, 20);
        EXPECT_EQ(h.loadedRows, load.rows);
        EXPECT_EQ(h.supplier, load.supplier);
        // This load brings no staff, and the check would stop at the missing one.
        h.staff = orders::StaffRecord{1, u"山田太郎"_s};
        EXPECT_TRUE(h.checkForGrid(core::Settings{}, false).ok);
        EXPECT_EQ(h.posting().loadedRows, load.rows);
    }

    procura::SlipLoad notFound;
    notFound.status = procura::SlipLoad::Status::NotFound;
    SlipHeader empty;
    empty.applyLoad(notFound);
    EXPECT_FALSE(empty.slipLoaded);

    procura::SlipLoad stopped = load;
    stopped.status = procura::SlipLoad::Status::Integrity;
    SlipHeader h;
    h.reset(orders::Mode::Correction, QDate(2008, 5, 1), 1);
    // Number and staff are filled in by hand, so the refusal below comes from the slip not being
    // loaded and not from a missing item.
    h.slipNumberText = slip;
    h.staff = orders::StaffRecord{1, u"山田太郎"_s};
    h.applyLoad(stopped);
    EXPECT_FALSE(h.slipLoaded);
    EXPECT_EQ(h.supplier, load.supplier);
    EXPECT_EQ(h.checkForGrid(core::Settings{}, false).message, u"入力された伝票番号は使用できません"_s);
}
