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

QString GoodsSearch::prefixPattern(const QString& prefix) {
    QString p;
    p.reserve(prefix.size() + 2);
    for (QChar c : prefix) {
        if (c == u'!' || c == u'%' || c == u'_')
            p += u'!';
        p += c;
    }
    return p + u'%';
}

bool GoodsSearch::binaryCollation() {
    if (!m_binary) {
        m_binary = true;
        if (m_db.dialect().isPostgres()) {
            // The prefix range below holds only where text sorts by code point; under another
            // collation the search still finds the same goods by LIKE, without the index range.
            const QString c =
                m_db.scalar(u"SELECT datcollate FROM pg_database WHERE datname = current_database()"_s)
                    .toString();
            m_binary = c == u"C" || c == u"POSIX" || c.startsWith(u"C.", Qt::CaseInsensitive);
        }
    }
    return *m_binary;
}

bool GoodsSearch::start(Field field, const QString& text, QString* error) {
    m_started = false;
    m_atEnd = true;
    m_last.reset();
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

    QStringList where;
    if (supplier) {
        if (!empty)
            where << u"仕入先コード = :Supplier"_s;
    } else if (empty) {
        where << u"(%1 IS NULL OR %1 = '')"_s.arg(col);
    } else {
        if (binaryCollation())
            where << u"%1 >= :From AND %1 < :To"_s.arg(col);
        where << u"%1 LIKE :Pattern ESCAPE '!'"_s.arg(col);
    }
    if (next) {
        if (kanaOrder)
            where << u"商品名カナ >= :AfterKana AND (商品名カナ > :AfterKana OR 商品コード > :AfterCode)"_s;
        else
            where << u"商品コード > :AfterCode"_s;
    }
    QString sql = u"SELECT 商品コード, 商品名カナ, 商品名, ＪＡＮ, 型番１ FROM GoodsMst"_s;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += kanaOrder ? u" ORDER BY 商品名カナ, 商品コード"_s : u" ORDER BY 商品コード"_s;
    sql += u" LIMIT :Rows"_s;

    std::vector<std::pair<QString, QVariant>> params;
    if (supplier && !empty)
        params.emplace_back(u":Supplier"_s, m_supplier);
    if (!supplier && !empty) {
        if (binaryCollation()) {
            params.emplace_back(u":From"_s, m_text);
            params.emplace_back(u":To"_s, prefixEnd(m_text));
        }
        params.emplace_back(u":Pattern"_s, prefixPattern(m_text));
    }
    if (next) {
        if (kanaOrder)
            params.emplace_back(u":AfterKana"_s, m_last->kana);
        params.emplace_back(u":AfterCode"_s, m_last->code);
    }
    params.emplace_back(u":Rows"_s, qint64(count));

    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, m_db.prepare(sql)).first;
    QSqlQuery& q = it->second;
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
