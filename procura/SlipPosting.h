#pragma once

#include "LineChecks.h"
#include "SlipGrid.h"

#include <core/orders/MasterRecords.h>
#include <procura/SlipLoader.h>
#include <core/orders/SlipMode.h>

#include <core/orders/SlipPoster.h>
#include <core/orders/SlipWriter.h>

#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/Database.h>
#include <core/LanLock.h>
#include <core/OperationLog.h>
#include <core/Settings.h>
#include <core/SlipCounter.h>
#include <core/StoreServices.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace procura {

// What the posting takes of the slip's header: the mode, the dates, the records the lookups
// found (never the field texts) and, for a loaded slip, its number and the rows it was loaded with.
struct PostingHeader {
    orders::Mode mode = orders::Mode::Order;
    QDate orderDate;    // invalid when the field is empty
    QDate deliveryDate; // the delivery date of an order, the purchase date of a purchase
    std::optional<orders::SupplierRecord> supplier;
    std::optional<orders::ShopRecord> shop;
    std::optional<orders::StaffRecord> staff;
    QString supplierSlipNumber;
    bool loaded = false;                 // an order slip was loaded by its number
    QString loadedSlipNumber;            // the number it was loaded by
    QList<procura::LoadedRow> loadedRows; // item k belongs to grid row k + 1
};

// The serial the slip number field shows for the next slip: logSerial (the operation log's, as
// OperationLog::open() last read it) with VMStocking "YES", else the counter file's BillNumber;
// moved past the serials the business day's slips already carry, as the posting's allocator will
// do (core::SlipSerial). Throws core::DbError.
int nextSlipSerial(const core::Settings& s, int logSerial, const core::SlipCounter& counter,
                   const core::Database& db, const QString& businessDay);

struct PostSlipResult {
    // What became of F10.
    enum class Outcome {
        Refused, // a check refused the slip before anything was written; the slip stays on the screen
        Failed,  // the writing failed and was rolled back (engine error, a goods or order row gone);
                 // nothing was kept and nothing advanced; the slip stays on the screen to post again
        Posted,  // the slip is in the database; the window resets the screen
    };
    Outcome outcome = Outcome::Refused;
    bool posted() const { return outcome == Outcome::Posted; }

    QString message;  // what the user was told when not posted (message box or message line)
    int focusRow = 0; // a refused line: the grid row to put the focus on (0: none)

    QString closingMessage; // shown in the message line at the end: "発行伝票番号： " + number, or empty
    QString slipNumber;     // the last posted slip number
    int serial = 0;         // its serial
    int nextSerial = 0;     // the serial the slip number field of order mode shows now
    // The stock and the stock cost per unit after the posting, per grid row (index row − 1).
    std::array<qint64, SlipGrid::RowCount> lineStock{};
    std::array<qint64, SlipGrid::RowCount> lineUnitCost{};
    bool logWritten = false;    // the slip's records are in the operation log
    bool reportUpdated = true;  // purchases and returns: the shop's daily report took the slip
    bool stationUpdated = true; // and, in LAN mode, the station's copy
    bool counterWritten = true; // the slip counter file took the next serial
};

// F10 "F10 実行" without widgets: the checks, the business day re-check, the LAN lock around the
// whole sequence, the serial, the posting in one transaction, and after the commit the journal
// step (the slip's operation log records), the daily report and the slip counter. Messages go out through the
// message line callback (red line of the window) and the prompt (boxes). The window calls run() and, when the
// slip was posted, resets the screen.
class SlipPosting {
public:
    using MessageLine = std::function<void(const QString&)>;
    // The program's own checks of what the screen holds (header fields, a loaded slip still
    // named by its field), run first; a refusal is shown like any other.
    using EntryCheck = std::function<Verdict()>;

    static QString processingText(); // "＊＊＊　処　理　中　＊＊＊"
    static QString noQuantityText(); // "数量入力不正"
    static QString nothingMarkedText(); // "処理がされていません\n最初からやり直してください"
    static QString closingText(const QString& slipNumber); // "発行伝票番号： " + number
    // A row without a code above rows that still hold a code, a quantity or a price.
    static QString lineWithoutCodeText(int row);
    // A code cell that differs from the goods its lookup found (typed over without Enter).
    static QString codeChangedText(int row, const QString& typed, const QString& shownGoods);
    // Told after the commit when a file could not take the posted slip.
    static QString reportFailedText(const QString& slipNumber, const QString& reason);
    static QString counterFailedText(const QString& reason);
    // An engine error in Japanese by its cause, the engine's text as the detail on the next line.
    static QString engineErrorText(const core::DbError& e) { return orders::SlipPoster::engineErrorText(e); }

    SlipPosting(const core::StoreServices& services, const core::DayFiles& day, MessageLine messageLine);

    // Posts the slip on the screen. The header and the grid are not changed: after a refusal or
    // a failure the window keeps them for another try; after a posting it resets them.
    PostSlipResult run(const PostingHeader& header, const SlipGrid& grid, const EntryCheck& entryCheck = {});

    // The pause between tries while another program holds the store's write lock; tests replace it.
    void setEngineSleep(std::function<void(int ms)> sleep) { m_engineSleep = std::move(sleep); }

private:
    bool check(const PostingHeader& header, const SlipGrid& grid, const EntryCheck& entryCheck,
               PostSlipResult& r);
    orders::PostingSlip buildSlip(const PostingHeader& header, const SlipGrid& grid,
                                  const QString& day) const;
    void refuse(PostSlipResult& r, const QString& text, bool inBox, int row = 0);

    core::StoreServices m_s;
    core::DayFiles m_day;
    MessageLine m_messageLine;
    std::function<void(int)> m_engineSleep;
};

} // namespace procura
