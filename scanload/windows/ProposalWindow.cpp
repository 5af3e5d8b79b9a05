/*
 * Shows order proposals for a chosen supplier in an editable grid beside two charts, and stages
 * the wanted lines as an import. Choosing a supplier fills the screen object, and reload() then
 * brings the grid, labels and charts in line with it. Moving to another row redraws the charts.
 * Keys pass through handleKey, where an open quantity cell is confirmed before Enter moves on or
 * F10 stages, and a refused quantity holds both back.
 */
#include "ProposalWindow.h"

#include "ProposalModel.h"

#include <platform/Prompt.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/FunctionKeyBar.h>

#include <core/DbError.h>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QChartView* chartView(QWidget* parent, const QString& name, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* v = new QChartView(chart, parent);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    v->setFocusPolicy(Qt::NoFocus);
    return v;
}

// The new series has no owner yet; it gets one when replaceSeries adds it to a chart.
QLineSeries* series(const QString& name, const std::vector<QPointF>& points) {
    auto* s = new QLineSeries;
    s->setName(name);
    for (const QPointF& p : points)
        s->append(p);
    return s;
}

// Rebuilds the chart from nothing: old series and axes go, and the chart takes ownership of the
// new ones.
void replaceSeries(QChartView* view, const std::vector<QLineSeries*>& all, double xMin, double xMax) {
    QChart* c = view->chart();
    c->removeAllSeries();
    // removeAxis hands the axis back to the caller, so it must be deleted here. axes() returns a
    // list of its own, which the removal does not disturb.
    for (QAbstractAxis* a : c->axes())
        c->removeAxis(a), delete a;
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setRange(xMin, xMax);
    x->setLabelFormat(u"%d"_s);
    // Whole weeks and months, with 0 (now) on a tick.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    // A range of -7 to 8 spans 15 and gets a tick every 2, while months 1 to 12 span 11 and get
    // one each.
    x->setTickInterval(xMax - xMin > 12 ? 2 : 1);
    y->setLabelFormat(u"%d"_s);
    double top = 1;
    for (QLineSeries* s : all)
        for (const QPointF& p : s->points())
            top = std::max(top, p.y());
    // Leaves a tenth of headroom above the highest point and never goes below 4: a top of 50 gives
    // 55, a top of 3 gives 4. Points below zero fall outside the axis.
    y->setRange(0, std::max(4.0, top * 1.1));
    y->applyNiceNumbers();
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // A series can be attached to an axis only when both belong to the chart, hence axes first,
    // then the series, then the attaching.
    for (QLineSeries* s : all) {
        c->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

} // namespace

ProposalWindow::ProposalWindow(core::StoreServices& ctx, const ScanloadSettings& options, bool append,
                               QWidget* parent)
    : plat::KeyDialog(u"ProposalWindow"_s, u"発注提案"_s, QSize(1180, 720), parent), m_ctx(ctx),
      m_screen(ctx, options, append) {
    setFont(plat::fonts::gothic(14));
    // Runs in the constructor body because it reads the supplier list out of m_screen, which must
    // exist by then.
    buildWidgets();
}

ProposalWindow::~ProposalWindow() = default;

void ProposalWindow::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"仕入先"_s, this));
    cmbShiire = new QComboBox(this);
    cmbShiire->setObjectName(u"cmbShiire"_s);
    cmbShiire->addItems(m_screen.supplierItems());
    cmbShiire->setMinimumWidth(320);
    top->addWidget(cmbShiire);
    lblLead = new QLabel(this);
    lblLead->setObjectName(u"lblLead"_s);
    top->addWidget(lblLead, 1);
    lblCount = new QLabel(this);
    lblCount->setObjectName(u"lblCount"_s);
    top->addWidget(lblCount);
    page->addLayout(top);

    auto* body = new QHBoxLayout;
    grdProposal = new QTableView(this);
    grdProposal->setObjectName(u"grdProposal"_s);
    m_model = new ProposalModel(m_screen, this);
    // Each cell editor is put under the window's key preview as it opens, so its Enter and Esc
    // arrive in handleKey.
    m_delegate = new ProposalDelegate([this](plat::CellEditor* e) { previewKeys(e); }, this);
    grdProposal->setModel(m_model);
    grdProposal->setItemDelegate(m_delegate);
    grdProposal->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProposal->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdProposal->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    grdProposal->setTabKeyNavigation(true);
    grdProposal->verticalHeader()->setDefaultSectionSize(22);
    grdProposal->horizontalHeader()->setStretchLastSection(true);
    grdProposal->setColumnWidth(ProposalScreen::Code, 120);
    grdProposal->setColumnWidth(ProposalScreen::Name, 170);
    for (int c :
         {int(ProposalScreen::Stock), int(ProposalScreen::Outstanding), int(ProposalScreen::WeeklySales),
          int(ProposalScreen::CoverWeeks), int(ProposalScreen::Quantity)})
        grdProposal->setColumnWidth(c, 62);
    body->addWidget(grdProposal, 3);
    auto* charts = new QVBoxLayout;
    chtWeeks = chartView(this, u"chtWeeks"_s, u"週販と在庫見込（週）"_s);
    chtMonths = chartView(this, u"chtMonths"_s, u"月販と月末在庫（月）"_s);
    charts->addWidget(chtWeeks);
    charts->addWidget(chtMonths);
    body->addLayout(charts, 2);
    page->addLayout(body, 1);

    pnlKeys = new plat::FunctionKeyBar(this, this);
    pnlKeys->setObjectName(u"pnlKeys"_s);
    pnlKeys->setButtonLook(QSize(100, 34), plat::fonts::gothic(14));
    plat::KeyStates keys{};
    // Every key starts hidden; the two in use are then set by their number.
    for (int n = 1; n <= plat::FunctionKeyBar::KeyCount; ++n)
        keys[size_t(n)].shown = false;
    keys[1] = {u"F1 戻る"_s, true, true};
    keys[10] = {u"F10 取込"_s, true, true};
    pnlKeys->paint(keys);
    connect(pnlKeys->action(1), &QAction::triggered, this, [this] { btnF1Click(); });
    connect(pnlKeys->action(10), &QAction::triggered, this, [this] {
        // A quantity still being typed is confirmed first, and a refusal stops the import before
        // its question is asked.
        if (confirmEditor())
            btnF10Click();
    });
    page->addWidget(pnlKeys);

    // The selection model comes into being with setModel, so this connection has to follow it.
    connect(grdProposal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { showChart(now.row()); });
    // A refused quantity is told once the grid has finished moving (a box may not open inside it).
    connect(m_model, &ProposalModel::refused, this, [this](const QString& why) {
        // The flag is set at once although the box waits in the event queue, because confirmEditor
        // reads it as soon as the edit has ended.
        m_lastRefused = true;
        QMetaObject::invokeMethod(
            this, [this, why] { m_ctx.prompt.message(why); }, Qt::QueuedConnection);
    });
    previewKeys(cmbShiire);
    previewKeys(grdProposal);
    cmbShiire->setFocus();
}

void ProposalWindow::chooseSupplier(int i) {
    // A text here stops the choice before anything is loaded, and the grid keeps its present
    // lines.
    if (const QString e = m_screen.weekSetError(); !e.isEmpty()) {
        m_ctx.prompt.error(e);
        return;
    }
    try {
        m_screen.choose(i);
    } catch (const core::DbError& e) {
        m_ctx.prompt.error(e.text());
    }
    // Also reached after a database error, so the grid and labels show whatever the screen holds
    // then.
    reload();
    if (m_model->rowCount() > 0) {
        // Setting the current cell also draws the charts of the first line, through
        // currentRowChanged.
        grdProposal->setCurrentIndex(m_model->index(0, ProposalScreen::Quantity));
        grdProposal->setFocus();
    }
}

void ProposalWindow::reload() {
    m_model->reset();
    lblLead->setText(m_screen.leadText());
    lblCount->setText(u"提案 %1件 / %2件"_s.arg(m_screen.chosenLines()).arg(m_screen.lines().size()));
    // The reset has just cleared the current cell, so row() is -1 here and the screen is asked for
    // the chart of no line. Callers select a row afterwards.
    showChart(grdProposal->currentIndex().row());
}

void ProposalWindow::showChart(int row) {
    const ProposalChart c = m_screen.chart(row);
    std::vector<QPointF> weeks, projected, months, stock;
    // Eight weeks of sales end at now: index 0 lands on x = -7 and index 7 on x = 0.
    for (int i = 0; i < 8; ++i)
        weeks.emplace_back(i - 7, double(c.weeks[size_t(i)]));
    // The projection starts at x = 0, where the sales line ends, and runs to the right.
    for (size_t w = 0; w < c.projected.size(); ++w)
        projected.emplace_back(double(w), c.projected[w]);
    for (int m = 0; m < 12; ++m) {
        months.emplace_back(m + 1, double(c.months[size_t(m)]));
        stock.emplace_back(m + 1, double(c.monthStock[size_t(m)]));
    }
    // Nine projected points give a right edge of 8. With none, 0 - 1 is -1 and the edge becomes 1;
    // the size is made a double first because an unsigned 0 - 1 would wrap to a huge number.
    replaceSeries(chtWeeks, {series(u"週販"_s, weeks), series(u"在庫見込"_s, projected)}, -7,
                  std::max<double>(1, double(c.projected.size()) - 1));
    replaceSeries(chtMonths, {series(u"月販"_s, months), series(u"月末在庫"_s, stock)}, 1, 12);
}

// Ends an open edit by committing it and returns false if the quantity was refused. With no editor
// open there is nothing to refuse, so it returns true.
bool ProposalWindow::confirmEditor() {
    if (!m_delegate->editor())
        return true;
    // Cleared first, since a cell left earlier by Tab or the mouse may have set it. The commit
    // runs through setData, whose refused() signal sets it again before finishEditing returns.
    m_lastRefused = false;
    m_delegate->finishEditing(true);
    lblCount->setText(u"提案 %1件 / %2件"_s.arg(m_screen.chosenLines()).arg(m_screen.lines().size()));
    return !m_lastRefused;
}

void ProposalWindow::btnF1Click() {
    // The open cell is dropped without a commit, so leaving cannot raise a refusal.
    m_delegate->finishEditing(false);
    reject();
}

void ProposalWindow::btnF10Click() {
    if (m_screen.chosenLines() == 0) {
        m_ctx.prompt.message(u"取り込む提案がありません"_s);
        return;
    }
    if (!m_ctx.prompt.question(m_screen.stageQuestion()))
        return;
    try {
        const ImportOutcome r = m_screen.stage();
        // Three endings: nothing staged, which shows the import's own message; staged without a
        // result file, which shows the count and that message; and staged in full, which shows the
        // accepted and rejected counts.
        if (!r.committed())
            m_ctx.prompt.message(r.message);
        else if (r.status == ImportOutcome::Status::ResultFileError)
            m_ctx.prompt.message(u"%1件を取り込みました\n%2"_s.arg(r.counts.valid).arg(r.message));
        else
            m_ctx.prompt.message(
                u"%1件を取り込みました（未取込 %2件）\n反映で発注してください"_s.arg(r.counts.valid)
                    .arg(r.counts.rejected));
    } catch (const core::DbError& e) {
        m_ctx.prompt.error(e.text());
    }
    // The list is read again after every outcome, a database error included, and the cursor
    // returns to the first line.
    reload();
    if (m_model->rowCount() > 0)
        grdProposal->setCurrentIndex(m_model->index(0, ProposalScreen::Quantity));
}

// Returns true when the key has been dealt with here and false to let it go on to the widget.
bool ProposalWindow::handleKey(QObject* watched, int key) {
    switch (plat::FunctionKeyBar::keyNumber(key)) {
    case 0:
        break;
    case 1:
        return pnlKeys->press(key);
    case 10:
        // Taken always; the open cell is confirmed first, as Enter confirms it.
        pnlKeys->press(key);
        // The result of press() is not passed on, so F10 never reaches the grid or an open editor.
        return true;
    default:
        return pnlKeys->press(key);
    }
    // Without an open editor Esc falls through to the Enter test and is returned as not taken.
    if (key == Qt::Key_Escape && m_delegate->editor()) {
        m_delegate->finishEditing(false); // the cell keeps what it held
        grdProposal->setFocus();
        return true;
    }
    if (!isEnter(key))
        return false;
    // Enter in the supplier box loads that supplier; merely changing the selection loads nothing.
    if (watched == cmbShiire) {
        chooseSupplier(cmbShiire->currentIndex());
        return true;
    }
    const bool editing = m_delegate->editor() != nullptr;
    // After a refusal the cursor stays on the same row, and the queued box then gives the reason.
    if (editing && !confirmEditor()) {
        grdProposal->setFocus();
        return true;
    }
    // Confirmed: on to the quantity of the next line.
    const int row = grdProposal->currentIndex().row();
    // On the last line the cursor stays: with 3 rows and row 2, 3 < 3 fails. With no current cell
    // row is -1, so Enter goes to the first line.
    if (row + 1 < m_model->rowCount())
        grdProposal->setCurrentIndex(m_model->index(row + 1, ProposalScreen::Quantity));
    grdProposal->setFocus();
    return true;
}

} // namespace scanload
