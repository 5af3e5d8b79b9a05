#pragma once

#include <QDate>
#include <QString>

#include <bitset>

class QSqlQuery;
class QSqlRecord;

namespace orders {

// One Hattyu row as its readers see it. A statement selects the fields it needs, under their
// Hattyu names (a sum or a joined value named AS the field it stands for); OrderRowReader fills
// those and leaves the others empty or 0.
struct OrderRow {
    qint64 processingNumber = 0;    // 処理ナンバー
    QString slipNumber;             // 発注番号
    QString jan;                    // ＪＡＮ
    QString goodsCode;              // 商品コード
    QString instore;                // インストアコード
    QString barcode;                // バーコード
    QString model1;                 // 型番1
    QString model2;                 // 型番2
    QString name;                   // 商品名
    QString makerCode;              // メーカーコード
    QString makerName;              // メーカー名
    qint64 supplierCode = 0;        // 仕入先コード
    QString supplierName;           // 仕入先名
    QString staff;                  // 担当者
    QString deliveryShop;           // 納入先店舗コード
    QString ownShop;                // 自店コード
    QDate importDay;                // 取込日
    QDate orderDay;                 // 発注日
    QDate purchaseDay;              // 仕入日
    QDate deliveryDay;              // 入荷予定日
    qint64 ordered = 0;             // 発注数
    qint64 unitPrice = 0;           // 発注単価
    qint64 orderAmount = 0;         // 発注金額
    qint64 received = 0;            // 今回仕入数
    qint64 receivedAmount = 0;      // 今回仕入金額
    qint64 totalReceived = 0;       // 合計仕入数
    qint64 totalReceivedAmount = 0; // 合計仕入金額
    qint64 registerNumber = 0;      // レジ番号
    qint64 line = 0;                // 行番号

    // True when the statement selected `field` (a Hattyu field name) and the row holds a value
    // in it, not NULL.
    bool holds(QStringView field) const;

    static constexpr int FieldCount = 29;

private:
    friend class OrderRowReader;
    std::bitset<FieldCount> m_held;
};

// Reads OrderRows from the result of one statement: the columns are found by name once.
class OrderRowReader {
public:
    explicit OrderRowReader(const QSqlRecord& record);
    OrderRow read(const QSqlQuery& q) const;

private:
    int m_column[OrderRow::FieldCount];
};

} // namespace orders
