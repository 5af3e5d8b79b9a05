/*
 * Checks the rules of line entry on a grid filled by hand, without a database. line() and loaded()
 * put a row into a SlipGrid, the test writes a cell as if it had been typed, and LineRules, made
 * for a mode, a new or loaded slip and the options, judges the entry. Amounts, marks and totals
 * are kept in the grid, while a Verdict reports whether the entry passed, with message and row.
 * The amounts have to be in their cells before recomputeTotals() can add them up.
 */
#include <procura/LineRules.h>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure output as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using orders::GoodsInfo;
using orders::Mode;
using procura::LineOptions;
using procura::LineRules;
using procura::SlipGrid;
using procura::Verdict;

namespace {

// A filled line: code, quantity, price, amount as the lookup leaves it.
void line(SlipGrid& grid, int row, const QString& code, const QString& q, const QString& p) {
    grid.setNumber(row, SlipGrid::No, row);
    grid.setCell(row, grid.codeColumn(), code);
    grid.setCell(row, SlipGrid::Quantity, q);
    grid.setCell(row, SlipGrid::Price, p);
    // The 0 shows later whether the amount was computed: the tests of refused entries expect to
    // find it unchanged.
    grid.setCell(row, SlipGrid::Amount, u"0"_s);
    GoodsInfo g;
    g.code = code;
    // The 300 stands in third place, price level 3, which LineOptions uses by default, so
    // enterPrice() reports it as the master price.
    g.prices = {0, 0, 300, 0, 0, 0, 0, 0, 0, 0};
    grid.setGoods(row, g);
}

// A loaded order line: outstanding quantity and amount, the loaded price in the parallel lists.
void loaded(SlipGrid& grid, int row, qint64 outstanding, qint64 price, qint64 outstandingAmount) {
    line(grid, row, u"G"_s + QString::number(row), QString::number(outstanding), QString::number(price));
    grid.setNumber(row, SlipGrid::Outstanding, outstanding);
    // Both lists are indexed by row - 1 and grow together, with empty texts for the rows in
    // between, so the assignments below stay in range.
    while (grid.loadedPrices().size() < row) {
        grid.loadedPrices().append(QString());
        grid.outstandingAmounts().append(QString());
    }
    grid.loadedPrices()[row - 1] = QString::number(price);
    grid.outstandingAmounts()[row - 1] = QString::number(outstandingAmount);
}

} // namespace

TEST(LineRules, QuantityAndAmountLimits) {
    struct Case {
        Mode mode;
        const char16_t* q;
        const char16_t* p;
        bool ok;
        QString message;
        const char16_t* amount; // column 9 after a passing Enter
    };
    const QString qty = LineRules::quantityLimitMessage();
    const QString amt = LineRules::amountLimitMessage();
    // The limits hold for either sign: a quantity of 30000 and an amount of 100000000. 20000 x
    // 5000 is exactly 100000000 and passes, 20000 x 5001 is 100020000 and is refused. The quantity
    // is checked first, so the last row, which breaks both limits, gives the quantity message. A
    // return turns the sign, 2 x 300 into -600; a purchase takes a negative quantity as typed.
    const Case cases[] = {
        {Mode::Order, u"30000", u"1", true, {}, u"30000"},
        {Mode::Order, u"30001", u"1", false, qty, nullptr},
        {Mode::Order, u"20000", u"5000", true, {}, u"100000000"},
        {Mode::Order, u"20000", u"5001", false, amt, nullptr},
        {Mode::Return, u"2", u"300", true, {}, u"-600"},
        {Mode::Return, u"20000", u"5001", false, amt, nullptr},
        {Mode::Purchase, u"-30001", u"1", false, qty, nullptr},
        {Mode::Purchase, u"-3", u"100", true, {}, u"-300"},
        {Mode::Order, u"1", u"-100000001", false, amt, nullptr},
        {Mode::Order, u"9999999", u"9999999999", false, qty, nullptr},
    };
    for (const Case& c : cases) {
        SlipGrid grid(false);
        line(grid, 1, u"A"_s, QString::fromUtf16(c.q), QString::fromUtf16(c.p));
        const Verdict v = LineRules(c.mode, false).enterQuantity(grid, 1);
        SCOPED_TRACE((QString::fromUtf16(c.q) + u" x "_s + QString::fromUtf16(c.p)).toStdString());
        EXPECT_EQ(v.ok, c.ok);
        EXPECT_EQ(v.message, c.message);
        EXPECT_FALSE(v.inBox);
        EXPECT_EQ(grid.cell(1, SlipGrid::Amount), c.amount ? QString::fromUtf16(c.amount) : u"0"_s)
            << "a refused line is not recomputed";
    }
}

TEST(LineRules, PriceLimitsAndMasterPrice) {
    struct Case {
        const char16_t* q;
        const char16_t* p;
        bool ok;
        bool differs;
    };
    // A refused price reports no difference from the master price, although 100000001 is not 300,
    // so the question about the master price arises just for a price that passed the limit.
    const Case cases[] = {
        {u"1", u"100000000", true, true}, {u"1", u"100000001", false, false},
        {u"5000", u"20000", true, true},  {u"5001", u"20000", false, false},
        {u"1", u"300", true, false},
    };
    for (const Case& c : cases) {
        SlipGrid grid(false);
        line(grid, 1, u"A"_s, QString::fromUtf16(c.q), QString::fromUtf16(c.p));
        const auto e = LineRules(Mode::Order, false).enterPrice(grid, 1);
        SCOPED_TRACE(QString::fromUtf16(c.p).toStdString());
        EXPECT_EQ(e.verdict.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(e.verdict.message, LineRules::amountLimitMessage());
        }
        EXPECT_EQ(e.differsFromMaster, c.differs);
        if (c.ok) {
            EXPECT_EQ(e.masterPrice, 300);
        }
    }
}

TEST(LineRules, CellsThatAreNotNumbersGiveTheEntryMessage) {
    // In the price column the key filter lets a lone - and 1-2 through, since it judges single
    // characters, so Enter has to catch them.
    for (const QString& bad : {u"-"_s, QString(), u"1-2"_s}) {
        SlipGrid grid(false);
        line(grid, 4, u"A"_s, bad, u"100"_s);
        const Verdict v = LineRules(Mode::Order, false).enterQuantity(grid, 4);
        EXPECT_FALSE(v.ok);
        EXPECT_TRUE(v.inBox);
        EXPECT_EQ(v.message, u"入力に誤りがあります"_s);
        EXPECT_EQ(v.row, 4);

        line(grid, 4, u"A"_s, u"1"_s, bad);
        EXPECT_EQ(LineRules(Mode::Order, false).enterPrice(grid, 4).verdict.message,
                  u"入力に誤りがあります"_s);
    }
}

TEST(LineRules, OrderCorrectionMarksAndChange) {
    // Outstanding quantity 10, outstanding amount 1000, price 100.
    struct Case {
        const char16_t* q;
        const char16_t* markBefore;
        const char16_t* mark;
        const char16_t* amount;
    };
    // The amount is the change against the loaded order, quantity x price - outstanding amount: 8
    // x 100 - 1000 = -200 and 12 x 100 - 1000 = 200. The mark follows the quantity: 減 for less, 増
    // for more, 取消 for 0. Back at the loaded quantity of 10, a 減 is removed but a 金変 stays, as it
    // speaks of the price; a changed quantity replaces the 金変.
    const Case cases[] = {
        {u"8", u"", u"減", u"-200"}, {u"0", u"", u"取消", u"-1000"},  {u"12", u"", u"増", u"200"},
        {u"10", u"減", u"", u"0"},   {u"10", u"金変", u"金変", u"0"}, {u"8", u"金変", u"減", u"-200"},
    };
    const LineRules rules(Mode::Correction, true);
    for (const Case& c : cases) {
        SlipGrid grid(true);
        loaded(grid, 1, 10, 100, 1000);
        grid.setCell(1, SlipGrid::Mark, QString::fromUtf16(c.markBefore));
        grid.setCell(1, SlipGrid::Quantity, QString::fromUtf16(c.q));
        SCOPED_TRACE(QString::fromUtf16(c.q).toStdString());
        ASSERT_TRUE(rules.enterQuantity(grid, 1).ok);
        EXPECT_EQ(grid.cell(1, SlipGrid::Mark), QString::fromUtf16(c.mark));
        EXPECT_EQ(grid.cell(1, SlipGrid::Amount), QString::fromUtf16(c.amount));
    }
}

TEST(LineRules, F3TogglesTheCancelOfACorrectionLine) {
    SlipGrid grid(true);
    loaded(grid, 1, 10, 100, 1000);
    const LineRules rules(Mode::Correction, true);

    ASSERT_TRUE(rules.toggleCancel(grid, 1).ok);
    EXPECT_EQ(grid.cell(1, SlipGrid::Mark), u"取消"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::Quantity), u"0"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::Amount), u"-1000"_s);

    // The second call brings back the outstanding 10, so the change is 10 x 100 - 1000 = 0 and the
    // mark goes.
    ASSERT_TRUE(rules.toggleCancel(grid, 1).ok);
    EXPECT_EQ(grid.cell(1, SlipGrid::Mark), QString());
    EXPECT_EQ(grid.cell(1, SlipGrid::Quantity), u"10"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::Amount), u"0"_s);

    EXPECT_TRUE(rules.toggleCancel(grid, 2).ok) << "a row without a code is left alone";
    EXPECT_EQ(grid.cell(2, SlipGrid::Mark), QString());
}

TEST(LineRules, F4CancelsOrReceivesEveryLoadedLine) {
    SlipGrid grid(true);
    loaded(grid, 1, 10, 100, 1000);
    loaded(grid, 2, 3, 50, 150);
    LineRules(Mode::Correction, true).cancelAll(grid);
    EXPECT_EQ(grid.cell(1, SlipGrid::Mark), u"取消"_s);
    EXPECT_EQ(grid.cell(2, SlipGrid::Amount), u"-150"_s);
    EXPECT_EQ(grid.cell(3, SlipGrid::Mark), QString());

    SlipGrid purchase(true);
    loaded(purchase, 1, 10, 100, 1000);
    loaded(purchase, 2, 3, 50, 150);
    // loaded() has already put the outstanding quantity into the cell, so it is set to 0 first;
    // otherwise receiveAll() would have no quantity to change.
    purchase.setCell(1, SlipGrid::Quantity, u"0"_s);
    purchase.setCell(2, SlipGrid::Quantity, u"0"_s);
    const LineRules rules(Mode::Purchase, true);
    ASSERT_TRUE(rules.receiveAll(purchase).ok);
    EXPECT_EQ(purchase.cell(1, SlipGrid::Quantity), u"10"_s);
    EXPECT_EQ(purchase.cell(1, SlipGrid::Amount), u"1000"_s);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Quantity), u"3"_s);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Amount), u"150"_s);
    EXPECT_EQ(purchase.cell(3, SlipGrid::Quantity), QString());

    // F5 toggles a line between 0 and its outstanding quantity.
    ASSERT_TRUE(rules.toggleReceived(purchase, 2).ok);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Quantity), u"0"_s);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Amount), u"0"_s);
    ASSERT_TRUE(rules.toggleReceived(purchase, 2).ok);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Quantity), u"3"_s);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Amount), u"150"_s);
    purchase.setCell(2, SlipGrid::Quantity, u"-"_s);
    ASSERT_TRUE(rules.toggleReceived(purchase, 2).ok);
    EXPECT_EQ(purchase.cell(2, SlipGrid::Quantity), u"0"_s) << "a quantity other than 0 goes back to 0";
}

TEST(LineRules, PriceChangedMarkOfLoadedLines) {
    struct Case {
        Mode mode;
        bool loadedSlip;
        const char16_t* price;
        const char16_t* markBefore;
        const char16_t* mark;
    };
    // The price is compared with the loaded price of 100. 金変 goes into an empty mark, so a 減 for
    // the changed quantity stays, and going back to 100 removes 金変. The last two rows have a
    // loaded price in the grid as well, but the slip is not a loaded one, so the flag given to
    // LineRules decides.
    const Case cases[] = {
        {Mode::Correction, true, u"120", u"", u"金変"}, {Mode::Correction, true, u"120", u"減", u"減"},
        {Mode::Correction, true, u"100", u"金変", u""}, {Mode::Purchase, true, u"120", u"", u"金変"},
        {Mode::Purchase, false, u"120", u"", u""},      {Mode::Order, false, u"120", u"", u""},
    };
    for (const Case& c : cases) {
        SlipGrid grid(true);
        loaded(grid, 1, 10, 100, 1000);
        grid.setCell(1, SlipGrid::Mark, QString::fromUtf16(c.markBefore));
        grid.setCell(1, SlipGrid::Price, QString::fromUtf16(c.price));
        LineRules(c.mode, c.loadedSlip).markPriceChange(grid, 1);
        EXPECT_EQ(grid.cell(1, SlipGrid::Mark), QString::fromUtf16(c.mark)) << int(c.mode) << c.loadedSlip;
    }
}

TEST(LineRules, TotalsAndTheirLimit) {
    const LineRules rules(Mode::Return, false);
    SlipGrid grid(false);
    line(grid, 1, u"A"_s, u"2"_s, u"300"_s);
    line(grid, 2, u"B"_s, u"1"_s, u"100"_s);
    // line() leaves the amounts at 0, so enterQuantity() has to compute -600 and -100 before the
    // totals are taken. The total quantity of a return stays positive, 2 + 1 = 3.
    ASSERT_TRUE(rules.enterQuantity(grid, 1).ok);
    ASSERT_TRUE(rules.enterQuantity(grid, 2).ok);
    ASSERT_TRUE(rules.recomputeTotals(grid).ok);
    EXPECT_EQ(grid.totalQuantity(), 3);
    EXPECT_EQ(grid.totalAmount(), -700);
    EXPECT_EQ(grid.filledRows(), 2);

    // Exactly 100000000 passes; one yen more in either direction is refused and the totals stay.
    grid.setCell(2, SlipGrid::Amount, u"-99999400"_s);
    ASSERT_TRUE(rules.recomputeTotals(grid).ok);
    EXPECT_EQ(grid.totalAmount(), -100000000);
    grid.setCell(2, SlipGrid::Amount, u"-99999401"_s);
    const Verdict v = rules.recomputeTotals(grid);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.message, u"処理限度金額オーバー  F10実行は押さないでください"_s);
    EXPECT_EQ(grid.totalAmount(), -100000000);

    // Summing stops at the first row without a quantity.
    grid.setCell(2, SlipGrid::Quantity, QString());
    ASSERT_TRUE(rules.recomputeTotals(grid).ok);
    EXPECT_EQ(grid.filledRows(), 1);
    EXPECT_EQ(grid.totalAmount(), -600);
}

TEST(LineRules, LineCheck) {
    struct Case {
        const char16_t* q;
        const char16_t* p;
        bool ok;
        Mode mode = Mode::Order;
        const char16_t* mark = u"";
    };
    // Quantity or price may be 0, but not both, and neither may be empty or a lone -. The
    // exception needs the correction mode and the 取消 mark together, and it does not excuse an
    // empty quantity.
    const Case cases[] = {
        {u"1", u"100", true},
        {u"0", u"100", true},
        {u"3", u"0", true},
        {u"0", u"0", false},
        {u"", u"100", false},
        {u"1", u"-", false},
        // A cancelled order correction line ordered at price 0 stands at 0 and 0.
        {u"0", u"0", true, Mode::Correction, u"取消"},
        {u"0", u"0", false, Mode::Correction, u""},
        {u"", u"0", false, Mode::Correction, u"取消"},
        {u"0", u"0", false, Mode::Purchase, u"取消"},
    };
    for (const Case& c : cases) {
        const LineRules rules(c.mode, c.mode == Mode::Correction);
        SlipGrid grid(false);
        line(grid, 1, u"A"_s, u"1"_s, u"1"_s);
        line(grid, 2, u"B"_s, QString::fromUtf16(c.q), QString::fromUtf16(c.p));
        grid.setCell(2, SlipGrid::Mark, QString::fromUtf16(c.mark));
        const Verdict v = rules.checkLines(grid);
        EXPECT_EQ(v.ok, c.ok) << QString::fromUtf16(c.q).toStdString() << " "
                              << QString::fromUtf16(c.p).toStdString() << " mode " << int(c.mode) << " "
                              << QString::fromUtf16(c.mark).toStdString();
        if (!c.ok) {
            EXPECT_EQ(v.message, u"入力に誤りがあります"_s);
            EXPECT_EQ(v.row, 2);
        }
    }
}

TEST(LineRules, KeyFilter) {
    // Types each character of keys into an empty cell of the column, as the editor would.
    auto typed = [](const LineRules& rules, int column, const QString& keys) {
        QString text;
        for (QChar c : keys)
            if (rules.accepts(column, text, c))
                text += c;
        return text;
    };
    const LineRules order(Mode::Order, false);
    const LineRules purchase(Mode::Purchase, false);
    EXPECT_EQ(typed(order, SlipGrid::Price, u"--"_s), u"-"_s);
    EXPECT_EQ(typed(order, SlipGrid::Price, u"1.5"_s), u"15"_s);
    EXPECT_EQ(typed(order, SlipGrid::Price, u"-1-2"_s), u"-1-2"_s) << "only a second - in a row is dropped";
    EXPECT_EQ(typed(order, SlipGrid::Quantity, u"-5"_s), u"5"_s);
    EXPECT_EQ(typed(purchase, SlipGrid::Quantity, u"-5"_s), u"-5"_s);
    EXPECT_EQ(typed(order, SlipGrid::Code, u"Ab(1)*+/-. ｱ"_s), u"Ab(1)*+/-"_s);
    EXPECT_EQ(typed(order, SlipGrid::Price, u"Ab(1)"_s), u"1"_s);
    // A quantity ends at 7 characters and a price at 11. Backspace has to pass at full length, or
    // a full cell could not be shortened.
    EXPECT_EQ(typed(order, SlipGrid::Quantity, u"123456789"_s), u"1234567"_s);
    EXPECT_EQ(typed(order, SlipGrid::Price, u"123456789012345"_s), u"12345678901"_s);
    EXPECT_TRUE(order.accepts(SlipGrid::Quantity, u"1234567"_s, u'\b')) << "Backspace always";
}

TEST(LineRules, PriceChangeEvents) {
    using procura::LogEvent;
    // Order and correction share the title 発注金額訂正, purchase and return 仕入金額訂正, and true as second
    // argument adds /MST. The event keeps the first price before the goods code and the second
    // after it, both as text.
    EXPECT_EQ(LineRules::priceChangeEvent(Mode::Order, true, 300, u"000000000001"_s, 280),
              (LogEvent{u"発注金額訂正/MST"_s, u"300"_s, u"000000000001"_s, u"280"_s}));
    EXPECT_EQ(LineRules::priceChangeEvent(Mode::Correction, false, 1, u"X"_s, 2).title, u"発注金額訂正"_s);
    EXPECT_EQ(LineRules::priceChangeEvent(Mode::Purchase, true, 1, u"X"_s, 2).title, u"仕入金額訂正/MST"_s);
    EXPECT_EQ(LineRules::priceChangeEvent(Mode::Return, false, 1, u"X"_s, 2).title, u"仕入金額訂正"_s);
}

TEST(LineRules, EditableCells) {
    // Row 1 holds a line, row 2 is the next free row, row 3 lies beyond it. Columns 2, 7, 8 as a
    // string of 0/1 per row.
    struct Case {
        Mode mode;
        bool loadedSlip;
        bool priceNoUse;
        const char* rows; // rows 1, 2, 3
    };
    // A new slip lets the code be typed in the filled line and in the next free row, whose
    // quantity and price stay closed. A loaded slip closes the code column. A correction opens
    // quantity and price in row 2 as well, a loaded purchase does not. priceNoUse turns the last
    // digit of a group to 0.
    const Case cases[] = {
        {Mode::Order, false, false, "111 100 000"},     {Mode::Order, false, true, "110 100 000"},
        {Mode::Return, false, false, "111 100 000"},    {Mode::Purchase, false, false, "111 100 000"},
        {Mode::Purchase, true, false, "011 000 000"},   {Mode::Purchase, true, true, "010 000 000"},
        {Mode::Correction, true, false, "011 011 000"}, {Mode::Correction, true, true, "010 010 000"},
    };
    for (const Case& c : cases) {
        SlipGrid grid(true);
        line(grid, 1, u"A"_s, u"1"_s, u"1"_s);
        LineOptions o;
        o.priceNoUse = c.priceNoUse;
        const LineRules rules(c.mode, c.loadedSlip, o);
        std::string got;
        for (int r = 1; r <= 3; ++r) {
            if (r > 1)
                got += ' ';
            for (int col : {2, 7, 8})
                got += rules.editable(grid, r, col) ? '1' : '0';
        }
        EXPECT_EQ(got, c.rows) << int(c.mode) << c.loadedSlip << c.priceNoUse;
        // Index 3 is the blank, so got[4] is the code cell of row 2: the goods search is offered
        // where a code can be typed.
        EXPECT_EQ(rules.goodsSearchShown(grid, 2), got[4] == '1');
    }
}

TEST(LineRules, CursorAfterQuantityAndPrice) {
    using procura::CellPos;
    SlipGrid grid(true);
    line(grid, 1, u"A"_s, u"1"_s, u"1"_s);
    line(grid, 2, u"B"_s, u"1"_s, u"1"_s);
    LineOptions noPrice;
    noPrice.priceNoUse = true;

    // The cursor goes to the price of the same row. With the price closed it goes on to the next
    // row, to the code on a new slip and to the quantity on a loaded one. Row 200 is the last, so
    // there the cursor stays.
    EXPECT_EQ(LineRules(Mode::Order, false).afterQuantity(1), (CellPos{1, 8, true}));
    EXPECT_EQ(LineRules(Mode::Order, false, noPrice).afterQuantity(1), (CellPos{2, 2, true}));
    EXPECT_EQ(LineRules(Mode::Correction, true, noPrice).afterQuantity(1), (CellPos{2, 7, false}));
    EXPECT_EQ(LineRules(Mode::Purchase, true, noPrice).afterQuantity(200), (CellPos{200, 7, false}));

    // Rows 1 and 2 are filled, so a new slip goes on in the first free row, 3, from either of
    // them. A correction just moves down one row, to the quantity.
    EXPECT_EQ(LineRules(Mode::Order, false).afterPrice(grid, 1), (CellPos{3, 2, true}));
    EXPECT_EQ(LineRules(Mode::Return, false).afterPrice(grid, 2), (CellPos{3, 2, true}));
    EXPECT_EQ(LineRules(Mode::Correction, true).afterPrice(grid, 1), (CellPos{2, 7, false}));
    // Filling the remaining rows leaves no free one, and the cursor goes back to row 1.
    for (int r = 3; r <= SlipGrid::RowCount; ++r)
        line(grid, r, QString::number(r), u"1"_s, u"1"_s);
    EXPECT_EQ(LineRules(Mode::Order, false).afterPrice(grid, 200), (CellPos{1, 2, true})) << "a full slip";
}
