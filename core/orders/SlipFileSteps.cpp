#include "SlipFileSteps.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <cerrno>
#include <memory>

#include <signal.h>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

QJsonObject toJson(const core::oplog::Slip& s) {
    return {{u"serial"_s, s.serial},
            {u"kind"_s, s.kind},
            {u"hour"_s, s.hour},
            {u"minute"_s, s.minute},
            {u"staff"_s, s.staffCode},
            {u"supplier"_s, s.supplierCode},
            {u"station"_s, s.station},
            {u"total"_s, s.total},
            {u"lines"_s, s.lineCount},
            {u"delivery"_s, s.deliveryDate},
            {u"slipNumber"_s, s.slipNumber}};
}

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

QJsonObject toJson(const core::oplog::Line& l) {
    return {{u"serial"_s, l.serial},     {u"kind"_s, l.kind},          {u"flag"_s, l.flag},
            {u"code"_s, l.goodsCode},    {u"second"_s, l.secondCode},  {u"price"_s, l.price},
            {u"quantity"_s, l.quantity}, {u"amount"_s, l.amount},      {u"stock"_s, l.stock},
            {u"unitCost"_s, l.unitCost}, {u"master"_s, l.masterPrice}, {u"group"_s, l.groupCode}};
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

QString logText(const SlipFiles& f) {
    QJsonArray lines;
    for (const core::oplog::Line& l : f.lines)
        lines.append(toJson(l));
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"slip"_s, toJson(f.slip)}, {u"lines"_s, lines}})
                                 .toJson(QJsonDocument::Compact));
}

QString reportText(const SlipFiles& f) {
    if (!f.report)
        return {};
    QJsonArray lines;
    for (const core::ReportLine& l : f.reportLines)
        lines.append(
            QJsonObject{{u"code"_s, l.goodsCode}, {u"quantity"_s, l.quantity}, {u"amount"_s, l.amount}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"return"_s, f.isReturn}, {u"lines"_s, lines}})
                                 .toJson(QJsonDocument::Compact));
}

void readLog(const QString& text, SlipFiles& f) {
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    f.slip = slipFromJson(o[u"slip"_s].toObject());
    for (const QJsonValue& v : o[u"lines"_s].toArray())
        f.lines.append(lineFromJson(v.toObject()));
}

void readReport(const QString& text, SlipFiles& f) {
    f.report = !text.isEmpty();
    if (!f.report)
        return;
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    f.isReturn = o[u"return"_s].toBool();
    for (const QJsonValue& v : o[u"lines"_s].toArray()) {
        const QJsonObject l = v.toObject();
        f.reportLines.append(
            {l[u"code"_s].toString(), l[u"quantity"_s].toInteger(), l[u"amount"_s].toInteger()});
    }
}

// A program that recorded steps and is still running finishes them itself.
bool running(qint64 pid) {
    if (pid == QCoreApplication::applicationPid())
        return false;
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString SlipFileSteps::recoveredText(const QString& slipNumber) {
    return u"前回中断した伝票 %1 の記録を完了しました"_s.arg(slipNumber);
}

QString SlipFileSteps::recoveredEvent() {
    return u"伝票記録回復"_s;
}

SlipFileSteps::SlipFileSteps(const core::StoreServices& services, const core::DayFiles& day)
    : m_s(services), m_day(day) {}

qint64 SlipFileSteps::record(const SlipFiles& files) {
    // The next record number is taken in the insert itself: one statement, kept prepared, as each
    // posting writes one record.
    QSqlQuery& q = m_s.db.statement(
        u"INSERT INTO SlipFileSteps (記録番号, レジ番号, プロセス番号, 営業日, 伝票番号, ログ位置, ログ内容, "
        u"ログ済, 日報内容) SELECT COALESCE(MAX(記録番号), 0) + 1, :Station, :Pid, :Day, :SlipNo, :Offset, "
        u":Log, :LogDone, :Report FROM SlipFileSteps RETURNING 記録番号"_s);
    q.bindValue(u":Station"_s, qint64(m_s.settings.station));
    q.bindValue(u":Pid"_s, QCoreApplication::applicationPid());
    q.bindValue(u":Day"_s, files.businessDay);
    q.bindValue(u":SlipNo"_s, files.slipNumber);
    q.bindValue(u":Offset"_s, files.logOffset);
    q.bindValue(u":Log"_s, logText(files));
    q.bindValue(u":LogDone"_s, false);
    q.bindValue(u":Report"_s,
                files.report ? QVariant(reportText(files)) : QVariant(QMetaType(QMetaType::QString)));
    core::Database::run(q);
    const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    if (id <= 0)
        throw core::DbError(u"伝票の記録番号を取得できませんでした"_s);
    return id;
}

FileStepsDone SlipFileSteps::run(qint64 id, const SlipFiles& files) {
    return runSteps(id, files, false);
}

FileStepsDone SlipFileSteps::runSteps(qint64 id, const SlipFiles& files, bool logDone) {
    FileStepsDone done;
    if (logDone) {
        done.logWritten = true;
    } else {
        // The log of the slip's day: the day's own log, or one opened for an earlier day.
        std::unique_ptr<core::OperationLog> other;
        core::OperationLog* log = &m_day.log;
        if (files.businessDay != m_day.log.businessDay()) {
            other =
                std::make_unique<core::OperationLog>(m_s.settings, m_s.clock, m_s.prompt, files.businessDay);
            log = other.get();
        }
        done.logWritten = log->writeSlipOnce(files.slip, files.lines, files.logOffset);
        if (!done.logWritten)
            return done;
        if (files.report) {
            QSqlQuery& q =
                m_s.db.statement(u"UPDATE SlipFileSteps SET ログ済 = :Done WHERE 記録番号 = :Id"_s);
            q.bindValue(u":Done"_s, true);
            q.bindValue(u":Id"_s, id);
            core::Database::run(q);
            q.finish();
        }
    }
    if (files.report) {
        done.reportUpdated =
            m_day.dailyReport.updateAll(files.businessDay, files.reportLines, files.isReturn);
        if (!done.reportUpdated) {
            done.reportError = m_day.dailyReport.lastError();
            return done;
        }
    }
    QSqlQuery& q = m_s.db.statement(u"DELETE FROM SlipFileSteps WHERE 記録番号 = :Id"_s);
    q.bindValue(u":Id"_s, id);
    core::Database::run(q);
    q.finish();
    return done;
}

QStringList SlipFileSteps::finishDue(const MessageLine& messageLine) {
    QStringList finished;
    try {
        // Run before every posting: kept prepared.
        QSqlQuery& q = m_s.db.statement(
            u"SELECT 記録番号, プロセス番号, 営業日, 伝票番号, ログ位置, ログ内容, ログ済, 日報内容 "
            u"FROM SlipFileSteps WHERE レジ番号 = :Station ORDER BY 記録番号"_s);
        q.bindValue(u":Station"_s, qint64(m_s.settings.station));
        core::Database::run(q);
        struct Due {
            qint64 id;
            bool logDone;
            SlipFiles files;
        };
        QList<Due> due;
        while (q.next()) {
            if (running(q.value(1).toLongLong()))
                continue;
            Due d{q.value(0).toLongLong(), q.value(6).toBool(), {}};
            d.files.businessDay = q.value(2).toString();
            d.files.slipNumber = q.value(3).toString();
            d.files.logOffset = q.value(4).toLongLong();
            readLog(q.value(5).toString(), d.files);
            readReport(q.value(7).toString(), d.files);
            due.append(std::move(d));
        }
        q.finish();
        for (const Due& d : due) {
            const FileStepsDone done = runSteps(d.id, d.files, d.logDone);
            if (!done.logWritten || !done.reportUpdated)
                continue;
            finished << d.files.slipNumber;
            QString steps = d.logDone ? QString() : u"LOG"_s;
            if (d.files.report)
                steps += steps.isEmpty() ? u"DAY"_s : u"+DAY"_s;
            m_day.log.writeEvent(recoveredEvent(), d.files.businessDay,
                                 QString::number(d.files.slip.serial).rightJustified(4, u'0'), steps);
            if (messageLine)
                messageLine(recoveredText(d.files.slipNumber));
        }
    } catch (const core::DbError& e) {
        m_s.prompt.error(u"中断した伝票の記録を完了できませんでした\n"_s + e.text());
    }
    return finished;
}

} // namespace orders
