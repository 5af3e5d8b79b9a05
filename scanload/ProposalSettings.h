#pragma once

#include <platform/IniFile.h>

#include <QHash>
#include <QString>

namespace scanload {

// The settings of the order proposals, in Procura.INI's own section [Proposal], each with its
// default. A value outside its range refuses the program's start (core::SetupError), as the
// other settings do; a value that is not a number gives the default.
struct ProposalSettings {
    static QString section() { return QStringLiteral("Proposal"); }

    int serviceLevel = 95;   // ServiceLevel, percent 50..99: the share of demand served from stock
    int defaultLeadDays = 3; // DefaultLeadDays 1..90: a supplier's lead time without enough receipts
    int leadSamples = 20;    // LeadSamples 1..500: the last receipts the lead time is measured over
    int minLeadSamples = 3;  // MinLeadSamples 1..LeadSamples: fewer receipts take DefaultLeadDays
    int reviewDays = 7;      // ReviewDays 1..90: days until a supplier is ordered from again
    int slowSales = 2;       // SlowSales 0..1000: 8-week sales at or below this make a slow mover
    int seasonCap = 300;     // SeasonCap, percent 100..1000: the season changes demand by at most this
    int seasonSales = 240;   // SeasonSales 0..100000: a year's sales below this take no season
    QHash<qint64, int> reviewBySupplier; // ReviewDays<仕入先コード> 1..90: one supplier's review period

    // The review period of a supplier: its own key, or ReviewDays.
    int reviewDaysOf(qint64 supplier) const { return reviewBySupplier.value(supplier, reviewDays); }

    // Reads the section. Throws core::SetupError for a value out of range or a supplier key whose
    // code is not 0..9999.
    static ProposalSettings from(const plat::IniFile& procura);
};

} // namespace scanload
