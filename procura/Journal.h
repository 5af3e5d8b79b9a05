#pragma once

#include "JournalLines.h"

#include <core/OperationLog.h>
#include <core/StoreServices.h>
#include <platform/PosPrinter.h>

#include <QString>
#include <QStringList>

namespace procura {

// Copies of the journal a posting of the mode prints: the mode's count when its switch is 0
// (OrderPrn / OrderPrnNUM, OrderHenpinPrn / ..., Ex_ShiirePrn / ..., Ex_ShiireHenpinPrn / ...),
// none for any other switch, and none at all unless JOURNALUSE is "YES".
int journalCopies(const core::Settings& settings, orders::Mode mode);

// What became of the copies of one slip.
struct JournalOutcome {
    int copies = 0;  // asked for
    int printed = 0; // went through to the printer
    QStringList failures;
};

// The journal step after a posting: prints the posted slip on the POS printer JOURNALNAME. Each
// copy opens, claims (ClaimTimeoutMs), enables, sends the lines in blocks, feeds and cuts,
// disables, releases and closes the printer. A copy that fails is told in a box and written to the
// operation log as the event eventTitle(): detail 1 the printer's result (after a failed claim the
// close call's), detail 3 eventDetail(serial). The posting is never touched: this runs after the
// commit, so nothing of the slip is lost.
class Journal {
public:
    static constexpr int ClaimTimeoutMs = 5000;
    static constexpr int LineChars = 45;

    static QString notSetUpText();                      // the logical name is not a printer
    static QString claimFailedText();                   // the printer could not be claimed
    static QString printFailedText(const QString& why); // sending a copy failed
    static QString eventTitle();                        // "ｴﾗｰ:ｼﾞｬｰﾅﾙﾌﾟﾘﾝﾀ"
    static QString eventDetail(int serial);             // "OrderChk.EXE(" + serial + ")"

    // services and log must outlive the journal.
    Journal(const core::StoreServices& services, core::OperationLog& log);

    // Prints the lines in the copies the mode asks for; serial names the slip in a log event.
    JournalOutcome print(const QStringList& lines, orders::Mode mode, int serial);
    // The same for a posted slip, at the clock's time.
    JournalOutcome printPosted(const procura::PostingHeader& header, const SlipGrid& grid,
                               const procura::PostSlipResult& posted);

private:
    bool printCopy(const QStringList& blocks, int serial, QString* failure);
    void logFailure(plat::PosResult result, int serial);

    core::StoreServices m_s;
    core::OperationLog& m_log;
};

} // namespace procura
