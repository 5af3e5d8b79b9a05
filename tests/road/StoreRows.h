#pragma once

// What the roads compare after each step: table rows as text and the operation log's records.
#include <core/Database.h>
#include <core/LittleEndian.h>
#include <core/OperationLog.h>
#include <platform/Cp932.h>
#include <support/StoreFixture.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <utility>
#include <vector>

namespace roadtest {

// The rows of a statement, each as "cell|cell|…" (NULL as empty).
inline QStringList rowTexts(const core::Database& db, const QString& sql,
                            const std::vector<std::pair<QString, QVariant>>& params = {}) {
    QSqlQuery q = db.exec(sql, params);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.isNull(i) ? QString() : q.value(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

// The operation log records after offset `at`, one text each, and `at` moved past them:
//   $$ slip kind total lines          ## goods kind flag price quantity amount stock
//   ** event                          ++ (the file's header)
inline QStringList logRecordsFrom(const QByteArray& log, qsizetype& at) {
    QStringList out;
    while (at + core::oplog::SlotSize <= log.size()) {
        const QByteArray r = log.mid(at);
        if (r.startsWith("$$")) {
            out << QStringLiteral("$$ %1 %2 %3 %4")
                       .arg(QString::fromLatin1(r.mid(88, 13)))
                       .arg(int(quint8(r[4])))
                       .arg(qint32(core::le::get32(r, 23)))
                       .arg(int(quint8(r[49])));
            at += core::oplog::SlipSize;
        } else if (r.startsWith("##")) {
            out << QStringLiteral("## %1 %2 %3 %4 %5 %6 %7")
                       .arg(QString::fromLatin1(r.mid(6, 12)))
                       .arg(int(quint8(r[4])))
                       .arg(int(quint8(r[5])))
                       .arg(qint32(core::le::get32(r, 32)))
                       .arg(qint16(core::le::get16(r, 36)))
                       .arg(qint32(core::le::get32(r, 38)))
                       .arg(qint32(core::le::get32(r, 42)));
            at += core::oplog::LineSize;
        } else if (r.startsWith("**")) {
            out << QStringLiteral("** ") + plat::cp932::decode(r.mid(6, 16)).remove(QChar(0)).trimmed();
            at += core::oplog::EventSize;
        } else {
            out << QString::fromLatin1(r.left(2));
            at += core::oplog::SlotSize;
        }
    }
    return out;
}

} // namespace roadtest
