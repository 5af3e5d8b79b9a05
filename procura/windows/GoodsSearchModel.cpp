/*
 * Presents the rows of a GoodsSearch as a table that grows on demand. search starts the query and
 * replaces m_rows with its first batch; the view then asks canFetchMore and calls fetchMore while
 * it scrolls, which appends further batches until the search is at its end. rowCount therefore
 * tells the rows read so far, not the number found.
 */
#include "GoodsSearchModel.h"

using namespace Qt::StringLiterals;

namespace procura {

GoodsSearchModel::GoodsSearchModel(const core::Database& db, QObject* parent)
    : QAbstractTableModel(parent), m_search(db) {}

int GoodsSearchModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GoodsSearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant GoodsSearchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const GoodsSearch::Row& r = m_rows[index.row()];
    switch (index.column()) {
    case 0:
        return r.code;
    case 1:
        return r.kana;
    case 2:
        return r.name;
    case 3:
        return r.jan;
    case 4:
        return r.model1;
    default:
        return {};
    }
}

QVariant GoodsSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char16_t* const titles[] = {u"商品コード", u"商品名カナ", u"商品名", u"ＪＡＮ", u"型番１"};
    return section >= 0 && section < 5 ? QString::fromUtf16(titles[section]) : QString();
}

bool GoodsSearchModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_search.atEnd();
}

void GoodsSearchModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // The batch is read first because beginInsertRows needs its size: with 40 rows held and 20
    // read, the announced range is 40 to 59. An empty batch must not be announced.
    const QList<GoodsSearch::Row> more = m_search.fetch();
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows.append(more);
    endInsertRows();
}

bool GoodsSearchModel::search(GoodsSearch::Field field, const QString& text, QString* error) {
    if (!m_search.start(field, text, error))
        return false;
    // Read before the reset begins, so that an exception from the read cannot leave the view
    // between beginResetModel and endResetModel.
    const QList<GoodsSearch::Row> first = m_search.fetch();
    beginResetModel();
    m_rows = first;
    endResetModel();
    return true;
}

QString GoodsSearchModel::code(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].code : QString();
}

} // namespace procura
