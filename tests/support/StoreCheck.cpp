/*
 * Checks a store after test postings by holding its records against one another: the Hattyu rows
 * of a business day, the operation log, the daily report, the stock and the staged lines.
 * checkStore() makes the comparisons in turn and gathers counts and fault texts in one StoreCheck,
 * going on after a fault so that one run can show several. The log is parsed once, and its slips
 * and line counts serve the comparisons with the rows, the posted list and the report. saveStock()
 * and loadStock() carry the stock from before the postings through a file.
 */
#include "StoreCheck.h"

#include <core/DailyReportImage.h>
#include <core/LittleEndian.h>
#include <core/OperationLog.h>
#include <core/SlipNumber.h>

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace storetest {

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One "$$" record of the log. lines is the count the record itself states, kept even when fewer
// "##" records follow it; station is its 16-bit field at offset 21.
struct LoggedSlip {
    QString number;
    int lines = 0;
    int station = 0;
};

// The "$$" records of a log image with the count of the "##" records that follow each; a record
// that is not whole or of no known kind is a fault.
QList<LoggedSlip> readLog(const QByteArray& log, QStringList& faults) {
    QList<LoggedSlip> slips;
    // A log that cannot be read arrives here empty, so a missing file is a fault even on a day
    // without slips.
    if (log.size() < core::oplog::HeaderSize || !log.startsWith("++")) {
        faults << u"the operation log has no header"_s;
        return slips;
    }
    qsizetype at = core::oplog::HeaderSize;
    while (at < log.size()) {
        const QByteArray tag = log.mid(at, 2);
        const qsizetype size = tag == "$$" ? core::oplog::SlipSize : core::oplog::SlotSize;
        // A record must have a known tag, lie wholly inside the file and end in CR LF. Its size is
        // the only way to the next record, so reading stops at the first bad one and returns the
        // slips found so far.
        if ((tag != "$$" && tag != "##" && tag != "**") || at + size > log.size() ||
            log.mid(at + size - 2, 2) != "\r\n") {
            faults << u"torn operation log record at byte %1"_s.arg(at);
            return slips;
        }
        if (tag == "$$") {
            // The count is one unsigned byte. Without the cast, a byte of 200 would read as -56
            // where char is signed.
            const int count = static_cast<unsigned char>(log[at + 49]);
            slips.push_back(
                {QString::fromLatin1(log.mid(at + 88, 13)), count, int(core::le::get16(log, at + 21))});
            // Looks ahead without moving the outer position, so the loop still checks the line
            // records themselves afterwards. Past the end of the file mid() gives an empty array,
            // which counts as a missing line.
            qsizetype lineAt = at + size;
            for (int i = 0; i < count; ++i, lineAt += core::oplog::LineSize)
                if (log.mid(lineAt, 2) != "##") {
                    // i is the number of line records found before the first miss: with a count of
                    // 5 and the third one missing, the text says 2 of 5.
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

// The ninth character of a slip number, after the eight of the business day, is its kind:
// postedTotals() adds '2' and subtracts '3'. The size test keeps the index in range.
bool takesReport(const QString& slipNumber) {
    return slipNumber.size() > 8 && (slipNumber[8] == u'2' || slipNumber[8] == u'3');
}

// The daily report file against what the log and Hattyu say it took. A station's copy is made at
// its first update: missing, it holds nothing.
void checkReport(const QString& what, const QString& path, const ReportTotals& want, bool mayBeMissing,
                 QStringList& faults) {
    // A missing station copy stands for zero totals and is still compared, so it is a fault once
    // that station has posted a purchase or return.
    const std::optional<ReportTotals> got = mayBeMissing && !QFile::exists(path)
                                                ? std::optional<ReportTotals>(ReportTotals{})
                                                : reportTotals(path);
    // Without totals the file has the wrong size; a missing one is reported here as 0 bytes.
    if (!got)
        faults << u"%1 is %2 bytes"_s.arg(what).arg(QFile(path).size());
    else if (!(*got == want))
        faults << u"%1 %2, the slips make %3"_s.arg(what, got->text(), want.text());
}

// Each staged line ordered once: every mark names a slip of Hattyu, and per supplier, goods and
// price the marked quantities are what the reflect's order rows of the day hold.
void checkStaged(const core::Database& db, const QString& day, StoreCheck& c) {
    // The condition matches no row: the query is made for its column names. Where Scanload has no
    // mark column, the staged counts stay as they were and nothing is compared.
    if (!db.exec(u"SELECT * FROM Scanload WHERE 1 = 0"_s).record().contains(u"反映伝票番号"_s))
        return;
    c.stagedRows = int(db.scalar(u"SELECT COUNT(*) FROM Scanload"_s).toLongLong());
    c.stagedOrdered =
        int(db.scalar(u"SELECT COUNT(*) FROM Scanload WHERE 反映伝票番号 IS NOT NULL"_s).toLongLong());
    // Looks at marks of all days, and DISTINCT gives one fault per lost slip however many lines
    // carry its number.
    QSqlQuery lost =
        db.exec(u"SELECT DISTINCT s.反映伝票番号 FROM Scanload s WHERE s.反映伝票番号 IS NOT NULL "
                u"AND NOT EXISTS (SELECT 1 FROM Hattyu h WHERE h.発注番号 = s.反映伝票番号)"_s);
    while (lost.next())
        c.faults << u"staged lines marked as ordered by slip %1, which is not in Hattyu"_s.arg(
            lost.value(0).toString());

    // The staging table holds the lines of its last import: the reflect's rows of the day from the
    // first slip that marks one of them on are its rows, those before came of earlier imports.
    const QVariant first =
        db.scalar(u"SELECT MIN(反映伝票番号) FROM Scanload WHERE substr(反映伝票番号, 1, 8) = :Day"_s,
                  {{u":Day"_s, day}});
    if (first.isNull())
        return;
    using Group = std::tuple<qint64, QString, qint64>; // supplier, goods, price
    // Two queries fill the two halves of a pair. A group found by just one of them keeps 0 in the
    // other half, so 10 marked and none ordered shows up as 10 against 0.
    QMap<Group, std::pair<qint64, qint64>> groups;     // marked quantity, ordered quantity
    QSqlQuery marked = db.exec(u"SELECT 仕入先コード, 商品コード, 単価, SUM(数量) FROM Scanload "
                               u"WHERE 反映伝票番号 IS NOT NULL AND substr(反映伝票番号, 1, 8) = :Day "
                               u"GROUP BY 仕入先コード, 商品コード, 単価"_s,
                               {{u":Day"_s, day}});
    while (marked.next())
        groups[{marked.value(0).toLongLong(), marked.value(1).toString(), marked.value(2).toLongLong()}]
            .first = marked.value(3).toLongLong();
    // Slip numbers are compared as text, which puts the day first, then the kind, then the rest.
    // The lower bound matters: an earlier import's order for the same supplier, goods and price
    // would otherwise be added to the ordered quantity.
    QSqlQuery ordered = db.exec(u"SELECT 仕入先コード, 商品コード, 発注単価, SUM(発注数) FROM Hattyu "
                                u"WHERE 印刷済みフラグ = :No AND substr(発注番号, 1, 8) = :Day "
                                u"AND substr(発注番号, 9, 1) = '0' AND 発注番号 >= :First "
                                u"GROUP BY 仕入先コード, 商品コード, 発注単価"_s,
                                {{u":No"_s, false}, {u":Day"_s, day}, {u":First"_s, first}});
    while (ordered.next())
        groups[{ordered.value(0).toLongLong(), ordered.value(1).toString(), ordered.value(2).toLongLong()}]
            .second = ordered.value(3).toLongLong();
    for (auto it = groups.begin(); it != groups.end(); ++it)
        if (it.value().first != it.value().second)
            c.faults << u"staged lines of supplier %1 goods %2 at %3: %4 marked as ordered, %5 ordered"_s
                            .arg(std::get<0>(it.key()))
                            .arg(std::get<1>(it.key()))
                            .arg(std::get<2>(it.key()))
                            .arg(it.value().first)
                            .arg(it.value().second);
}

} // namespace

QString ReportTotals::text() const {
    return u"%1 pieces %2 yen in %3 postings"_s.arg(quantity).arg(amount).arg(postings);
}

// Gives nothing unless the file has exactly the size of a report image. The totals are read as
// unsigned, quantity in 16 bits and amount in 32, so a net quantity of -3 reads as 65533;
// postedTotals() wraps its sums the same way to stay comparable. Postings are the sum of the 24
// hour counters.
std::optional<ReportTotals> reportTotals(const QString& path) {
    QByteArray bytes = readAll(path);
    if (bytes.size() != core::DailyReportImage::Size)
        return std::nullopt;
    const core::DailyReportImage image(std::move(bytes));
    ReportTotals t;
    t.quantity = quint16(image.dayQuantity());
    t.amount = quint32(image.dayAmount());
    for (int hour = 0; hour < 24; ++hour)
        t.postings += quint16(image.hourCount(hour));
    return t;
}

// Purchases count up and returns down: 10 bought and 4 returned make 6. Station 0 takes the rows
// of all stations.
ReportTotals postedTotals(const core::Database& db, const QString& businessDay, int station) {
    QSqlQuery p = db.exec(
        u"SELECT COALESCE(SUM(CASE WHEN substr(発注番号, 9, 1) = '2' THEN 今回仕入数 ELSE -今回仕入数 END), "
        u"0), "
        u"COALESCE(SUM(CASE WHEN substr(発注番号, 9, 1) = '2' THEN 今回仕入金額 ELSE -今回仕入金額 END), 0), "
        u"COUNT(DISTINCT 発注番号) FROM Hattyu WHERE substr(発注番号, 1, 8) = :Day "
        u"AND substr(発注番号, 9, 1) IN ('2', '3') AND (:Station = 0 OR レジ番号 = :Station2)"_s,
        {{u":Day"_s, businessDay}, {u":Station"_s, station}, {u":Station2"_s, station}});
    // An aggregate without GROUP BY yields one row even when nothing matches, and COALESCE turns
    // its empty sums into 0.
    p.next();
    ReportTotals t;
    t.quantity = quint16(p.value(0).toLongLong());
    t.amount = quint32(p.value(1).toLongLong());
    t.postings = p.value(2).toInt();
    return t;
}

// The fault texts are filled in last, so a percent sign followed by a digit inside them is not
// taken for a placeholder.
QString StoreCheck::summary() const {
    return u"%1 slips, %2 rows, %3 logged, %4 reported, %5 colliding numbers, %6 serial gaps%7%8"_s.arg(slips)
        .arg(rows)
        .arg(loggedSlips)
        .arg(reported)
        .arg(collisions)
        .arg(serialGaps)
        .arg(stagedRows < 0 ? QString()
                            : u", %1 of %2 staged rows ordered"_s.arg(stagedOrdered).arg(stagedRows))
        .arg(faults.isEmpty() ? QString() : u"; faults: "_s + faults.join(u"; "_s));
}

QMap<QString, qint64> stockNow(const core::Database& db) {
    QMap<QString, qint64> stock;
    QSqlQuery q = db.exec(u"SELECT 商品コード, 在庫 FROM GoodsSub"_s);
    while (q.next())
        stock[q.value(0).toString()] = q.value(1).toLongLong();
    return stock;
}

// Writes code, one blank and number per line, the form loadStock() splits again. The stream is
// destroyed before the file, so its buffer is flushed while the file is still open.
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
        // Drops the empty piece behind the last newline. A file that cannot be read gives an empty
        // map, and checkStore() then leaves out the stock comparison.
        if (parts.size() == 2)
            stock[QString::fromLatin1(parts[0])] = parts[1].toLongLong();
    }
    return stock;
}

StoreCheck checkStore(const core::Database& db, const core::Settings& settings, const CheckInput& in) {
    StoreCheck c;
    const std::vector<std::pair<QString, QVariant>> ofDay{{u":Day"_s, in.businessDay}};
    c.rows = int(
        db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE substr(発注番号, 1, 8) = :Day"_s, ofDay).toLongLong());
    // Covers the whole table, not just the business day, and counts numbers rather than rows: one
    // number found in three rows counts once.
    const qint64 doubled = db.scalar(u"SELECT COUNT(*) FROM (SELECT 処理ナンバー FROM Hattyu "
                                     u"GROUP BY 処理ナンバー HAVING COUNT(*) > 1) d"_s)
                               .toLongLong();
    if (doubled > 0)
        c.faults << u"%1 processing numbers taken twice"_s.arg(doubled);
    // Also covers all days. A start-up finishes steps left due, so a check made before the next
    // one may still find some.
    const qint64 due = db.scalar(u"SELECT COUNT(*) FROM SlipFileSteps"_s).toLongLong();
    if (due > 0)
        c.faults << u"%1 slips with their file steps still due"_s.arg(due);

    // The log's records of each slip number.
    const QList<LoggedSlip> logged =
        readLog(readAll(settings.inst.operationLog(in.businessDay, settings.shopCode)), c.faults);
    c.loggedSlips = int(logged.size());
    // A number with more than one entry was logged by more than one posting.
    QMap<QString, QList<int>> logLines; // slip number -> line counts of its records
    for (const LoggedSlip& s : logged)
        logLines[s.number] << s.lines;

    // Each slip number: rows per line number as the log records name them.
    QMap<QString, QMap<int, int>> rowsOf;
    QSqlQuery q =
        db.exec(u"SELECT 発注番号, 行番号, COUNT(*) FROM Hattyu WHERE substr(発注番号, 1, 8) = :Day "
                u"GROUP BY 発注番号, 行番号"_s,
                ofDay);
    while (q.next())
        rowsOf[q.value(0).toString()][q.value(1).toInt()] = q.value(2).toInt();
    c.slips = int(rowsOf.size());
    for (auto it = rowsOf.begin(); it != rowsOf.end(); ++it) {
        const QList<int> counts = logLines.value(it.key());
        if (counts.isEmpty()) {
            c.faults << u"slip %1 is in Hattyu and not in the log"_s.arg(it.key());
            continue;
        }
        // One log record per number is normal; three records under one number add 2.
        c.collisions += int(counts.size()) - 1;
        const int most = *std::max_element(counts.begin(), counts.end());
        // Runs to the larger of the longest logged count and the highest line number stored, so
        // surplus rows are found too. Each slip in rowsOf has at least one line, which lastKey()
        // needs.
        for (int line = 1; line <= std::max(most, it.value().lastKey()); ++line) {
            const int expected =
                int(std::count_if(counts.begin(), counts.end(), [&](int n) { return n >= line; }));
            if (it.value().value(line) != expected) {
                c.faults << u"slip %1 line %2: %3 rows, the log names %4"_s.arg(it.key())
                                .arg(line)
                                .arg(it.value().value(line))
                                .arg(expected);
                // One fault per slip is enough; a shifted slip would otherwise repeat it for line
                // after line.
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
        // The span less the distinct serials: 4, 5 and 8 give 8 - 4 + 1 - 3 = 2. The set keeps a
        // serial shared by two slip numbers from hiding a gap. Gaps are counted here and not added
        // to the faults.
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
        // The log must hold a record of this number with exactly the reported line count; whether
        // the rows match the log was compared above.
        if (!logLines.value(number).contains(parts[1].toInt()))
            c.faults << u"reported slip %1 of %2 lines is not whole in the store"_s.arg(
                number, QString::fromLatin1(parts[1]));
    }

    // The daily report took each purchase and return once: its day totals are theirs and it counted
    // one posting per slip the log holds (two postings under one number without the LAN lock).
    ReportTotals shop = postedTotals(db, in.businessDay);
    ReportTotals station = postedTotals(db, in.businessDay, settings.station);
    // Replaces the count from the query, where DISTINCT makes two postings under one number a
    // single one while the log holds both.
    shop.postings = int(std::count_if(logged.begin(), logged.end(),
                                      [](const LoggedSlip& s) { return takesReport(s.number); }));
    station.postings = int(std::count_if(logged.begin(), logged.end(), [&](const LoggedSlip& s) {
        return takesReport(s.number) && s.station == settings.station;
    }));
    checkReport(u"the daily report"_s, settings.inst.dailyReport(in.businessDay, settings.shopCode), shop,
                false, c.faults);
    if (settings.lanMode() && in.stationCopy)
        checkReport(u"the station's copy of the daily report"_s,
                    settings.inst.stationReport(in.businessDay, settings.shopCode, settings.station), station,
                    true, c.faults);

    // The stock is the stock before plus what was purchased less what was returned.
    if (!in.stockBefore.isEmpty()) {
        // Goods posted but absent from the earlier stock start at 0 through operator[]. Goods in
        // neither are not compared.
        QMap<QString, qint64> expected = in.stockBefore;
        QSqlQuery s = db.exec(
            u"SELECT 商品コード, SUM(CASE WHEN substr(発注番号, 9, 1) = '2' THEN 今回仕入数 ELSE -今回仕入数 "
            u"END) "
            u"FROM Hattyu WHERE substr(発注番号, 1, 8) = :Day AND substr(発注番号, 9, 1) IN ('2', '3') "
            u"GROUP BY 商品コード"_s,
            ofDay);
        while (s.next())
            expected[s.value(0).toString()] += s.value(1).toLongLong();
        const QMap<QString, qint64> now = stockNow(db);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (now.value(it.key()) != it.value())
                c.faults << u"stock of %1 is %2, postings make %3"_s.arg(it.key())
                                .arg(now.value(it.key()))
                                .arg(it.value());
    }

    checkStaged(db, in.businessDay, c);
    return c;
}

} // namespace storetest
