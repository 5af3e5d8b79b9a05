#include "PostingKey.h"

#include "CellEditor.h"
#include "LinesEntry.h"
#include "Procura_main.h"
#include "SlipGridDelegate.h"
#include "SlipGridModel.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace procura {

PostingKey::PostingKey(Tfrm_OrderInputMain& window) : m_w(window) {}

QString PostingKey::labelsNotBuiltText() {
    return u"ラベル発行はこの版ではまだ使えません"_s;
}

// Every text orders::SlipPosting puts in the message line (the business day stop, the LAN wait bar, the
// processing line, the closing message) is painted at once: the posting runs without returning
// to the event loop.
void PostingKey::messageLine(const QString& text) {
    m_w.showMessage(text);
    if (text == orders::SlipPosting::processingText())
        m_w.key(10)->hide();
    m_w.pnlMessage->repaint();
}

void PostingKey::focusRow(int row) {
    if (row < 1 || row > SlipGrid::RowCount)
        return;
    m_w.grdMain->setFocus();
    m_w.grdMain->setCurrentIndex(m_w.m_gridModel->index(row - 1, SlipGrid::Quantity));
}

// F10 comes to the window before the cell editor sees it. A cell whose editor holds text the
// cell does not hold yet is confirmed as Enter would confirm it (lookup, limits, amount,
// totals), and the posting waits for the next F10: what is posted is then what the screen shows.
bool PostingKey::finishOpenCell() {
    auto* delegate = qobject_cast<SlipGridDelegate*>(m_w.grdMain->itemDelegate());
    LinesEntry* lines = m_w.lines();
    if (!delegate || !delegate->editor() || !lines)
        return false;
    const QModelIndex at = m_w.grdMain->currentIndex();
    if (!at.isValid() || delegate->editor()->text() == m_w.m_grid.cell(at.row() + 1, at.column()))
        return false;
    delegate->finishEditing(true);
    lines->confirmCell();
    return true;
}

orders::PostSlipResult PostingKey::run(const SlipHeader& header) {
    OrderEntryState& state = m_w.m_state;
    core::StoreServices& ctx = m_w.m_ctx;
    const core::Settings& s = ctx.settings;
    StartUp& startUp = *m_w.m_startUp;

    orders::PostSlipResult r;
    if (finishOpenCell())
        return r;
    core::BusinessDay* day = startUp.businessDay();
    core::OperationLog* log = startUp.operationLog();
    core::DailyReport* report = startUp.dailyReport();
    if (!day || !log || !report) {
        // The start-up did not get as far as the day's files: requireSetup() says so.
        m_w.requireSetup();
        return r;
    }

    state.lineStock.fill(0);
    state.lineUnitCost.fill(0);
    state.lineCount = 0;
    for (int row = 1; row <= SlipGrid::RowCount; ++row)
        if (m_w.m_grid.hasCode(row))
            ++state.lineCount;

    orders::SlipPosting post(ctx, {*day, *log, *report, startUp.lanLock()},
                             [this](const QString& text) { messageLine(text); });
    r = post.run(header.posting(), m_w.m_grid, [&] { return header.postingCheck(s, m_w.m_grid); });

    switch (r.outcome) {
    case orders::PostSlipResult::Outcome::Refused:
        focusRow(r.focusRow);
        return r;
    case orders::PostSlipResult::Outcome::Failed:
        // Nothing was kept: the slip stays for another try.
        m_w.key(10)->show();
        return r;
    case orders::PostSlipResult::Outcome::Posted:
        break;
    }

    state.lineStock = r.lineStock;
    state.lineUnitCost = r.lineUnitCost;
    if (r.nextSerial > 0) {
        if (s.stocking())
            state.logSlipNumber = r.nextSerial;
        else
            state.nextSlipNumber = r.nextSerial;
    }

    QString closing = r.closingMessage;
    // The labels of a received slip: label printing is not part of this version, so the user is
    // told rather than left to think they were printed.
    if (header.mode == Mode::Purchase && s.on(s.shirePricecardPrint))
        closing = closing.isEmpty() ? labelsNotBuiltText() : closing + u"　"_s + labelsNotBuiltText();

    m_w.resetSlip();
    m_w.showMessage(closing);
    return r;
}

} // namespace procura
