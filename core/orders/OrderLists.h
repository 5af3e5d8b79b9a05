#pragma once

#include <core/Database.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace orders {

// The statements of the order lists over Hattyu and the reading of their rows. The filter
// (`where`, " WHERE …" with every value a bound name) and the date field are the list's own
// choice; the statements group, sum and order the rows.
namespace lists {

// Per supplier, slip and goods, summed, ordered by supplier, slip, date; `date` the date field,
// returned as 日付; バーコード selected and grouped on when `withBarcode`.
QString supplierStatement(const QString& where, const QString& date, bool withBarcode);
// The order lines not yet fully received, line by line (the filter on 取込日).
QString outstandingStatement(const QString& where);
// Per slip and goods, summed, ordered by slip (the filter on 取込日).
QString slipStatement(const QString& where);
// Per goods code, summed, with the goods master's name and codes beside it (原商品コード NULL when
// the goods is not in the master); `openOnly` sums only the order lines still open.
QString goodsStatement(const QString& where, bool openOnly);

// One row of a list statement: the fields the lists show, those the statement did not select
// left empty or 0. The goods statement carries the goods master's name and codes (empty when the
// goods is not in the master).
struct ListedRow {
    QString slipNumber;             // 発注番号
    QString jan;                    // ＪＡＮ
    QString goodsCode;              // 商品コード
    QString instore;                // インストアコード
    QString barcode;                // バーコード
    QString model1;                 // 型番1
    QString name;                   // 商品名
    qint64 supplierCode = 0;        // 仕入先コード
    QString supplierName;           // 仕入先名
    QDate date;                     // 日付, the date field the list filters on
    qint64 ordered = 0;             // 発注数
    qint64 unitPrice = 0;           // 発注単価
    qint64 orderAmount = 0;         // 発注金額
    qint64 received = 0;            // 今回仕入数
    qint64 receivedAmount = 0;      // 今回仕入金額
    qint64 totalReceived = 0;       // 合計仕入数
    qint64 totalReceivedAmount = 0; // 合計仕入金額
    bool hasSlipNumber = false;     // the statement selected 発注番号 and the row holds one, not NULL
    bool hasBarcode = false;        // the statement selected バーコード
    bool inMaster = false;          // 原商品コード is not NULL: the goods was found in the master
};

// Runs one of the statements above with its named values and reads every row, on the engine's
// handle (a list reads tens of thousands of rows; each goes straight into its ListedRow). Throws
// core::DbError.
std::vector<ListedRow> run(const core::Database& db, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params);

// The statement with every ":Name" of the values written as "?" (outside quoted texts and names),
// and the values in the order of those places. Throws core::DbError for a name without a value.
std::pair<QString, std::vector<QVariant>> positional(const QString& sql,
                                                     const std::vector<std::pair<QString, QVariant>>& params);

} // namespace lists

} // namespace orders
