/*
 * Builds the SELECT statements of the order lists and reads their rows into ListedRow. A statement
 * names its result columns with the names in the columns table, and run matches them by name, so
 * statements with different columns share one reader. Before running, positional rewrites the
 * named parameters as question marks and lines the values up with them. A column whose name is not
 * in the table is ignored, which makes the AS names part of the contract.
 */
#include "OrderLists.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace orders::lists {

// Both where and date are joined in as SQL text, so date must be a field name and the filter's
// values must stay bound names.
QString supplierStatement(const QString& where, const QString& date, bool withBarcode) {
    // The fragment carries its own leading space and trailing comma, so the same joins give valid
    // SQL whether it is present or empty.
    const QString barcode = withBarcode ? u" バーコード,"_s : QString();
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, "_s + date +
           u" AS 日付, SUM(発注数) AS 発注数, 発注単価, SUM(発注金額) AS 発注金額,"_s +
           u" SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額, 型番1, 商品名,"_s + barcode +
           u" 仕入先コード, 仕入先名 FROM Hattyu"_s + where +
           u" GROUP BY 仕入先コード, 発注番号, 商品コード, ＪＡＮ, インストアコード, "_s + date +
           u", 発注単価, 型番1, 商品名,"_s + barcode + u" 仕入先名"_s +
           u" ORDER BY 仕入先コード, 発注番号, "_s + date + u","_s + barcode + u" 商品コード"_s;
}

QString outstandingStatement(const QString& where) {
    const QString cols =
        u"発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日, 発注数, 発注単価, 発注金額, "
        u"合計仕入数, 合計仕入金額, 型番1, 商品名, バーコード, 仕入先コード, 仕入先名"_s;
    // The open-quantity test is appended with AND, so where must already hold a WHERE condition. A
    // line of 10 ordered and 4 received passes with 6 open; one with 10 received drops out.
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日 AS 日付, 発注数, 発注単価, "
           u"発注金額,"
           u" 合計仕入数, 合計仕入金額, 型番1, 商品名, バーコード, 仕入先コード, 仕入先名 FROM Hattyu"_s +
           where + u" AND 発注数 - 合計仕入数 > 0 GROUP BY "_s + cols +
           u" ORDER BY 仕入先コード, 取込日, 発注番号, 商品コード"_s;
}

QString slipStatement(const QString& where) {
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日 AS 日付, SUM(発注数) AS 発注数, "
           u"発注単価,"
           u" SUM(発注金額) AS 発注金額, SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額, "
           u"型番1, 商品名,"
           u" バーコード, 仕入先コード, 仕入先名 FROM Hattyu"_s +
           where +
           u" GROUP BY 発注番号, 商品コード, ＪＡＮ, インストアコード, 取込日, 発注単価, 型番1, 商品名, "
           u"バーコード,"
           u" 仕入先コード, 仕入先名 ORDER BY 発注番号, 取込日, バーコード, 商品コード"_s;
}

QString goodsStatement(const QString& where, bool openOnly) {
    // Like the outstanding list, this continues the WHERE clause of the filter and cannot stand
    // alone. It sits inside the subquery, so closed lines are left out before the sums are formed.
    const QString open = openOnly ? u" AND 発注数 - 合計仕入数 > 0"_s : QString();
    // Hattyu is summed per goods code before the master is joined, so the master fields need no
    // grouping and the join cannot change the sums. The left join keeps goods that have no master
    // record.
    return u"SELECT g.商品コード AS 商品コード, g.発注数 AS 発注数, g.発注金額 AS 発注金額, g.今回仕入数 AS "
           u"今回仕入数,"
           u" g.今回仕入金額 AS 今回仕入金額, g.合計仕入数 AS 合計仕入数, g.合計仕入金額 AS 合計仕入金額,"
           u" m.商品コード AS 原商品コード, m.商品名 AS 商品名, m.ＪＡＮ AS ＪＡＮ, m.インストアコード AS "
           u"インストアコード,"
           u" m.バーコード AS バーコード, m.型番１ AS 型番1 FROM (SELECT 商品コード, SUM(発注数) AS 発注数,"
           u" SUM(発注金額) AS 発注金額, SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額,"
           u" SUM(合計仕入数) AS 合計仕入数, SUM(合計仕入金額) AS 合計仕入金額 FROM Hattyu"_s +
           where + open +
           u" GROUP BY 商品コード) g LEFT JOIN GoodsMst m ON m.商品コード = g.商品コード ORDER BY g.商品コード"_s;
}

namespace {

// What a column of a list statement fills in its row.
struct Column {
    // Text and Number go through the member pointer of the matching type; the other kinds are
    // written to fixed fields by run, as they need a null test or a date conversion.
    enum class Kind { Text, Number, Date, SlipNumber, MasterCode };
    const char16_t* name;
    Kind kind;
    QString ListedRow::*text = nullptr;
    qint64 ListedRow::*number = nullptr;
};
using K = Column::Kind;
// The names must equal the AS names of the statements character for character; 型番1 has a
// half-width digit here, while the goods master's own field has a full-width one.
const Column columns[] = {
    {u"発注番号", K::SlipNumber, &ListedRow::slipNumber},
    {u"ＪＡＮ", K::Text, &ListedRow::jan},
    {u"商品コード", K::Text, &ListedRow::goodsCode},
    {u"インストアコード", K::Text, &ListedRow::instore},
    {u"バーコード", K::Text, &ListedRow::barcode},
    {u"型番1", K::Text, &ListedRow::model1},
    {u"商品名", K::Text, &ListedRow::name},
    {u"仕入先名", K::Text, &ListedRow::supplierName},
    {u"仕入先コード", K::Number, nullptr, &ListedRow::supplierCode},
    {u"発注数", K::Number, nullptr, &ListedRow::ordered},
    {u"発注単価", K::Number, nullptr, &ListedRow::unitPrice},
    {u"発注金額", K::Number, nullptr, &ListedRow::orderAmount},
    {u"今回仕入数", K::Number, nullptr, &ListedRow::received},
    {u"今回仕入金額", K::Number, nullptr, &ListedRow::receivedAmount},
    {u"合計仕入数", K::Number, nullptr, &ListedRow::totalReceived},
    {u"合計仕入金額", K::Number, nullptr, &ListedRow::totalReceivedAmount},
    {u"日付", K::Date},
    {u"原商品コード", K::MasterCode},
};

// Unicode letters count, so parameter names may be written in Japanese as well.
bool nameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

// Scans the text once, copying it while replacing names. A name used twice yields two places and
// two values: "a = :X AND b = :X" becomes "a = ? AND b = ?" with the value of :X listed twice.
std::pair<QString, std::vector<QVariant>>
positional(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    std::pair<QString, std::vector<QVariant>> out;
    QString& text = out.first;
    text.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside quotes everything is copied until the same quote character returns. A doubled
        // quote closes and at once reopens the text, so it needs no case of its own.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u':' && i + 1 < sql.size() && nameChar(sql.at(i + 1)) &&
                   (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype end = i + 1;
            while (end < sql.size() && nameChar(sql.at(end)))
                ++end;
            // The name is taken with its colon, so the keys in params must carry it too.
            const QStringView name = QStringView(sql).sliced(i, end - i);
            const auto it =
                std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
            if (it == params.end())
                throw core::DbError(u"パラメータ %1 の値がありません"_s.arg(name), sql);
            text += u'?';
            out.second.push_back(it->second);
            // The loop's own increment then moves on to the first character after the name.
            i = end - 1;
            continue;
        }
        text += c;
    }
    return out;
}

std::vector<ListedRow> run(const core::Database& db, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params) {
    const auto [text, values] = positional(sql, params);
    const std::unique_ptr<core::FastStatement> q = db.oneOffStatement(text);
    // Places are counted from 1, the values from 0.
    for (size_t i = 0; i < values.size(); ++i)
        q->bindValue(int(i) + 1, values[i]);
    // The columns found by name once; each row is read column by column into its field.
    struct Read {
        int column;
        const Column* field;
    };
    std::vector<Read> reads;
    bool hasBarcode = false;
    // Matching is done before the rows are read, so the name comparisons cost once per statement
    // and not once per row.
    for (int c = 0; c < q->columnCount(); ++c) {
        const QString name = q->columnName(c);
        hasBarcode = hasBarcode || name == u"バーコード"_s;
        for (const Column& field : columns)
            if (name == QStringView(field.name)) {
                reads.push_back({c, &field});
                break;
            }
    }
    q->exec();
    std::vector<ListedRow> rows;
    while (q->next()) {
        ListedRow& r = rows.emplace_back();
        // This tells whether the column was selected, so it is the same for all rows, even where
        // the barcode itself is NULL.
        r.hasBarcode = hasBarcode;
        for (const Read& read : reads) {
            const Column& f = *read.field;
            switch (f.kind) {
            case K::Text:
                r.*f.text = q->text(read.column);
                break;
            case K::Number:
                r.*f.number = q->int64(read.column);
                break;
            case K::Date:
                r.date = q->date(read.column);
                break;
            case K::SlipNumber:
                // The null test is kept apart because a NULL number and an empty one may both read
                // as empty text.
                r.hasSlipNumber = !q->isNull(read.column);
                r.slipNumber = q->text(read.column);
                break;
            case K::MasterCode:
                // Only the presence of the master's code matters; the code itself is not stored.
                r.inMaster = !q->isNull(read.column);
                break;
            }
        }
    }
    q->finish();
    return rows;
}

} // namespace orders::lists
