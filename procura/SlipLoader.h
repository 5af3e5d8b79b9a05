#pragma once

#include <core/orders/MasterRecords.h>
#include <core/orders/SlipMode.h>

#include "SlipGrid.h"

#include <core/Database.h>
#include <core/Settings.h>

#include <QList>
#include <QString>

#include <optional>

namespace procura {

// One order row of a loaded slip, as it was read. The posting updates the order row by its
// processing number and checks 発注番号 and 商品コード against it.
struct LoadedRow {
    qint64 processingNumber = 0; // 処理ナンバー
    QString goodsCode;           // 商品コード
    qint64 ordered = 0;          // 発注数
    qint64 received = 0;         // 合計仕入数
    qint64 unitPrice = 0;        // 発注単価
    qint64 orderAmount = 0;      // 発注金額
    qint64 receivedAmount = 0;   // 合計仕入金額
    qint64 outstanding() const { return ordered - received; }
    qint64 outstandingAmount() const { return orderAmount - receivedAmount; }
    bool operator==(const LoadedRow&) const = default;
};

// The outcome of loading an order slip by its number.
struct SlipLoad {
    enum class Status {
        Loaded,    // every row is in the grid
        NotFound,  // "該当Noが存在しません"; the grid is untouched
        Integrity, // a goods without a stock row stopped the loading; the slip cannot be processed
    };
    Status status = Status::NotFound;
    QString message;         // what the window shows, empty when Loaded
    bool emptyField = false; // NotFound: the slip number field is emptied (not an order number)
    int stoppedRow = 0;      // Integrity: the grid row that was emptied; the grid gets the focus at column 2

    QString slipNumber;
    std::optional<orders::SupplierRecord> supplier; // 仕入先コード and 仕入先名 of the slip's rows
    qint64 firstProcessingNumber = 0;
    QList<LoadedRow> rows; // the rows in the grid; item k belongs to grid row k + 1

    bool loaded() const { return status == Status::Loaded; }
};

// Loads an existing order slip into the grid, for an order correction or a purchase against the
// order: one statement, the slip number a bound value, the rows in processing number order with
// each goods' stock row and master record.
class SlipLoader {
public:
    SlipLoader(const core::Database& db, const core::Settings& settings) : m_db(db), m_settings(settings) {}

    static QString notFoundMessage(); // "該当Noが存在しません"
    static QString integrityMessage(); // "データの整合性が取れてない\nこのデータでは処理することはできません"

    // Reads slip `number` into the grid for the mode (Correction or Purchase). A text that is not
    // an order slip number (13 characters, ninth "0") and a number without rows leave the grid as
    // it is. Otherwise the grid is emptied and the rows fill it from row 1: row number, the codes
    // (by VMStocking and Order2ndCode), name, stock, outstanding quantity, quantity (the outstanding
    // quantity in order correction, 0 in purchase), unit price, amount 0, the loaded price and
    // outstanding amount lists; then the totals. At most the grid's 200 rows are read.
    // Throws core::DbError.
    SlipLoad load(const QString& number, orders::Mode mode, SlipGrid& grid) const;

private:
    const core::Database& m_db;
    const core::Settings& m_settings;
};

} // namespace procura
