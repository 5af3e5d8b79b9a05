/*
 * Shows one SlipGrid to Qt views without copying its cells: reads and edits go straight through to
 * the grid, with model rows counted from 0 and grid rows from 1. Because the grid is shared, a
 * change made to it directly is unknown to the views until gridReset() or rowsChanged() is called
 * after it. The column titles are the one thing kept here.
 */
#include "SlipGridModel.h"

namespace procura {

SlipGridModel::SlipGridModel(SlipGrid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}

int SlipGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children, hence 0.
    return parent.isValid() ? 0 : SlipGrid::RowCount;
}

int SlipGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SlipGrid::ColumnCount;
}

QVariant SlipGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid.cell(index.row() + 1, index.column());
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case SlipGrid::No:
        case SlipGrid::Stock:
        case SlipGrid::Outstanding:
        case SlipGrid::Quantity:
        case SlipGrid::Price:
        case SlipGrid::Amount:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        }
    default:
        return {};
    }
}

bool SlipGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_grid.setCell(index.row() + 1, index.column(), value.toString());
    // Sent after the grid has the new text, since views read the cell again on this signal.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SlipGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant SlipGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    // Fewer titles than columns is allowed; the columns past the last title show an empty one.
    if (role == Qt::DisplayRole)
        return section < m_headers.size() ? m_headers.at(section) : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void SlipGridModel::setHeaders(const QStringList& headers) {
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, SlipGrid::ColumnCount - 1);
}

void SlipGridModel::gridReset() {
    // A reset makes views drop their selection and current cell; rowsChanged() leaves both in
    // place.
    beginResetModel();
    endResetModel();
}

void SlipGridModel::rowsChanged(int firstRow, int lastRow) {
    // Both arguments are grid rows and inclusive: rowsChanged(2, 3) refreshes model rows 1 and 2.
    emit dataChanged(index(firstRow - 1, 0), index(lastRow - 1, SlipGrid::ColumnCount - 1));
}

} // namespace procura
