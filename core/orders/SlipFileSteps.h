#pragma once

#include <core/DailyReport.h>
#include <core/Database.h>
#include <core/OperationLog.h>
#include <core/StoreServices.h>

#include <QList>
#include <QString>

#include <functional>

namespace orders {

// What a posted slip leaves for the files once its transaction has committed: its operation log
// records and, for a purchase or a return, its daily report lines.
struct SlipFiles {
    QString businessDay; // yyyymmdd: the day's log and daily report
    QString slipNumber;
    qint64 logOffset = 0; // the log's size when the slip was posted: its records come after that
    core::oplog::Slip slip;
    QList<core::oplog::Line> lines;
    bool report = false;      // the shop's daily report takes the slip
    bool stationCopy = false; // and the station's copy (LAN mode)
    bool isReturn = false;
    QList<core::ReportLine> reportLines;
    // A slip the import program reflected in EOS mode: its lines go into the EOS order file or the
    // FAX list, which that program writes (OrderFileSteps); the row stays until it has.
    bool orderFiles = false;
};

// How the file steps of one slip went.
struct FileStepsDone {
    bool logWritten = false;
    bool reportUpdated = false;  // the shop's daily report holds the slip, or the slip has no such step
    bool stationUpdated = false; // the station's copy holds it, or the slip has no such step
    QString reportError;         // the shop's daily report's text when it failed
    QString stationError;        // the station's copy's text when it failed
};

// The state of the EOS order file and FAX list step of a reflected slip (送信状態).
enum class OrderFilesState {
    None = 0,      // the slip owes none
    Due = 1,       // not in any file yet
    Begun = 2,     // going into the files: a program that died now may have sent them or not
    Undecided = 4, // begun by a program that died: left for the user, never sent again unasked
};

// The state of a daily report step in the store (日報状態, 局日報状態).
enum class ReportStepState {
    None = 0,      // the slip has no such step
    Due = 1,       // to be done
    Begun = 2,     // begun under the file's lock, its changes recorded; the program may have died
    Done = 3,      // in the file
    Undecided = 4, // begun by a program that died, and the file shows neither before nor after:
                   // left for the user, never guessed
    GivenUp = 5,   // the station's copy could not take it; the user was told
};

// The file steps of committed slips that are still due, kept in the store (SlipFileSteps) so that
// a crash between the commit and the files loses nothing: record() writes the row inside the
// posting's transaction; run() does the steps, marking each in the store as it is done; a row
// whose steps are all done is removed. The log step looks for the slip's "$$" record first, so it
// is never written twice. Each daily report step (the shop's file, the station's copy) is begun,
// written and ended under the file's lock with the bytes it changes recorded, so whoever takes
// that lock next settles a step whose program died inside it by the bytes the file holds. Due
// steps of a program that is gone are claimed (the row's プロセス番号, changed only where it still
// names that program) before they are run, so two programs never run the same one.
class SlipFileSteps {
public:
    using MessageLine = std::function<void(const QString&)>;

    SlipFileSteps(const core::StoreServices& services, const core::DayFiles& day);

    // "前回中断した伝票 N の記録を完了しました": told in the message line after a recovery.
    static QString recoveredText(const QString& slipNumber);
    static QString recoveredEvent(); // the log event's title
    // Told once when the station's copy of the daily report could not take a slip.
    static QString stationCopyFailedText(const QString& slipNumber, const QString& reason);
    // Told when a program died inside a daily report update and the file shows neither the bytes
    // before it nor after it.
    static QString undecidedText(const QString& slipNumber, const QString& path);

    // Inside the posting's write transaction: the slip's steps are due. Returns the row's number.
    // Throws core::DbError.
    qint64 record(const SlipFiles& files);
    // After the commit: does the steps of that row. Throws core::DbError.
    FileStepsDone run(qint64 id, const SlipFiles& files);

    // At start and before each posting: finishes the rows of this station left by a program that
    // is no longer running (or by this one, after a failed step), tells the user in the message
    // line and logs an event for each. Returns the slip numbers whose steps were all finished.
    // Engine errors are reported through the prompt and leave the rows for the next time.
    QStringList finishDue(const MessageLine& messageLine);
    // Inside the posting's write transaction: sends the look for the rows finishDue() would take
    // (where statements go out together, with the posting's reads); dueFound() reads its answer:
    // true when a row is this program's or its program is no longer running. Throws core::DbError.
    void sendDueCheck();
    bool dueFound();

    struct State {
        bool logDone = false;
        ReportStepState shop = ReportStepState::None;
        ReportStepState station = ReportStepState::None;
        bool orderFilesDue = false;
    };

private:
    // logWritten: the log step was done just now (not yet marked in the store).
    FileStepsDone runSteps(qint64 id, const SlipFiles& files, State state, bool logWritten = false);
    bool writeLog(const SlipFiles& files);
    bool claim(qint64 id, qint64 owner);
    // The station's rows not finished, each with the program that owns it, bound and ready to run.
    core::FastStatement& unfinished();
    void finish(qint64 id, const State& state);
    void remove(qint64 id);

    core::StoreServices m_s;
    core::DayFiles m_day;
};

// The EOS order file and FAX list step of the slips the import program reflects in EOS mode: owed
// from the slip's commit (SlipFileSteps 送信状態), taken by the reflect that writes the files. A
// run killed before it wrote them leaves them owed: the next reflect of the station writes them
// with its own. One killed while writing them may have sent them or not, which the files cannot
// tell (the sending program takes them away): such slips are left for the user, never sent twice.
class OrderFileSteps {
public:
    struct Owed {
        qint64 id = 0;
        QString slipNumber;
    };

    explicit OrderFileSteps(const core::StoreServices& services) : m_s(services) {}

    // "伝票 … がEOSファイル・FAXリストで送信されたか確認できません": told once for such slips.
    static QString undecidedText(const QStringList& slipNumbers);

    // The slips of this station whose order files are owed, taken and begun now: they are going
    // into the files this program writes. Slips a program begun and did not end (it is gone, or it
    // is this one) are marked undecided and added to *undecided. Throws core::DbError.
    QList<Owed> claim(QStringList* undecided);
    // After the files are written: the slips are in them. Throws core::DbError.
    void end(const QList<Owed>& owed);

private:
    void setState(const QList<Owed>& owed, OrderFilesState state);
    core::StoreServices m_s;
};

} // namespace orders
