#pragma once

#include <ledgerlist/ListGrid.h>

#include <QAbstractTableModel>

namespace ledgerlist {

// A range of rows of a list grid as a read-only table: the fixed heading rows for the header
// grid, the body for the scrolling one. The grid is read where it lies, so a list of 100,000
// lines opens at once.
class ListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ListGridModel(const ListGrid& grid, int firstRow, int endRow, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const ListGrid& m_grid;
    int m_first;
    int m_end;
};

} // namespace ledgerlist
