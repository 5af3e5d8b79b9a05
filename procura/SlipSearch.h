#pragma once

#include <core/Database.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace procura {

// One slip found by a search: the result columns 発注番号, 仕入先名, 商品数, 発注金額.
struct SlipSearchRow {
    QString slipNo;        // 発注番号
    QString supplierName;  // 仕入先名
    qint64 goodsCount = 0; // 商品数
    qint64 amount = 0;     // 発注金額
    bool operator==(const SlipSearchRow&) const = default;
};

// The two slip searches of the slip number field. Both return their rows in slip number order;
// what the user typed is always a bound value.
class SlipSearch {
public:
    explicit SlipSearch(const core::Database& db) : m_db(db) {}

    // The result column names, in order.
    static QStringList columnNames();
    // "入力した仕入先の発注はありません": the supplier search found nothing.
    static QString noOrdersMessage();

    // The supplier's order slips that still have an outstanding row: per slip the rows with
    // 発注数 - 合計仕入数 > 0, their count and the sum of 発注数 × 発注単価 over them.
    // A text that is not a whole number finds nothing.
    QList<SlipSearchRow> openOrders(const QString& supplierText) const;

    // Every order slip of one day: numbers that begin with the eight typed characters and "0",
    // received rows included. Wildcard characters in the text match only themselves.
    QList<SlipSearchRow> daySlips(const QString& dayText) const;
    // The day search's LIKE pattern ("ESCAPE '\\'"): the eight typed characters and "0", matched
    // literally, then anything.
    static QString dayPattern(const QString& dayText);

private:
    const core::Database& m_db;
};

} // namespace procura
