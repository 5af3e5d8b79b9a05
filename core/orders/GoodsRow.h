#pragma once

#include <core/SecondCode.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

class QSqlQuery;

namespace core {
class FastStatement;
}

namespace orders {

// The goods master fields that line entry, the detail panel and the posting use.
struct GoodsInfo {
    QString code;                    // 商品コード
    QString jan;                     // ＪＡＮ
    QString instore;                 // インストアコード
    QString barcode;                 // バーコード
    QString model1;                  // 型番１
    QString model2;                  // 型番２
    QString name;                    // 商品名
    QString nameSub;                 // 商品名サブ
    QString kana;                    // 商品名カナ
    QDate registered;                // 登録日
    QDate released;                  // 発売日
    QDateTime priceSetAt;            // 価格設定日
    QString capacity;                // 容量
    std::array<qint64, 10> prices{}; // 金額１ … 金額１０
    QString maker;                   // メーカー
    std::optional<qint64> supplier;  // 仕入先コード; empty in the master: none

    // 金額N; a level outside 1..10 takes 金額３.
    qint64 price(int level) const;
    // The field of the second code.
    QString codeOf(core::SecondCode second) const;
    // The second code Order2ndCode chooses; std::nullopt for a value outside 0..3.
    std::optional<QString> secondCode(int order2ndCode) const;
    bool operator==(const GoodsInfo&) const = default;

    // The GoodsMst fields above as a select list of `table` ("g.商品コード, g.ＪＡＮ, ..."), in the
    // order fromRow() reads them; ColumnCount columns.
    static QString columns(const QString& table);
    static constexpr int ColumnCount = 25;
    // The goods from the columns() of a row that start at column `first`.
    static GoodsInfo fromRow(const QSqlQuery& q, int first);
    // The same from the current row of a statement on the fast path.
    static GoodsInfo fromRow(const core::FastStatement& q, int first);
};

// What the goods detail panel shows for one line; every text empty when the line has no goods.
struct GoodsDetail {
    QString jan;
    QString instore;
    QString barcode;
    QString goodsCode; // only with VMStocking "YES"
    QString model;     // 型番１, or 型番１ + "-" + 型番２
    QString nameSub;
    QString registered; // yyyy/MM/dd
    QString released;
    QString priceSet; // the first 10 characters of 価格設定日
    QString capacity;
    QString masterPrice; // 対象金額: 金額N of the mode
    bool operator==(const GoodsDetail&) const = default;
};

} // namespace orders
