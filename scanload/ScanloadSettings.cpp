/*
 * Fills the import program's settings from the settings object loaded at start. Two switches and
 * the unit price number come from values that object already holds, the others from its Procura
 * file with a default per key where one is given; the proposal settings are read last from the
 * same file.
 */
#include "ScanloadSettings.h"

#include <platform/Cp932.h>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

// The width counts CP932 bytes, not characters: 20 bytes hold ten double-byte characters. So the
// text is cut in its encoded form and decoded again.
QString cut(const QString& text, int width) {
    return plat::cp932::decode(plat::cp932::encodeCut(text, width));
}

} // namespace

ScanloadSettings ScanloadSettings::from(const core::Settings& s) {
    ScanloadSettings o;
    o.eosUse = s.on(s.eosUse);
    o.htAddCode = s.on(s.htAddCode);
    const plat::IniFile& p = s.procuraFile;
    o.instCodeUse = p.readInt(u"HANDY"_s, u"INSTCODEUSE"_s, 1);
    o.barcodeUse = p.readInt(u"HANDY"_s, u"BARCODEUSE"_s, 1);
    o.orderCompanyCode = cut(p.readString(u"EOS"_s, u"OrderCompanyCode"_s, u"00000000"_s), CompanyCodeWidth);
    o.companyName = cut(p.readString(u"EOS"_s, u"CompanyName"_s), CompanyNameWidth);
    o.shopName = cut(p.readString(u"EOS"_s, u"ShopName"_s), ShopNameWidth);
    o.eosFileName = p.readString(u"EOS"_s, u"EosFileName"_s, u"EOS.DAT"_s);
    o.eosGenka = p.readUpper(u"EOS"_s, u"EosGenka"_s, u"NO"_s) == u"YES";
    o.eosExeName = p.readUpper(u"EOS"_s, u"EosExeName"_s, u"C:\\VMPOS\\EOS_VM.bat"_s);
    o.faxExeName = p.readUpper(u"EOS"_s, u"FaxExeName"_s, QString());
    o.sleepTime = p.readInt(u"EOS"_s, u"SleepTime"_s, 100);
    o.orderPrice = s.orderPrice;
    o.proposal = ProposalSettings::from(p);
    return o;
}

} // namespace scanload
