#pragma once

#include <core/orders/SlipMode.h>

#include <QString>

#include <array>
#include <optional>

namespace procura {

// The settings the mode switch and the reset depend on.
struct ModeOptions {
    bool nipCheck = false;          // NipCheck "YES": purchase mode cannot be entered from order mode
    bool deliveryDayOff = false;    // DeliveryDayOff "YES"
    bool deliveredplaceOff = false; // DeliveredplaceOff "YES"
    bool secondCodeUse = false;     // 2ndCodeUse "YES": the supplier slip number field in purchase mode
    bool slipProgramUsable = false; // SlipProgramName names an existing file: F9 may be shown
};

// What one screen change does to a function key: a visibility and a caption, each kept when unset.
struct KeyChange {
    std::optional<bool> visible;
    QString caption; // empty: unchanged
};

// The header fields a screen change may move the focus to.
enum class FocusTarget { Keep, SlipNumber, OrderDate, Supplier };
// What a date field is set to.
enum class DateValue { Keep, Today, Tomorrow };
// What the slip number field is set to.
enum class SlipNumberValue { Keep, Empty, Next };

// One change of the screen: a mode switch (F7, F8) or a reset. Members left unset keep the screen
// as it is; the window applies the change as it stands, so the rules live here as data.
struct ScreenChange {
    orders::Mode mode = orders::Mode::Order; // the mode after the change

    QString title;                      // empty: unchanged
    std::optional<quint32> titleColour; // 0xRRGGBB

    std::optional<bool> orderDateVisible;
    DateValue orderDate = DateValue::Keep;
    std::optional<bool> deliveryDateVisible;
    QString deliveryDateLabel; // empty: unchanged
    DateValue deliveryDate = DateValue::Keep;
    std::optional<bool> supplierVisible;
    std::optional<bool> shopVisible; // field, drop-down and label
    std::optional<bool> shopNameVisible;
    std::optional<bool> slipNumberVisible;
    std::optional<bool> slipNumberEnabled;
    SlipNumberValue slipNumber = SlipNumberValue::Keep;
    std::optional<bool> supplierSlipVisible;

    std::array<KeyChange, 12> keys{}; // indexed by key number 1..11; [0] unused

    FocusTarget focus = FocusTarget::Keep;

    // Reset only: empty the supplier, shop, staff and supplier slip number fields and the name
    // labels, every line, the totals and the goods detail, and clear the loaded-slip flag.
    bool clearSlip = false;
    // F7 only: a reset follows in the new mode once the current key has been handled.
    bool queueReset = false;
};

// The mode switch table and the reset rules of the order entry window.
class ModeTable {
public:
    // Title bar texts and colours of the modes.
    static QString title(orders::Mode mode);
    static quint32 titleColour(orders::Mode mode);

    // F7: order or purchase return → purchase; order correction or purchase → order.
    static ScreenChange f7(orders::Mode from, const ModeOptions& opt);
    // F8: order → order correction, purchase → purchase return; nothing in the other modes.
    static std::optional<ScreenChange> f8(orders::Mode from, const ModeOptions& opt);
    // The reset of a slip (Esc, the end of F7, the end of every posting) in a mode.
    static ScreenChange reset(orders::Mode mode, const ModeOptions& opt);
    // F7's visibility after a reset: hidden only in order mode with NipCheck "YES".
    static bool f7Visible(orders::Mode mode, const ModeOptions& opt) {
        return !opt.nipCheck || mode != orders::Mode::Order;
    }
};

} // namespace procura
