#pragma once

#include <core/Database.h>

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace formprint {

// One line of a slip as the transaction table holds it.
struct SlipLineRow {
    QString jan, goodsCode, instoreCode, barcode,
        kataban1;        // ＪＡＮ, 商品コード, インストアコード, バーコード, 型番1
    QString name;        // 商品名
    QString maker;       // メーカー名
    qint64 ordered = 0;  // 発注数
    qint64 price = 0;    // 発注単価
    qint64 amount = 0;   // 発注金額
    qint64 received = 0; // 今回仕入数
    qint64 receivedAmount = 0; // 今回仕入金額
};

struct SupplierBlock {
    QString postcode, address1, address2, contact, tel,
        fax; // 郵便番号, 住所１, 住所２, 仕入先担当, ＴＥＬ, ＦＡＸ
};

struct ShopBlock {
    QString code, name, postcode, address, tel,
        fax; // ＳＨＯＰコード, 店舗名, 郵便番号, 住所, ＴＥＬ, 通信用ＴＥＬ
};

// A slip to print: its rows and the records its first row names. A record that is not found is
// nullopt, and every field printed from it stays empty.
struct SlipSource {
    QString slipNo;                        // 発注番号
    QString supplierName;                  // 仕入先名 of the first row
    QDate deliveryDate;                    // 入荷予定日 of the first row; invalid when the slip has none
    std::optional<SupplierBlock> supplier; // 仕入先コード in Shiire
    std::optional<ShopBlock> deliveryShop; // 納入先店舗コード in Shop
    std::optional<ShopBlock> ownShop;      // 自店コード in Shop
    std::optional<QString> staffName;      // 担当者 in Staff
    QList<SlipLineRow> lines;              // in 処理ナンバー order
};

// Reads a slip for printing. Every key is a bound value; nothing is written.
class SlipReader {
public:
    explicit SlipReader(const core::Database& db) : m_db(db) {}

    // The rows of the slip (with a maker: only those of that maker, compared as the list groups
    // them) and the records of its first row. A slip without rows gives an empty source.
    // Throws core::DbError.
    SlipSource read(const QString& slipNo, const std::optional<QString>& maker = std::nullopt) const;

private:
    std::optional<ShopBlock> shop(const QString& code) const;

    const core::Database& m_db;
};

} // namespace formprint
