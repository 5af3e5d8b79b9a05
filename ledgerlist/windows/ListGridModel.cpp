/*
 * Shows the half-open row range from m_first up to m_end of a grid as a table, answering Qt's
 * roles from the cells and from cellLook. The grid is held by reference, so it must outlive the
 * model and keep its rows in place.
 */
#include "ListGridModel.h"

#include <ledgerlist/ListLook.h>

#include <QColor>

namespace ledgerlist {

ListGridModel::ListGridModel(const ListGrid& grid, int firstRow, int endRow, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid), m_first(firstRow), m_end(endRow) {}

int ListGridModel::rowCount(const QModelIndex& parent) const {
    // With first 3 and end 10 there are 7 rows, and view row 0 is grid row 3. A valid parent is a
    // cell, which has no children.
    return parent.isValid() ? 0 : m_end - m_first;
}

int ListGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant ListGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const size_t at = size_t(m_first + index.row());
    const GridRow& row = m_grid.rows[at];
    switch (role) {
    case Qt::DisplayRole:
        return row.cells[size_t(index.column())];
    case Qt::ForegroundRole: {
        switch (cellLook(m_grid, at, index.column()).ink) {
        case Ink::Total:
            return QColor(0x80, 0x00, 0x00);
        case Ink::Heading:
            return QColor(Qt::blue);
        case Ink::Header:
            return QColor(Qt::black);
        case Ink::Normal:
            // An invalid variant leaves the colour to the view's palette.
            return {};
        }
        return {};
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment v = Qt::AlignTop;
        switch (cellLook(m_grid, at, index.column()).align) {
        case Align::Left:
            return QVariant::fromValue(v | Qt::AlignLeft);
        case Align::Centre:
            return QVariant::fromValue(v | Qt::AlignHCenter);
        case Align::Right:
            return QVariant::fromValue(v | Qt::AlignRight);
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace ledgerlist
