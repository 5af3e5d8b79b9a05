/*
 * Connects the lines grid to OrderScreen: key presses, focus changes and line keys become calls on
 * m_entry, which decides what they do to the slip. Rows count from 1 towards OrderScreen and from
 * 0 in the Qt model, so the conversion happens here. The line keys first finish an open cell
 * editor, so that they act on what the user typed. m_checking is shared by the focus check and
 * discardingSlip, and while it is set leaving the grid runs no line check.
 */
#include "LinesEntry.h"

#include "Ex_Kanaken.h"
#include "SlipGridDelegate.h"
#include "SlipGridModel.h"

#include <platform/widgets/CellEditor.h>
#include <platform/widgets/ShowingErrors.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

using C = SlipGrid::Column;

// The Enter of the number pad carries KeypadModifier, so that flag is masked out; Enter together
// with Shift, Ctrl or Alt does not count.
bool isEnter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

} // namespace

LinesEntry::LinesEntry(OrderScreen& entry, plat::Prompt& prompt, QTableView* grid, SlipGridModel* model,
                       const QLineEdit* shop)
    : m_entry(entry), m_prompt(prompt), grdMain(grid), txtShop(shop), m_model(model) {
    m_delegate = new SlipGridDelegate(*this, this);
    grdMain->setItemDelegate(m_delegate);
    grdMain->installEventFilter(this);
    // setModel gives a view a new selection model, so the grid must have its model before this
    // object is built, and a later change of model would lose this connection.
    connect(grdMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_entry.currentRowChanged(currentRow()); });
    connect(qApp, &QApplication::focusChanged, this, &LinesEntry::focusChanged);
}

LinesEntry::~LinesEntry() {
    // The grid outlives this object by a moment while the window is destroyed.
    grdMain->removeEventFilter(this);
    // A view does not own its delegate, so it gets a plain one here in place of m_delegate. The
    // grid is the parent of the replacement and deletes it.
    grdMain->setItemDelegate(new QStyledItemDelegate(grdMain));
}

QString LinesEntry::shopText() const {
    return txtShop->text();
}

// Without a current cell this gives row 1, and currentColumn gives the code column, so callers get
// a usable position even then.
int LinesEntry::currentRow() const {
    const QModelIndex i = grdMain->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int LinesEntry::currentColumn() const {
    const QModelIndex i = grdMain->currentIndex();
    return i.isValid() ? i.column() : int(C::Code);
}

// An open cell editor is a descendant of the grid, so moving between the grid and its editor stays
// inside.
bool LinesEntry::inGrid(const QWidget* w) const {
    return w && (w == grdMain || grdMain->isAncestorOf(w));
}

void LinesEntry::goTo(int row, int column, bool edit) {
    row = std::clamp(row, 1, int(SlipGrid::RowCount));
    const QModelIndex i = m_model->index(row - 1, column);
    // Setting the index that is already current emits no currentChanged, so OrderScreen is told
    // directly; otherwise the connection made in the constructor tells it.
    if (grdMain->currentIndex() == i)
        m_entry.currentRowChanged(row);
    else
        grdMain->setCurrentIndex(i);
    grdMain->scrollTo(i);
    if (edit && m_entry.editable(row, column))
        grdMain->edit(i);
}

// Holds off the line check while change runs, so focus moves it causes cannot pull the user back
// to lines that are being thrown away. The earlier value returns even if change throws.
void LinesEntry::discardingSlip(const std::function<void()>& change) {
    const QScopedValueRollback<bool> noCheck(m_checking, true);
    change();
}

// ---------------------------------------------------------------------------------------------
// Enter and leaving a cell

void LinesEntry::confirmCell() {
    const int row = currentRow();
    const int column = currentColumn();
    plat::showingErrors(m_prompt, [&] { m_entry.confirmCell(row, column); });
}

void LinesEntry::cellLeft(int row, int column) {
    plat::showingErrors(m_prompt, [&] { m_entry.leaveCell(row, column); });
}

// Returns true only when an editor was open and its text differed from the grid's cell. The
// comparison comes first, while the editor still holds its text, and the leave step runs after the
// editor is finished.
bool LinesEntry::leaveOpenCell() {
    plat::CellEditor* e = m_delegate->editor();
    if (!e)
        return false;
    const QModelIndex at = grdMain->currentIndex();
    const bool changed = at.isValid() && e->text() != m_entry.grid().cell(at.row() + 1, at.column());
    m_delegate->finishEditing(true);
    if (at.isValid())
        cellLeft(at.row() + 1, at.column());
    return changed;
}

// The counterpart of leaveOpenCell for abandoning an entry: finishEditing gets false and no
// leaveCell follows.
void LinesEntry::dropOpenCell() {
    m_delegate->finishEditing(false);
}

// ---------------------------------------------------------------------------------------------
// The line keys

void LinesEntry::btnF3Click() {
    leaveOpenCell();
    QScrollBar* bar = grdMain->verticalScrollBar();
    // Remembers the scroll position so that the view does not jump when the lines change; in
    // Correction mode the position is left as lineDelete leaves it.
    const int top = bar->value();
    m_entry.lineDelete(currentRow(), currentColumn());
    if (m_entry.mode() != orders::Mode::Correction)
        bar->setValue(top);
    grdMain->setFocus();
}

// Returns false in modes other than Correction and Purchase, before an open editor is touched;
// otherwise the answer is that of bulkLines.
bool LinesEntry::btnF4Click() {
    if (m_entry.mode() != orders::Mode::Correction && m_entry.mode() != orders::Mode::Purchase)
        return false;
    leaveOpenCell();
    const bool acted = m_entry.bulkLines(currentRow());
    // The grid takes the focus back only if key 10 is shown after the bulk action, so the state is
    // read after bulkLines and not before.
    if (m_entry.key(10).shown)
        grdMain->setFocus();
    return acted;
}

void LinesEntry::btnF5Click() {
    if (m_entry.mode() != orders::Mode::Purchase)
        return;
    leaveOpenCell();
    m_entry.toggleReceived(currentRow(), currentColumn());
    grdMain->setFocus();
}

void LinesEntry::btnF6Click(QWidget* dialogParent) {
    leaveOpenCell();
    QString code;
    {
        TfrmEx_Kanaken search(m_entry.context().db, m_prompt, dialogParent);
        if (search.exec() == QDialog::Accepted)
            code = search.chosenCode();
    }
    dialogParent->activateWindow();
    grdMain->setFocus();
    const int row = currentRow();
    // Runs after a cancelled search as well, with an empty code, so takeSearchedGoods has to cope
    // with that.
    plat::showingErrors(m_prompt, [&] { m_entry.takeSearchedGoods(code, row); });
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

bool LinesEntry::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key. Other keys go on to the grid, whose own handling moves the
    // cell or opens the editor.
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
            // The character is tested against an empty text, as the first one of a new entry, not
            // against what the cell holds now.
            if (!m_entry.editable(row, column) || !m_entry.accepts(column, QString(), text.at(0)))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Leaving the grid for another control of this window runs the line check; when it fails the
// focus comes back to the grid. Message boxes and dialogs taking the focus are not a leave.
void LinesEntry::focusChanged(QWidget* old, QWidget* now) {
    // A null now means the application lost the focus, and a dialog is a different window; neither
    // counts as leaving.
    if (m_checking || !old || !now || now->window() != grdMain->window() || !inGrid(old) || inGrid(now))
        return;
    // Set before checkLines, so that focus changes during the check, or from the setFocus below,
    // do not start a second one.
    const QScopedValueRollback<bool> checking(m_checking, true);
    if (!m_entry.checkLines())
        grdMain->setFocus();
}

} // namespace procura
