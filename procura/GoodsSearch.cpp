#include "GoodsSearch.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

QString columnOf(GoodsSearch::Field f) {
    switch (f) {
    case GoodsSearch::Field::Name:
        return u"商品名"_s;
    case GoodsSearch::Field::Kana:
        return u"商品名カナ"_s;
    case GoodsSearch::Field::Model:
        return u"型番１"_s;
    case GoodsSearch::Field::Supplier:
        return u"仕入先コード"_s;
    }
    return {};
}

// Above every text that begins with the prefix, in code point order.
QString prefixEnd(const QString& prefix) {
    return prefix + QChar(0xDBFF) + QChar(0xDFFF); // U+10FFFF
}

// The first two characters of a text (as the engines count them: code points).
QString nameHead(const QString& text) {
    qsizetype end = 0;
    for (int n = 0; n < 2 && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

} // namespace

GoodsSearch::GoodsSearch(const core::Database& db) : m_db(db) {}

int GoodsSearch::maxLength(Field field) {
    switch (field) {
    case Field::Name:
        return 20;
    case Field::Kana:
        return 10;
    case Field::Model:
        return 18;
    case Field::Supplier:
        return 5;
    }
    return 20;
}

QString GoodsSearch::notNumberMessage(const QString& text) {
    return u"仕入先コードは数字で入力してください: %1"_s.arg(text);
}

// Kept by the connection, which drops them when it opens again after the server went away, so a
// search after the server is back prepares them on the new session.
QSqlQuery& GoodsSearch::statement(const QString& sql) {
    return m_db.statement(sql);
}

qint64 GoodsSearch::countUpTo(const QString& column, qint64 cap) {
    QSqlQuery& q = statement(u"SELECT COUNT(*) FROM (SELECT 1 FROM GoodsMst WHERE %1 >= :From AND %1 < :To "
                             u"LIMIT :Cap) AS t"_s.arg(column));
    q.bindValue(u":From"_s, m_text);
    q.bindValue(u":To"_s, prefixEnd(m_text));
    q.bindValue(u":Cap"_s, cap);
    core::Database::run(q);
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return n;
}

bool GoodsSearch::start(Field field, const QString& text, QString* error) {
    m_started = false;
    m_atEnd = true;
    m_last.reset();
    m_dense.reset();
    m_field = field;
    m_text = text;
    if (field == Field::Supplier && !text.trimmed().isEmpty()) {
        bool ok = false;
        m_supplier = text.trimmed().toLongLong(&ok);
        if (!ok) {
            if (error)
                *error = notNumberMessage(text);
            return false;
        }
    }
    m_started = true;
    m_atEnd = false;
    return true;
}

QList<GoodsSearch::Row> GoodsSearch::fetch(int count) {
    QList<Row> rows;
    if (!m_started || m_atEnd || count <= 0)
        return rows;
    const QString col = columnOf(m_field);
    const bool supplier = m_field == Field::Supplier;
    const bool empty = supplier ? m_text.trimmed().isEmpty() : m_text.isEmpty();
    const bool kanaOrder = m_field == Field::Kana && !empty;
    const bool next = m_last.has_value();

    QString field = col; // the field as the filter names it
    QStringList where;
    if (supplier) {
        if (!empty)
            where << u"仕入先コード = :Supplier"_s;
    } else if (empty) {
        where << u"(%1 IS NULL OR %1 = '')"_s.arg(col);
    } else if (m_field == Field::Name) {
        // Goods code order straight from the index of the name's first characters; the rest of
        // the text, if any, filters within it.
        where << u"substr(商品名, 1, %1) = :Head"_s.arg(nameHead(m_text).toUcs4().size());
        if (nameHead(m_text) != m_text)
            where << u"商品名 LIKE :Pattern ESCAPE '\\'"_s;
    } else {
        // The index range of the prefix, which holds exactly the texts that begin with it; a
        // following screen of the kana search starts right after the last row shown instead. The
        // range holds only where text sorts by code point; under another collation the search
        // finds the same goods by LIKE, without the range. (An extra LIKE beside the range would
        // only mislead a planner's estimate into sorting every match.)
        const bool resume = next && kanaOrder;
        if (m_db.sortsByCodePoint()) {
            // A prefix that many goods share: the goods are read in goods code order and the
            // prefix only filters them (the expression keeps the engine off the field's index),
            // so a screen needs a few hundred rows instead of sorting every match. PostgreSQL
            // makes that choice itself from its statistics; SQLite keeps none.
            if (!kanaOrder && !m_dense)
                m_dense =
                    !m_db.dialect().plansFromStatistics() && countUpTo(col, DenseMatches) >= DenseMatches;
            if (!kanaOrder && *m_dense)
                field = u"(%1 || '')"_s.arg(col);
            where << (resume ? u"%1 < :To"_s : u"%1 >= :From AND %1 < :To"_s).arg(field);
        } else {
            where << u"%1 LIKE :Pattern ESCAPE '\\'"_s.arg(field);
        }
    }
    if (next) {
        if (kanaOrder)
            where << u"(商品名カナ, 商品コード) > (:AfterKana, :AfterCode)"_s;
        else
            where << u"商品コード > :AfterCode"_s;
    }
    QString sql = u"SELECT 商品コード, 商品名カナ, 商品名, ＪＡＮ, 型番１ FROM GoodsMst"_s;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += kanaOrder ? u" ORDER BY 商品名カナ, 商品コード"_s : u" ORDER BY 商品コード"_s;
    // The screen's size is written into the text (it is the program's number, never typed): with
    // a bound LIMIT PostgreSQL's generic plan expects a tenth of the matches and reads every
    // match of a common prefix to sort them, instead of the first rows in index order.
    sql += u" LIMIT %1"_s.arg(count);

    std::vector<std::pair<QString, QVariant>> params;
    if (supplier && !empty)
        params.emplace_back(u":Supplier"_s, m_supplier);
    if (m_field == Field::Name && !empty) {
        params.emplace_back(u":Head"_s, nameHead(m_text));
        if (nameHead(m_text) != m_text)
            params.emplace_back(u":Pattern"_s, core::likeEscaped(m_text) + u'%');
    } else if (!supplier && !empty) {
        if (m_db.sortsByCodePoint()) {
            if (!(next && kanaOrder))
                params.emplace_back(u":From"_s, m_text);
            params.emplace_back(u":To"_s, prefixEnd(m_text));
        } else {
            params.emplace_back(u":Pattern"_s, core::likeEscaped(m_text) + u'%');
        }
    }
    if (next) {
        if (kanaOrder)
            params.emplace_back(u":AfterKana"_s, m_last->kana);
        params.emplace_back(u":AfterCode"_s, m_last->code);
    }

    QSqlQuery& q = statement(sql);
    for (const auto& [name, value] : params)
        q.bindValue(name, value);
    core::Database::run(q);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString()});
    q.finish();
    if (rows.size() < count)
        m_atEnd = true;
    if (!rows.isEmpty())
        m_last = rows.back();
    return rows;
}

} // namespace procura
