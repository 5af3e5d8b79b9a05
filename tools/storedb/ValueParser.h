#pragma once

#include <core/Schema.h>

#include <QString>
#include <QVariant>

#include <optional>

namespace storedb {

// Turns the text of a CSV field into the value of a table field, checked against its type.
class ValueParser {
public:
    // An empty text gives the field type's NULL. Integers are plain decimal numbers with an optional
    // sign; dates yyyy/mm/dd or yyyy-mm-dd; timestamps a date with an optional time hh:mm[:ss[.zzz]]
    // after a blank or "T"; booleans true, false, 1 or 0; a text without NUL, in CP932 (as the
    // store's programs write it) and no longer than the field's width in CP932 bytes. False with
    // *error saying what is wrong.
    static bool parse(const core::schema::Field& field, const QString& text, QVariant* value, QString* error);
    // The same, and an integer within the range its column holds (range()).
    static bool parse(const core::schema::Table& table, const core::schema::Field& field, const QString& text,
                      QVariant* value, QString* error);

    // The values an integer column of a table holds where the store's files narrow it: supplier
    // codes 0 … 9999 (four characters in the operation log), and the fields the log and the
    // daily report keep in 16 bits (staff code, register number, quantities).
    struct Range {
        qint64 min = 0;
        qint64 max = 0;
    };
    static std::optional<Range> range(const core::schema::Table& table, const core::schema::Field& field);

    // The NULL of a field type, as the database layer binds it.
    static QVariant null(core::schema::Field::Type type);

    // The text without the blanks and tabs at either end (a CSV field's padding); other white
    // space stays.
    static QString trimAscii(const QString& text);

    static bool parseDate(const QString& text, QDate* date);
    static bool parseTimestamp(const QString& text, QDateTime* stamp);
};

} // namespace storedb
