#pragma once

#include <core/orders/SlipMode.h>

#include <core/Settings.h>

namespace procura {

// The settings that line entry depends on, read once from the program's settings.
struct LineOptions {
    bool stocking = true;       // VMStocking "YES"
    int order2ndCode = 0;       // Order2ndCode
    int orderPrice = 3;         // OrderPrice: 金額N of orders and order corrections
    int shiirePrice = 3;        // ShiirePrice: 金額N of purchases and returns
    bool priceNoUse = false;    // PriceNoUse "YES"
    bool gmstShiireChk = false; // GmstShiireChk "YES"
    bool gmstPriceChg = false;  // GmstPriceChg "YES"

    // The price level of a mode, 1..10 (a setting outside that range takes 金額３).
    int priceLevel(orders::Mode mode) const;
    // The supplier mark of order lines is kept (GmstShiireChk and VMStocking both "YES").
    bool marksSupplier() const { return gmstShiireChk && stocking; }
    // A changed price may be written to the master (GmstPriceChg and VMStocking both "YES").
    bool mayWriteMasterPrice() const { return gmstPriceChg && stocking; }

    static LineOptions from(const core::Settings& s) {
        LineOptions o;
        o.stocking = s.on(s.vmStocking);
        o.order2ndCode = s.order2ndCode;
        o.orderPrice = s.orderPrice;
        o.shiirePrice = s.shiirePrice;
        o.priceNoUse = s.on(s.priceNoUse);
        o.gmstShiireChk = s.on(s.gmstShiireChk);
        o.gmstPriceChg = s.on(s.gmstPriceChg);
        return o;
    }
};

} // namespace procura
