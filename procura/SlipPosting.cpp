/*
 * Posts the slip on the screen and reports what became of it. run() has check() test the header
 * and grid before anything is written, buildSlip() copies them into a PostingSlip, and SlipPoster
 * writes that copy; the grid is not read after this. In LAN mode the lock is taken before the
 * poster runs and held until the next serial is worked out. The outcome starts as Refused and
 * changes only by the poster's answer. Once it is Posted, a file or counter that could not be
 * updated is reported to the user but does not undo it.
 */
#include "SlipPosting.h"

#include <core/orders/LineLimits.h>
#include <core/orders/PurchaseWeek.h>

#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/LanLock.h>
#include <core/OperationLog.h>

#include <core/SlipCounter.h>
#include <core/SlipNumber.h>
#include <core/orders/SlipSerial.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace procura {

using namespace orders;

namespace {

// A correction, or a purchase against a loaded order, gets no closing message with a slip number;
// run() then leaves the text empty.
bool takesNewSerial(Mode mode, bool loaded) {
    return mode == Mode::Order || mode == Mode::Return || (mode == Mode::Purchase && !loaded);
}

// A cell without a readable number counts as 0, so code that must tell an empty cell from a typed
// 0 has to test the cell text, as check() does below the last line.
qint64 numberOf(const QString& text) {
    return cellNumber(text).value_or(0);
}

} // namespace

QString SlipPosting::processingText() {
    return u"＊＊＊　処　理　中　＊＊＊"_s;
}
QString SlipPosting::noQuantityText() {
    return u"数量入力不正"_s;
}
QString SlipPosting::nothingMarkedText() {
    return u"処理がされていません\n最初からやり直してください"_s;
}
QString SlipPosting::lineWithoutCodeText(int row) {
    return u"%1行目に商品コードがありません\n行を消すときは F3 で消してください"_s.arg(row);
}
QString SlipPosting::codeChangedText(int row, const QString& typed, const QString& shownGoods) {
    // The two texts go in with one arg() call, so a typed code that itself contains something like
    // %3 is not taken for a place marker.
    return u"%1行目の商品コード %2 が確定されていません（表示中の商品：%3）\n"
           u"商品コードを入力し直して Enter で確定してください"_s.arg(row)
               .arg(typed, shownGoods);
}
QString SlipPosting::closingText(const QString& slipNumber) {
    return u"発行伝票番号： "_s + slipNumber;
}
QString SlipPosting::reportFailedText(const QString& slipNumber, const QString& reason) {
    QString text = u"日報に反映できませんでした\n伝票 %1 は登録されています"_s.arg(slipNumber);
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    return text;
}
QString SlipPosting::counterFailedText(const QString& reason) {
    return u"伝票番号カウンタを更新できませんでした\n"_s + reason;
}

int nextSlipSerial(const core::Settings& s, int logSerial, const core::SlipCounter& counter,
                   const core::Database& db, const QString& businessDay) {
    // The starting serial is normalised first, whichever source it came from, and only then moved
    // past the serials in use.
    const int wanted = core::SlipSerial::normalise(s.stocking() ? logSerial : counter.read());
    // Every serial of the day taken: the source's serial is shown, and the posting will say so.
    return core::SlipSerial::firstFree(db, businessDay, wanted).value_or(wanted);
}

SlipPosting::SlipPosting(const core::StoreServices& services, const core::DayFiles& day,
                         MessageLine messageLine)
    : m_s(services), m_day(day), m_messageLine(std::move(messageLine)) {}

// Leaves r.outcome at its default, Refused. An empty text still sets the focus row but shows
// nothing, and without a message line callback a text not meant for a box is only kept in
// r.message.
void SlipPosting::refuse(PostSlipResult& r, const QString& text, bool inBox, int row) {
    r.message = text;
    r.focusRow = row;
    if (text.isEmpty())
        return;
    if (inBox)
        m_s.prompt.message(text);
    else if (m_messageLine)
        m_messageLine(text);
}

// The checks before anything is written: the screen, the lines and their limits, the business
// day, the quantity or the marks.
bool SlipPosting::check(const PostingHeader& header, const SlipGrid& grid, const EntryCheck& entryCheck,
                        PostSlipResult& r) {
    const core::Settings& s = m_s.settings;
    const Mode mode = header.mode;

    if (entryCheck) {
        const Verdict screen = entryCheck();
        if (!screen.ok) {
            refuse(r, screen.message, screen.inBox, screen.row);
            return false;
        }
    }
    const Verdict lines = checkLines(mode, grid);
    if (!lines.ok) {
        refuse(r, lines.message, lines.inBox, lines.row);
        return false;
    }
    // The posting writes rows 1 … lineCount(): a row below them that still holds something (a
    // code emptied on a filled line, lines after it) would be left out without a word.
    const int count = grid.lineCount();
    // The row named is the one holding a quantity or a price, or the row without the code above
    // a line that has one.
    for (int row = count + 1; row <= SlipGrid::RowCount; ++row) {
        const bool holdsFigures =
            !grid.cell(row, SlipGrid::Quantity).isEmpty() || !grid.cell(row, SlipGrid::Price).isEmpty();
        if (holdsFigures || grid.hasCode(row)) {
            // With lineCount() 3, a lone code in row 6 names row 4, the gap above it, while a
            // quantity in row 6 names row 6 itself. A typed 0 also counts as holding a figure.
            const int named = holdsFigures ? row : count + 1;
            refuse(r, lineWithoutCodeText(named), true, named);
            return false;
        }
    }
    // Each line is written as the goods its lookup found: a code cell changed since then (typed
    // over without Enter) is not what the line shows.
    for (int row = 1; row <= count; ++row) {
        const std::optional<GoodsInfo>& goods = grid.goods(row);
        if (!goods)
            continue;
        bool same = goods->code == grid.goodsCode(row);
        // When stocking, the Code column shows the second code, so it is compared as well, with
        // the goods code standing in when there is none. A loaded slip is exempt because
        // SlipLoader took its second code from the order row, not from the goods record.
        if (same && grid.stocking() && !header.loaded)
            same = grid.cell(row, SlipGrid::Code) == goods->secondCode(s.order2ndCode).value_or(goods->code);
        if (!same) {
            refuse(r, codeChangedText(row, grid.cell(row, SlipGrid::Code), goods->name), true, row);
            return false;
        }
    }
    // The limits once more, and the slip total, on q × p of every line: what is written, whatever
    // the amount cells say.
    qint64 totalQuantity = 0;
    qint64 totalAmount = 0;
    for (int row = 1; row <= count; ++row) {
        const qint64 q = numberOf(grid.cell(row, SlipGrid::Quantity));
        const qint64 p = numberOf(grid.cell(row, SlipGrid::Price));
        Verdict v = quantityWithinLimits(q, p, row);
        if (v.ok)
            v = priceWithinLimits(q, p, row);
        if (!v.ok) {
            refuse(r, v.message, v.inBox, v.row);
            return false;
        }
        totalQuantity += q;
        // The outstanding amount goes in too, so lineAmount() can take it into account for the
        // mode; the row's own limits have passed before it joins the totals.
        totalAmount += lineAmount(mode, q, p, grid.outstandingAmount(row));
    }
    if (const Verdict sum = totalWithinLimit(totalAmount); !sum.ok) {
        refuse(r, sum.message, sum.inBox, sum.row);
        return false;
    }

    // The re-check is handed the message line itself, so its stop text is only recorded here and
    // does not go through refuse().
    if (!m_day.businessDay.recheckOrderEntry(m_messageLine)) {
        r.message = m_day.businessDay.stopText();
        return false;
    }

    // A correction may have a total quantity of 0, since its marks decide whether there is
    // something to do; the other modes need a quantity.
    if (count == 0 || (mode != Mode::Correction && totalQuantity == 0)) {
        refuse(r, noQuantityText(), true);
        return false;
    }
    if (mode == Mode::Correction) {
        bool marked = false;
        for (int row = 1; row <= SlipGrid::RowCount && !marked; ++row)
            marked = !grid.cell(row, SlipGrid::Mark).isEmpty();
        if (!marked) {
            refuse(r, nothingMarkedText(), true);
            return false;
        }
    }
    // Purchases and returns stop here on an unreadable week setting, because buildSlip() would
    // otherwise give them week 1. Orders and corrections go on with that week.
    if ((mode == Mode::Purchase || mode == Mode::Return) && !parseSettingsDate(s.weekSet).isValid()) {
        refuse(r, weekSetErrorText(s.inst.installDir), true);
        return false;
    }
    return true;
}

// Copies what the poster needs out of the header and grid. Relies on check() having passed: it
// reads rows 1 to lineCount() only and turns unreadable figures into 0.
PostingSlip SlipPosting::buildSlip(const PostingHeader& header, const SlipGrid& grid,
                                   const QString& day) const {
    const core::Settings& s = m_s.settings;
    PostingSlip slip;
    slip.mode = header.mode;
    slip.businessDay = QDate::fromString(day, u"yyyyMMdd"_s);
    slip.today = m_s.clock.today();
    if (header.loaded)
        slip.loadedSlipNumber = header.loadedSlipNumber;
    const QDate orderDate = header.orderDate;
    slip.orderDate = orderDate.isValid() ? orderDate : slip.today;
    // The header has one date field for both uses. Returns and corrections set neither date.
    if (header.mode == Mode::Order)
        slip.deliveryDate = header.deliveryDate;
    else if (header.mode == Mode::Purchase)
        slip.purchaseDate = header.deliveryDate;
    if (header.supplier) {
        slip.supplierCode = header.supplier->code;
        slip.supplierName = header.supplier->name;
    }
    slip.hasSupplier = header.supplier.has_value();
    if (header.shop)
        slip.shopCode = header.shop->code;
    if (header.staff)
        slip.staffCode = header.staff->codeText();
    slip.supplierSlipNumber = header.supplierSlipNumber;
    const QDate weekSet = parseSettingsDate(s.weekSet);
    slip.weekNumber = weekSet.isValid() ? weekNumber(weekSet, slip.businessDay) : 1;

    for (int row = 1; row <= grid.lineCount(); ++row) {
        PostingLine line;
        line.row = int(cellNumber(grid.cell(row, SlipGrid::No)).value_or(row));
        // The code of the looked-up goods wins over the cell; the cell serves only for a row
        // without a goods record.
        line.goodsCode = grid.goods(row) ? grid.goods(row)->code : grid.goodsCode(row);
        line.quantity = numberOf(grid.cell(row, SlipGrid::Quantity));
        line.price = numberOf(grid.cell(row, SlipGrid::Price));
        if (header.mode == Mode::Correction)
            line.mark = grid.cell(row, SlipGrid::Mark);
        line.shownStock = numberOf(grid.cell(row, SlipGrid::Stock));
        line.outstanding = numberOf(grid.cell(row, SlipGrid::Outstanding));
        line.outstandingAmount = grid.outstandingAmount(row);
        // Rows added below a loaded slip have no order row behind them: with 3 rows loaded, grid
        // row 4 keeps the default processing number.
        if (header.loaded && row - 1 < header.loadedRows.size())
            line.processingNumber = header.loadedRows[row - 1].processingNumber;
        slip.lines.push_back(line);
    }
    return slip;
}

PostSlipResult SlipPosting::run(const PostingHeader& header, const SlipGrid& grid,
                                const EntryCheck& entryCheck) {
    PostSlipResult r;
    if (!check(header, grid, entryCheck, r))
        return r;

    const core::Settings& s = m_s.settings;
    const Mode mode = header.mode;
    // Read after check(), so the day is the one that stands once the business day re-check has
    // passed.
    const QString day = m_day.businessDay.day();
    PostingSlip slip = buildSlip(header, grid, day);

    // The LAN lock spans everything from the serial to the last file written.
    core::LanLock::Guard lock;
    if (s.lanMode() && m_day.lanLock) {
        lock = m_day.lanLock->acquire(core::lockwait::make(m_messageLine, m_s.prompt));
        if (!lock.mayPost()) {
            // Only a failed lock opens an error box. In any other state that forbids posting, the
            // text is just recorded and the message line cleared.
            if (lock.state() == core::LanLock::State::Failed)
                m_s.prompt.error(lock.errorText());
            r.message = lock.errorText();
            if (m_messageLine)
                m_messageLine(QString());
            return r;
        }
    }

    SlipPoster poster(m_s, m_day, m_messageLine);
    poster.setEngineSleep(m_engineSleep);
    poster.setWriting([this] {
        if (m_messageLine)
            m_messageLine(processingText());
    });
    const PostOutcome out = poster.post(slip);
    if (!out.posted()) {
        r.message = out.message;
        if (out.status == PostOutcome::Status::Failed)
            r.outcome = PostSlipResult::Outcome::Failed;
        // Clears the processing text, which would otherwise stay on the message line after an
        // unsuccessful posting.
        if (m_messageLine)
            m_messageLine(QString());
        // Any other unposted status keeps the outcome Refused and opens no box here; its text is
        // only in r.message.
        if (out.status == PostOutcome::Status::Failed) {
            if (out.engineError)
                m_s.prompt.error(r.message);
            else
                m_s.prompt.message(r.message);
        }
        return r;
    }

    const PostingResult& posted = out.rows;
    r.outcome = PostSlipResult::Outcome::Posted;
    r.slipNumber = posted.slipNumber;
    r.serial = posted.serial;
    if (takesNewSerial(mode, header.loaded))
        r.closingMessage = closingText(r.slipNumber);
    // Index i is grid row i + 1, because buildSlip() adds the lines from row 1 without gaps.
    // posted.lines must hold an entry for each slip line, as only the other two sizes are tested.
    for (size_t i = 0; i < slip.lines.size() && i < r.lineStock.size(); ++i) {
        r.lineStock[i] = posted.lines[i].stock;
        r.lineUnitCost[i] = posted.lines[i].unitCost;
    }
    r.logWritten = out.files.logWritten;
    r.reportUpdated = out.files.reportUpdated;
    r.stationUpdated = out.files.stationUpdated;
    // The slip is already in the database, so these are notices only. At most one of the two boxes
    // appears, with the general file error taking precedence over the report's.
    if (!out.fileStepsError.isEmpty())
        m_s.prompt.error(out.fileStepsError);
    else if (out.files.logWritten && !out.files.reportUpdated)
        m_s.prompt.error(reportFailedText(r.slipNumber, out.files.reportError));
    r.counterWritten = out.counterWritten;
    if (!out.counterWritten)
        m_s.prompt.error(counterFailedText(out.counterError));

    // The serial the order mode's slip number field shows next, as the header works it out. The
    // log's serial was read just now, under the lock of the slip's append.
    core::SlipCounter counter(s.inst.numwriteIni());
    const int logSerial = m_day.log.serial();
    try {
        r.nextSerial = nextSlipSerial(s, logSerial, counter, m_s.db, day);
    } catch (const core::DbError&) {
        // A database error here must not leave run() as an exception, since the slip is posted and
        // the window has to learn that. The serial shown is then the plain one from the source,
        // not moved past those in use.
        r.nextSerial = core::SlipSerial::normalise(s.stocking() ? logSerial : counter.read());
    }

    // Released only after the log, counter and next serial have been read, so they belong to the
    // same locked sequence. The message line comes last: the closing text replaces the processing
    // text, or an empty one clears it.
    lock.release();
    if (m_messageLine)
        m_messageLine(r.closingMessage);
    return r;
}

} // namespace procura
