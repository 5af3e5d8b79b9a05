/*
 * Builds the screen changes for F7, F8 and a reset as plain data and touches no widget; whatever a
 * change leaves unset stays as it is on screen. A mode switch sets title, fields, key captions and
 * focus, while a reset sets the dates, slip number, key visibility and focus for a mode and leaves
 * titles, captions and field visibility alone. F7 queues a reset, which then hides keys 3 to 6
 * again but keeps the captions given by the switch. F8 queues none, so its key states stand.
 */
#include "ModeTable.h"

namespace procura {

namespace {

KeyChange shown(const QString& caption = {}) {
    return KeyChange{true, caption};
}
KeyChange hidden(const QString& caption = {}) {
    return KeyChange{false, caption};
}

// F9 starts the slip printing program; it is never offered when that program is not usable.
KeyChange f9(bool show, const ModeOptions& opt) {
    return show && opt.slipProgramUsable ? shown() : hidden();
}

} // namespace

QString ModeTable::title(orders::Mode mode) {
    switch (mode) {
    case orders::Mode::Order:
        return QStringLiteral("発　　注");
    case orders::Mode::Correction:
        return QStringLiteral("発　注　訂　正");
    case orders::Mode::Purchase:
        return QStringLiteral("仕　　入");
    case orders::Mode::Return:
        return QStringLiteral("仕　入　返　品");
    }
    // Reached only for a value that is none of the four modes; the empty text leaves the title bar
    // unchanged.
    return {};
}

quint32 ModeTable::titleColour(orders::Mode mode) {
    switch (mode) {
    case orders::Mode::Order:
        return 0x7994FF;
    case orders::Mode::Correction:
        return 0xFF80FF;
    case orders::Mode::Purchase:
        return 0xFF972F;
    case orders::Mode::Return:
        return 0x00BB00;
    }
    // Unlike an empty title, 0 is a real value once stored in the optional: it means black, not
    // "unchanged".
    return 0;
}

ScreenChange ModeTable::f7(orders::Mode from, const ModeOptions& opt) {
    ScreenChange c;
    c.queueReset = true;
    c.keys[1] = shown();
    c.keys[2] = hidden();
    c.keys[10] = hidden();
    if (from == orders::Mode::Order || from == orders::Mode::Return) {
        c.mode = orders::Mode::Purchase;
        c.orderDateVisible = false;
        c.deliveryDateVisible = true;
        // One date field serves both modes, so its label changes with it: 仕入日 here, 納入期日 in Order.
        c.deliveryDateLabel = QStringLiteral("仕入日");
        c.deliveryDate = DateValue::Today;
        c.supplierVisible = true;
        c.shopVisible = false;
        c.shopNameVisible = false;
        c.slipNumberVisible = true;
        // In Purchase the number is typed by the user, so the field is emptied and enabled; in
        // Order the next number is filled in and locked.
        c.slipNumber = SlipNumberValue::Empty;
        c.slipNumberEnabled = true;
        c.supplierSlipVisible = opt.secondCodeUse;
        c.keys[3] = shown();
        c.keys[4] = shown(QStringLiteral("F4 一括入荷"));
        // Hidden but captioned, so a later change that only shows the key finds its text in place.
        c.keys[5] = hidden(QStringLiteral("F5 入荷"));
        c.keys[6] = shown();
        c.keys[7] = shown(QStringLiteral("F7 発注"));
        c.keys[8] = shown(QStringLiteral("F8 返品"));
        // The queued reset does not touch key 9 in Purchase, so this is what keeps it hidden.
        c.keys[9] = hidden();
        c.focus = FocusTarget::SlipNumber;
    } else {
        c.mode = orders::Mode::Order;
        c.orderDateVisible = true;
        c.deliveryDateVisible = !opt.deliveryDayOff;
        c.deliveryDateLabel = QStringLiteral("納入期日");
        c.deliveryDate = DateValue::Tomorrow;
        c.supplierVisible = true;
        c.shopVisible = !opt.deliveredplaceOff;
        c.shopNameVisible = true;
        c.slipNumberVisible = true;
        c.slipNumber = SlipNumberValue::Next;
        c.slipNumberEnabled = false;
        c.supplierSlipVisible = false;
        c.keys[3] = shown();
        c.keys[4] = shown(QStringLiteral("F4 項目訂正"));
        c.keys[5] = hidden();
        c.keys[6] = shown();
        // Same rule as f7Visible for Order, so the queued reset leaves this key as set here.
        c.keys[7] = KeyChange{!opt.nipCheck, QStringLiteral("F7 仕入")};
        c.keys[8] = shown(QStringLiteral("F8 発注訂正"));
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::OrderDate;
    }
    // Taken from the new mode, so this has to come after the branches that set it.
    c.title = title(c.mode);
    c.titleColour = titleColour(c.mode);
    return c;
}

std::optional<ScreenChange> ModeTable::f8(orders::Mode from, const ModeOptions& opt) {
    // The settings common to both targets come first; in Correction and Return they are dropped
    // with the nullopt below.
    ScreenChange c;
    c.keys[1] = shown();
    c.keys[2] = hidden();
    c.keys[5] = hidden();
    // Neither target mode has a further F8 step, so the key goes away.
    c.keys[8] = hidden();
    c.keys[10] = hidden();
    c.orderDateVisible = false;
    c.deliveryDateVisible = false;
    c.shopVisible = false;
    c.shopNameVisible = false;
    c.supplierSlipVisible = false;
    if (from == orders::Mode::Order) {
        c.mode = orders::Mode::Correction;
        c.supplierVisible = false;
        c.slipNumberVisible = true;
        c.slipNumber = SlipNumberValue::Empty;
        c.slipNumberEnabled = true;
        c.keys[3] = shown();
        c.keys[4] = shown(QStringLiteral("F4 一括取消"));
        c.keys[6] = hidden();
        c.keys[7] = shown(QStringLiteral("F7 発注"));
        c.keys[9] = hidden();
        c.focus = FocusTarget::SlipNumber;
    } else if (from == orders::Mode::Purchase) {
        c.mode = orders::Mode::Return;
        c.supplierVisible = true;
        // The field is hidden with slipNumber left at Keep, so this change does not empty it; a
        // reset does.
        c.slipNumberVisible = false;
        c.slipNumberEnabled = true;
        c.keys[3] = hidden();
        c.keys[4] = hidden();
        c.keys[6] = hidden();
        c.keys[7] = shown(QStringLiteral("F7 仕入"));
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::Supplier;
    } else {
        return std::nullopt;
    }
    c.title = title(c.mode);
    c.titleColour = titleColour(c.mode);
    return c;
}

ScreenChange ModeTable::reset(orders::Mode mode, const ModeOptions& opt) {
    ScreenChange c;
    c.mode = mode;
    c.slipNumber = mode == orders::Mode::Order ? SlipNumberValue::Next : SlipNumberValue::Empty;
    c.orderDate = DateValue::Today;
    c.deliveryDate = mode == orders::Mode::Order ? DateValue::Tomorrow : DateValue::Today;
    c.clearSlip = true;
    // Key 1 is not listed and keeps its state; key 9 is set below for Order and Return only, so
    // Purchase and Correction keep what the switch gave it.
    for (int k : {2, 3, 4, 5, 6, 10})
        c.keys[k] = hidden();
    // The empty caption keeps the text set by the last mode switch.
    c.keys[7] = KeyChange{f7Visible(mode, opt), {}};
    switch (mode) {
    case orders::Mode::Order:
        c.keys[8] = shown();
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::OrderDate;
        break;
    case orders::Mode::Correction:
        c.keys[8] = hidden();
        c.focus = FocusTarget::SlipNumber;
        break;
    case orders::Mode::Purchase:
        c.keys[8] = shown();
        c.focus = FocusTarget::SlipNumber;
        break;
    case orders::Mode::Return:
        c.keys[8] = hidden();
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::Supplier;
        break;
    }
    return c;
}

} // namespace procura
