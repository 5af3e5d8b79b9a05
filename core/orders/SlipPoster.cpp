#include "SlipPoster.h"

#include "LineLimits.h"
#include "LogLines.h"

#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/LanLock.h>
#include <core/OperationLog.h>
#include <core/SlipCounter.h>
#include <core/SlipNumber.h>
#include <core/orders/SlipSerial.h>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

bool takesNewSerial(const PostingSlip& slip) {
    return slip.mode == Mode::Order || slip.mode == Mode::Return ||
           (slip.mode == Mode::Purchase && !slip.loaded());
}

qint64 amountOf(const PostingSlip& slip, const PostingLine& line) {
    return lineAmount(slip.mode, line.quantity, line.price, line.outstandingAmount);
}

} // namespace

QString SlipPoster::engineErrorText(const core::DbError& e) {
    QString head;
    switch (e.cause()) {
    case core::DbError::Cause::Busy:
        head = u"他のプログラムが店舗データベースを使用中のため伝票を登録できませんでした"_s;
        break;
    case core::DbError::Cause::DiskFull:
        head = u"ディスクの空きがないため伝票を登録できませんでした"_s;
        break;
    case core::DbError::Cause::Other:
        head = u"伝票を登録できませんでした"_s;
        break;
    }
    return head + u"\n"_s + e.text();
}

SlipPoster::SlipPoster(const core::StoreServices& services, const core::DayFiles& day,
                       MessageLine messageLine)
    : m_s(services), m_day(day), m_messageLine(std::move(messageLine)) {}

PostOutcome SlipPoster::post(PostingSlip& slip, const InTransaction& inTransaction) {
    const core::Settings& s = m_s.settings;
    const QString day = m_day.businessDay.day();
    PostOutcome out;

    // The steps a posting left undone (a crash, a failed file) come first, so the files keep the
    // order of the slips. They are looked for under the write lock, with the posting's own reads
    // (no round trip of their own); when there are any, the transaction is given up, they are
    // finished outside it (their failures show boxes, and no box may stand under the lock) and the
    // posting begins again, once.
    SlipFileSteps steps(m_s, m_day);
    bool lookForDue = true;
    bool finishFirst = false;

    core::SlipCounter counter(s.inst.numwriteIni());
    core::SlipSerial serials(s, m_day.log, counter);
    SlipFiles files;
    qint64 stepsId = 0;
    for (;;) {
        try {
            if (finishFirst) {
                steps.finishDue(m_messageLine);
                finishFirst = false;
            }
            // The serial's source is read before the write lock is taken: reading the operation log
            // can show a message box, and no box may stand while every other station waits on the lock.
            qint64 candidate = 0;
            if (takesNewSerial(slip))
                candidate = slip.serialSource == SerialSource::Log ? m_day.log.open() : serials.fromSource();
            // Another program writing: the same wait bar and question as the LAN lock.
            plat::LockWait engineWait = core::lockwait::make(m_messageLine, m_s.prompt);
            engineWait.intervalMs = 100;
            engineWait.sleep = m_engineSleep;
            // Where every statement is a network round trip, the transaction's statements go out
            // together: BEGIN with the write lock, then the posting's reads with the serial's, then
            // its writes with the file-steps record; every answer is read and checked before COMMIT.
            core::Database::Pipeline together(m_s.db);
            core::WriteTransaction transaction(m_s.db, &engineWait);
            if (lookForDue)
                steps.sendDueCheck();
            SlipWriter writer(m_s.db, s);
            writer.sendReads(slip);
            slip.serial = takesNewSerial(slip) ? core::SlipSerial::allocate(m_s.db, day, candidate)
                                               : core::serialOf(slip.loadedSlipNumber);
            if (lookForDue && steps.dueFound()) {
                // Leaving the scope rolls the transaction back and releases the lock.
                lookForDue = false;
                finishFirst = true;
                continue;
            }
            if (m_writing)
                m_writing();
            out.rows = writer.post(slip);
            if (slip.mode == Mode::Purchase) {
                QStringList received;
                for (const PostingLine& line : slip.lines)
                    if (line.quantity != 0)
                        received << line.goodsCode;
                core::applyPurchaseRegistrationDay(m_s.db, s, day, received);
            }
            if (inTransaction)
                inTransaction(out.rows);
            // What the files take of the slip is kept with it, so that it reaches them even when the
            // program ends between the commit and the last file.
            files = slipFiles(slip, out.rows);
            stepsId = steps.record(files);
            transaction.commit();
            break;
        } catch (const core::WriteWaitCancelled& e) {
            out.status = PostOutcome::Status::Cancelled;
            out.message = e.text();
            return out;
        } catch (const core::DbError& e) {
            out.message = engineErrorText(e);
            out.engineError = true;
            return out;
        } catch (const core::StoreError& e) {
            out.message = e.text();
            return out;
        }
    }
    out.status = PostOutcome::Status::Posted;

    // After the commit: the operation log, the daily report, the station's copy, the counter. A
    // failure here leaves the posting standing; a file step left undone is done before the next
    // posting.
    try {
        out.files = steps.run(stepsId, files);
    } catch (const core::DbError& e) {
        out.fileStepsError = engineErrorText(e);
    }
    if (slip.serialSource == SerialSource::Settings &&
        !serials.advance(out.rows.serial, int(slip.mode), slip.loaded())) {
        out.counterWritten = false;
        out.counterError = counter.errorText();
    }
    return out;
}

SlipFiles SlipPoster::slipFiles(const PostingSlip& slip, const PostingResult& posted) const {
    const core::Settings& s = m_s.settings;
    const Mode mode = slip.mode;
    const int kind = core::oplog::kindCode(int(mode));
    const int level = core::oplog::priceLevel(mode == Mode::Purchase || mode == Mode::Return ? s.shiirePrice
                                                                                             : s.orderPrice);
    SlipFiles files;
    files.businessDay = m_day.businessDay.day();
    files.slipNumber = posted.slipNumber;
    files.logOffset = m_day.log.size();
    qint64 total = 0;
    for (size_t i = 0; i < slip.lines.size(); ++i) {
        const PostingLine& pl = slip.lines[i];
        total += amountOf(slip, pl);
        if (mode == Mode::Purchase && pl.quantity == 0)
            continue;
        if (mode == Mode::Correction && pl.mark.isEmpty())
            continue;
        const PostedLine& done = posted.lines[i];
        core::oplog::Line l;
        l.serial = posted.serial;
        l.kind = kind;
        if (mode == Mode::Return ||
            (mode == Mode::Correction && (pl.mark == markLowered() || pl.mark == markCancelled())))
            l.flag = core::oplog::TakenBackFlag;
        l.goodsCode = pl.goodsCode;
        l.price = mode == Mode::Return ? -pl.price : pl.price;
        l.quantity = mode == Mode::Return       ? -pl.quantity
                     : mode == Mode::Correction ? pl.quantity - pl.outstanding
                                                : pl.quantity;
        l.amount = amountOf(slip, pl);
        l.stock = done.stock;
        l.unitCost = done.unitCost;
        if (done.goods)
            fillGoodsFields(l, *done.goods, s, level);
        if (slip.logsSlipSupplier && s.logSubGUse == 2)
            l.groupCode = slip.supplierCode;
        files.lines << l;
    }

    const QDateTime now = m_s.clock.now();
    core::oplog::Slip& rec = files.slip;
    rec.serial = posted.serial;
    rec.kind = kind;
    rec.hour = now.time().hour();
    rec.minute = now.time().minute();
    rec.staffCode = slip.staffCode.toLongLong();
    rec.supplierCode = slip.hasSupplier ? QString::number(slip.supplierCode) : QString();
    rec.station = s.station;
    // The slip total of the totals line: every line's amount, printed or not.
    rec.total = slip.loggedTotal.value_or(total);
    rec.lineCount = int(files.lines.size());
    const bool deliveryShown = slip.deliveryAsGiven || !s.on(s.deliveryDayOff);
    if (mode == Mode::Order && deliveryShown && slip.deliveryDate.isValid())
        rec.deliveryDate = slip.deliveryDate.toString(u"yyyyMMdd"_s).toLongLong();
    rec.slipNumber = posted.slipNumber;

    files.report = mode == Mode::Purchase || mode == Mode::Return;
    files.stationCopy = files.report && s.lanMode();
    files.isReturn = mode == Mode::Return;
    files.orderFiles = slip.owesOrderFiles;
    if (files.report)
        for (const PostingLine& pl : slip.lines)
            files.reportLines << core::ReportLine{pl.goodsCode, pl.quantity,
                                                  lineAmount(mode, pl.quantity, pl.price, 0)};
    return files;
}

} // namespace orders
