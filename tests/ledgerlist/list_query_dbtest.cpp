/*
 * Runs the list statements against a test database and checks which order lines they choose, how
 * they sum them and what the rows hold. Texts as typed in a dialog go through convertConditions to
 * ListConditions, listStatement builds the SQL, and runList returns ListRow values that fillView
 * can turn into a grid. The fixture's add() writes one Hattyu row at a time, and most settings
 * have defaults that fall inside the initial ranges, so a test states only what it varies. The
 * last tests compare the rows with Qt's own reading and examine the query plans on SQLite or
 * PostgreSQL.
 */
#include <ledgerlist/ListFill.h>
#include <ledgerlist/ListQuery.h>

#include <support/StoreFixture.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using namespace ledgerlist;

namespace {

// The same day as both ends of the date range in initialTexts(), so a row with default dates is
// always inside it.
const QDate day(2008, 5, 1);

// One Hattyu row; the amounts are quantity times price.
struct Line {
    QString slip{};
    QString goods = u"100000000001"_s;
    qint64 supplier = 1;
    qint64 ordered = 0, received = 0, totalReceived = 0, price = 100;
    // The four dates start out equal, so a test that moves one of them shows which column a list
    // filters by.
    QDate taken = day, ordered_on = day, purchased_on = day, expected = day;
    qint64 kyoku = 1;
    QString barcode{};
};

class ListQueryTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    // Gives each row its own 処理ナンバー. Googletest builds a new fixture for each test, so the count
    // starts again at 1.
    qint64 next = 1;

    // Codes and name are derived from the goods code, 100000000001 giving J001, I001, K001 and 品1.
    // An empty barcode is stored as NULL, not as an empty text. The three amounts are worked out
    // here, so 3 ordered at -120 is stored as -360.
    void add(const Line& l) {
        f.insert(u"Hattyu"_s, {
                                  {u"処理ナンバー"_s, next++},
                                  {u"発注番号"_s, l.slip},
                                  {u"ＪＡＮ"_s, u"J"_s + l.goods.right(3)},
                                  {u"商品コード"_s, l.goods},
                                  {u"インストアコード"_s, u"I"_s + l.goods.right(3)},
                                  {u"型番1"_s, u"K"_s + l.goods.right(3)},
                                  {u"商品名"_s, u"品"_s + l.goods.right(1)},
                                  {u"取込日"_s, l.taken},
                                  {u"発注日"_s, l.ordered_on},
                                  {u"仕入日"_s, l.purchased_on},
                                  {u"入荷予定日"_s, l.expected},
                                  {u"発注数"_s, l.ordered},
                                  {u"発注単価"_s, l.price},
                                  {u"発注金額"_s, l.ordered * l.price},
                                  {u"今回仕入数"_s, l.received},
                                  {u"今回仕入金額"_s, l.received * l.price},
                                  {u"合計仕入数"_s, l.totalReceived},
                                  {u"合計仕入金額"_s, l.totalReceived * l.price},
                                  {u"仕入先コード"_s, l.supplier},
                                  {u"仕入先名"_s, l.supplier == 1 ? u"東京商事"_s : u"大阪物産"_s},
                                  {u"レジ番号"_s, l.kyoku},
                                  {u"バーコード"_s, l.barcode.isEmpty() ? QVariant() : QVariant(l.barcode)},
                              });
    }

    // One single day, suppliers 0 to 9999, slip numbers 1 to 9999 and registers 1 to 9.
    static ConditionTexts initialTexts() {
        return {u"2008/05/01"_s, u"2008/05/01"_s, u"0"_s, u"9999"_s, u"1"_s, u"9999"_s, u"1"_s, u"9"_s};
    }

    // std::get throws when the conversion returned a ConditionError, so only texts that convert
    // may be passed here. The last argument says whether the register range is in use; when it is
    // false the range does not filter.
    ListConditions conditions(ListKind kind, Grouping g, DateBasis b = DateBasis::Processing,
                              ConditionTexts t = initialTexts(), bool lan = false) {
        auto c = convertConditions(kind, g, b, t, lan);
        return std::get<ListConditions>(c);
    }

    std::vector<ListRow> run(const ListConditions& c, const ListSettings& s = {}) {
        return runList(f.db(), c, s);
    }

    // Keeps the order of the rows, so comparing the result also checks the sorting.
    static std::vector<QString> slips(const std::vector<ListRow>& rows) {
        std::vector<QString> out;
        for (const auto& r : rows)
            out.push_back(r.slipNumber);
        return out;
    }
};

} // namespace

TEST(ListConditionsText, InitialPurchaseKeysAndFieldErrors) {
    const ConditionTexts t{u"2008/05/01"_s, u"2008/05/31"_s, u"0"_s, u"9999"_s,
                           u"1"_s,          u"9999"_s,       u"1"_s, u"9"_s};
    const auto c = std::get<ListConditions>(
        convertConditions(ListKind::Purchase, Grouping::Supplier, DateBasis::Processing, t, false));
    // The slip range is turned into five-digit keys: the kind's digit followed by the number
    // filled to four places. Purchases have digit 2, so 1 to 9999 becomes 20001 to 29999.
    EXPECT_EQ(c.denNo1, u"20001"_s);
    EXPECT_EQ(c.denNo2, u"29999"_s);
    EXPECT_FALSE(c.kyoku1.has_value()) << "hidden register range does not filter";
    const auto o = std::get<ListConditions>(
        convertConditions(ListKind::Outstanding, Grouping::Goods, DateBasis::Processing, t, true));
    // Outstanding lists look at order slips, so their keys begin with 0, the digit of an order.
    EXPECT_EQ(o.denNo1, u"00001"_s);
    EXPECT_EQ(*o.kyoku2, 9);

    ConditionTexts bad = t;
    // 2008 is a leap year, but February still ends on the 29th, so the text has the right form and
    // yet is no date. The error must name the end date, the field at fault.
    bad.dateE = u"2008/02/30"_s;
    const auto e = convertConditions(ListKind::Order, Grouping::Supplier, DateBasis::Processing, bad, false);
    ASSERT_TRUE(std::holds_alternative<ConditionError>(e));
    EXPECT_TRUE(std::get<ConditionError>(e).text.contains(u"終了日"_s));
    bad = t;
    bad.shireS = u"abc"_s;
    const auto e2 = convertConditions(ListKind::Order, Grouping::Supplier, DateBasis::Processing, bad, false);
    EXPECT_TRUE(std::get<ConditionError>(e2).text.contains(u"仕入先"_s));
}

TEST(ListConditionsText, SlipGroupingOnlyForOrdersAndPurchases) {
    for (ListKind k : {ListKind::OrderCancel, ListKind::PurchaseReturn, ListKind::Outstanding}) {
        EXPECT_FALSE(slipGroupingAllowed(k));
        // A kind that cannot be grouped by slip falls back to the supplier view, while a goods
        // grouping is kept.
        EXPECT_EQ(groupingForKind(k, Grouping::Slip), Grouping::Supplier);
        EXPECT_EQ(groupingForKind(k, Grouping::Goods), Grouping::Goods);
    }
    EXPECT_TRUE(slipGroupingAllowed(ListKind::Order));
    EXPECT_EQ(groupingForKind(ListKind::Purchase, Grouping::Slip), Grouping::Slip);
    EXPECT_EQ(noDataText(ListKind::Purchase), u"指定された範囲の仕入データがありません"_s);
    EXPECT_EQ(listCaption(ListKind::Order), u"発注リスト"_s);
}

TEST_F(ListQueryTest, KindDigitAndSlipRangeChooseTheSlips) {
    // A slip number is the date, the kind's digit and four digits of number: 2008050120005 is
    // number 5 of kind 2 on 2008/05/01. The rows here give each of the four kinds a number 5, and
    // purchases two more.
    add({.slip = u"2008050100005"_s, .ordered = 1});
    add({.slip = u"2008050110005"_s, .ordered = 1});
    add({.slip = u"2008050120005"_s, .received = 1});
    add({.slip = u"2008050120006"_s, .received = 1});
    // Number 0 lies just below the range, as 20000 is less than 20001, and must not be listed.
    add({.slip = u"2008050120000"_s, .received = 1});
    add({.slip = u"2008050130005"_s, .received = 1});
    EXPECT_EQ(slips(run(conditions(ListKind::Purchase, Grouping::Supplier))),
              (std::vector<QString>{u"2008050120005"_s, u"2008050120006"_s}));
    ConditionTexts five = initialTexts();
    // With the range narrowed to number 5, only the kind's digit tells the four slips apart.
    five.hatsuS = five.hatsuE = u"5"_s;
    for (ListKind k :
         {ListKind::Order, ListKind::OrderCancel, ListKind::Purchase, ListKind::PurchaseReturn}) {
        const auto rows = run(conditions(k, Grouping::Supplier, DateBasis::Processing, five));
        ASSERT_EQ(rows.size(), 1u) << int(k);
        // The enum value of the kind is the digit in the slip number, so the expected number can
        // be put together from it.
        EXPECT_EQ(rows[0].slipNumber, u"20080501"_s + QString::number(int(k)) + u"0005"_s);
    }
    // A start above the end lists nothing.
    ConditionTexts reversed = initialTexts();
    // The range becomes 20009 to 20001, which no slip can satisfy; it is a valid condition and
    // gives no error.
    reversed.hatsuS = u"9"_s;
    reversed.hatsuE = u"1"_s;
    const auto c = conditions(ListKind::Purchase, Grouping::Slip, DateBasis::Processing, reversed);
    EXPECT_FALSE(hasData(run(c), c));
}

TEST_F(ListQueryTest, RegistersOutsideOneToNineListedWhileTheRangeIsHidden) {
    // Registers 0 and 10 lie just outside the typed range 1 to 9, and 3 lies inside it.
    add({.slip = u"2008050100001"_s, .ordered = 1, .kyoku = 0});
    add({.slip = u"2008050100002"_s, .ordered = 1, .kyoku = 10});
    add({.slip = u"2008050100003"_s, .ordered = 1, .kyoku = 3});
    for (Grouping g : {Grouping::Supplier, Grouping::Slip})
        EXPECT_EQ(run(conditions(ListKind::Order, g)).size(), 3u) << int(g);
    // The goods list sums the three slips into one row, so a quantity of 3 shows that none was
    // filtered out.
    EXPECT_EQ(run(conditions(ListKind::Order, Grouping::Goods))[0].ordered, 3);
    // The true at the end puts the register range to use, and only register 3 remains.
    const auto lan =
        run(conditions(ListKind::Order, Grouping::Supplier, DateBasis::Processing, initialTexts(), true));
    EXPECT_EQ(slips(lan), (std::vector<QString>{u"2008050100003"_s}));
}

TEST_F(ListQueryTest, ExpectedDateChangesOnlyTheSupplierListOfKindsZeroToThree) {
    const QDate later(2008, 5, 20);
    // Both slips share the processing date and differ only in the expected date.
    add({.slip = u"2008050100001"_s, .ordered = 2, .expected = later});
    add({.slip = u"2008050100002"_s, .ordered = 3, .expected = day});
    const auto expected = run(conditions(ListKind::Order, Grouping::Supplier, DateBasis::Expected));
    EXPECT_EQ(slips(expected), (std::vector<QString>{u"2008050100002"_s}));
    EXPECT_EQ(expected[0].date, day);
    ConditionTexts may20 = initialTexts();
    // Moved to the later date, the same condition now finds the other slip, so the expected date
    // really is the filter.
    may20.dateS = may20.dateE = u"2008/05/20"_s;
    EXPECT_EQ(slips(run(conditions(ListKind::Order, Grouping::Supplier, DateBasis::Expected, may20))),
              (std::vector<QString>{u"2008050100001"_s}));
    // The slip and goods groupings keep to the processing date even when the expected date is
    // asked for, so both slips count: two rows here, and 2 + 3 = 5 in the goods list.
    EXPECT_EQ(run(conditions(ListKind::Order, Grouping::Slip, DateBasis::Expected)).size(), 2u);
    EXPECT_EQ(run(conditions(ListKind::Order, Grouping::Goods, DateBasis::Expected))[0].ordered, 5);
    // Outstanding lists ignore the expected date as well, even in the supplier view.
    EXPECT_EQ(run(conditions(ListKind::Outstanding, Grouping::Supplier, DateBasis::Expected)).size(), 2u);
}

// Each slip's order date and purchase date differ, the other way round from the other slip's, so
// each date basis lists its own slip with its own date and a swap of the two columns shows.
TEST_F(ListQueryTest, OrderAndPurchaseDatesEachChooseTheirOwnColumn) {
    const QDate may10(2008, 5, 10), may20(2008, 5, 20);
    add({.slip = u"2008050100001"_s, .ordered = 1, .ordered_on = may10, .purchased_on = may20});
    add({.slip = u"2008050100002"_s, .ordered = 1, .ordered_on = may20, .purchased_on = may10});
    add({.slip = u"2008050120001"_s, .received = 1, .ordered_on = may10, .purchased_on = may20});
    add({.slip = u"2008050120002"_s, .received = 1, .ordered_on = may20, .purchased_on = may10});
    const struct {
        ListKind kind;
        DateBasis basis;
        const char16_t* slip; // the one slip listed for 2008/05/10
    } cases[] = {
        {ListKind::Order, DateBasis::Ordered, u"2008050100001"},
        {ListKind::Order, DateBasis::Purchased, u"2008050100002"},
        {ListKind::Purchase, DateBasis::Ordered, u"2008050120001"},
        {ListKind::Purchase, DateBasis::Purchased, u"2008050120002"},
    };
    // 10 May is the order date of one slip and the purchase date of the other within each kind, so
    // one slip must come back for either basis.
    ConditionTexts may10Only = initialTexts();
    may10Only.dateS = may10Only.dateE = u"2008/05/10"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.slip).toStdString());
        const auto rows = run(conditions(c.kind, Grouping::Supplier, c.basis, may10Only));
        // Asserted, not just expected, because rows[0] is read next.
        ASSERT_EQ(slips(rows), (std::vector<QString>{QString::fromUtf16(c.slip)}));
        EXPECT_EQ(rows[0].date, may10) << "the row shows the date it was chosen by";
    }
}

TEST_F(ListQueryTest, PurchaseSupplierSlipNumberKeepsLinesApart) {
    // Slip and goods are the same in both rows; the barcode is the only thing that can keep them
    // apart.
    add({.slip = u"2008050120001"_s, .received = 1, .barcode = u"A-11"_s});
    add({.slip = u"2008050120001"_s, .received = 2, .barcode = u"A-12"_s});
    ListSettings with;
    with.secondSlipNo = true;
    const auto c = conditions(ListKind::Purchase, Grouping::Supplier);
    // With supplier slip numbers on, the barcode is part of what separates the rows, and they come
    // back in barcode order.
    const auto apart = run(c, with);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[0].barcode, u"A-11"_s);
    EXPECT_EQ(apart[1].received, 2);
    // Without the setting the two rows are summed to 1 + 2 = 3 and 300. One row can then no longer
    // stand for a single barcode, and the statement carries no such column.
    const auto summed = run(c, {});
    ASSERT_EQ(summed.size(), 1u);
    EXPECT_EQ(summed[0].received, 3);
    EXPECT_EQ(summed[0].receivedAmount, 300);
    EXPECT_FALSE(summed[0].hasBarcode);
}

// Kind 3 carries no barcode: with the barcode as second code the column stays empty.
TEST_F(ListQueryTest, MissingBarcodeColumnLeavesSecondCodeEmpty) {
    add({.slip = u"2008050130001"_s, .received = 1, .barcode = u"X"_s});
    ListSettings s;
    // Value 2 selects the barcode as second code. The stored X must not appear, because the rows
    // of this kind come without that column.
    s.order2ndCode = 2;
    const auto c = conditions(ListKind::PurchaseReturn, Grouping::Supplier);
    const ListGrid g = fillView(run(c, s), c, s);
    // Row 4 is the first goods line, after two fixed headings, the supplier heading and the slip
    // heading.
    EXPECT_EQ(g.rows[4].kind, RowKind::Line);
    EXPECT_EQ(g.rows[4].cells[2], QString());
}

TEST_F(ListQueryTest, OutstandingIsPerLineAndPositive) {
    add({.slip = u"2008050100001"_s, .ordered = 10, .totalReceived = 4});                            // 6 open
    add({.slip = u"2008050100001"_s, .goods = u"100000000002"_s, .ordered = 5, .totalReceived = 5}); // done
    add({.slip = u"2008050100002"_s, .ordered = 2, .totalReceived = 5});                             // over
    add({.slip = u"2008050120001"_s, .received = 4, .totalReceived = 4}); // purchase
    const auto lines = run(conditions(ListKind::Outstanding, Grouping::Supplier));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ordered, 10);
    EXPECT_EQ(lines[0].totalReceived, 4);

    // The first goods has two order lines, one with 6 open and one with 3 too many received. Lines
    // must be filtered before they are summed; otherwise the result would be 6 - 3 = 3.
    const auto goods = run(conditions(ListKind::Outstanding, Grouping::Goods));
    ASSERT_EQ(goods.size(), 1u) << "the done goods is not listed";
    EXPECT_EQ(goods[0].ordered - goods[0].totalReceived, 6) << "the over-received line does not cancel";
    // The plain goods list on the same store afterwards sums every order line again.
    const auto all = run(conditions(ListKind::Order, Grouping::Goods));
    ASSERT_EQ(all.size(), 2u);
    // 10 + 2: the plain order list takes the over-received line in again.
    EXPECT_EQ(all[0].ordered, 12);
    EXPECT_EQ(all[1].ordered, 5);
}

// Every statement's rows read as Qt reads the same statement with the same values: each text (a
// NULL barcode and a goods missing from the master among them), number, sum and date, whether the
// slip number and the master's goods are there, in the same order.
TEST_F(ListQueryTest, RowsReadAsQtReadsTheStatement) {
    // The negative price gives a negative amount, and the full-width letter in the barcode checks
    // text beyond ASCII.
    add({.slip = u"2008050100001"_s, .ordered = 3, .price = -120, .barcode = u"Ｂ-1"_s});
    // No barcode, so NULL is stored, and a goods code that the master does not have.
    add({.slip = u"2008050100001"_s, .goods = u"999999999999"_s, .supplier = 2, .ordered = 1});
    // One of two pieces is still open, which gives the outstanding lists another row.
    add({.slip = u"2008050100002"_s, .ordered = 2, .totalReceived = 1, .expected = day.addDays(2)});
    add({.slip = u"2008050120001"_s, .goods = u"100000000002"_s, .received = 4, .totalReceived = 4});
    ListSettings s;
    s.secondSlipNo = true;
    for (ListKind k : {ListKind::Order, ListKind::Purchase, ListKind::Outstanding})
        for (Grouping g : {Grouping::Supplier, Grouping::Slip, Grouping::Goods}) {
            if (g == Grouping::Slip && !slipGroupingAllowed(k))
                continue;
            SCOPED_TRACE("kind " + std::to_string(int(k)) + " grouping " + std::to_string(int(g)));
            const ListConditions c = conditions(k, g);
            // Built with the same conditions, settings and dialect as run() uses, so both readings
            // see the same statement.
            const ListStatement st = listStatement(c, s, f.db().dialect());
            const std::vector<ListRow> rows = run(c, s);
            QSqlQuery q = f.db().exec(st.sql, st.params);
            const QSqlRecord record = q.record();
            // A column that this statement does not select gives an empty QVariant, which reads as
            // an empty text, 0 or no date. The row fields must hold the same when their column is
            // absent.
            const auto value = [&](const char16_t* name) {
                const int i = record.indexOf(QString::fromUtf16(name));
                return i < 0 ? QVariant() : q.value(i);
            };
            size_t n = 0;
            while (q.next()) {
                // Stops the test before rows[n] would be read past the end when the query returns
                // more rows than run() did.
                ASSERT_LT(n, rows.size());
                const ListRow& r = rows[n++];
                const std::pair<QString, const char16_t*> texts[] = {
                    {r.slipNumber, u"発注番号"},  {r.jan, u"ＪＡＮ"},
                    {r.goodsCode, u"商品コード"}, {r.instore, u"インストアコード"},
                    {r.barcode, u"バーコード"},   {r.model1, u"型番1"},
                    {r.name, u"商品名"},          {r.supplierName, u"仕入先名"}};
                for (const auto& [got, name] : texts)
                    EXPECT_EQ(got, value(name).toString()) << QString::fromUtf16(name).toStdString();
                const std::pair<qint64, const char16_t*> numbers[] = {
                    {r.supplierCode, u"仕入先コード"}, {r.ordered, u"発注数"},
                    {r.unitPrice, u"発注単価"},        {r.orderAmount, u"発注金額"},
                    {r.received, u"今回仕入数"},       {r.receivedAmount, u"今回仕入金額"},
                    {r.totalReceived, u"合計仕入数"},  {r.totalReceivedAmount, u"合計仕入金額"}};
                for (const auto& [got, name] : numbers)
                    EXPECT_EQ(got, value(name).toLongLong()) << QString::fromUtf16(name).toStdString();
                EXPECT_EQ(r.date, value(u"日付").toDate());
                // An empty ListRow text cannot say whether the column was NULL or absent, so the
                // flags are compared with the query as well.
                EXPECT_EQ(r.hasSlipNumber, !value(u"発注番号").isNull());
                EXPECT_EQ(r.inMaster, !value(u"原商品コード").isNull());
                // Depends on the column being in the statement, not on its value: a NULL barcode
                // still counts as present.
                EXPECT_EQ(r.hasBarcode, record.indexOf(u"バーコード"_s) >= 0);
            }
            // Catches rows that run() returned beyond those of the query; the next line makes sure
            // that something was compared at all.
            EXPECT_EQ(n, rows.size());
            EXPECT_GT(n, 0u);
        }
}

// The named values of a list statement become places by position, each where its name stands;
// quoted texts and names, casts and a name that only begins like another stay as they are.
TEST(ListStatementValues, NamesBecomePlacesInTheirOrder) {
    // :A1 is the beginning of :A10, so a name has to be read to its end before it is looked up.
    // The name in Japanese letters checks that names are not limited to ASCII.
    const std::vector<std::pair<QString, QVariant>> params = {
        {u":A1"_s, 1}, {u":A10"_s, 10}, {u":Day"_s, QDate(2008, 5, 1)}, {u":名前"_s, u"x"_s}};
    // Values follow the statement, not the parameter list: :A10 stands first in the first case and
    // gives {10, 1}. A name used twice takes two places, so its value appears twice. The :: of a
    // cast does not begin a name.
    const struct {
        QString sql, want;
        QList<QVariant> values;
    } cases[] = {
        {u"SELECT 1 WHERE a >= :A10 AND b <= :A1"_s, u"SELECT 1 WHERE a >= ? AND b <= ?"_s, {10, 1}},
        {u"x = :Day AND y = :Day"_s, u"x = ? AND y = ?"_s, {QDate(2008, 5, 1), QDate(2008, 5, 1)}},
        {u"t = ':A1' AND \"c:A1\" = :名前"_s, u"t = ':A1' AND \"c:A1\" = ?"_s, {u"x"_s}},
        {u"CAST(v AS TEXT)::text = :A1"_s, u"CAST(v AS TEXT)::text = ?"_s, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const auto [sql, values] = orders::lists::positional(c.sql, params);
        EXPECT_EQ(sql, c.want);
        EXPECT_EQ(QList<QVariant>(values.begin(), values.end()), c.values);
    }
    // A name without a value is an error, not an empty value.
    EXPECT_THROW(orders::lists::positional(u"a = :Other"_s, params), core::DbError);
}

TEST_F(ListQueryTest, GoodsListReadsTheMasterAndShowsMissingGoodsEmpty) {
    add({.slip = u"2008050100001"_s, .goods = u"100000000001"_s, .ordered = 3});
    add({.slip = u"2008050100001"_s, .goods = u"999999999999"_s, .ordered = 1});
    ListSettings s;
    // Second code 0 is the JAN, which the goods view should take from the master.
    s.order2ndCode = 0;
    const auto c = conditions(ListKind::Order, Grouping::Goods);
    const auto rows = run(c, s);
    ASSERT_EQ(rows.size(), 2u);
    const ListGrid g = fillView(rows, c, s);
    // The expected name and JAN come from the fixture's master goods, not from the texts that
    // add() wrote into the order line.
    const auto seed = storetest::StoreFixture::seedGoods();
    EXPECT_EQ(g.rows[1].cells[0], u"100000000001"_s);
    EXPECT_EQ(g.rows[1].cells[1], seed[0].name);
    EXPECT_EQ(g.rows[1].cells[2], seed[0].jan);
    // The missing goods keeps its row: name and second code are empty, but 1 piece at 100 still
    // gives the amount.
    EXPECT_EQ(g.rows[2].cells[0], u"999999999999"_s);
    EXPECT_EQ(g.rows[2].cells[1], QString());
    EXPECT_EQ(g.rows[2].cells[2], QString());
    EXPECT_EQ(g.rows[2].cells[5].trimmed(), u"100"_s);
}

namespace {

// The statement with its values written in, for EXPLAIN (which the engines do not prepare).
QString withLiterals(ListStatement st) {
    // Longer names are replaced first. QString::replace also matches inside a longer name, so
    // putting a value for :A1 in first would turn :A10 into that value followed by a stray 0.
    std::sort(st.params.begin(), st.params.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString sql = st.sql;
    for (const auto& [name, value] : st.params) {
        // Dates and texts are put in single quotes, dates in ISO form, and other values are
        // written as they are.
        const QString lit = value.typeId() == QMetaType::QDate
                                ? u"'"_s + value.toDate().toString(Qt::ISODate) + u"'"_s
                            : value.typeId() == QMetaType::QString ? u"'"_s + value.toString() + u"'"_s
                                                                   : value.toString();
        sql.replace(name, lit);
    }
    return sql;
}

} // namespace

// Each list over a few days of a long history reads the index of its date column.
TEST_F(ListQueryTest, EveryStatementReadsADateIndex) {
    {
        // One transaction around all the inserts, since committing 4000 rows singly would be slow.
        core::WriteTransaction tx(f.db());
        for (int i = 0; i < 4000; ++i) {
            // Ten rows a day over 400 days. The conditions below cover one day, about 10 of 4000
            // rows, so an index is clearly cheaper than reading the whole table.
            const QDate d = day.addDays(i / 10);
            add({.slip = u"2008050100001"_s,
                 .goods = u"1000000000"_s + QString::number(10 + i % 50),
                 .supplier = 1 + i % 2,
                 .ordered = 1 + i % 3,
                 .taken = d,
                 .ordered_on = d,
                 .purchased_on = d,
                 .expected = d.addDays(3)});
        }
        tx.commit();
    }
    // Gives the planner statistics about the new rows; its choice of index depends on them.
    f.db().exec(u"ANALYZE"_s);
    const std::pair<QString, QString> indexOf[] = {
        {u"取込日"_s, u"idxhattyutorikomi"_s},
        {u"発注日"_s, u"idxhattyuhatsuday"_s},
        {u"仕入日"_s, u"idxhattyushiireday"_s},
        {u"入荷予定日"_s, u"idxhattyuyoteiday"_s},
    };
    ListSettings s;
    s.secondSlipNo = true;
    for (ListKind k : {ListKind::Order, ListKind::Purchase, ListKind::PurchaseReturn, ListKind::Outstanding})
        for (Grouping g : {Grouping::Supplier, Grouping::Slip, Grouping::Goods})
            for (DateBasis b :
                 {DateBasis::Processing, DateBasis::Ordered, DateBasis::Purchased, DateBasis::Expected}) {
                if (g == Grouping::Slip && !slipGroupingAllowed(k))
                    continue;
                const ListConditions c = conditions(k, g, b);
                // Asks the code under test which date column decides for this combination, as it
                // is not always the one of the basis: the slip and goods views, for example, do
                // not use the expected date.
                const QString column = dateColumn(k, g, b);
                QString want;
                for (const auto& [col, idx] : indexOf)
                    if (col == column)
                        want = idx;
                QString plan;
                // PostgreSQL returns each line of its plan in the first column, while SQLite has
                // the description in the fourth, hence the 0 and 3 below.
                QSqlQuery q = f.db().exec((f.isPostgres() ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) +
                                          withLiterals(listStatement(c, s, f.db().dialect())));
                while (q.next())
                    plan += q.value(f.isPostgres() ? 0 : 3).toString() + u'\n';
                // The plan is lowered because the index names in the table above are written in
                // small letters.
                EXPECT_TRUE(plan.toLower().contains(want))
                    << "kind " << int(k) << " grouping " << int(g) << " basis " << int(b) << "\n"
                    << plan.toStdString();
                // Covers the wording of both engines for reading the whole table. An index may be
                // named in the plan while Hattyu is still scanned, so finding the name above is
                // not enough. SQLite's SCAN through an index is refused too, as that also visits
                // every entry.
                EXPECT_FALSE(QRegularExpression(u"SCAN (TABLE )?Hattyu\\b|Seq Scan on hattyu"_s,
                                                QRegularExpression::CaseInsensitiveOption)
                                 .match(plan)
                                 .hasMatch())
                    << plan.toStdString();
            }
}
