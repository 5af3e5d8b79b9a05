#include "StoreCheck.h"

#include <core/DailyReportImage.h>
#include <core/LittleEndian.h>
#include <core/OperationLog.h>
#include <core/SlipNumber.h>

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace storetest {

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct LoggedSlip {
    QString number;
    int lines = 0;
};

// The "$$" records of a log image with the count of the "##" records that follow each; a record
// that is not whole or of no known kind is a fault.
QList<LoggedSlip> readLog(const QByteArray& log, QStringList& faults) {
    QList<LoggedSlip> slips;
    if (log.size() < core::oplog::HeaderSize || !log.startsWith("++")) {
        faults << u"the operation log has no header"_s;
        return slips;
    }
    qsizetype at = core::oplog::HeaderSize;
    while (at < log.size()) {
        const QByteArray tag = log.mid(at, 2);
        const qsizetype size = tag == "$$" ? core::oplog::SlipSize : core::oplog::SlotSize;
        if ((tag != "$$" && tag != "##" && tag != "**") || at + size > log.size() ||
            log.mid(at + size - 2, 2) != "\r\n") {
            faults << u"torn operation log record at byte %1"_s.arg(at);
            return slips;
        }
        if (tag == "$$") {
            const int count = static_cast<unsigned char>(log[at + 49]);
            slips.push_back({QString::fromLatin1(log.mid(at + 88, 13)), count});
            qsizetype lineAt = at + size;
            for (int i = 0; i < count; ++i, lineAt += core::oplog::LineSize)
                if (log.mid(lineAt, 2) != "##") {
                    faults << u"slip %1: %2 of its %3 line records in the log"_s.arg(slips.last().number)
                                  .arg(i)
                                  .arg(count);
                    break;
                }
        }
        at += size;
    }
    return slips;
}

} // namespace

QString StoreCheck::summary() const {
    return u"%1 slips, %2 rows, %3 logged, %4 reported, %5 colliding numbers, %6 serial gaps%7"_s.arg(slips)
        .arg(rows)
        .arg(loggedSlips)
        .arg(reported)
        .arg(collisions)
        .arg(serialGaps)
        .arg(faults.isEmpty() ? QString() : u"; faults: "_s + faults.join(u"; "_s));
}

QMap<QString, qint64> stockNow(const core::Database& db) {
    QMap<QString, qint64> stock;
    QSqlQuery q = db.exec(u"SELECT 商品コード, 在庫 FROM GoodsSub"_s);
    while (q.next())
        stock[q.value(0).toString()] = q.value(1).toLongLong();
    return stock;
}

void saveStock(const QMap<QString, qint64>& stock, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    for (auto it = stock.begin(); it != stock.end(); ++it)
        out << it.key() << ' ' << it.value() << '\n';
}

QMap<QString, qint64> loadStock(const QString& path) {
    QMap<QString, qint64> stock;
    for (const QByteArray& line : readAll(path).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            stock[QString::fromLatin1(parts[0])] = parts[1].toLongLong();
    }
    return stock;
}

StoreCheck checkStore(const core::Database& db, const core::Settings& settings, const CheckInput& in) {
    StoreCheck c;
    c.rows = int(db.scalar(u"SELECT COUNT(*) FROM Hattyu"_s).toLongLong());
    const qint64 doubled = db.scalar(u"SELECT COUNT(*) FROM (SELECT 処理ナンバー FROM Hattyu "
                                     u"GROUP BY 処理ナンバー HAVING COUNT(*) > 1) d"_s)
                               .toLongLong();
    if (doubled > 0)
        c.faults << u"%1 processing numbers taken twice"_s.arg(doubled);
    const qint64 due = db.scalar(u"SELECT COUNT(*) FROM SlipFileSteps"_s).toLongLong();
    if (due > 0)
        c.faults << u"%1 slips with their file steps still due"_s.arg(due);

    // The log's records of each slip number.
    const QList<LoggedSlip> logged =
        readLog(readAll(settings.inst.operationLog(in.businessDay, settings.shopCode)), c.faults);
    c.loggedSlips = int(logged.size());
    QMap<QString, QList<int>> logLines; // slip number -> line counts of its records
    for (const LoggedSlip& s : logged)
        logLines[s.number] << s.lines;

    // Each slip number: rows per line number as the log records name them.
    QMap<QString, QMap<int, int>> rowsOf;
    QSqlQuery q = db.exec(u"SELECT 発注番号, 行番号, COUNT(*) FROM Hattyu GROUP BY 発注番号, 行番号"_s);
    while (q.next())
        rowsOf[q.value(0).toString()][q.value(1).toInt()] = q.value(2).toInt();
    c.slips = int(rowsOf.size());
    for (auto it = rowsOf.begin(); it != rowsOf.end(); ++it) {
        const QList<int> counts = logLines.value(it.key());
        if (counts.isEmpty()) {
            c.faults << u"slip %1 is in Hattyu and not in the log"_s.arg(it.key());
            continue;
        }
        c.collisions += int(counts.size()) - 1;
        const int most = *std::max_element(counts.begin(), counts.end());
        for (int line = 1; line <= std::max(most, it.value().lastKey()); ++line) {
            const int expected =
                int(std::count_if(counts.begin(), counts.end(), [&](int n) { return n >= line; }));
            if (it.value().value(line) != expected) {
                c.faults << u"slip %1 line %2: %3 rows, the log names %4"_s.arg(it.key())
                                .arg(line)
                                .arg(it.value().value(line))
                                .arg(expected);
                break;
            }
        }
    }
    for (auto it = logLines.begin(); it != logLines.end(); ++it)
        if (!rowsOf.contains(it.key()))
            c.faults << u"slip %1 is in the log and not in Hattyu"_s.arg(it.key());
    if (!in.uniqueSlipNumbers)
        ; // colliding numbers are counted, not faults
    else if (c.collisions > 0)
        c.faults << u"%1 slip numbers taken by two postings"_s.arg(c.collisions);

    // The serials of the day's slips (one counter for every kind) follow one another.
    QList<int> serials;
    for (auto it = rowsOf.begin(); it != rowsOf.end(); ++it)
        serials << core::serialOf(it.key());
    if (!serials.isEmpty()) {
        std::sort(serials.begin(), serials.end());
        c.serialGaps =
            serials.last() - serials.first() + 1 - int(QSet<int>(serials.begin(), serials.end()).size());
    }

    // Every slip a station reported as posted is whole in Hattyu.
    for (const QByteArray& line :
         (in.postedList.isEmpty() ? QByteArray() : readAll(in.postedList)).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        ++c.reported;
        const QString number = QString::fromLatin1(parts[0]);
        if (!logLines.value(number).contains(parts[1].toInt()))
            c.faults << u"reported slip %1 of %2 lines is not whole in the store"_s.arg(
                number, QString::fromLatin1(parts[1]));
    }

    // The daily report's day totals are the posted purchases (16 and 32 bits wide, as the file keeps them).
    QSqlQuery p = db.exec(u"SELECT COALESCE(SUM(今回仕入数), 0), COALESCE(SUM(今回仕入金額), 0) FROM Hattyu "
                          u"WHERE substr(発注番号, 9, 1) = '2'"_s);
    p.next();
    const QByteArray image = readAll(settings.inst.dailyReport(in.businessDay, settings.shopCode));
    if (image.size() != core::DailyReportImage::Size) {
        c.faults << u"the daily report is %1 bytes"_s.arg(image.size());
    } else {
        const core::DailyReportImage report(image);
        const auto quantity = quint16(report.dayQuantity());
        const auto amount = quint32(report.dayAmount());
        const auto wantQuantity = quint16(p.value(0).toLongLong());
        const auto wantAmount = quint32(p.value(1).toLongLong());
        if (quantity != wantQuantity || amount != wantAmount) {
            if (in.afterKills && quantity >= wantQuantity && amount >= wantAmount)
                c.reportTwice = true;
            else
                c.faults << u"daily report %1 pieces %2 yen, purchases %3 pieces %4 yen"_s.arg(quantity)
                                .arg(amount)
                                .arg(wantQuantity)
                                .arg(wantAmount);
        }
    }

    // The stock is the stock before plus what was purchased.
    if (!in.stockBefore.isEmpty()) {
        QMap<QString, qint64> expected = in.stockBefore;
        QSqlQuery s =
            db.exec(u"SELECT 商品コード, SUM(今回仕入数) FROM Hattyu WHERE substr(発注番号, 9, 1) = '2' "
                    u"GROUP BY 商品コード"_s);
        while (s.next())
            expected[s.value(0).toString()] += s.value(1).toLongLong();
        const QMap<QString, qint64> now = stockNow(db);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (now.value(it.key()) != it.value())
                c.faults << u"stock of %1 is %2, postings make %3"_s.arg(it.key())
                                .arg(now.value(it.key()))
                                .arg(it.value());
    }
    return c;
}

} // namespace storetest
