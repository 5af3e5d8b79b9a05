#pragma once

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// How statements name the tables and fields, the same text on SQLite and PostgreSQL:
// - Table names are written unquoted as the tables are named here (Hattyu, GoodsMst); never quote
//   them. PostgreSQL folds unquoted names to lower case (the table is "hattyu"), SQLite matches
//   them without regard to case, so one text works on both.
// - Field names are the Japanese names exactly as below, unquoted (full-width letters and digits are
//   not folded by either engine). A column alias is Japanese or lower-case ASCII: PostgreSQL returns
//   an unquoted ASCII alias in lower case.
// - Values are named parameters bound with QDate / qint64 / QString / bool, never part of the text.
//   Example:
//     db.exec(u"SELECT MAX(在庫) AS 最大 FROM GoodsSub WHERE 商品コード < :Code"_s,
//             {{u":Code"_s, code}});
// - Engine-neutral SQL only: substr(発注番号, 9, 1) = '0', not SubString(… from … for …);
//   LIKE with an ESCAPE clause when a bound pattern must match % or _ literally.
namespace core::schema {

// The version the schema records in its own table; raised with every change of a table.
inline constexpr int Version = 3;

struct Field {
    enum class Type { Text, Integer, Date, Timestamp, Boolean };
    QString name; // the Japanese field name, exactly as the tables name it
    Type type = Type::Text;
    int width = 0; // VARCHAR(width) for text; 0: TEXT
};

struct Index {
    QString name;
    QStringList fields; // field names, or an expression in parentheses
    QString where = {}; // a partial index: the condition of the rows it holds; empty: every row
    // "CREATE INDEX IF NOT EXISTS name ON table (fields) [WHERE condition]".
    QString createStatement(const QString& table) const;
};

struct Table {
    QString name;        // "Hattyu", "GoodsMst", ...
    QList<Field> fields; // in table order
    QStringList primaryKey;
    QList<Index> indexes;
    const Field* field(const QString& name) const; // exact name
};

// The goods master's price field of a level: 金額１ … 金額１０, the digits full-width.
QString priceField(int level);

// Every table of the store database, the import staging table included.
const QList<Table>& tables();
// A table by name, matched without regard to case ("hattyu", "Hattyu.DB"); nullptr when unknown.
const Table* table(const QString& name);

// Creates every table and index and records Version. Throws DbError.
void create(Database& db);
// Brings a store of an earlier version (1 or 2) up to Version: the columns, tables and indexes
// added since are created, every row stays. Other versions are left for requireComplete() to
// refuse. Throws DbError.
void upgrade(Database& db);
// Names of the tables that are missing from the database.
QStringList missingTables(const Database& db);
// True when no table of the schema holds a row (or none exists).
bool isEmpty(const Database& db);
// Throws SetupError naming the database and the missing tables when the schema is incomplete.
void requireComplete(const Database& db);

} // namespace core::schema
