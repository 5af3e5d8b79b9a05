#pragma once

#include <core/orders/GoodsRow.h>
#include <core/orders/LineLimits.h>

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace procura {

// The lines of one slip: 200 rows of 10 text cells, numbered as the grid shows them (rows 1..200;
// row 0 is the grid's title row and is not kept here). Numbers are plain decimal text. Beside the
// cells each row keeps the goods record it was filled from, and a loaded slip keeps the unit price
// and the outstanding amount of each loaded row. The grid widget is a view of this.
class SlipGrid {
public:
    static constexpr int RowCount = orders::limits::MaxLines;
    static constexpr int ColumnCount = 10;
    enum Column : int {
        Mark = 0,   // "取消", "増", "減", "金変", or the supplier of goods of another supplier
        No = 1,     // row number
        Code = 2,   // the code typed; the goods code unless VMStocking is "YES"
        Second = 3, // the second code; the goods code when VMStocking is "YES"
        Name = 4,
        Stock = 5,
        Outstanding = 6,
        Quantity = 7,
        Price = 8,
        Amount = 9,
    };

    explicit SlipGrid(bool stocking = true);

    // The column that always holds 商品コード: 3 with VMStocking "YES", else 2.
    int codeColumn() const { return m_stocking ? Second : Code; }
    bool stocking() const { return m_stocking; }

    // Cells of rows 1..200; any other row reads as empty and is not written.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void setNumber(int row, int column, qint64 value) { setCell(row, column, QString::number(value)); }

    // The goods code of a row (its code column) and whether there is one.
    QString goodsCode(int row) const { return cell(row, codeColumn()); }
    bool hasCode(int row) const { return !goodsCode(row).isEmpty(); }

    // The goods record a row was filled from (none for an empty row or a goods not in the master).
    const std::optional<orders::GoodsInfo>& goods(int row) const;
    void setGoods(int row, std::optional<orders::GoodsInfo> goods);

    // The first row whose code column is empty, or 0 when all 200 hold a code.
    int firstRowWithoutCode() const;
    // The row other than exceptRow whose code column holds code, or 0.
    int rowWithGoods(const QString& code, int exceptRow) const;
    // Rows with a code, counted from row 1 up to the first row without one.
    int lineCount() const;

    // Empties the ten cells and the goods record of a row.
    void clearRow(int row);
    // Removes a row: the rows below move up, an empty row comes in at the bottom, every row with a
    // code gets its new number, and the loaded prices and outstanding amounts move with their rows.
    void removeRow(int row);
    // Empties every row, the loaded lists and the totals.
    void clear();

    // The loaded unit prices (発注単価) and outstanding amounts (発注金額 − 合計仕入金額) of a loaded
    // slip, as text; item k belongs to row k + 1.
    QStringList& loadedPrices() { return m_loadedPrices; }
    const QStringList& loadedPrices() const { return m_loadedPrices; }
    QStringList& outstandingAmounts() { return m_outstandingAmounts; }
    const QStringList& outstandingAmounts() const { return m_outstandingAmounts; }
    // The items of one row as numbers; std::nullopt when the row has none or it is not a number.
    std::optional<qint64> loadedPrice(int row) const;
    // The row's outstanding amount; 0 for a row that was not loaded.
    qint64 outstandingAmount(int row) const;

    // The totals line: quantity, amount and the number of rows counted (the filled row count).
    qint64 totalQuantity() const { return m_totalQuantity; }
    qint64 totalAmount() const { return m_totalAmount; }
    int filledRows() const { return m_filledRows; }
    void setTotals(qint64 quantity, qint64 amount, int rows);

    // What the goods detail panel shows for a row, with 金額N of the price level as 対象金額.
    orders::GoodsDetail detail(int row, int priceLevel) const;

    // The rows whose cells changed since the last call, first to last (none: first 0), and from
    // now on none: the grid widget repaints these rows only, not all 200 at every entry.
    struct RowSpan {
        int first = 0;
        int last = 0;
        bool empty() const { return first == 0; }
    };
    RowSpan takeChangedRows();

private:
    static bool valid(int row) { return row >= 1 && row <= RowCount; }
    void changed(int first, int last);
    // The last row with any text, 0 for an empty grid.
    int lastUsedRow() const;

    bool m_stocking;
    std::vector<std::array<QString, ColumnCount>> m_cells; // index row − 1
    std::vector<std::optional<orders::GoodsInfo>> m_goods;
    QStringList m_loadedPrices;
    QStringList m_outstandingAmounts;
    qint64 m_totalQuantity = 0;
    qint64 m_totalAmount = 0;
    int m_filledRows = 0;
    RowSpan m_changed;
};

} // namespace procura
