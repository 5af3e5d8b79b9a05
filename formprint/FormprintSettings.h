#pragma once

#include <core/Settings.h>

#include <QString>
#include <QStringList>

namespace formprint {

// The settings the slip printing program reads when its window is built, each with its default.
// Switches are held as booleans ("YES", upper-cased, is on).
struct FormprintSettings {
    int taxRate = 0;      // VMPOS.INI [KIHON] TAXRATE, percent
    int order2ndCode = 0; // Procura.INI [KIHON] Order2ndCode: the second code column
    int slip1stCode = 0;  // [SLIP] Slip1stCode: the first code column
    bool approvalStamp = true;
    bool stampTitleUse = true;
    QStringList stampHeaders{QString(), QString(), QString(), QString(),
                             QString()}; // approvalStampHeader1..5
    QString orderSlipTitle = QStringLiteral("発注書");
    QString shiireSlipTitle = QStringLiteral("仕入返品伝票");
    QString orderLogo; // as written; may be a Windows path
    bool bigLogoPrint = false;
    bool previewChk = false;
    bool deliveredPlaceOff = false;
    bool deliveryDayOff = false;
    bool taxPrn = false;
    bool makerDsp = false;
    bool noPriceDsp = false;

    // From the files the core has loaded for the program (Program::Formprint).
    static FormprintSettings read(const core::Settings& settings);
};

} // namespace formprint
