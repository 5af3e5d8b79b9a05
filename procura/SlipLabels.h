#pragma once

#include "ShelfLabel.h"

#include <core/Database.h>
#include <procura/SlipGrid.h>

#include <QList>

#include <optional>

namespace procura {

// The labels of one line of the slip: the label and how many of it.
struct LabelLine {
    int row = 0;
    ShelfLabel label;
    qint64 count = 0;
};

// The label fields of goods in the store database: the goods master row and the genre of the
// code's first three characters, in one indexed statement per goods.
class LabelGoodsReader {
public:
    explicit LabelGoodsReader(const core::Database& db) : m_db(db) {}
    // The goods' label fields; std::nullopt when the goods is not in the master. Throws
    // core::DbError.
    std::optional<LabelGoods> read(const QString& goodsCode) const;

private:
    const core::Database& m_db;
};

// The labels of every line of the slip, from row 1 while the row has a number, leaving out lines
// of quantity 0, goods without a printing genre and goods with バーコード発行数 0. Throws
// core::DbError.
QList<LabelLine> slipLabels(const core::Database& db, const SlipGrid& grid, const LabelOptions& options);

} // namespace procura
