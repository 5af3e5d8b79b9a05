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

QString ModeTable::title(Mode mode) {
    switch (mode) {
    case Mode::Order:
        return QStringLiteral("発　　注");
    case Mode::Correction:
        return QStringLiteral("発　注　訂　正");
    case Mode::Purchase:
        return QStringLiteral("仕　　入");
    case Mode::Return:
        return QStringLiteral("仕　入　返　品");
    }
    return {};
}

quint32 ModeTable::titleColour(Mode mode) {
    switch (mode) {
    case Mode::Order:
        return 0x7994FF;
    case Mode::Correction:
        return 0xFF80FF;
    case Mode::Purchase:
        return 0xFF972F;
    case Mode::Return:
        return 0x00BB00;
    }
    return 0;
}

ScreenChange ModeTable::f7(Mode from, const ModeOptions& opt) {
    ScreenChange c;
    c.queueReset = true;
    c.keys[1] = shown();
    c.keys[2] = hidden();
    c.keys[10] = hidden();
    if (from == Mode::Order || from == Mode::Return) {
        c.mode = Mode::Purchase;
        c.orderDateVisible = false;
        c.deliveryDateVisible = true;
        c.deliveryDateLabel = QStringLiteral("仕入日");
        c.deliveryDate = DateValue::Today;
        c.supplierVisible = true;
        c.shopVisible = false;
        c.shopNameVisible = false;
        c.slipNumberVisible = true;
        c.slipNumber = SlipNumberValue::Empty;
        c.slipNumberEnabled = true;
        c.supplierSlipVisible = opt.secondCodeUse;
        c.keys[3] = shown();
        c.keys[4] = shown(QStringLiteral("F4 一括入荷"));
        c.keys[5] = hidden(QStringLiteral("F5 入荷"));
        c.keys[6] = shown();
        c.keys[7] = shown(QStringLiteral("F7 発注"));
        c.keys[8] = shown(QStringLiteral("F8 返品"));
        c.keys[9] = hidden();
        c.focus = FocusTarget::SlipNumber;
    } else {
        c.mode = Mode::Order;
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
        c.keys[7] = KeyChange{!opt.nipCheck, QStringLiteral("F7 仕入")};
        c.keys[8] = shown(QStringLiteral("F8 発注訂正"));
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::OrderDate;
    }
    c.title = title(c.mode);
    c.titleColour = titleColour(c.mode);
    return c;
}

std::optional<ScreenChange> ModeTable::f8(Mode from, const ModeOptions& opt) {
    ScreenChange c;
    c.keys[1] = shown();
    c.keys[2] = hidden();
    c.keys[5] = hidden();
    c.keys[8] = hidden();
    c.keys[10] = hidden();
    c.orderDateVisible = false;
    c.deliveryDateVisible = false;
    c.shopVisible = false;
    c.shopNameVisible = false;
    c.supplierSlipVisible = false;
    if (from == Mode::Order) {
        c.mode = Mode::Correction;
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
    } else if (from == Mode::Purchase) {
        c.mode = Mode::Return;
        c.supplierVisible = true;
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

ScreenChange ModeTable::reset(Mode mode, const ModeOptions& opt) {
    ScreenChange c;
    c.mode = mode;
    c.slipNumber = mode == Mode::Order ? SlipNumberValue::Next : SlipNumberValue::Empty;
    c.orderDate = DateValue::Today;
    c.deliveryDate = mode == Mode::Order ? DateValue::Tomorrow : DateValue::Today;
    c.clearSlip = true;
    for (int k : {2, 3, 4, 5, 6, 10})
        c.keys[k] = hidden();
    c.keys[7] = KeyChange{f7Visible(mode, opt), {}};
    switch (mode) {
    case Mode::Order:
        c.keys[8] = shown();
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::OrderDate;
        break;
    case Mode::Correction:
        c.keys[8] = hidden();
        c.focus = FocusTarget::SlipNumber;
        break;
    case Mode::Purchase:
        c.keys[8] = shown();
        c.focus = FocusTarget::SlipNumber;
        break;
    case Mode::Return:
        c.keys[8] = hidden();
        c.keys[9] = f9(true, opt);
        c.focus = FocusTarget::Supplier;
        break;
    }
    return c;
}

} // namespace procura
