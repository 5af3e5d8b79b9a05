#pragma once

#include "GoodsRow.h"
#include "OrderRow.h"

#include <core/Database.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace orders {

// The reads and deletes of the order rows (Hattyu) that the programs share; the posting's writes
// are SlipWriter's. Every value is bound. Every call throws core::DbError.
class OrderStore {
public:
    using Params = std::vector<std::pair<QString, QVariant>>;

    explicit OrderStore(const core::Database& db) : m_db(db) {}

    // MAX(処理ナンバー) + 1 (1 on an empty table). Call inside the posting's write transaction.
    qint64 nextProcessingNumber() const;
    // The same in two steps, so that inside a Database::Pipeline the read goes out with the
    // posting's other reads: ask, then take the answer (once for each ask).
    void askNextProcessingNumber() const;
    qint64 takeNextProcessingNumber() const;
    // Deletes every row whose 取込日 lies before today − days; days < 1 deletes nothing. Returns
    // the number of rows deleted.
    int deleteOldRows(QDate today, int days) const;
    // The first and last 処理ナンバー of a slip; nothing when the slip has no rows.
    std::optional<std::pair<qint64, qint64>> processingRange(const QString& slipNumber) const;

    // The rows of one slip in 処理ナンバー order, with the fields a printed slip shows. `condition`,
    // when given, narrows the rows further (" AND " + condition), its values in `params`.
    // The order slip of the newest order row ordered on a day of [from, before), nothing of it
    // received yet and more than one piece ordered; empty when there is none.
    QString newestUnreceivedOrder(QDate from, QDate before) const;
    std::vector<OrderRow> slipRows(const QString& slipNumber, const QString& condition = {},
                                   const Params& params = {}) const;

    // One slip of the range of slip numbers [from, to]: its number, 仕入先名 ('' for NULL) and,
    // when `group` is given, the value of that expression over the slip's rows (as メーカー名).
    struct SlipGroup {
        QString slipNumber;
        QString supplierName;
        QString group;
    };
    QList<SlipGroup> slipsBetween(const QString& from, const QString& to, const QString& group = {}) const;

    // The rows a statement over Hattyu selects: "SELECT " + select + " FROM Hattyu" + rest, every
    // condition a bound value of `params`. For the lists whose shape their program chooses.
    std::vector<OrderRow> select(const QString& select, const QString& rest, const Params& params) const;

    // The rows of a reflect run sent to one kind of supplier, in 処理ナンバー order within each
    // supplier. `inRun` is a condition on h.処理ナンバー, its values in `params`.
    // EOS suppliers (取引区分 "2"): the row with the EOS record's supplier and goods fields.
    struct EosLine {
        OrderRow order; // 処理ナンバー, 仕入先コード, ＪＡＮ, 発注数, 発注単価, 発注金額
        QString tel2;       // Shiire ＴＥＬ２
        QString remarks;    // Shiire 備考
        QString capacity;   // GoodsMst 容量
        qint64 price10 = 0; // GoodsMst 金額１０
        QString kana;       // GoodsMst 商品名カナ
    };
    std::vector<EosLine> eosLines(const QString& inRun, const Params& params) const;
    // FAX suppliers (取引区分 "1"): the row with what the FAX list shows of the supplier, the goods,
    // the staff, the delivery shop and the stock (ordered by 処理ナンバー alone).
    struct FaxLine {
        OrderRow order; // 処理ナンバー, 発注番号, ＪＡＮ, 商品コード, 取込日, 発注数, 発注単価, 発注金額,
                        // 発注日, 商品名, 仕入先コード, 担当者, 行番号, 納入先店舗コード
        QString model1, model2;                       // GoodsMst 型番１, 型番２
        QString supplierName;                         // Shiire 仕入先名１
        QString postCode, address, tel, fax, contact; // Shiire 郵便番号, 住所１, ＴＥＬ, ＦＡＸ, 仕入先担当
        QString staffName;                            // Staff 担当者名; empty when missing
        QString shopName;                             // Shop 店舗名; empty when missing
        qint64 stock = 0;                             // GoodsSub 在庫; 0 when missing
    };
    std::vector<FaxLine> faxLines(const QString& inRun, const Params& params) const;

    // The order slips (kind digit 0) of a supplier that still have an open line, and the order
    // slips of a day ("yyyyMMdd"): per slip its 仕入先名, its rows and Σ 発注数 × 発注単価, in slip
    // number order.
    struct SlipSummary {
        QString slipNumber;
        QString supplierName;
        qint64 goodsCount = 0;
        qint64 amount = 0;
    };
    QList<SlipSummary> openOrderSlips(qint64 supplierCode) const;
    QList<SlipSummary> orderSlipsOfDay(const QString& dayText) const;
    // The day search's LIKE pattern ("ESCAPE '\\'"): the eight typed characters and "0", matched
    // literally, then anything.
    static QString orderDayPattern(const QString& dayText);

    // The rows of order slip `slipNumber` in 処理ナンバー order with the stock (nothing when the
    // goods has no stock row) and the master record of each goods (nothing when the master has
    // none); 合計仕入数 and 合計仕入金額 read 0 when NULL.
    struct SlipLine {
        OrderRow order;
        std::optional<qint64> stock;
        std::optional<GoodsInfo> goods;
    };
    std::vector<SlipLine> orderSlipLines(const QString& slipNumber) const;

private:
    const core::Database& m_db;
};

// Which goods have an open order: an order row (kind digit 0) not inspected and with ordered above
// received. The single statement is prepared once per object; the block statement is kept by the
// connection.
class PendingOrders {
public:
    explicit PendingOrders(const core::Database& db) : m_db(db) {}

    bool pending(const QString& goodsCode);
    // The goods of `goodsCodes` (at most `block` of them) that have an open order; the statement
    // always takes `block` places, the unused ones bound to NULL.
    QStringList pendingAmong(const QStringList& goodsCodes, int block);

private:
    const core::Database& m_db;
    std::optional<QSqlQuery> m_one;
};

} // namespace orders
