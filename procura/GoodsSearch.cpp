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

qint64 GoodsSearch::countUpTo(const QString& column, qint64 cap) {
    core::FastStatement& q = m_db.fastStatement(
        u"SELECT COUNT(*) FROM (SELECT 1 FROM GoodsMst WHERE %1 >= ? AND %1 < ? LIMIT ?) AS t"_s.arg(column));
    q.bind(1, m_text);
    q.bind(2, prefixEnd(m_text));
    q.bind(3, cap);
    q.exec();
    const qint64 n = q.next() ? q.int64(0) : 0;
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
    // Each condition with its values, in the order their marks stand in the text.
    QStringList where;
    QList<QVariant> values;
    if (supplier) {
        if (!empty) {
            where << u"仕入先コード = ?"_s;
            values << m_supplier;
        }
    } else if (empty) {
        where << u"(%1 IS NULL OR %1 = '')"_s.arg(col);
    } else if (m_field == Field::Name) {
        // Goods code order straight from the index of the name's first characters; the rest of
        // the text, if any, filters within it.
        where << u"substr(商品名, 1, %1) = ?"_s.arg(nameHead(m_text).toUcs4().size());
        values << nameHead(m_text);
        if (nameHead(m_text) != m_text) {
            where << u"商品名 LIKE ? ESCAPE '\\'"_s;
            values << core::likeEscaped(m_text) + u'%';
        }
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
            if (resume) {
                where << u"%1 < ?"_s.arg(field);
            } else {
                where << u"%1 >= ? AND %1 < ?"_s.arg(field);
                values << m_text;
            }
            values << prefixEnd(m_text);
        } else {
            where << u"%1 LIKE ? ESCAPE '\\'"_s.arg(field);
            values << core::likeEscaped(m_text) + u'%';
        }
    }
    if (next) {
        if (kanaOrder) {
            where << u"(商品名カナ, 商品コード) > (?, ?)"_s;
            values << m_last->kana;
        } else {
            where << u"商品コード > ?"_s;
        }
        values << m_last->code;
    }
    QString sql = u"SELECT 商品コード, 商品名カナ, 商品名, ＪＡＮ, 型番１ FROM GoodsMst"_s;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += kanaOrder ? u" ORDER BY 商品名カナ, 商品コード"_s : u" ORDER BY 商品コード"_s;
    // The screen's size is written into the text (it is the program's number, never typed): with
    // a bound LIMIT PostgreSQL's generic plan expects a tenth of the matches and reads every
    // match of a common prefix to sort them, instead of the first rows in index order.
    sql += u" LIMIT %1"_s.arg(count);

    // Kept by the connection, which drops its statements when it opens again after the server
    // went away, so a search after the server is back prepares them on the new session.
    core::FastStatement& q = m_db.fastStatement(sql);
    for (int i = 0; i < int(values.size()); ++i)
        q.bindValue(i + 1, values[i]);
    q.exec();
    while (q.next())
        rows.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)});
    q.finish();
    if (rows.size() < count)
        m_atEnd = true;
    if (!rows.isEmpty())
        m_last = rows.back();
    return rows;
}

} // namespace procura
