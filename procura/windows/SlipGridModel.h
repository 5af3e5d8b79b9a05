#pragma once

#include <procura/SlipGrid.h>

#include <QAbstractTableModel>
#include <QStringList>

namespace procura {

// The lines grid's model: a view of the slip's SlipGrid (grid row r is model row r − 1; the
// grid's fixed title row is the horizontal header). Cells are edited as plain text; what a cell
// accepts and what follows an entry is decided by the line entry, not here.
class SlipGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SlipGridModel(SlipGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The texts of the title row; empty until the start-up sets them.
    void setHeaders(const QStringList& headers);
    QStringList headers() const { return m_headers; }

    // Tells the views that the grid was changed outside the model.
    void gridReset();
    void rowsChanged(int firstRow, int lastRow);

    SlipGrid& grid() { return m_grid; }

private:
    SlipGrid& m_grid;
    QStringList m_headers;
};

} // namespace procura
