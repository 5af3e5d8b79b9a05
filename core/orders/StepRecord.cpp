/*
 * Turns a slip's log records and report lines into text and reads them back. The writers put out
 * one record a line with a tab before each field, and the readers take the fields in exactly that
 * order. A field added, dropped or moved must therefore change in writer and reader together,
 * along with the expected count given to Fields. The readers pick the form by the first character:
 * a brace means JSON, anything else must pass compactLines(). After a false result the outputs may
 * be partly filled and must not be used.
 */
#include "StepRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orders::steprecord {

namespace {

// The compact form's first line starts with this digit and a tab.
constexpr QChar compactForm = u'1';

// Text fields escape the backslash, the tab and the line end; codes seldom hold any, so the
// plain text is appended as it is when it has none.
void addText(QString& out, const QString& s) {
    // The readers split on raw tabs and line ends before they unescape, so neither may survive
    // inside a field. The backslash is escaped as well, or a code holding a backslash and a t
    // would read back as a tab.
    out += u'\t';
    if (!s.contains(u'\\') && !s.contains(u'\t') && !s.contains(u'\n')) {
        out += s;
        return;
    }
    for (const QChar c : s) {
        if (c == u'\\')
            out += u"\\\\"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c == u'\n')
            out += u"\\n"_s;
        else
            out += c;
    }
}

void addNumber(QString& out, qint64 n) {
    out += u'\t';
    out += QString::number(n);
}

QString unescape(QStringView s) {
    if (!s.contains(u'\\'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. Both characters of a pair
        // are taken in one step, so an escaped backslash followed by a t does not turn into a tab.
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar next = s[++i];
        out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
    }
    return out;
}

// One record's fields after the leading one; false when the count is not the expected one or a
// number does not read.
class Fields {
public:
    // The leading digit or letter is a part of its own, hence expected + 1. The parts are views
    // into the caller's text, which must outlive this object.
    Fields(QStringView line, qsizetype expected) : m_parts(line.split(u'\t')) {
        m_ok = m_parts.size() == expected + 1;
    }
    bool ok() const { return m_ok; }
    qint64 number() {
        bool ok = false;
        // m_at starts on the leading part, so it moves before each read. After a failure later
        // numbers give 0 and later texts are empty without touching m_parts; a caller can thus
        // read a whole record and test ok() once at the end.
        const qint64 n = m_ok ? m_parts[++m_at].toLongLong(&ok) : 0;
        m_ok = m_ok && ok;
        return n;
    }
    QString text() { return m_ok ? unescape(m_parts[++m_at]) : QString(); }

private:
    QList<QStringView> m_parts;
    qsizetype m_at = 0;
    bool m_ok = false;
};

QList<QStringView> compactLines(const QString& text) {
    // An empty list tells the caller that the text is not in the compact form. One empty record
    // after a final line end is dropped; an empty record elsewhere stays and fails the field
    // count.
    if (text.size() < 2 || text[0] != compactForm || text[1] != u'\t')
        return {};
    QList<QStringView> lines = QStringView(text).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A missing key or a value of the wrong type gives 0 or empty text here, not a failure.
core::oplog::Slip slipFromJson(const QJsonObject& o) {
    core::oplog::Slip s;
    s.serial = o[u"serial"_s].toInt();
    s.kind = o[u"kind"_s].toInt();
    s.hour = o[u"hour"_s].toInt();
    s.minute = o[u"minute"_s].toInt();
    s.staffCode = o[u"staff"_s].toInteger();
    s.supplierCode = o[u"supplier"_s].toString();
    s.station = o[u"station"_s].toInt();
    s.total = o[u"total"_s].toInteger();
    s.lineCount = o[u"lines"_s].toInt();
    s.deliveryDate = o[u"delivery"_s].toInteger();
    s.slipNumber = o[u"slipNumber"_s].toString();
    return s;
}

core::oplog::Line lineFromJson(const QJsonObject& o) {
    core::oplog::Line l;
    l.serial = o[u"serial"_s].toInt();
    l.kind = o[u"kind"_s].toInt();
    l.flag = o[u"flag"_s].toInt();
    l.goodsCode = o[u"code"_s].toString();
    l.secondCode = o[u"second"_s].toString();
    l.price = o[u"price"_s].toInteger();
    l.quantity = o[u"quantity"_s].toInteger();
    l.amount = o[u"amount"_s].toInteger();
    l.stock = o[u"stock"_s].toInteger();
    l.unitCost = o[u"unitCost"_s].toInteger();
    l.masterPrice = o[u"master"_s].toInteger();
    l.groupCode = o[u"group"_s].toInteger();
    return l;
}

bool readJson(const QString& text, QJsonObject& o) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    o = doc.object();
    // An array is valid JSON too, so the root must also be an object.
    return error.error == QJsonParseError::NoError && doc.isObject();
}

} // namespace

QString logText(const core::oplog::Slip& s, const QList<core::oplog::Line>& lines) {
    QString out;
    out.reserve(96 + 96 * lines.size());
    out += compactForm;
    addNumber(out, s.serial);
    addNumber(out, s.kind);
    addNumber(out, s.hour);
    addNumber(out, s.minute);
    addNumber(out, s.staffCode);
    addText(out, s.supplierCode);
    addNumber(out, s.station);
    addNumber(out, s.total);
    addNumber(out, s.lineCount);
    addNumber(out, s.deliveryDate);
    addText(out, s.slipNumber);
    for (const core::oplog::Line& l : lines) {
        // The line end goes before each record, so the text does not finish with one.
        out += u"\nL"_s;
        addNumber(out, l.serial);
        addNumber(out, l.kind);
        addNumber(out, l.flag);
        addText(out, l.goodsCode);
        addText(out, l.secondCode);
        addNumber(out, l.price);
        addNumber(out, l.quantity);
        addNumber(out, l.amount);
        addNumber(out, l.stock);
        addNumber(out, l.unitCost);
        addNumber(out, l.masterPrice);
        addNumber(out, l.groupCode);
    }
    return out;
}

// A return with one line of code A1, quantity 2 and amount 300 gives the records "1, 1" and "R,
// A1, 2, 300", with tabs in place of the commas.
QString reportText(bool isReturn, const QList<core::ReportLine>& lines) {
    QString out;
    out.reserve(8 + 40 * lines.size());
    out += compactForm;
    addNumber(out, isReturn ? 1 : 0);
    for (const core::ReportLine& l : lines) {
        out += u"\nR"_s;
        addText(out, l.goodsCode);
        addNumber(out, l.quantity);
        addNumber(out, l.amount);
    }
    return out;
}

bool readLog(const QString& text, core::oplog::Slip& s, QList<core::oplog::Line>& lines) {
    lines.clear();
    if (text.startsWith(u'{')) {
        QJsonObject o;
        if (!readJson(text, o))
            return false;
        s = slipFromJson(o[u"slip"_s].toObject());
        for (const QJsonValue& v : o[u"lines"_s].toArray())
            lines.append(lineFromJson(v.toObject()));
        return true;
    }
    const QList<QStringView> records = compactLines(text);
    if (records.isEmpty())
        return false;
    Fields f(records[0], 11);
    s.serial = int(f.number());
    s.kind = int(f.number());
    s.hour = int(f.number());
    s.minute = int(f.number());
    s.staffCode = f.number();
    s.supplierCode = f.text();
    s.station = int(f.number());
    s.total = f.number();
    s.lineCount = int(f.number());
    s.deliveryDate = f.number();
    s.slipNumber = f.text();
    bool ok = f.ok();
    for (qsizetype i = 1; ok && i < records.size(); ++i) {
        Fields lf(records[i], 12);
        core::oplog::Line l;
        l.serial = int(lf.number());
        l.kind = int(lf.number());
        l.flag = int(lf.number());
        l.goodsCode = lf.text();
        l.secondCode = lf.text();
        l.price = lf.number();
        l.quantity = lf.number();
        l.amount = lf.number();
        l.stock = lf.number();
        l.unitCost = lf.number();
        l.masterPrice = lf.number();
        l.groupCode = lf.number();
        // A record with the right number of fields but another leading letter is refused as well.
        // The loop stops at the first bad record, which is still appended.
        ok = lf.ok() && records[i].startsWith(u'L');
        lines.append(l);
    }
    return ok;
}

bool readReport(const QString& text, bool& isReturn, QList<core::ReportLine>& lines) {
    lines.clear();
    if (text.startsWith(u'{')) {
        QJsonObject o;
        if (!readJson(text, o))
            return false;
        isReturn = o[u"return"_s].toBool();
        for (const QJsonValue& v : o[u"lines"_s].toArray()) {
            const QJsonObject l = v.toObject();
            lines.append({l[u"code"_s].toString(), l[u"quantity"_s].toInteger(), l[u"amount"_s].toInteger()});
        }
        return true;
    }
    const QList<QStringView> records = compactLines(text);
    if (records.isEmpty())
        return false;
    Fields f(records[0], 1);
    isReturn = f.number() != 0;
    bool ok = f.ok();
    for (qsizetype i = 1; ok && i < records.size(); ++i) {
        Fields lf(records[i], 3);
        core::ReportLine l;
        l.goodsCode = lf.text();
        l.quantity = lf.number();
        l.amount = lf.number();
        ok = lf.ok() && records[i].startsWith(u'R');
        lines.append(l);
    }
    return ok;
}

} // namespace orders::steprecord
