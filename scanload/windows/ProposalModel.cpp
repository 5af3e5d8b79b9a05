/*
 * Feeds a table view straight from the proposal screen object and holds no rows itself, so a cell
 * shown is what the screen returns at that moment. An edit travels from the delegate's editor
 * through setData to the screen, which takes the quantity or answers with a reason. The delegate
 * opens editors in the quantity column alone and leaves the keys that end an edit to the window.
 */
#include "ProposalModel.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace scanload {

ProposalModel::ProposalModel(ProposalScreen& screen, QObject* parent)
    : QAbstractTableModel(parent), m_screen(screen) {}

int ProposalModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_screen.lines().size());
}

int ProposalModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ProposalScreen::ColumnCount;
}

QVariant ProposalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The editor starts from the same text the cell shows.
    case Qt::EditRole:
        return m_screen.cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == ProposalScreen::Code || index.column() == ProposalScreen::Name ||
                       index.column() == ProposalScreen::Reason
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ProposalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 in the vertical header.
    return orientation == Qt::Horizontal ? QVariant(ProposalScreen::header(section)) : QVariant(section + 1);
}

Qt::ItemFlags ProposalModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ProposalScreen::Quantity)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ProposalModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != ProposalScreen::Quantity)
        return false;
    // An empty answer means the quantity was taken; otherwise it is the reason passed on by
    // refused().
    const QString why = m_screen.setQuantity(index.row(), value.toString());
    if (!why.isEmpty()) {
        emit refused(why);
        return false;
    }
    // The whole row is announced, so the view rereads its other cells along with the quantity.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ProposalScreen::ColumnCount - 1));
    return true;
}

void ProposalModel::reset() {
    // The pair encloses nothing because the screen has already changed by now. Views drop their
    // current cell on a reset, so the caller has to set it again.
    beginResetModel();
    endResetModel();
}

ProposalDelegate::ProposalDelegate(EditorOpened opened, QObject* parent)
    : plat::CellDelegate(parent), m_opened(std::move(opened)) {}

QWidget* ProposalDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (index.column() != ProposalScreen::Quantity)
        return nullptr;
    auto* e = new plat::CellEditor(&ProposalScreen::accepts, parent);
    e->setObjectName(u"cellEditor"_s);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFont(option.font);
    opened(e);
    // The callback may be empty, and calling an empty std::function throws.
    if (m_opened)
        m_opened(e);
    return e;
}

void ProposalDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The base class is told before the editor is destroyed, while the pointer is still good.
    closed(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool ProposalDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == editor()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning false here keeps Qt's delegate from committing or closing the editor by
        // itself, which it would do for these keys. Tab still reaches it below.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace scanload
