#pragma once

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core::schema {

// The version the schema records in its own table; raised with every change of a table.
inline constexpr int Version = 1;

struct Field {
    enum class Type { Text, Integer, Date, Timestamp, Boolean };
    QString name; // the Japanese field name, exactly as the tables name it
    Type type = Type::Text;
    int width = 0; // VARCHAR(width) for text; 0: TEXT
};

struct Index {
    QString name;
    QStringList fields;
};

struct Table {
    QString name; // "Hattyu", "GoodsMst", ...
    QList<Field> fields; // in table order
    QStringList primaryKey;
    QList<Index> indexes;
    const Field* field(const QString& name) const; // exact name
};

// Every table of the store database, the import staging table included.
const QList<Table>& tables();
// A table by name, matched without regard to case ("hattyu", "Hattyu.DB"); nullptr when unknown.
const Table* table(const QString& name);

// Creates every table and index and records Version. Throws DbError.
void create(Database& db);
// Names of the tables that are missing from the database.
QStringList missingTables(const Database& db);
// True when no table of the schema holds a row (or none exists).
bool isEmpty(const Database& db);
// Throws SetupError naming the database and the missing tables when the schema is incomplete.
void requireComplete(const Database& db);

} // namespace core::schema
