/*
 * Gathers the order lines of a run as finished CSV text and writes them out as one file.
 * AddFaxListLine() formats a row at once, so later changes to the row have no effect; bytes() does
 * the encoding and save() picks a free name. save() does not look at isEmpty(), so an empty list
 * would produce an empty file.
 */
#include "FaxList.h"

#include <platform/Cp932.h>
#include <platform/Paths.h>
#include <platform/ReplaceFile.h>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

QString quoted(const QString& text) {
    QString t = text;
    // The text 5" disk becomes "5"" disk" with its outer quotes.
    t.replace(u'"', u"\"\""_s);
    return u"\""_s + t + u"\""_s;
}

QString dateText(const QDate& d) {
    // An invalid date gives an empty text, which quoted() turns into "", so the field keeps its
    // place.
    return d.isValid() ? d.toString(u"yyyy/MM/dd"_s) : QString();
}

} // namespace

QString FaxList::folderCreatedText(const QString& folder) {
    return u"FAX用CSVファイルの出力フォルダがありませんので作成しました。("_s + folder + u")"_s;
}

QString FaxList::writeErrorText(const QString& path, const QString& reason) {
    return u"FAX用CSVファイルを書き込めませんでした\n"_s + path + u"\n"_s + reason;
}

void FaxList::AddFaxListLine(const FaxRow& r) {
    // The order of this list is the column order of the file. No title line is written, so a field
    // put in the middle would shift the ones after it unnoticed.
    const QStringList fields = {
        QString::number(r.processingNumber),
        quoted(r.slipNumber),
        quoted(r.jan),
        quoted(r.goodsCode),
        quoted(dateText(r.importedOn)),
        QString::number(r.quantity),
        QString::number(r.price),
        QString::number(r.amount),
        quoted(dateText(r.orderDate)),
        quoted(r.model1),
        quoted(r.model2),
        quoted(r.name),
        quoted(r.supplierCode),
        quoted(r.supplierName),
        quoted(r.postCode),
        quoted(r.address),
        quoted(r.tel),
        quoted(r.fax),
        quoted(r.contact),
        QString::number(r.staff),
        quoted(r.staffName),
        QString::number(r.line),
        quoted(r.shopCode),
        quoted(r.shopName),
        quoted(QString::number(r.stock)),
    };
    m_lines << fields.join(u',');
}

QByteArray FaxList::bytes() const {
    QByteArray out;
    for (const QString& l : m_lines)
        out += plat::cp932::encode(l) + "\r\n";
    return out;
}

QString FaxList::save(const QString& folder, const QDateTime& now, QString* error) const {
    const QString stamp = now.toString(u"yyyyMMddHHmmss"_s);
    QString path = plat::paths::join(folder, u"/"_s + stamp + u".TXT"_s);
    // Counting starts at 2 because the plain name stands for the first file of that second.
    for (int n = 2; plat::paths::exists(path); ++n)
        path = plat::paths::join(folder, u"/%1_%2.TXT"_s.arg(stamp).arg(n));
    plat::ReplaceError failure;
    if (!plat::replaceFile(path, bytes(), &failure)) {
        *error = writeErrorText(path, failure.text);
        return {};
    }
    return path;
}

} // namespace scanload
