/*
 * Checks the ink and alignment that cellLook gives the cells of filled grids. The same kind of
 * single line is run through each of the three fill functions, and a table then names a grid, row
 * and column with the look expected there.
 */
#include <ledgerlist/ListFill.h>
#include <ledgerlist/ListLook.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledgerlist;

namespace {

// Supplier code 7 fills the heading cell with 0007; the goods view is given an empty slip number.
ListRow line(const QString& slip) {
    ListRow r;
    r.slipNumber = slip;
    r.goodsCode = u"100000000001"_s;
    r.ordered = 1;
    r.supplierCode = 7;
    r.supplierName = u"東京商事"_s;
    return r;
}

} // namespace

TEST(ListLook, ColoursAndAlignmentsByRow) {
    ListSettings s;
    s.secondSlipNo = true;
    const ListGrid sup = fillSupplierView({line(u"2008050120001"_s)}, ListKind::Purchase, s);
    const ListGrid slip = fillSlipView({line(u"2008050120001"_s)}, ListKind::Purchase, s);
    const ListGrid goods = fillGoodsView({line({})}, ListKind::Order, s);
    // Rows are counted with the two fixed headings. One line gives the supplier view rows 2 to 7,
    // from supplier heading to grand total, and the slip view rows 2 to 6.
    const struct {
        const ListGrid* grid;
        size_t row;
        int column;
        Ink ink;
        Align align;
    } cases[] = {
        {&sup, 0, 1, Ink::Header, Align::Centre},  // heading
        {&sup, 2, 0, Ink::Heading, Align::Centre}, // "0007"
        {&sup, 3, 0, Ink::Normal, Align::Left},    // "伝票番号"
        {&sup, 4, 0, Ink::Normal, Align::Left},    // goods code
        {&sup, 4, 3, Ink::Normal, Align::Right},   // quantity
        {&sup, 5, 0, Ink::Total, Align::Right},    // "合計" （伝票）
        {&sup, 6, 1, Ink::Total, Align::Left},     // "（仕入先）"
        {&sup, 7, 1, Ink::Normal, Align::Left},    // grand total: column 0 empty
        {&slip, 2, 0, Ink::Heading, Align::Left},  // slip heading
        {&slip, 2, 2, Ink::Heading, Align::Right}, // "(second slip number)"
        {&slip, 5, 0, Ink::Total, Align::Right},   // "（発注伝票）"
        {&slip, 6, 0, Ink::Normal, Align::Left},   // "総合計"
        {&goods, 1, 0, Ink::Normal, Align::Left},  {&goods, 1, 5, Ink::Normal, Align::Right},
    };
    for (const auto& c : cases) {
        // The view is passed along with the row because equal kinds of cell differ by view: column
        // 0 of a heading is centred in the supplier view and left-aligned in the slip view.
        const CellLook l = cellLook(c.grid->view, c.grid->rows[c.row], c.column);
        EXPECT_EQ(l.ink, c.ink) << int(c.grid->view) << " row " << c.row << " col " << c.column;
        EXPECT_EQ(l.align, c.align) << int(c.grid->view) << " row " << c.row << " col " << c.column;
    }
}
