/*
 * Converts CSV text into typed values and explains refusals in *error. The table-aware parse()
 * first runs the type-only one, which picks the rule by field type, and then applies range() to
 * integers. The date and timestamp parsers check the shape with a regular expression and leave the
 * calendar and clock to QDate and QTime. Results are written only once a value is accepted by its
 * type, so callers must go by the return value.
 */
#include "ValueParser.h"

#include <platform/Cp932.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace storedb {

using core::schema::Field;

QString ValueParser::trimAscii(const QString& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && (text.at(b) == u' ' || text.at(b) == u'\t'))
        ++b;
    // The e > b test stops at the front mark, so a text of blanks alone becomes empty.
    while (e > b && (text.at(e - 1) == u' ' || text.at(e - 1) == u'\t'))
        --e;
    return text.mid(b, e - b);
}

// Each NULL carries its type's metatype, so a NULL date still differs from a NULL text; Text is
// handled after the switch.
QVariant ValueParser::null(Field::Type type) {
    switch (type) {
    case Field::Type::Integer:
        return QVariant(QMetaType::fromType<qint64>());
    case Field::Type::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case Field::Type::Timestamp:
        return QVariant(QMetaType::fromType<QDateTime>());
    case Field::Type::Boolean:
        return QVariant(QMetaType::fromType<bool>());
    case Field::Type::Text:
        break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

bool ValueParser::parseDate(const QString& text, QDate* date) {
    // The \2 repeats the first separator: 2024/1/5 and 2024-01-05 match, 2024/1-5 does not.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // The pattern lets 2023/02/29 through; QDate finds that the day does not exist.
    if (!d.isValid())
        return false;
    *date = d;
    return true;
}

bool ValueParser::parseTimestamp(const QString& text, QDateTime* stamp) {
    // Group 1 is the date, 2 to 4 hours, minutes and seconds, 5 the fraction. Mixed separators
    // pass here but are refused by parseDate().
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4}[/-]\\d{1,2}[/-]\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QDate d;
    if (!parseDate(m.captured(1), &d))
        return false;
    QTime t(0, 0);
    // A date alone keeps the midnight set above. Missing seconds are an empty capture, which
    // toInt() turns into 0.
    if (m.hasCaptured(2)) {
        const QString ms = m.captured(5);
        // The fraction is padded on the right to three digits: .5 becomes 500 ms and .05 becomes
        // 50 ms.
        t = QTime(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                  ms.isEmpty() ? 0 : (ms + QStringLiteral("00")).left(3).toInt());
        // Refuses times that fit the pattern but not the clock, such as 25:00.
        if (!t.isValid())
            return false;
    }
    *stamp = QDateTime(d, t);
    return true;
}

bool ValueParser::parse(const Field& field, const QString& text, QVariant* value, QString* error) {
    // Tested before trimming, so only a truly empty text is NULL. A field of blanks is kept as it
    // is for Text and refused for the other types.
    if (text.isEmpty()) {
        *value = null(field.type);
        return true;
    }
    // Keeps messages short; the checks below use the whole text.
    const QString shown = text.size() > 40 ? text.left(40) + QString::fromUtf8("…") : text;
    switch (field.type) {
    case Field::Type::Text: {
        if (text.contains(QChar(0))) {
            *error = QStringLiteral("field %1: the text holds a NUL character").arg(field.name);
            return false;
        }
        bool ok = true;
        // The encoding serves only to test the characters and measure the length; the value stored
        // is the original text. Kanji take two bytes each, so ten of them need a width of 20.
        const qsizetype bytes = plat::cp932::encode(text, &ok).size();
        if (!ok) {
            *error = QStringLiteral("field %1: \"%2\" holds a character that CP932 does not have")
                         .arg(field.name, shown);
            return false;
        }
        // A width of 0 or less means no length check.
        if (field.width > 0 && bytes > field.width) {
            *error = QStringLiteral("field %1: \"%2\" takes %3 bytes in CP932, the field holds %4")
                         .arg(field.name, shown)
                         .arg(bytes)
                         .arg(field.width);
            return false;
        }
        *value = text;
        return true;
    }
    case Field::Type::Integer: {
        static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
        const QString t = trimAscii(text);
        bool ok = false;
        // The pattern settles the form, and toLongLong() then clears ok on overflow:
        // 9223372036854775808 is refused, one less is accepted.
        const qint64 n = re.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
        if (!ok) {
            *error = QStringLiteral("field %1: \"%2\" is not a whole number").arg(field.name, shown);
            return false;
        }
        *value = n;
        return true;
    }
    case Field::Type::Date: {
        QDate d;
        if (!parseDate(trimAscii(text), &d)) {
            *error = QStringLiteral("field %1: \"%2\" is not a date (yyyy/mm/dd or yyyy-mm-dd)")
                         .arg(field.name, shown);
            return false;
        }
        *value = d;
        return true;
    }
    case Field::Type::Timestamp: {
        QDateTime s;
        if (!parseTimestamp(trimAscii(text), &s)) {
            *error = QStringLiteral("field %1: \"%2\" is not a date and time (yyyy/mm/dd hh:mm:ss)")
                         .arg(field.name, shown);
            return false;
        }
        *value = s;
        return true;
    }
    case Field::Type::Boolean: {
        // Lower-cased first, so TRUE and True are accepted too.
        const QString t = trimAscii(text).toLower();
        if (t == u"true" || t == u"1") {
            *value = true;
            return true;
        }
        if (t == u"false" || t == u"0") {
            *value = false;
            return true;
        }
        *error = QStringLiteral("field %1: \"%2\" is not true, false, 1 or 0").arg(field.name, shown);
        return false;
    }
    }
    return false;
}

} // namespace storedb

namespace storedb {

std::optional<ValueParser::Range> ValueParser::range(const core::schema::Table& table, const Field& field) {
    if (field.type != Field::Type::Integer)
        return std::nullopt;
    constexpr Range Short{-32768, 32767};
    // Matched by field name alone, so this range holds in whichever table the field appears.
    if (field.name == QStringLiteral("仕入先コード"))
        return Range{0, 9999};
    // Keyed by table and field, because the narrower range applies to the named table only: 数量 is
    // limited in Scanload, while a field of that name elsewhere is not.
    static const QStringList shortFields{
        QStringLiteral("Staff.担当者コード"), QStringLiteral("Hattyu.レジ番号"),
        QStringLiteral("Hattyu.発注数"),      QStringLiteral("Hattyu.今回仕入数"),
        QStringLiteral("Hattyu.合計仕入数"),  QStringLiteral("Scanload.数量"),
    };
    if (shortFields.contains(table.name + u'.' + field.name))
        return Short;
    return std::nullopt;
}

bool ValueParser::parse(const core::schema::Table& table, const Field& field, const QString& text,
                        QVariant* value, QString* error) {
    if (!parse(field, text, value, error))
        return false;
    const std::optional<Range> r = range(table, field);
    // Fields without a narrower range are done here, and a NULL has no number to compare.
    if (!r || value->isNull())
        return true;
    const qint64 n = value->toLongLong();
    // Both ends are allowed: for 0 to 9999, 9999 passes and 10000 is refused. By then *value
    // already holds the refused number.
    if (n < r->min || n > r->max) {
        *error =
            QStringLiteral("field %1: %2 is outside %3 … %4").arg(field.name).arg(n).arg(r->min).arg(r->max);
        return false;
    }
    return true;
}

} // namespace storedb
