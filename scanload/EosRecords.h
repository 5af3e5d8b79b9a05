#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace scanload::eos {

inline constexpr int RecordSize = 128;
inline constexpr int LinesPerSlip = 6;

// The byte written for a byte of a record: JIS X 0201 (ASCII, half-width katakana) to EBCDIK, every
// byte from 0xE0 up becomes 0xFF.
unsigned char ToEbcdik(unsigned char byte);
QByteArray toEbcdik(const QByteArray& record);

// Text as a record holds it: full-width letters, digits, signs and katakana (hiragana too) become
// their half-width forms, anything else without a single-byte form becomes a space; then cut to
// width bytes and padded with spaces. The result is single-byte CP932, ready for the table.
QByteArray singleByteText(const QString& text, int width);

// What every record of one reflect shares.
struct RecordContext {
    QDateTime now;
    QDate deliveryDate;       // txtNouki
    QString orderCompanyCode; // OrderCompanyCode, 8 bytes
    QString companyName;      // CompanyName
    QString shopName;         // ShopName
    bool withCost = false;    // EosGenka "YES"
};

// One order line of the run with the supplier and goods master columns the records take.
struct EosRow {
    qint64 processingNumber = 0; // 処理ナンバー
    qint64 supplier = 0;         // 仕入先コード
    QString jan;                 // the order line's ＪＡＮ
    qint64 quantity = 0;         // 発注数
    qint64 price = 0;            // 発注単価
    qint64 amount = 0;           // 発注金額
    QString tel2;                // Shiire ＴＥＬ２
    QString remarks;             // Shiire 備考
    QString capacity;            // GoodsMst 容量 (units per case), as text
    qint64 price10 = 0;          // GoodsMst 金額１０
    QString kana;                // GoodsMst 商品名カナ
};

// 容量 as a number: 0 when it is not one.
qint64 capacityOf(const QString& capacity);
// Cases of an order: (容量 + 発注数 − 1) ÷ 容量, 0 for a 容量 of 0.
qint64 casesOf(qint64 capacity, qint64 quantity);

// The name of the first numeric field of a detail record the row's values do not fit (a value
// below 0 or of more digits than the field), or nothing when every value fits.
std::optional<QString> misfitField(const EosRow& row, const RecordContext& ctx);

// The records as single-byte text, before the conversion table. Each is RecordSize bytes.
QByteArray MakeEosFileHeader(const RecordContext& ctx, const QString& tel2, int records, int slipHeaders);
QByteArray MakeEosSlipHeader(const RecordContext& ctx, const EosRow& first);
QByteArray MakeEosDetail(const RecordContext& ctx, const EosRow& row, int lineNumber);

} // namespace scanload::eos
