/*
 * Gathers the lines of rejected records in memory and writes them out as one text file. reject()
 * and finish() append to m_lines and return just what they added, so a caller can show new lines
 * at once while save() later writes the whole list. finish() belongs after the last reject(),
 * because it reports m_rejected as it stands at that moment.
 */
#include "ResultList.h"

#include <platform/Cp932.h>
#include <platform/Paths.h>

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace scanload {

QString ResultList::line(const QStringList& fields) {
    QStringList quoted;
    // Each field is copied because replace() edits in place; a"b comes out as "a""b".
    for (QString f : fields)
        quoted << u'"' + f.replace(u'"', u"\"\""_s) + u'"';
    return quoted.join(u',');
}

QString ResultList::timeText(const QDateTime& at) {
    return at.toString(u"yyyy'年'MM'月'dd'日'HH'時'mm'分'"_s);
}

QString ResultList::title(Kind kind) {
    return kind == Kind::Handheld ? u"未取込みデータ"_s : u"未取込みデータ(発注点)"_s;
}

QStringList ResultList::reject(const QStringList& fields, const QDateTime& now) {
    QStringList added;
    // Tested before the increment below, so the heading goes out once per list.
    if (m_rejected == 0)
        added << line({timeText(now)}) << line({title(m_kind)});
    added << line(fields);
    ++m_rejected;
    m_lines << added;
    return added;
}

QStringList ResultList::finish(qint64 readCount) {
    QStringList added;
    if (m_rejected > 0)
        added << line({u"未変換(該当商品無)"_s, QString::number(m_rejected) + u"件"_s});
    added << line({u"読み込み件数"_s, QString::number(readCount) + u"件"_s});
    m_lines << added;
    return added;
}

QString ResultList::fileName(const QString& installDir, Kind kind, const QDateTime& startedAt) {
    return plat::paths::join(installDir, u"\\EXH\\"_s) + (kind == Kind::Handheld ? u"IA"_s : u"IB"_s) +
           startedAt.toString(u"yyyyMMddHHmmss"_s) + u".TXT"_s;
}

QString ResultList::save(const QString& path) const {
    QByteArray bytes;
    for (const QString& l : m_lines)
        bytes += plat::cp932::encode(l) + "\r\n";
    plat::paths::makeDirs(QFileInfo(path).path());
    // The suffix has to go before the extension: X.txt gives the stem X, then X.TXT, X_2.TXT and
    // so on up to X_999.TXT.
    const QString stem = path.endsWith(u".TXT"_s, Qt::CaseInsensitive) ? path.chopped(4) : path;
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stem + u".TXT"_s : stem + u"_%1.TXT"_s.arg(n);
        const QString resolved = plat::paths::resolve(name);
        if (plat::paths::exists(resolved))
            continue;
        QFile f(resolved);
        // NewOnly: a file that appeared since the test is never overwritten.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // An existing file means the name was just taken, so the next number is tried; any
            // other open failure ends the search.
            if (f.exists())
                continue;
            throw std::runtime_error(
                (u"結果ファイル %1 を作成できません: %2"_s.arg(resolved, f.errorString())).toStdString());
        }
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            // The reason is read first because close() clears it; the partial file is then
            // removed.
            const QString why = f.errorString();
            f.close();
            f.remove();
            throw std::runtime_error(
                (u"結果ファイル %1 を書き込めません: %2"_s.arg(resolved, why)).toStdString());
        }
        return resolved;
    }
    throw std::runtime_error((u"結果ファイル %1 の名前が尽きました"_s.arg(path)).toStdString());
}

} // namespace scanload
