#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace scanload {

// One order line of the run for the FAX order list, with the supplier, staff, shop and stock
// columns of its line.
struct FaxRow {
    qint64 processingNumber = 0;                  // 処理ナンバー
    QString slipNumber;                           // 発注番号
    QString jan;                                  // ＪＡＮ
    QString goodsCode;                            // 商品コード
    QDate importedOn;                             // 取込日
    qint64 quantity = 0;                          // 発注数
    qint64 price = 0;                             // 発注単価
    qint64 amount = 0;                            // 発注金額
    QDate orderDate;                              // 発注日
    QString model1, model2;                       // GoodsMst 型番１, 型番２
    QString name;                                 // 商品名
    QString supplierCode;                         // 仕入先コード
    QString supplierName;                         // Shiire 仕入先名１
    QString postCode, address, tel, fax, contact; // Shiire 郵便番号, 住所１, ＴＥＬ, ＦＡＸ, 仕入先担当
    qint64 staff = 0;                             // 担当者
    QString staffName;                            // Staff 担当者名, empty when missing
    qint64 line = 0;                              // 行番号
    QString shopCode;                             // 納入先店舗コード
    QString shopName;                             // Shop 店舗名, empty when missing
    qint64 stock = 0;                             // GoodsSub 在庫, 0 when missing
};

// The FAX order list: one line of 25 comma-separated fields per order line, texts in double
// quotes (a quote inside doubled, so a comma or a quote in a name cannot move the fields),
// numbers bare, the stock a number in quotes; CP932, CR LF.
class FaxList {
public:
    // "FAX用CSVファイルの出力フォルダがありませんので作成しました。(" folder ")".
    static QString folderCreatedText(const QString& folder);
    static QString writeErrorText(const QString& path, const QString& reason);

    void AddFaxListLine(const FaxRow& row);
    const QStringList& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QByteArray bytes() const;

    // The list's file in folder: the time "yyyyMMddHHmmss" and ".TXT"; a name of the same second
    // already there gets "_2", "_3", ... The file is written beside and renamed into place.
    // Returns the path written, or empty with *error set.
    QString save(const QString& folder, const QDateTime& now, QString* error) const;

private:
    QStringList m_lines;
};

} // namespace scanload
