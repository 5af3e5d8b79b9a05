#pragma once

#include "ProposalSettings.h"

#include <core/Settings.h>

#include <QString>

namespace scanload {

// The settings only the import program reads, with their defaults, read once at start from the
// files core::Settings loaded. Texts with a width are cut to that many CP932 bytes, never through a
// double-byte character.
struct ScanloadSettings {
    // VMPOS.INI [KIHON]
    bool eosUse = false;    // EosUse "YES": EOS mode
    bool htAddCode = false; // HTaddCode "YES": 53-byte handheld records with a supplier code
    // Procura.INI [HANDY]
    qint64 instCodeUse = 1; // INSTCODEUSE: not 0, the goods lookup also tries インストアコード
    qint64 barcodeUse = 1;  // BARCODEUSE: not 0, the goods lookup also tries バーコード
    // Procura.INI [EOS]
    QString orderCompanyCode = QStringLiteral("00000000");        // OrderCompanyCode, 8 bytes
    QString companyName;                                          // CompanyName, 20 bytes
    QString shopName;                                             // ShopName, 15 bytes
    QString eosFileName = QStringLiteral("EOS.DAT");              // EosFileName, used unchanged
    bool eosGenka = false;                                        // EosGenka "YES"
    QString eosExeName = QStringLiteral("C:\\VMPOS\\EOS_VM.BAT"); // EosExeName, upper-cased
    QString faxExeName;                                           // FaxExeName, upper-cased
    qint64 sleepTime = 100;                                       // SleepTime, read, no effect
    // Procura.INI [KIHON]
    int orderPrice = 3; // OrderPrice: 金額N of the staged unit price
    // Procura.INI [Proposal]
    ProposalSettings proposal;

    static constexpr int CompanyCodeWidth = 8;
    static constexpr int CompanyNameWidth = 20;
    static constexpr int ShopNameWidth = 15;

    // Throws core::SetupError for a proposal setting out of range.
    static ScanloadSettings from(const core::Settings& s);
};

} // namespace scanload
