/*
 * Holds the header of a slip and decides how entry moves through it: what Enter in the slip number
 * field does, which field comes next, and whether the header is complete enough for the grid or
 * for posting. reset() starts a slip for a mode; in Purchase mode applyNewPurchaseNumber() or
 * applyLoad() must then supply the number before checkForGrid() accepts it. postingCheck() repeats
 * that check before posting, and posting() copies the header out. slipNumberEnter() and
 * nextField() only return a decision and change no state.
 */
#include "SlipHeader.h"

#include <core/BusinessDay.h>
#include <core/SlipNumber.h>
#include <core/orders/SlipSerial.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

KeyChange shown() {
    return KeyChange{true, {}};
}
KeyChange hidden() {
    return KeyChange{false, {}};
}

// A part of a masked date: blanks around the digits are allowed, nothing else.
std::optional<int> datePart(const QString& part, int minDigits) {
    // The minimum length counts after trimming, so blanks cannot stand in for missing digits. Only
    // the digits 0 to 9 pass; full-width digits are refused.
    const QString t = part.trimmed();
    if (t.size() < minDigits)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.toInt();
}

// Must agree with the shop test in checkForGrid(): if the focus skipped a field that the check
// demands, the user would be sent back to it.
bool shopShown(orders::Mode m, const core::Settings& s) {
    return m == orders::Mode::Order && !s.on(s.deliveredplaceOff);
}
bool deliveryShown(orders::Mode m, const core::Settings& s) {
    return (m == orders::Mode::Order && !s.on(s.deliveryDayOff)) || m == orders::Mode::Purchase;
}
bool supplierSlipShown(orders::Mode m, const core::Settings& s) {
    return m == orders::Mode::Purchase && s.on(s.secondCodeUse);
}

} // namespace

QString SlipHeader::notFoundMessage() {
    return procura::SlipLoader::notFoundMessage();
}
QString SlipHeader::dateErrorMessage() {
    return u"入力日付エラー"_s;
}
QString SlipHeader::unusableSlipMessage() {
    return u"入力された伝票番号は使用できません"_s;
}

QString SlipHeader::emptyDateText() {
    return u"    /  /  "_s;
}

QString SlipHeader::dateText(const QDate& d) {
    return d.toString(u"yyyy/MM/dd"_s);
}

QDate SlipHeader::parseDate(const QString& text) {
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return {};
    const auto y = datePart(parts[0], 4), m = datePart(parts[1], 1), d = datePart(parts[2], 1);
    // The upper lengths are checked here because datePart() only knows a minimum. "2008/ 5/ 1"
    // gives 1 May 2008, while "208/05/01" and "2008/05/123" give an invalid date.
    if (!y || !m || !d || parts[0].trimmed().size() != 4 || parts[1].trimmed().size() > 2 ||
        parts[2].trimmed().size() > 2)
        return {};
    return QDate(*y, *m, *d); // invalid for a day that does not exist
}

// Blanks, slashes and underscores are what an unfilled mask can hold; a text of no characters
// counts as empty too. checkForGrid() uses this to tell a missing order date from a wrong one.
bool SlipHeader::isEmptyDate(const QString& text) {
    for (const QChar c : text) {
        if (c != u' ' && c != u'/' && c != u'_')
            return false;
    }
    return true;
}

void SlipHeader::reset(orders::Mode m, const QDate& today, int nextSerial) {
    mode = m;
    // Only an order has its number from the start; the other modes begin with an empty field.
    slipNumberText = m == orders::Mode::Order ? core::formatSerial(nextSerial) : QString();
    orderDateText = dateText(today);
    // An order is expected the day after: 2008/05/01 gives a delivery date of 2008/05/02. The
    // other modes take today.
    deliveryDateText = dateText(m == orders::Mode::Order ? today.addDays(1) : today);
    supplier.reset();
    shop.reset();
    staff.reset();
    supplierSlipNumber.clear();
    // All traces of an earlier load go together, so that rows or a processing number of the old
    // slip cannot reach the next posting.
    slipLoaded = false;
    loadedSlipNumber.clear();
    newPurchaseNumber = false;
    firstProcessingNumber = 0;
    loadedRows.clear();
}

// Order and Return are settled before the text is looked at; for Purchase and Correction the
// length of the text chooses the action.
SlipNumberEnter SlipHeader::slipNumberEnter(orders::Mode m, const QString& text, bool stocking) {
    using A = SlipNumberAction;
    auto act = [](A a) { return SlipNumberEnter{a, {}, false}; };
    if (m == orders::Mode::Order)
        return act(A::FocusOrderDate);
    if (m == orders::Mode::Return)
        return act(A::None);
    const qsizetype n = text.size();
    if (n == 13) {
        // A full-length number must be an order's, in Purchase mode as well, since a purchase is
        // loaded from the order it fulfils. This is the only refusal that returns true as its last
        // value.
        if (core::kindOf(text) != core::SlipKind::Order)
            return {A::NotFound, notFoundMessage(), true};
        return act(A::Load);
    }
    // Enter on the empty field asks for a new number in Purchase mode; a correction needs an
    // existing slip, so there it is not found.
    if (n == 0)
        return m == orders::Mode::Purchase ? act(A::NewPurchaseNumber)
                                           : SlipNumberEnter{A::NotFound, notFoundMessage(), false};
    if (n <= 4)
        return act(A::SupplierSearch);
    // Eight characters are a day only in Correction mode with stocking; otherwise they fall
    // through to not found.
    if (n == 8 && m == orders::Mode::Correction && stocking)
        return act(A::DaySearch);
    return {A::NotFound, notFoundMessage(), false};
}

// The day comes from one of two sources: the business day in the settings when koshinTimeUse is
// on, else the clock's time judged by the change hour dayLimitTime.
QString SlipHeader::purchaseDay(const core::Settings& s, const plat::Clock& clock) {
    if (s.on(s.koshinTimeUse))
        return core::BusinessDay::businessDayDigits(s.businessDay);
    return core::BusinessDay::dayByChangeHour(clock.now(), s.dayLimitTime).toString(u"yyyyMMdd"_s);
}

QString SlipHeader::newPurchaseNumberText(const core::Settings& s, const plat::Clock& clock, int nextSerial) {
    return core::slipNumber(purchaseDay(s, clock), core::SlipKind::Purchase, nextSerial);
}

void SlipHeader::applyNewPurchaseNumber(const core::Settings& s, const plat::Clock& clock, int nextSerial) {
    slipNumberText = newPurchaseNumberText(s, clock, nextSerial);
    // checkForGrid() accepts a purchase number that was not loaded only with this flag set.
    newPurchaseNumber = true;
}

// For a caller that has already settled the business day; neither the settings nor the clock is
// asked.
void SlipHeader::applyNewPurchaseNumber(const QString& businessDay, int nextSerial) {
    slipNumberText = core::slipNumber(businessDay, core::SlipKind::Purchase, nextSerial);
    newPurchaseNumber = true;
}

int SlipHeader::nextSlipSerial(const core::Settings& s, int logSerial, const core::SlipCounter& counter,
                               const core::Database& db, const QString& businessDay) {
    // The qualification is needed: the bare name would find this member first and call itself
    // without end.
    return procura::nextSlipSerial(s, logSerial, counter, db, businessDay);
}

void SlipHeader::applyLoad(const procura::SlipLoad& load) {
    // The supplier is taken over even when no slip was loaded; a result without one leaves the
    // present supplier in place.
    if (load.supplier)
        supplier = load.supplier;
    if (!load.loaded())
        return;
    slipNumberText = load.slipNumber;
    slipLoaded = true;
    loadedSlipNumber = load.slipNumber;
    firstProcessingNumber = load.firstProcessingNumber;
    loadedRows = load.rows;
}

// The slip number goes out only as loadedSlipNumber; the text in the field and the
// newPurchaseNumber flag are not passed on.
procura::PostingHeader SlipHeader::posting() const {
    procura::PostingHeader p;
    p.mode = mode;
    p.orderDate = orderDate();
    p.deliveryDate = deliveryDate();
    p.supplier = supplier;
    p.shop = shop;
    p.staff = staff;
    p.supplierSlipNumber = supplierSlipNumber;
    p.loaded = slipLoaded;
    p.loadedSlipNumber = loadedSlipNumber;
    p.loadedRows = loadedRows;
    return p;
}

Verdict SlipHeader::postingCheck(const core::Settings& s, const SlipGrid& grid) const {
    const HeaderCheck head = checkForGrid(s, grid.hasCode(1));
    if (!head.ok)
        return Verdict::inMessageBox(head.message);
    // In Purchase mode the header check can also pass on newPurchaseNumber, so a slip that was
    // loaded but is no longer the current one needs this test of its own.
    if (slipLoaded && !loadedSlipCurrent())
        return Verdict::inMessageBox(unusableSlipMessage());
    return Verdict::pass();
}

// With nothing switched off an order goes from slip number to order date, delivery date, supplier,
// shop, staff and grid. With deliveryDayOff and deliveredplaceOff on, it goes from order date to
// supplier, staff and grid.
HeaderField SlipHeader::nextField(HeaderField from, orders::Mode m, const core::Settings& s, bool loaded) {
    using F = HeaderField;
    switch (from) {
    case F::SlipNumber:
        if (m == orders::Mode::Order)
            return F::OrderDate;
        if (!loaded)
            return F::Supplier;
        // A loaded slip skips the supplier here: a purchase continues at the delivery date, a
        // correction at the staff.
        return m == orders::Mode::Purchase ? F::DeliveryDate : F::Staff;
    case F::OrderDate:
        return deliveryShown(m, s) ? F::DeliveryDate : F::Supplier;
    case F::DeliveryDate:
        return F::Supplier;
    case F::Supplier:
        return shopShown(m, s) ? F::Shop : F::Staff;
    case F::Shop:
        return F::Staff;
    case F::Staff:
        return supplierSlipShown(m, s) ? F::SupplierSlipNumber : F::Grid;
    case F::SupplierSlipNumber:
    case F::Grid:
        return F::Grid;
    case F::None:
        break;
    }
    return F::None;
}

// The tests run in the order of the fields, and the first failure decides the message and the
// focus.
HeaderCheck SlipHeader::checkForGrid(const core::Settings& s, bool row1HasCode) const {
    HeaderCheck c;
    // The result is returned as it stands, so key changes set before a refusal travel with it.
    auto refuse = [&c](const QString& message, HeaderField field) {
        c.ok = false;
        c.message = message;
        c.focus = field;
        return c;
    };
    const QString noSlip = u"伝票番号が入力されていません"_s;
    const QString noSupplier = u"仕入先が選択されていません"_s;
    const QString noStaff = u"担当者が選択されていません"_s;

    switch (mode) {
    case orders::Mode::Order: {
        c.keys[7] = c.keys[8] = c.keys[9] = hidden(); // kept only when the header is incomplete
        if (isEmptyDate(orderDateText))
            return refuse(u"発注日が入力されていません"_s, HeaderField::OrderDate);
        if (!orderDate().isValid())
            return refuse(dateErrorMessage(), HeaderField::OrderDate);
        if (!s.on(s.deliveryDayOff) && !deliveryDate().isValid())
            return refuse(dateErrorMessage(), HeaderField::DeliveryDate);
        if (!supplier)
            return refuse(noSupplier, HeaderField::Supplier);
        if (!s.on(s.deliveredplaceOff) && !shop)
            return refuse(u"納入場所が選択されていません"_s, HeaderField::Shop);
        if (!staff)
            return refuse(noStaff, HeaderField::Staff);
        // Starts afresh to drop the hidden keys 7 to 9, which belong to a refusal only.
        c = HeaderCheck{};
        c.keys[3] = c.keys[4] = c.keys[6] = shown();
        c.keys[5] = hidden();
        break;
    }
    case orders::Mode::Correction: {
        c.keys[3] = c.keys[4] = hidden();
        if (slipNumberText.isEmpty())
            return refuse(noSlip, HeaderField::SlipNumber);
        if (!staff)
            return refuse(noStaff, HeaderField::Staff);
        if (core::kindOf(slipNumberText) != core::SlipKind::Order)
            return refuse(unusableSlipMessage(), HeaderField::SlipNumber);
        // Cleared before the last test, so a refusal because the slip is not the loaded one
        // changes no keys, unlike the three above.
        c = HeaderCheck{};
        if (!loadedSlipCurrent())
            return refuse(unusableSlipMessage(), HeaderField::SlipNumber);
        c.keys[3] = c.keys[4] = shown();
        break;
    }
    case orders::Mode::Purchase: {
        if (slipNumberText.isEmpty())
            return refuse(noSlip, HeaderField::SlipNumber);
        if (!deliveryDate().isValid())
            return refuse(dateErrorMessage(), HeaderField::DeliveryDate);
        if (!supplier)
            return refuse(noSupplier, HeaderField::Supplier);
        if (!staff)
            return refuse(noStaff, HeaderField::Staff);
        const bool loaded = loadedSlipCurrent();
        // The loaded slip is tested first because applyLoad() does not reset newPurchaseNumber;
        // with both set, the keys for a loaded slip win.
        if (loaded) {
            c.keys[4] = c.keys[5] = shown();
            c.keys[3] = hidden();
        } else if (newPurchaseNumber) {
            c.keys[3] = shown();
            c.keys[4] = c.keys[5] = hidden();
        } else {
            return refuse(unusableSlipMessage(), HeaderField::SlipNumber);
        }
        // Key 2 needs all three: a code in row 1, labelSelectShiire exactly 2 and kaiTagPrint on.
        const bool labels = row1HasCode && s.labelSelectShiire == 2 && s.on(s.kaiTagPrint);
        c.keys[2] = labels ? shown() : hidden();
        c.keys[6] = loaded ? hidden() : shown();
        c.keys[7] = c.keys[8] = hidden();
        break;
    }
    case orders::Mode::Return: {
        // A return is checked for supplier and staff only; its slip number and dates are not
        // looked at.
        if (!supplier)
            return refuse(noSupplier, HeaderField::Supplier);
        if (!staff)
            return refuse(noStaff, HeaderField::Staff);
        c.keys[3] = c.keys[4] = c.keys[5] = hidden();
        c.keys[6] = shown();
        c.keys[7] = c.keys[8] = c.keys[9] = hidden();
        break;
    }
    }
    c.ok = true;
    return c;
}

} // namespace procura
