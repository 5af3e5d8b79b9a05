#pragma once

#include <QString>
#include <QStringList>

namespace scanload {

// A string list with one extra operation: CommaTextEx replaces the contents by the fields of one
// comma-separated line, the way the reorder-point lists are written.
class TStringListEx {
public:
    // Splits one line into fields:
    // - characters 1..32 (controls and spaces) before a field and after a comma are skipped;
    // - a field starting with a double quote runs to the closing quote, "" standing for one quote;
    // - any other field runs up to the next comma or the next character below 32, so spaces inside
    //   it and at its end belong to it.
    // Two commas in a row give an empty field; a comma at the end of the line adds none; text right
    // after a closing quote starts a new field. The text ends at its end or at a NUL.
    void CommaTextEx(const QString& line);

    const QStringList& strings() const { return m_strings; }
    qsizetype count() const { return m_strings.size(); }
    const QString& operator[](qsizetype i) const { return m_strings[i]; }
    void clear() { m_strings.clear(); }

private:
    QStringList m_strings;
};

} // namespace scanload
