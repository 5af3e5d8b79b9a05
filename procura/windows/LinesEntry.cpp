#include "LinesEntry.h"

#include "CellEditor.h"
#include "Ex_Kanaken.h"
#include "MsgCheckInfo.h"
#include "MultiCodeCheck.h"
#include "Procura_main.h"
#include "SlipGridDelegate.h"
#include "SlipGridModel.h"

#include <core/DbError.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

using C = SlipGrid::Column;

template <class T> T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    Q_ASSERT_X(c, "LinesEntry", "a widget of the main window is missing");
    return c;
}

bool isEnter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

} // namespace

LinesEntry::LinesEntry(Tfrm_OrderInputMain& window, core::StoreServices& ctx)
    : m_w(window), m_ctx(ctx), m_options(LineOptions::from(ctx.settings)), m_lookup(ctx.db, m_options) {
    grdMain = child<QTableView>(m_w, u"grdMain"_s);
    grdTotal = child<QTableWidget>(m_w, u"grdTotal"_s);
    txtShiire = child<QLineEdit>(m_w, u"txtShiire"_s);
    txtShop = child<QLineEdit>(m_w, u"txtShop"_s);
    for (int n = 1; n <= 11; ++n)
        m_keys[size_t(n)] = child<QPushButton>(m_w, u"btnF%1"_s.arg(n));

    m_delegate = new SlipGridDelegate(*this, this);
    grdMain->setItemDelegate(m_delegate);
    grdMain->installEventFilter(this);
    connect(grdMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { applyCellRules(); });
    connect(qApp, &QApplication::focusChanged, this, &LinesEntry::focusChanged);
}

LinesEntry::~LinesEntry() {
    // The grid outlives this object by a moment while the window is destroyed.
    grdMain->removeEventFilter(this);
    grdMain->setItemDelegate(new QStyledItemDelegate(grdMain));
}

template <class F> void LinesEntry::guarded(F&& f) {
    try {
        f();
    } catch (const core::DbError& e) {
        m_ctx.prompt.error(e.text());
    }
}

LineRules LinesEntry::rules() const {
    return LineRules(m_w.mode(), m_w.state().slipLoaded, m_options);
}

Mode LinesEntry::mode() const {
    return m_w.mode();
}

const SlipGrid& LinesEntry::grid() const {
    return m_w.grid();
}

QString LinesEntry::shopText() const {
    return txtShop->text();
}

bool LinesEntry::editable(int row, int column) const {
    return rules().editable(m_w.grid(), row, column);
}

bool LinesEntry::accepts(int column, const QString& text, QChar c) const {
    return rules().accepts(column, text, c);
}

int LinesEntry::currentRow() const {
    const QModelIndex i = grdMain->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int LinesEntry::currentColumn() const {
    const QModelIndex i = grdMain->currentIndex();
    return i.isValid() ? i.column() : int(C::Code);
}

bool LinesEntry::inGrid(const QWidget* w) const {
    return w && (w == grdMain || grdMain->isAncestorOf(w));
}

void LinesEntry::goTo(int row, int column, bool edit) {
    row = std::clamp(row, 1, int(SlipGrid::RowCount));
    const QModelIndex i = m_w.gridModel()->index(row - 1, column);
    if (grdMain->currentIndex() == i)
        applyCellRules();
    else
        grdMain->setCurrentIndex(i);
    grdMain->scrollTo(i);
    if (edit && editable(row, column))
        grdMain->edit(i);
}

void LinesEntry::applyCellRules() {
    const SlipGrid& g = m_w.grid();
    const int row = currentRow();
    const LineRules r = rules();
    key(6)->setVisible(r.goodsSearchShown(g, row));
    if (g.hasCode(1)) {
        key(3)->setVisible(!(mode() == Mode::Purchase && m_w.state().slipLoaded));
    } else {
        key(3)->hide();
        key(10)->hide();
    }
    m_w.showGoodsDetail(g.detail(row, m_options.priceLevel(mode())));
    if (m_options.stocking && m_w.historyPanel()->isVisible())
        m_w.refreshHistory(false);
}

// After a dialog of line entry closed: the window is active again and the grid has the focus.
void LinesEntry::backToGrid() {
    m_w.activateWindow();
    grdMain->setFocus();
}

void LinesEntry::refreshGrid() {
    m_w.gridModel()->rowsChanged(1, SlipGrid::RowCount);
}

void LinesEntry::showTotals() {
    const SlipGrid& g = m_w.grid();
    grdTotal->item(0, 1)->setText(QString::number(g.totalQuantity()));
    grdTotal->item(0, 2)->setText(QString::number(g.totalAmount()));
}

void LinesEntry::showVerdict(const Verdict& v, int row, int column) {
    if (!v.inBox) {
        m_w.showMessage(v.message);
        return;
    }
    m_ctx.prompt.message(v.message);
    goTo(v.row ? v.row : row, column);
    grdMain->setFocus();
}

bool LinesEntry::recomputeTotals() {
    const Verdict v = rules().recomputeTotals(m_w.grid());
    if (!v.ok) {
        key(10)->hide();
        if (v.inBox)
            m_ctx.prompt.message(v.message);
        else
            m_w.showMessage(v.message);
        return false;
    }
    showTotals();
    key(10)->show();
    return true;
}

bool LinesEntry::checkLines() {
    const Verdict v = rules().checkLines(m_w.grid());
    if (v.ok)
        return true;
    m_ctx.prompt.message(v.message);
    grdMain->setFocus();
    return false;
}

void LinesEntry::discardingSlip(const std::function<void()>& change) {
    const QScopedValueRollback<bool> noCheck(m_checking, true);
    change();
}

// ---------------------------------------------------------------------------------------------
// Enter in the cells

void LinesEntry::confirmCell() {
    const int row = currentRow();
    const int column = currentColumn();
    guarded([&] {
        if (column == C::Code)
            enterCode(row);
        else if (column == C::Quantity && editable(row, column))
            enterQuantity(row);
        else if (column == C::Price && editable(row, column))
            enterPrice(row);
    });
}

void LinesEntry::enterCode(int row) {
    SlipGrid& g = m_w.grid();
    const QString text = g.cell(row, C::Code);
    if (text.isEmpty())
        return;
    if (m_w.state().slipLoaded) {
        goTo(row, C::Quantity);
        return;
    }
    orders::LookupResult r = m_lookup.find(text, mode());
    switch (r.status) {
    case orders::LookupResult::Status::Empty:
        return;
    case orders::LookupResult::Status::Found:
        takeGoods(row, *r.goods);
        return;
    case orders::LookupResult::Status::Duplicate: {
        TfrmMultiCodeCheck choice(r.candidates, &m_w);
        const bool chosen = choice.exec() == QDialog::Accepted && !choice.chosenCode().isEmpty();
        backToGrid();
        if (!chosen) {
            failEntry(row, {});
            return;
        }
        // The goods chosen is taken by its 商品コード, whatever the shape of that code.
        const std::optional<orders::FoundGoods> goods = m_lookup.byGoodsCode(choice.chosenCode(), mode());
        if (!goods) {
            failEntry(row, orders::GoodsLookup::notFoundMessage());
            return;
        }
        takeGoods(row, *goods);
        return;
    }
    default:
        failEntry(row, r.message);
        return;
    }
}

void LinesEntry::takeGoods(int row, const orders::FoundGoods& goods) {
    SlipGrid& g = m_w.grid();
    const orders::FillResult f = m_lookup.fill(g, row, goods, mode(), txtShiire->text());
    refreshGrid();
    recomputeTotals();
    switch (f.status) {
    case orders::FillResult::Status::Filled: {
        const core::Settings& s = m_ctx.settings;
        if (mode() == Mode::Purchase && s.labelSelectShiire == 2 && s.on(s.kaiTagPrint))
            key(2)->show();
        goTo(f.row, C::Quantity);
        break;
    }
    case orders::FillResult::Status::Jumped:
        goTo(f.row, C::Quantity);
        break;
    case orders::FillResult::Status::NoStock:
        m_ctx.prompt.message(f.message);
        goTo(f.row, C::Code);
        break;
    }
}

void LinesEntry::failEntry(int row, const QString& message) {
    if (!message.isEmpty())
        m_ctx.prompt.message(message);
    const int at = orders::GoodsLookup::clearFailedEntry(m_w.grid(), row);
    refreshGrid();
    recomputeTotals();
    goTo(at, C::Code);
}

void LinesEntry::enterQuantity(int row) {
    const LineRules r = rules();
    const Verdict v = r.enterQuantity(m_w.grid(), row);
    if (!v.ok) {
        showVerdict(v, row, C::Quantity);
        return;
    }
    m_w.showMessage({});
    refreshGrid();
    if (!recomputeTotals())
        return;
    const CellPos next = r.afterQuantity(row);
    goTo(next.row, next.column, next.edit);
}

void LinesEntry::enterPrice(int row) {
    SlipGrid& g = m_w.grid();
    const LineRules r = rules();
    const LineRules::PriceEntry e = r.enterPrice(g, row);
    if (!e.verdict.ok) {
        showVerdict(e.verdict, row, C::Price);
        return;
    }
    m_w.showMessage({});
    refreshGrid();
    if (e.differsFromMaster) {
        const qint64 price = LineRules::number(g.cell(row, C::Price)).value_or(0);
        const QString code = g.goodsCode(row);
        bool written = false;
        if (m_options.mayWriteMasterPrice()) {
            TfrmMsgCheckInfo confirm(&m_w);
            const bool yes = confirm.exec() == QDialog::Accepted;
            backToGrid();
            if (yes) {
                m_lookup.writeMasterPrice(g, row, price, m_ctx.clock.now());
                written = true;
            }
        }
        if (core::OperationLog* log = m_w.startUp().operationLog())
            LineRules::writePriceChange(*log, mode(), written, e.masterPrice, code, price);
    }
    if (!recomputeTotals())
        return;
    r.markPriceChange(g, row);
    refreshGrid();
    const CellPos next = r.afterPrice(g, row);
    goTo(next.row, next.column, next.edit);
}

// ---------------------------------------------------------------------------------------------
// The line keys

void LinesEntry::btnF3Click() {
    m_delegate->finishEditing(true);
    SlipGrid& g = m_w.grid();
    const int row = currentRow();
    if (mode() == Mode::Correction) {
        if (g.hasCode(row)) {
            const Verdict v = rules().toggleCancel(g, row);
            refreshGrid();
            if (!v.ok)
                showVerdict(v, row, C::Quantity);
            else if (recomputeTotals())
                goTo(row + 1, currentColumn());
        }
    } else if (m_ctx.prompt.question(u"削除しますか?"_s)) {
        QScrollBar* bar = grdMain->verticalScrollBar();
        const int top = bar->value();
        g.removeRow(row);
        refreshGrid();
        recomputeTotals();
        const int free = g.firstRowWithoutCode();
        goTo(free ? free : row, C::Code);
        bar->setValue(top);
    }
    if (!g.hasCode(1)) {
        key(10)->hide();
        key(4)->hide();
    }
    grdMain->setFocus();
}

bool LinesEntry::btnF4Click() {
    const QString caption = key(4)->text();
    const bool cancelAll = mode() == Mode::Correction && caption == u"F4 一括取消"_s;
    const bool receiveAll = mode() == Mode::Purchase && caption == u"F4 一括入荷"_s;
    if (!cancelAll && !receiveAll)
        return false;
    m_delegate->finishEditing(true);
    SlipGrid& g = m_w.grid();
    const LineRules r = rules();
    const Verdict v = cancelAll ? r.cancelAll(g) : r.receiveAll(g);
    refreshGrid();
    if (!v.ok)
        showVerdict(v, v.row ? v.row : currentRow(), C::Quantity);
    if (recomputeTotals())
        grdMain->setFocus();
    return true;
}

void LinesEntry::btnF5Click() {
    if (mode() != Mode::Purchase)
        return;
    m_delegate->finishEditing(true);
    SlipGrid& g = m_w.grid();
    const int row = currentRow();
    if (g.hasCode(row)) {
        const Verdict v = rules().toggleReceived(g, row);
        refreshGrid();
        if (!v.ok)
            showVerdict(v, row, C::Quantity);
        else if (recomputeTotals())
            goTo(row + 1, currentColumn());
    }
    grdMain->setFocus();
}

void LinesEntry::btnF6Click() {
    m_delegate->finishEditing(true);
    SlipGrid& g = m_w.grid();
    QString code;
    {
        TfrmEx_Kanaken search(m_ctx.db, m_ctx.prompt, &m_w);
        if (search.exec() == QDialog::Accepted)
            code = search.chosenCode();
    }
    backToGrid();
    const int free = g.firstRowWithoutCode();
    if (code.isEmpty()) {
        goTo(free ? free : currentRow(), C::Code, true);
        return;
    }
    // The goods goes into the row that takes a new line: the current one, or when that already
    // holds goods the first row without a code, so no line is overwritten.
    const int row = g.hasCode(currentRow()) && free ? free : currentRow();
    guarded([&] {
        // The goods chosen is taken by its 商品コード, whatever the shape of that code.
        const std::optional<orders::FoundGoods> goods = m_lookup.byGoodsCode(code, mode());
        goTo(row, C::Code);
        if (!goods)
            failEntry(row, orders::GoodsLookup::notFoundMessage());
        else
            takeGoods(row, *goods);
    });
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

bool LinesEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdMain && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (isEnter(ke)) {
            confirmCell();
            return true;
        }
        // A character typed on a cell starts its editor only when the cell may be edited and the
        // character passes the column's filter; nothing else happens on a locked cell.
        const QString text = ke->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                           !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            const int row = currentRow();
            const int column = currentColumn();
            if (!editable(row, column) || !accepts(column, QString(), text.at(0)))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Leaving the grid for another control of this window runs the line check; when it fails the
// focus comes back to the grid. Message boxes and dialogs taking the focus are not a leave.
void LinesEntry::focusChanged(QWidget* old, QWidget* now) {
    if (m_checking || !old || !now || now->window() != &m_w || !inGrid(old) || inGrid(now))
        return;
    m_checking = true;
    checkLines();
    m_checking = false;
}

} // namespace procura
