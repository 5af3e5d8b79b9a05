/*
 * Gathers the printing settings from values the core has already parsed and from SLIP keys read
 * here out of procuraFile.
 */
#include "FormprintSettings.h"

using namespace Qt::StringLiterals;

namespace formprint {

FormprintSettings FormprintSettings::read(const core::Settings& settings) {
    const plat::IniFile& ini = settings.procuraFile;
    const QString slip = u"SLIP"_s;
    // Only YES switches on; any other text is off, even for a switch whose default is YES.
    const auto on = [&](const QString& key, const QString& def) {
        return ini.readUpper(slip, key, def) == u"YES";
    };

    FormprintSettings s;
    s.taxRate = settings.taxRate;
    s.order2ndCode = settings.order2ndCode;
    s.deliveredPlaceOff = settings.on(settings.deliveredplaceOff);
    s.deliveryDayOff = settings.on(settings.deliveryDayOff);
    s.slip1stCode = int(ini.readInt(slip, u"Slip1stCode"_s, 0));
    s.approvalStamp = on(u"approvalStamp"_s, u"YES"_s);
    s.stampTitleUse = on(u"StampTitleUse"_s, u"YES"_s);
    // The list keeps its five initial entries: index 0 takes approvalStampHeader1, index 4
    // approvalStampHeader5.
    for (int n = 0; n < s.stampHeaders.size(); ++n)
        s.stampHeaders[n] = ini.readString(slip, u"approvalStampHeader%1"_s.arg(n + 1));
    // The member's initial value serves as the default, so the standard titles are kept in the
    // struct alone.
    s.orderSlipTitle = ini.readString(slip, u"OrderSlipTitle"_s, s.orderSlipTitle);
    s.shiireSlipTitle = ini.readString(slip, u"ShiireSlipTitle"_s, s.shiireSlipTitle);
    s.orderLogo = ini.readString(slip, u"OrderLogo"_s);
    s.bigLogoPrint = on(u"BIGLOGOPRINT"_s, u"NO"_s);
    s.previewChk = on(u"PreviewChk"_s, u"NO"_s);
    s.taxPrn = on(u"TaxPrn"_s, u"NO"_s);
    s.makerDsp = on(u"MakerDsp"_s, u"NO"_s);
    s.noPriceDsp = on(u"NoPriceDsp"_s, u"NO"_s);
    return s;
}

} // namespace formprint
