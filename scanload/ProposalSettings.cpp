/*
 * Reads the proposal settings from their INI section, each with its struct default as the
 * fallback, then collects the review periods of single suppliers from the keys that extend
 * ReviewDays with a code.
 */
#include "ProposalSettings.h"

#include <core/DbError.h>
#include <core/Settings.h>

using namespace Qt::StringLiterals;

namespace scanload {

ProposalSettings ProposalSettings::from(const plat::IniFile& p) {
    const QString s = section();
    ProposalSettings o;
    const auto read = [&](const QString& key, int def, int min, int max) {
        return int(core::intSetting(p, s, key, def, min, max));
    };
    o.serviceLevel = read(u"ServiceLevel"_s, o.serviceLevel, 50, 99);
    o.defaultLeadDays = read(u"DefaultLeadDays"_s, o.defaultLeadDays, 1, 90);
    o.leadSamples = read(u"LeadSamples"_s, o.leadSamples, 1, 500);
    // LeadSamples is the upper bound here, so it has to be read first.
    o.minLeadSamples = read(u"MinLeadSamples"_s, o.minLeadSamples, 1, o.leadSamples);
    o.reviewDays = read(u"ReviewDays"_s, o.reviewDays, 1, 90);
    o.slowSales = read(u"SlowSales"_s, o.slowSales, 0, 1000);
    o.seasonCap = read(u"SeasonCap"_s, o.seasonCap, 100, 1000);
    o.seasonSales = read(u"SeasonSales"_s, o.seasonSales, 0, 100000);
    const QString prefix = u"ReviewDays"_s;
    for (const QString& key : p.keys(s)) {
        // The plain ReviewDays key was read above; only longer keys name a supplier.
        if (key.size() <= prefix.size() || !key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const qint64 supplier = key.mid(prefix.size()).toLongLong(&ok);
        if (!ok || supplier < 0 || supplier > 9999)
            throw core::SetupError(
                u"設定エラー：%1 の [%2] %3 は仕入先コード（0～9999）の設定ではありません"_s.arg(p.path(), s,
                                                                                                 key));
        // ReviewDays12=14 stores 14 for supplier 12. ReviewDays0012 is the same supplier, and the
        // later key wins.
        o.reviewBySupplier.insert(supplier, read(key, o.reviewDays, 1, 90));
    }
    return o;
}

} // namespace scanload
