#include "SlipFileSteps.h"

#include "StepRecord.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cerrno>
#include <memory>

#include <signal.h>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

QString logText(const SlipFiles& f) {
    return steprecord::logText(f.slip, f.lines);
}

QString reportText(const SlipFiles& f) {
    return f.report ? steprecord::reportText(f.isReturn, f.reportLines) : QString();
}

// A text that reads in neither form leaves the fields at zero, as the first form's reader did.
void readLog(const QString& text, SlipFiles& f) {
    steprecord::readLog(text, f.slip, f.lines);
}

void readReport(const QString& text, SlipFiles& f) {
    f.report = !text.isEmpty();
    if (f.report)
        steprecord::readReport(text, f.isReturn, f.reportLines);
}

// A program that recorded steps and is still running finishes them itself.
bool running(qint64 pid) {
    if (pid == QCoreApplication::applicationPid())
        return false;
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Looked for at every posting: kept prepared. A row whose log and report steps are done and that
// only owes the order files is the import program's to finish (OrderFileSteps): it is not taken
// here.
const QString& unfinishedSql() {
    static const QString sql =
        u"SELECT 記録番号, プロセス番号 FROM SlipFileSteps WHERE レジ番号 = ? AND NOT (ログ済 = ?"
        u" AND COALESCE(日報状態, 0) IN (0, 3, 5) AND COALESCE(局日報状態, 0) IN (0, 3, 5)"
        u" AND COALESCE(送信状態, 0) <> 0) ORDER BY 記録番号"_s;
    return sql;
}

// A slip whose file steps are all done leaves the table.
void removeRow(const core::Database& db, qint64 id) {
    core::FastStatement& q = db.fastStatement(u"DELETE FROM SlipFileSteps WHERE 記録番号 = ?"_s);
    q.bind(1, id);
    q.exec();
    q.finish();
}

ReportStepState stateOf(qint64 n) {
    return n >= 0 && n <= 5 ? ReportStepState(n) : ReportStepState::Undecided;
}

ReportStepState stateOf(const QVariant& v) {
    return stateOf(v.isNull() ? 0 : v.toLongLong());
}

bool finished(ReportStepState s) {
    return s == ReportStepState::None || s == ReportStepState::Done || s == ReportStepState::GivenUp;
}

// One daily report step of one slip as the report's owner: settles, under the file's lock, the
// steps begun on that file by programs that died inside it, then begins and ends its own. Its
// columns are the shop's (日報…) or the station's copy's (局日報…).
class ReportStep : public core::ReportJournal {
public:
    ReportStep(const core::StoreServices& s, qint64 id, const SlipFiles& files, bool station, bool last)
        : m_s(s), m_id(id), m_files(files), m_station(station), m_last(last),
          m_state(station ? u"局日報状態"_s : u"日報状態"_s),
          m_changes(station ? u"局日報変更"_s : u"日報変更"_s) {}

    bool alreadyWritten = false; // settled as written: nothing was written now
    bool undecided = false;      // this slip's own step could not be settled

    bool settle(const QString& path, const QByteArray& image) override {
        // The steps begun on this file and the own row's state, read under the lock: the shop's
        // file is every station's, the station's copy its own. Every report step runs it: kept
        // prepared on the engine's handle.
        core::FastStatement& q = m_s.db.fastStatement(
            u"SELECT 記録番号, %1, %2, 伝票番号 FROM SlipFileSteps WHERE 営業日 = ? AND (記録番号 = ? OR "
            u"(%1 = 2%3))"_s.arg(m_state, m_changes, m_station ? u" AND レジ番号 = ?"_s : QString()));
        q.bind(1, m_files.businessDay);
        q.bind(2, m_id);
        if (m_station)
            q.bind(3, qint64(m_s.settings.station));
        q.exec();
        struct Begun {
            qint64 id;
            QString changes;
            QString slipNumber;
        };
        QList<Begun> begun;
        ReportStepState own = ReportStepState::Due;
        while (q.next()) {
            const ReportStepState st = stateOf(q.isNull(1) ? 0 : q.int64(1));
            if (q.int64(0) == m_id)
                own = st;
            if (st == ReportStepState::Begun)
                begun.append({q.int64(0), q.text(2), q.text(3)});
        }
        q.finish();
        for (const Begun& b : begun) {
            const std::optional<QList<core::ImageChange>> changes = core::changesFromText(b.changes);
            const core::ChangeSeen seen =
                changes ? core::changeSeen(image, *changes) : core::ChangeSeen::Undecided;
            const ReportStepState now = seen == core::ChangeSeen::Written      ? ReportStepState::Done
                                        : seen == core::ChangeSeen::NotWritten ? ReportStepState::Due
                                                                               : ReportStepState::Undecided;
            setState(b.id, now, seen == core::ChangeSeen::Undecided);
            if (now == ReportStepState::Undecided)
                m_s.prompt.error(SlipFileSteps::undecidedText(b.slipNumber, path));
            if (b.id == m_id)
                own = now;
        }
        alreadyWritten = own == ReportStepState::Done;
        undecided = own == ReportStepState::Undecided;
        return own == ReportStepState::Due;
    }

    void begin(const QList<core::ImageChange>& changes) override {
        // The log step is done before any report step: marked with it, in the same statement.
        core::FastStatement& q = m_s.db.fastStatement(
            u"UPDATE SlipFileSteps SET %1 = 2, %2 = ?, ログ済 = ? WHERE 記録番号 = ?"_s.arg(m_state,
                                                                                            m_changes));
        q.bind(1, core::changesText(changes));
        q.bind(2, true);
        q.bind(3, m_id);
        q.exec();
        q.finish();
    }

    void end() override {
        // The last step of the slip ends by removing its row.
        if (m_last) {
            removeRow(m_s.db, m_id);
            removed = true;
            return;
        }
        setState(m_id, ReportStepState::Done, false);
    }

    void setState(qint64 id, ReportStepState state, bool keepChanges) {
        QSqlQuery& q = m_s.db.statement(u"UPDATE SlipFileSteps SET %1 = :State%2 WHERE 記録番号 = :Id"_s.arg(
            m_state, keepChanges ? QString() : u", %1 = NULL"_s.arg(m_changes)));
        q.bindValue(u":State"_s, qint64(state));
        q.bindValue(u":Id"_s, id);
        core::Database::run(q);
        q.finish();
    }

    bool removed = false; // end() removed the row

private:
    const core::StoreServices& m_s;
    qint64 m_id;
    const SlipFiles& m_files;
    bool m_station;
    bool m_last;
    QString m_state;
    QString m_changes;
};

} // namespace

QString SlipFileSteps::recoveredText(const QString& slipNumber) {
    return u"前回中断した伝票 %1 の記録を完了しました"_s.arg(slipNumber);
}

QString SlipFileSteps::recoveredEvent() {
    return u"伝票記録回復"_s;
}

QString SlipFileSteps::stationCopyFailedText(const QString& slipNumber, const QString& reason) {
    QString text =
        u"局日報に反映できませんでした\n伝票 %1 は登録され、店舗の日報には反映されます"_s.arg(slipNumber);
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    return text;
}

QString SlipFileSteps::undecidedText(const QString& slipNumber, const QString& path) {
    return u"伝票 %1 が日報に反映されたか確認できません\n%2\n"
           u"日報の更新中にプログラムが終了し、その後ほかの更新があったため、日報はこのままにします\n"
           u"日報の内容を確認してください"_s.arg(slipNumber, path);
}

SlipFileSteps::SlipFileSteps(const core::StoreServices& services, const core::DayFiles& day)
    : m_s(services), m_day(day) {}

qint64 SlipFileSteps::record(const SlipFiles& files) {
    // The next record number is taken in the insert itself: one statement, kept prepared on the
    // engine's handle, as each posting writes one record.
    core::FastStatement& q = m_s.db.fastStatement(
        u"INSERT INTO SlipFileSteps (記録番号, レジ番号, プロセス番号, 営業日, 伝票番号, ログ位置, ログ内容, "
        u"ログ済, 日報内容, 日報状態, 局日報状態, 送信状態) SELECT COALESCE(MAX(記録番号), 0) + 1, ?, ?, ?, "
        u"?, ?, ?, ?, ?, ?, ?, ? FROM SlipFileSteps RETURNING 記録番号"_s);
    q.bind(1, qint64(m_s.settings.station));
    q.bind(2, QCoreApplication::applicationPid());
    q.bind(3, files.businessDay);
    q.bind(4, files.slipNumber);
    q.bind(5, files.logOffset);
    q.bind(6, logText(files));
    q.bind(7, false);
    if (files.report)
        q.bind(8, reportText(files));
    else
        q.bindNull(8);
    q.bind(9, qint64(files.report ? ReportStepState::Due : ReportStepState::None));
    q.bind(10, qint64(files.report && files.stationCopy ? ReportStepState::Due : ReportStepState::None));
    q.bind(11, qint64(files.orderFiles ? OrderFilesState::Due : OrderFilesState::None));
    q.exec();
    const qint64 id = q.next() ? q.int64(0) : 0;
    q.finish();
    if (id <= 0)
        throw core::DbError(u"伝票の記録番号を取得できませんでした"_s);
    return id;
}

FileStepsDone SlipFileSteps::run(qint64 id, const SlipFiles& files) {
    State state;
    state.shop = files.report ? ReportStepState::Due : ReportStepState::None;
    state.station = files.report && files.stationCopy ? ReportStepState::Due : ReportStepState::None;
    state.orderFilesDue = files.orderFiles;
    return runSteps(id, files, state);
}

// Every file step of this program's is done: the row goes, or, while the order files are still
// owed (the import program's step), it stays with the log marked done.
void SlipFileSteps::finish(qint64 id, const State& state) {
    if (!state.orderFilesDue) {
        remove(id);
        return;
    }
    if (state.logDone)
        return;
    QSqlQuery& q = m_s.db.statement(u"UPDATE SlipFileSteps SET ログ済 = :Done WHERE 記録番号 = :Id"_s);
    q.bindValue(u":Done"_s, true);
    q.bindValue(u":Id"_s, id);
    core::Database::run(q);
    q.finish();
}

void SlipFileSteps::remove(qint64 id) {
    removeRow(m_s.db, id);
}

bool SlipFileSteps::writeLog(const SlipFiles& files) {
    // The log of the slip's day: the day's own log, or one opened for an earlier day.
    std::unique_ptr<core::OperationLog> other;
    core::OperationLog* log = &m_day.log;
    if (files.businessDay != m_day.log.businessDay()) {
        other = std::make_unique<core::OperationLog>(m_s.settings, m_s.clock, m_s.prompt, files.businessDay);
        log = other.get();
    }
    return log->writeSlipOnce(files.slip, files.lines, files.logOffset);
}

FileStepsDone SlipFileSteps::runSteps(qint64 id, const SlipFiles& files, State state, bool logWritten) {
    FileStepsDone done;
    done.reportUpdated = finished(state.shop);
    done.stationUpdated = finished(state.station);
    done.logWritten = state.logDone || logWritten || writeLog(files);
    // The daily report follows the log, so the files keep the order of the slips: it stays due.
    if (!done.logWritten)
        return done;
    if (finished(state.shop) && finished(state.station)) {
        finish(id, state);
        return done;
    }

    core::DailyReport& report = m_day.dailyReport;
    bool removed = false;
    const auto step = [&](bool station, ReportStepState& st, bool& updated, QString& error) {
        if (st != ReportStepState::Due && st != ReportStepState::Begun)
            return;
        const bool last = !state.orderFilesDue && (station ? finished(state.shop) : finished(state.station));
        ReportStep journal(m_s, id, files, station, last);
        const QString path =
            station ? report.stationPath(files.businessDay) : report.shopPath(files.businessDay);
        const bool ok = report.update(path, station, files.reportLines, files.isReturn, &journal);
        removed = removed || journal.removed;
        if (ok && !journal.undecided) {
            st = ReportStepState::Done;
            updated = true;
            return;
        }
        if (journal.undecided) {
            st = ReportStepState::Undecided;
            error = undecidedText(files.slipNumber, path);
            return;
        }
        error = report.lastError();
        // The station's copy is the station's own record: a copy that cannot take the slip is told
        // once and given up, as the user's No to the retry question does; the shop's file stays due.
        if (station) {
            st = ReportStepState::GivenUp;
            journal.setState(id, ReportStepState::GivenUp, false);
            m_s.prompt.error(stationCopyFailedText(files.slipNumber, error));
        }
    };
    step(false, state.shop, done.reportUpdated, done.reportError);
    step(true, state.station, done.stationUpdated, done.stationError);
    if (!removed && finished(state.shop) && finished(state.station))
        finish(id, state);
    return done;
}

core::FastStatement& SlipFileSteps::unfinished() {
    core::FastStatement& q = m_s.db.fastStatement(unfinishedSql());
    q.bind(1, qint64(m_s.settings.station));
    q.bind(2, true);
    return q;
}

void SlipFileSteps::sendDueCheck() {
    unfinished().exec();
}

bool SlipFileSteps::dueFound() {
    // The rows of the statement sendDueCheck() ran (binding anew would drop them).
    core::FastStatement& q = m_s.db.fastStatement(unfinishedSql());
    bool found = false;
    while (q.next())
        found = found || q.int64(1) == QCoreApplication::applicationPid() || !running(q.int64(1));
    q.finish();
    return found;
}

bool SlipFileSteps::claim(qint64 id, qint64 owner) {
    // Taken only while it still names the program that is gone: of two programs claiming the row
    // at once, one changes it and the other finds it changed.
    QSqlQuery& q = m_s.db.statement(
        u"UPDATE SlipFileSteps SET プロセス番号 = :Me WHERE 記録番号 = :Id AND プロセス番号 = :Owner"_s);
    q.bindValue(u":Me"_s, QCoreApplication::applicationPid());
    q.bindValue(u":Id"_s, id);
    q.bindValue(u":Owner"_s, owner);
    core::Database::run(q);
    const bool claimed = q.numRowsAffected() == 1;
    q.finish();
    return claimed;
}

QStringList SlipFileSteps::finishDue(const MessageLine& messageLine) {
    QStringList recovered;
    try {
        // The rows of programs that are gone are claimed first; the claimed ones (and this
        // program's own) are then read as they stand.
        core::FastStatement& owners = unfinished();
        owners.exec();
        QList<std::pair<qint64, qint64>> rows;
        while (owners.next())
            rows.append({owners.int64(0), owners.int64(1)});
        owners.finish();
        const qint64 me = QCoreApplication::applicationPid();
        QList<qint64> mine;
        for (const auto& [id, pid] : rows) {
            if (pid == me || (!running(pid) && claim(id, pid)))
                mine.append(id);
        }
        if (mine.isEmpty())
            return recovered;

        struct Due {
            qint64 id;
            State state;
            SlipFiles files;
        };
        QList<Due> due;
        QSqlQuery& q = m_s.db.statement(
            u"SELECT 記録番号, 営業日, 伝票番号, ログ位置, ログ内容, ログ済, 日報内容, 日報状態, 局日報状態, "
            u"送信状態 "
            u"FROM SlipFileSteps WHERE レジ番号 = :Station AND プロセス番号 = :Me ORDER BY 記録番号"_s);
        q.bindValue(u":Station"_s, qint64(m_s.settings.station));
        q.bindValue(u":Me"_s, me);
        core::Database::run(q);
        while (q.next()) {
            if (!mine.contains(q.value(0).toLongLong()))
                continue;
            Due d{q.value(0).toLongLong(), {}, {}};
            d.files.businessDay = q.value(1).toString();
            d.files.slipNumber = q.value(2).toString();
            d.files.logOffset = q.value(3).toLongLong();
            readLog(q.value(4).toString(), d.files);
            readReport(q.value(6).toString(), d.files);
            d.state.logDone = q.value(5).toBool();
            // A row of a store before the report states: its report step is due, with no copy.
            d.state.shop = q.value(7).isNull()
                               ? (d.files.report ? ReportStepState::Due : ReportStepState::None)
                               : stateOf(q.value(7));
            d.state.station = stateOf(q.value(8));
            d.files.stationCopy = d.state.station != ReportStepState::None;
            d.state.orderFilesDue = !q.value(9).isNull() && q.value(9).toLongLong() != 0;
            d.files.orderFiles = d.state.orderFilesDue;
            due.append(std::move(d));
        }
        q.finish();
        // The log records of every due slip first, in the order of the slips and before anything
        // else goes into the log: a copy that a killed program tore is still at the end of the
        // file, where it is cut off and written whole. Then the daily reports, then the events.
        QList<bool> logged;
        for (const Due& d : due)
            logged << (!d.state.logDone && writeLog(d.files));
        QList<const Due*> done;
        for (qsizetype i = 0; i < due.size(); ++i) {
            const Due& d = due[i];
            if (!d.state.logDone && !logged[i])
                continue; // the log could not take it (the user was told): it stays due
            if (d.state.shop == ReportStepState::Undecided && d.state.logDone && finished(d.state.station))
                continue; // left for the user
            const FileStepsDone result = runSteps(d.id, d.files, d.state, logged[i]);
            if (result.logWritten && result.reportUpdated && result.stationUpdated)
                done << &d;
        }
        for (const Due* d : done) {
            recovered << d->files.slipNumber;
            QString steps = d->state.logDone ? QString() : u"LOG"_s;
            if (d->files.report)
                steps += steps.isEmpty() ? u"DAY"_s : u"+DAY"_s;
            m_day.log.writeEvent(recoveredEvent(), d->files.businessDay,
                                 QString::number(d->files.slip.serial).rightJustified(4, u'0'), steps);
            if (messageLine)
                messageLine(recoveredText(d->files.slipNumber));
        }
    } catch (const core::DbError& e) {
        m_s.prompt.error(u"中断した伝票の記録を完了できませんでした\n"_s + e.text());
    }
    return recovered;
}

QString OrderFileSteps::undecidedText(const QStringList& slipNumbers) {
    return u"前回の反映が途中で終了したため、次の伝票がEOSファイル・FAXリストで送信されたか確認できません\n"
           u"%1\n送信済みか確認し、まだのときは伝票から発注してください"_s.arg(slipNumbers.join(u"、"_s));
}

QList<OrderFileSteps::Owed> OrderFileSteps::claim(QStringList* undecided) {
    QSqlQuery& q =
        m_s.db.statement(u"SELECT 記録番号, プロセス番号, 伝票番号, 送信状態 FROM SlipFileSteps WHERE "
                         u"レジ番号 = :Station AND 送信状態 IN (1, 2) ORDER BY 記録番号"_s);
    q.bindValue(u":Station"_s, qint64(m_s.settings.station));
    core::Database::run(q);
    struct Row {
        qint64 id, pid;
        QString slipNumber;
        OrderFilesState state;
    };
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                     OrderFilesState(q.value(3).toLongLong())});
    q.finish();
    const qint64 me = QCoreApplication::applicationPid();
    // Taken and begun in one change, only while the row is as it was read: of two programs taking
    // the same slip, one gets it. Whoever recorded a slip, its files are the import program's:
    // a slip still owed by a program that is running (the order entry program finished its log)
    // is taken too.
    const auto take = [&](const Row& r, OrderFilesState to) {
        QSqlQuery& c = m_s.db.statement(
            u"UPDATE SlipFileSteps SET プロセス番号 = :Me, 送信状態 = :To WHERE 記録番号 = :Id AND "
            u"プロセス番号 = :Owner AND 送信状態 = :From"_s);
        c.bindValue(u":Me"_s, me);
        c.bindValue(u":To"_s, qint64(to));
        c.bindValue(u":Id"_s, r.id);
        c.bindValue(u":Owner"_s, r.pid);
        c.bindValue(u":From"_s, qint64(r.state));
        core::Database::run(c);
        const bool taken = c.numRowsAffected() == 1;
        c.finish();
        return taken;
    };
    QList<Owed> owed;
    for (const Row& r : rows) {
        if (r.state == OrderFilesState::Due) {
            if (take(r, OrderFilesState::Begun))
                owed.append({r.id, r.slipNumber});
        } else if ((r.pid == me || !running(r.pid)) && take(r, OrderFilesState::Undecided) && undecided) {
            // Begun by a program that ended while writing the files (or by this one, which failed
            // there): they may have gone out.
            *undecided << r.slipNumber;
        }
    }
    return owed;
}

void OrderFileSteps::end(const QList<Owed>& owed) {
    // The row goes once its log step is done too; else only the order files are ended.
    for (const Owed& o : owed) {
        QSqlQuery& d = m_s.db.statement(
            u"DELETE FROM SlipFileSteps WHERE 記録番号 = :Id AND ログ済 = :Done AND COALESCE(日報状態, 0) IN "
            u"(0, 3, 5) AND COALESCE(局日報状態, 0) IN (0, 3, 5)"_s);
        d.bindValue(u":Id"_s, o.id);
        d.bindValue(u":Done"_s, true);
        core::Database::run(d);
        d.finish();
    }
    setState(owed, OrderFilesState::None);
}

void OrderFileSteps::setState(const QList<Owed>& owed, OrderFilesState state) {
    for (const Owed& o : owed) {
        QSqlQuery& q = m_s.db.statement(u"UPDATE SlipFileSteps SET 送信状態 = :State WHERE 記録番号 = :Id"_s);
        q.bindValue(u":State"_s, qint64(state));
        q.bindValue(u":Id"_s, o.id);
        core::Database::run(q);
        q.finish();
    }
}

} // namespace orders
