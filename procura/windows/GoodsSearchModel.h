#pragma once

#include <procura/GoodsSearch.h>

#include <QAbstractTableModel>
#include <QList>

namespace procura {

// The grid of the goods search window over a GoodsSearch: 商品コード, 商品名カナ, 商品名, ＪＡＮ,
// 型番１, read a screen at a time as the view scrolls down (canFetchMore / fetchMore).
class GoodsSearchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GoodsSearchModel(const core::Database& db, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Runs a search and shows its first screen. A supplier text that is not a whole number
    // searches nothing: false with the message in *error, and the rows shown stay.
    // Throws core::DbError.
    bool search(GoodsSearch::Field field, const QString& text, QString* error);

    // 商品コード of a row, empty outside the rows.
    QString code(int row) const;

private:
    GoodsSearch m_search;
    QList<GoodsSearch::Row> m_rows;
};

} // namespace procura
