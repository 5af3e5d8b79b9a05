/*
 * Picks from a store's master tables the supplier, staff, shop and goods that a fault station will
 * post with. Everything but the goods follows from code order and the settings; the goods are
 * drawn by a seeded generator, so a run can be repeated. A missing record throws here, before any
 * slip is posted.
 */
#include "StoreRecords.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace faults {

namespace {

// MIN over no rows yields one NULL, which is how a missing supplier shows. `where` goes into the
// SQL as it is, so pass only fixed text.
qint64 firstSupplier(const core::Database& db, const QString& where) {
    const QVariant code = db.scalar(u"SELECT MIN(仕入先コード) FROM Shiire WHERE "_s + where);
    if (code.isNull())
        throw std::runtime_error("the store has no supplier for the fault station");
    return code.toLongLong();
}

} // namespace

StoreRecords readStoreRecords(const core::Database& db, const core::Settings& settings, quint32 seed,
                              int goods) {
    StoreRecords r;
    // NULL <> '9' is not true in SQL, so suppliers without a 取引区分 need their own test.
    const qint64 supplier = firstSupplier(db, u"取引区分 IS NULL OR 取引区分 <> '9'"_s);
    r.supplier = {supplier, db.scalar(u"SELECT 仕入先名１ FROM Shiire WHERE 仕入先コード = :Code"_s,
                                      {{u":Code"_s, supplier}})
                                .toString()};
    r.faxSupplier = firstSupplier(db, u"取引区分 = '1'"_s);
    r.eosSupplier = firstSupplier(db, u"取引区分 = '2'"_s);

    QSqlQuery staff = db.exec(u"SELECT 担当者コード, 担当者名 FROM Staff ORDER BY 担当者コード"_s);
    if (!staff.next())
        throw std::runtime_error("the store has no staff for the fault station");
    r.staff = {staff.value(0).toLongLong(), staff.value(1).toString()};

    QSqlQuery shop = db.exec(u"SELECT ＳＨＯＰコード, 店舗名 FROM Shop ORDER BY ＳＨＯＰコード"_s);
    while (shop.next()) {
        const orders::ShopRecord s{shop.value(0).toString(), shop.value(1).toString()};
        // The first row is taken, then replaced only while it is the store's own: with own shop
        // 001 and rows 001, 002, 003 the result is 002.
        if (r.shop.code.isEmpty() || r.shop.code == settings.shopCode)
            r.shop = s;
    }
    if (r.shop.code.isEmpty())
        throw std::runtime_error("the store has no shop for the fault station");

    // Goods by their place in code order: a few statements, however large the master.
    const QString from = u" FROM GoodsMst g INNER JOIN GoodsSub s ON s.商品コード = g.商品コード "
                         u"WHERE g.品状態 IS NULL OR g.品状態 <> '9'"_s;
    const qint64 count = db.scalar(u"SELECT COUNT(*)"_s + from).toLongLong();
    QRandomGenerator random(seed);
    QSet<qint64> taken;
    // Capping the target at `count` lets the loop end: with 4 goods and 6 wanted, it stops once
    // all 4 places are drawn.
    while (taken.size() < qMin<qint64>(goods, count)) {
        const qint64 at = qint64(random.bounded(quint64(count)));
        if (taken.contains(at))
            continue;
        taken.insert(at);
        r.goods << db.scalar(u"SELECT g.商品コード"_s + from + u" ORDER BY g.商品コード LIMIT 1 OFFSET :At"_s,
                             {{u":At"_s, at}})
                       .toString();
    }
    if (r.goods.isEmpty())
        throw std::runtime_error("the store has no goods with a stock row for the fault station");
    return r;
}

} // namespace faults
