/*
 * Runs a list's statement directly on SQLite or PostgreSQL and copies the whole result into
 * memory. Both functions take their values from `textParams`, replace the contents of `rows` and
 * return the row count. They differ in binding: SQLite takes the names as they are, PostgreSQL
 * needs them rewritten to numbers.
 */
#include "ListFloor.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;
using ledgerlist::ListStatement;

namespace listfloor {

namespace {

// The bound values in the engines' own text form.
std::vector<std::pair<std::string, std::string>> textParams(const ListStatement& st) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, v] : st.params) {
        // Dates are given a fixed ISO form such as 2024-05-01.
        const QString t = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        out.emplace_back(name.toStdString(), t.toStdString());
    }
    return out;
}

bool integerParam(const ListStatement& st, const std::string& name) {
    for (const auto& [n, v] : st.params)
        if (n.toStdString() == name)
            return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    return false;
}

} // namespace

size_t sqliteFloor(sqlite3* db, const ListStatement& st, std::vector<FloorRow>& rows) {
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = st.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (const auto& [name, value] : textParams(st)) {
        const int i = sqlite3_bind_parameter_index(s, name.c_str());
        // SQLite does not treat the integer 5 and the text "5" as equal unless a column's affinity
        // converts one of them, so integers are bound as integers.
        if (integerParam(st, name))
            sqlite3_bind_int64(s, i, std::stoll(value));
        else
            sqlite3_bind_text(s, i, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
    }
    rows.clear();
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        FloorRow r(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(s, c)) {
            // The row's values start out as null, so nothing needs setting.
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                r[size_t(c)].null = false;
                r[size_t(c)].number = sqlite3_column_int64(s, c);
                break;
            // Floating-point values also come through here, as SQLite's text for them.
            default:
                r[size_t(c)].null = false;
                r[size_t(c)].text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                         size_t(sqlite3_column_bytes(s, c)));
            }
        }
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    return rows.size();
}

// Results are requested in text format, so integers too arrive in `text` and `number` stays 0.
size_t pgFloor(PGconn* conn, const ListStatement& st, std::vector<FloorRow>& rows) {
    // Named values become $1, $2 … in the order of their first use.
    QString sql = st.sql;
    const auto params = textParams(st);
    std::vector<const char*> values;
    std::vector<std::pair<std::string, std::string>> sorted = params;
    // Longer names go first, because a short one may begin a longer one: replacing :Day first
    // would turn :DayTo into $1To. A name used several times gets the same number throughout.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (size_t i = 0; i < sorted.size(); ++i)
        sql.replace(QString::fromStdString(sorted[i].first), u"$"_s + QString::number(i + 1));
    // These pointers refer to the strings in `sorted`, which must stay untouched until the query
    // has run, and their order has to match the numbering above.
    for (const auto& p : sorted)
        values.push_back(p.second.c_str());
    const QByteArray text = sql.toUtf8();
    PGresult* r =
        PQexecParams(conn, text.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message is copied and the result freed before throwing, as nothing else would
        // release it.
        const std::string e = PQerrorMessage(conn);
        PQclear(r);
        throw std::runtime_error(e);
    }
    rows.clear();
    const int n = PQnfields(r);
    const int count = PQntuples(r);
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        FloorRow row(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            if (PQgetisnull(r, i, c))
                continue;
            row[size_t(c)].null = false;
            // The values are copied out because PQclear frees the memory they point to.
            row[size_t(c)].text.assign(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c)));
        }
        rows.push_back(std::move(row));
    }
    PQclear(r);
    return rows.size();
}

} // namespace listfloor
