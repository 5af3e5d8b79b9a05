#pragma once

#include "EosRecords.h"
#include "FaxList.h"
#include "ScanloadSettings.h"

#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/LanLock.h>
#include <core/OperationLog.h>
#include <core/StoreServices.h>
#include <core/orders/LineLimits.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace scanload {

// The screen's values the reflect takes: the texts of txtStaffCode, txtNouki and txtShopCode.
struct ReflectRequest {
    QString staffCode;
    QString deliveryDate; // yyyy/mm/dd
    QString shopCode;
};

struct ReflectOutcome {
    enum class Status {
        Refused, // nothing was written: a check refused, the reason was shown
        Stopped, // the slips before the failure stay; the reason was shown
        Done,    // every staged line is in an order slip
    };
    Status status = Status::Refused;
    QString message;
    QStringList slipNumbers; // the slips written, in order
    qint64 lines = 0;        // order lines written
    // EOS mode.
    bool eosWritten = false;       // a complete or partial EOS file was put in place
    bool eosSenderStarted = false; // EosExeName was started
    QString faxPath;               // the FAX list written, or empty
    bool faxSenderStarted = false;
};

// The reflect of F10 in mode "反映" without widgets: the staged lines not ordered yet become order
// slips, one group of slips per supplier in ascending code order, one line per goods and unit price
// with the quantities summed. A line holds at most the order entry program's quantity and amount,
// a slip at most its lines and its total; a sum beyond them is split over more lines and slips.
// Each slip is posted as the order entry program posts one (the one serial allocator with the
// operation log as its source, one write-locked transaction, the file steps of the log kept with
// the slip so a crash loses no record), and the staged rows it orders are marked with its number in
// the same transaction, after a check that they are still open as planned; when another program
// took or changed them, the slip is rolled back and the rest is planned again. So the slips before
// a failure stay, their rows are not ordered again, and two reflects at once order every line
// once between them. In EOS mode the lines of the run then go to the EOS order file and the FAX
// order list, and their sending programs are started. In LAN mode the LAN lock is held for the
// whole run, so two stations never reflect into the same serials. Messages go out through the
// prompt.
class Reflect {
public:
    static constexpr int SlipLines = orders::limits::MaxLines;

    struct Observer {
        std::function<void(qint64 stagedRows)> started;    // the bar's maximum
        std::function<void(qint64 linesWritten)> progress; // after each order line
        std::function<void(qint64 rows)> listing;          // the FAX list starts: the bar restarts
        std::function<void(qint64 rowsListed)> listed;     // after each FAX list line
    };

    static QString startEvent() { return QStringLiteral("発注取込開始"); }
    static QString endEvent() { return QStringLiteral("発注取込終了"); }
    static QString nothingStagedText();
    static QString staffNotNumberText();
    static QString staffMissingText(const QString& code);
    static QString deliveryDateText();
    static QString shopMissingText(const QString& code);
    static QString stoppedText(const QString& reason, int slipsWritten);
    static QString faxFolderText(const QString& reason);
    static QString alreadyReflectedText();    // asked before the same staged lines are ordered again
    static QString restText(qint64 openRows); // some rows were ordered already: the rest goes now
    static QString priceBeyondLimitText(const QString& goodsCode, qint64 price);
    static QString amountBeyondLimitText(const QString& goodsCode);
    static QString stagedChangingText(); // other programs kept changing the open rows

    // The mark of the staged lines last reflected (a digest of their groups in the data folder, so
    // every station sees it): written once a reflect has made its first slip, over the lines it
    // planned; dropped when the staging table is emptied or filled anew. Open rows that match it
    // (the same lines imported again) are ordered only after a question.
    static QString markPath(const core::Settings& settings);
    static void forgetMark(const core::Settings& settings);

    // day: the business day's files as the program's one owner keeps them (core::DayFileSet).
    Reflect(const core::StoreServices& ctx, const ScanloadSettings& options, const core::DayFiles& day);
    // The same with a daily report of the reflect's own, for a caller that keeps only the guard
    // and the log.
    Reflect(const core::StoreServices& ctx, const ScanloadSettings& options, core::BusinessDay& day,
            core::OperationLog& log, core::LanLock* lanLock);

    // One reflect with the screen's values: the window's btnOrderClick after its confirmation.
    ReflectOutcome run(const ReflectRequest& request, const Observer& observer = {});

    // The supplier's 取引区分 when Shiire holds exactly one row of that code, else empty.
    QString GetSupplierTradeKind(qint64 supplier) const;

    // The pause between tries while another program holds the store's write lock; tests replace it.
    void setEngineSleep(std::function<void(int ms)> sleep) { m_engineSleep = std::move(sleep); }

private:
    struct Checked;
    struct Line;
    struct Supplier;
    struct StagedChanged {}; // thrown inside a slip's transaction: its staged rows are not as planned
    bool check(const ReflectRequest& request, Checked& c, ReflectOutcome& r);
    // The staged rows grouped and split into lines; withOrdered reads the ordered rows too.
    std::vector<Supplier> readStaged(bool withOrdered) const;
    static void appendLines(std::vector<Line>& out, Line line);
    static QByteArray digest(const std::vector<Supplier>& suppliers);
    // The message refusing a plan with a line beyond the limits, or empty.
    static QString beyondLimits(const std::vector<Supplier>& suppliers);
    // The supplier's slips as [from, to) ranges of its lines.
    std::vector<std::pair<size_t, size_t>> slips(const Supplier& supplier) const;
    plat::LockWait engineWait() const;
    void postSlip(const Checked& c, const Supplier& supplier, const std::vector<Line>& lines, size_t from,
                  size_t to, ReflectOutcome& r);
    // Inside the slip's transaction: checks that the staged rows of lines [from, to) are open as
    // planned (StagedChanged when not) and marks them ordered by the slip.
    void takeStaged(const Supplier& supplier, const std::vector<Line>& lines, size_t from, size_t to,
                    const QString& slipNumber);
    void sendOrders(const Checked& c, ReflectOutcome& r);
    void writeEos(const Checked& c, const QString& ranges, const std::vector<std::pair<QString, QVariant>>& p,
                  ReflectOutcome& r);
    void writeFax(const QString& ranges, const std::vector<std::pair<QString, QVariant>>& p,
                  ReflectOutcome& r);
    bool startSender(const QString& setting, const QString& name);

    core::StoreServices m_ctx;
    ScanloadSettings m_o;
    std::unique_ptr<core::DailyReport> m_ownReport; // the second constructor's
    core::DayFiles m_dayFiles;
    core::BusinessDay& m_day;
    core::OperationLog& m_log;
    core::LanLock* m_lan;
    std::function<void(int)> m_engineSleep;
    const Observer* m_observer = nullptr;                // during run()
    std::vector<std::pair<qint64, qint64>> m_runNumbers; // the 処理ナンバー ranges written, inclusive
};

} // namespace scanload
