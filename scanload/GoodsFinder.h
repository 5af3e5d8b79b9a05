#pragma once

#include <core/Database.h>
#include <core/orders/GoodsLookup.h>
#include <core/orders/GoodsRow.h>
#include <core/orders/OrderStore.h>

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace scanload {

// A goods of the master as the import needs it.
struct ImportGoods {
    orders::GoodsInfo info; // 商品コード, the codes, the ten prices, 仕入先コード
    QString state;          // 品状態: "9" is a discontinued goods
};

// A supplier of Shiire.
struct ImportSupplier {
    qint64 code = 0;
    QString kind; // 取引区分: "9" dealings stopped
};

// The lookups of the import: a code read from a file → the goods, a supplier code → the
// supplier, and the open orders of a goods. Statements are prepared once per finder; the supplier
// table is asked once per code. prefetch() and prefetchPending() answer a block of lines in a few
// statements (on PostgreSQL every statement is a round trip); find() and isOrderPending() then
// take their answers from the block and ask the database only for codes outside it.
class GoodsFinder {
public:
    struct Options {
        bool instCodeUse = true; // INSTCODEUSE not 0
        bool barcodeUse = true;  // BARCODEUSE not 0
    };

    GoodsFinder(const core::Database& db, Options options);

    // The goods master fields a code is searched in, in order: ＪＡＮ for 8 or 13 characters or
    // 商品コード for 12, then インストアコード and バーコード as the settings allow. A code of digits
    // takes the order of the order entry program's lookup for its shape, without 型番１.
    QList<orders::CodeField> candidates(const QString& code) const;

    // The first candidate field that holds the code decides; of its goods the one with the lowest
    // 商品コード. std::nullopt when no candidate holds it. Throws core::DbError.
    std::optional<ImportGoods> find(const QString& code);

    // Codes (or goods codes) per statement of prefetch() and prefetchPending().
    static constexpr int BlockCodes = 250;

    // Looks the codes up, BlockCodes per statement, and keeps the answers for find() until the
    // next prefetch(). Throws core::DbError.
    void prefetch(const QStringList& codes);
    // The same for isOrderPending(). Throws core::DbError.
    void prefetchPending(const QStringList& goodsCodes);

    // The supplier of that code; std::nullopt when Shiire does not hold it. Throws core::DbError.
    std::optional<ImportSupplier> supplier(qint64 code);

    // An order line of the goods is still open: a kind "0" row with 発注数 − 合計仕入数 above 0 that
    // is not marked received (検品済フラグ empty counts as not received). Throws core::DbError.
    bool isOrderPending(const QString& goodsCode);

private:
    std::optional<ImportGoods> choose(const QString& code, const QList<ImportGoods>& rows) const;
    void prefetchBlock(const QStringList& codes);
    // The goods holding one of the codes in that field, by the code.
    QHash<QString, QList<ImportGoods>> goodsByField(orders::CodeField field, const QStringList& codes);
    void prefetchPendingBlock(const QStringList& goodsCodes);

    const core::Database& m_db;
    Options m_options;
    std::optional<QSqlQuery> m_find;
    std::optional<QSqlQuery> m_supplier;
    orders::PendingOrders m_pendingOrders;
    QHash<qint64, std::optional<ImportSupplier>> m_suppliers;
    QHash<QString, std::optional<ImportGoods>> m_goods; // the block of the last prefetch()
    QHash<QString, bool> m_pendingGoods;                // the block of the last prefetchPending()
};

} // namespace scanload
