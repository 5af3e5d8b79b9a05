#pragma once

#include <core/Database.h>

#include <QDate>

namespace storedb {

class ProgressLine;
class TableWriter;

struct DemoCounts {
    qint64 goods = 0;
    qint64 suppliers = 0;
    qint64 makers = 0;
    qint64 shops = 0;
    qint64 staff = 0;
    qint64 genres = 0;
    qint64 transactions = 0; // Hattyu rows
};

// The masters of a demo store, made from a fixed seed so every run gives the same rows: goods
// (12-digit codes whose first three digits are the department, JAN-13 and some JAN-8 codes with
// valid check digits, in-store codes, case barcodes, model numbers, names and half-width kana
// names, ten price levels) with one stock row each, suppliers of every 取引区分 (1 FAX, 2 EOS,
// 9 stopped), shops, staff, makers and genres.
class DemoMasters {
public:
    static constexpr quint64 DefaultSeed = 20080501;

    DemoMasters(core::Database& db, qint64 goods, const QDate& today, quint64 seed = DefaultSeed);

    // Writes every master into the empty tables, inside the caller's transaction. Throws DbError.
    DemoCounts write();

    // Shows the goods rows as they are written.
    void setProgress(ProgressLine* progress) { m_progress = progress; }

    // Suppliers for a number of goods: enough that each has a few hundred goods at most.
    static int supplierCount(qint64 goods);

private:
    void writeGenres(DemoCounts& c);
    void writeMakers(DemoCounts& c);
    void writeSuppliers(DemoCounts& c);
    void writeShops(DemoCounts& c);
    void writeStaff(DemoCounts& c);
    void writeGoods(DemoCounts& c);
    // Makes every goods row and its stock row (runs on the thread that makes rows).
    void makeGoods(TableWriter& gm, TableWriter& gs) const;

    core::Database& m_db;
    qint64 m_goods;
    QDate m_today;
    quint64 m_seed;
    QList<qint64> m_activeSuppliers;
    QList<qint64> m_stoppedSuppliers;
    ProgressLine* m_progress = nullptr;
};

} // namespace storedb
