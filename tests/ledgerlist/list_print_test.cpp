/*
 * Checks how a filled grid is laid out on printed pages and how it is written as CSV, without a
 * printer. listPages turns a grid and a PrintHeader into pages of texts with a line and column in
 * character units, and the tests look texts up by exact content to compare their places, page
 * numbers and styles. The page break tests count lines from the first body line to the last
 * allowed one. listCsv is read back from its bytes in both encodings.
 */
#include <ledgerlist/ListCsv.h>
#include <ledgerlist/ListFill.h>
#include <ledgerlist/ListPrint.h>

#include <platform/Cp932.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using namespace ledgerlist;

namespace {

// The goods number is filled with zeros to five digits behind 1000000, so 1 becomes 100000000001.
// Received figures are left alone; a purchase test has to set them itself.
ListRow row(const QString& slip, int goods, qint64 qty, qint64 supplier = 1) {
    ListRow r;
    r.slipNumber = slip;
    r.goodsCode = u"1000000%1"_s.arg(goods, 5, 10, QLatin1Char('0'));
    r.name = u"品"_s + QString::number(goods);
    r.ordered = qty;
    r.unitPrice = 100;
    r.orderAmount = qty * 100;
    r.supplierCode = supplier;
    r.supplierName = supplier == 1 ? u"東京商事"_s : u"大阪物産"_s;
    return r;
}

// The eight texts are the start and end of the date, supplier, slip and register ranges. The print
// time is fixed, so the printed date text can be compared exactly.
PrintHeader header(ListKind kind = ListKind::Order) {
    return {kind,
            {u"2008/05/01"_s, u"2008/05/31"_s, u"0"_s, u"9999"_s, u"1"_s, u"9999"_s, u"1"_s, u"9"_s},
            QDateTime(QDate(2008, 5, 1), QTime(10, 5))};
}

// Matches whole texts only, padding included, and returns the first one. The pointer goes into the
// page, so the pages must outlive it.
const PrintText* find(const PrintPage& p, const QString& text) {
    for (const auto& t : p.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

int count(const std::vector<PrintPage>& pages, const QString& text) {
    int n = 0;
    for (const auto& p : pages)
        for (const auto& t : p.texts)
            n += t.text == text;
    return n;
}

// Gives 0 for a page without texts.
int lastLine(const PrintPage& p) {
    int l = 0;
    for (const auto& t : p.texts)
        l = std::max(l, t.line);
    return l;
}

} // namespace

TEST(ListPrint, PageHeader) {
    ListRow bought = row({}, 1, 2);
    bought.received = 2;
    bought.receivedAmount = 250;
    const ListGrid g = fillGoodsView({bought}, ListKind::Purchase, {});
    const auto pages = listPages(g, header(ListKind::Purchase));
    ASSERT_EQ(pages.size(), 1u);
    const PrintPage& p = pages[0];
    EXPECT_TRUE(p.texts[0].title);
    EXPECT_EQ(p.texts[0].text, u"＊＊＊　仕入リスト　＊＊＊"_s);
    const PrintText* when = find(p, u"印刷日時：2008年05月01日(木) 10時05分"_s);
    ASSERT_NE(when, nullptr);
    // Column and line are compared as one pair, so a failure shows both.
    EXPECT_EQ(std::pair(when->column, when->line), std::pair(106, 3));
    EXPECT_EQ(find(p, u"Page.1"_s)->column, 135);
    EXPECT_EQ(find(p, u"日付範囲：[2008/05/01～2008/05/31]"_s)->line, 4);
    EXPECT_EQ(find(p, u"仕入先範囲：[0～9999]"_s)->column, 45);
    EXPECT_EQ(find(p, u"伝票範囲：[1～9999]"_s)->column, 80);
    EXPECT_EQ(find(p, u"金額"_s)->column, 135);
    const PrintText* code = find(p, g.rows[1].cells[0]);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(std::pair(code->column, code->line), std::pair(2, 8));
    // The amount is 15 characters wide and so begins at column 126, left of its heading at 135,
    // and fills the columns up to 140.
    EXPECT_EQ(find(p, g.rows[1].cells[5])->column, 126);
}

TEST(ListPrint, TwoSuppliersEachFromPageOneWithoutGrandTotal) {
    const ListGrid g = fillSupplierView({row(u"2008050100001"_s, 1, 2, 1), row(u"2008050100002"_s, 2, 3, 2)},
                                        ListKind::Order, {});
    const auto pages = listPages(g, header());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].number, 1);
    EXPECT_EQ(pages[1].number, 1);
    const PrintText* first = find(pages[0], u"0001  東京商事"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->bold && first->underline);
    EXPECT_EQ(first->line, 3);
    EXPECT_NE(find(pages[1], u"0002  大阪物産"_s), nullptr);
    EXPECT_EQ(count(pages, u"　総合計"_s), 2) << "one per supplier";
    // The suppliers come to 200 and 300, so 500 could appear only in a grand total row. The label
    // 総合計 is still printed, once for each supplier.
    EXPECT_EQ(count(pages, amountText(500)), 0) << "the grand total is not printed";
    // The slip heading on the first body line has no rule above it.
    const PrintText* heading = find(pages[0], u"伝票番号：2008050100001"_s);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->line, 8);
    EXPECT_TRUE(heading->bold);
    for (const auto& t : pages[0].texts)
        EXPECT_FALSE(t.line == 8 && t.text.startsWith(u'-'));
    EXPECT_EQ(find(pages[1], u"伝票番号：2008050100002"_s)->line, 8);
}

TEST(ListPrint, SlipHeadingAfterAnotherSlipHasARule) {
    const ListGrid g =
        fillSlipView({row(u"2008050100001"_s, 1, 1), row(u"2008050100002"_s, 2, 1)}, ListKind::Order, {});
    const auto pages = listPages(g, header());
    ASSERT_EQ(pages.size(), 1u);
    const PrintText* first = find(pages[0], u"伝票番号：2008050100001"_s);
    EXPECT_EQ(first->line, 9);
    const PrintText* second = find(pages[0], u"伝票番号：2008050100002"_s);
    ASSERT_NE(second, nullptr);
    bool ruled = false;
    // The rule is a text of its own, 140 dashes on the line directly above the heading.
    for (const auto& t : pages[0].texts)
        ruled |= t.line == second->line - 1 && t.text == QString(140, u'-');
    EXPECT_TRUE(ruled);
    EXPECT_EQ(count(pages, u"　発注伝票合計"_s), 2);
    EXPECT_EQ(count(pages, u"　総合計"_s), 1);
}

// Goods lines print one a line from line 8: 38 fill lines 8 to 45.
TEST(ListPrint, PageBreakAtLine45AndNoHeaderOnlyPage) {
    const auto goods = [](int n) {
        std::vector<ListRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(row({}, i + 1, 1));
        return fillGoodsView(rows, ListKind::Order, {});
    };
    const auto full = listPages(goods(38), header());
    ASSERT_EQ(full.size(), 1u) << "the last row ends on line 45: no empty page after it";
    EXPECT_EQ(lastLine(full[0]), 45);
    const auto more = listPages(goods(39), header());
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[1].number, 2);
    // Row 0 of the grid is the heading, so rows[39] is the 39th goods, the one that no longer
    // fits.
    const PrintText* carried = find(more[1], goods(39).rows[39].cells[0]);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->line, 8);
    EXPECT_NE(find(more[1], u"Page.2"_s), nullptr);
}

// A total that starts on line 44 prints down to line 46 before the page ends.
TEST(ListPrint, ThreeLineTotalFromLine44) {
    std::vector<ListRow> rows;
    for (int i = 0; i < 32; ++i)
        rows.push_back(row(u"2008050100001"_s, i + 1, 1));
    // The second slip is needed to close the first one in the middle of the list and to show where
    // printing goes on.
    rows.push_back(row(u"2008050100002"_s, 99, 1));
    const ListGrid g = fillSlipView(rows, ListKind::Order, {});
    const auto pages = listPages(g, header());
    // Lines 10..41 hold the 32 lines, the slip total rule 42 and total 43, the order-slip total
    // rule 44, label 45, rule 46; the next slip starts a new page on line 9.
    const PrintPage& p = pages[0];
    const PrintText* orderTotal = find(p, u"　発注伝票合計"_s);
    ASSERT_NE(orderTotal, nullptr);
    EXPECT_EQ(orderTotal->line, 45);
    EXPECT_EQ(lastLine(p), 46);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(find(pages[1], u"伝票番号：2008050100002"_s)->line, 9);
}

TEST(ListCsv, GridReadBackInBothEncodings) {
    ListRow odd = row(u"2008050100001"_s, 2, 1234);
    // A name with quotes, a comma and a blank tests the quoting, and the quantity 1234 tests that
    // CSV numbers carry no grouping comma as the grid cells do.
    odd.name = u"品\"A\", 大"_s;
    const ListGrid g = fillSupplierView({row(u"2008050100001"_s, 1, 2), odd}, ListKind::Order, {});
    const QByteArray utf8 = listCsv(g, CsvEncoding::Utf8);
    // The UTF-8 file opens with the three-byte order mark; mid(3) below removes it before the text
    // is split.
    ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(utf8.mid(3)).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 9); // heading, 7 body rows, the empty piece after the last CR LF
    // The grid has two heading rows in this view, but only the second, with the column names, is
    // written.
    EXPECT_EQ(lines[0], u"商品コード,商品名,第２コード,数量,単価,金額"_s);
    EXPECT_EQ(lines[1], u"0001,東京商事,,,,"_s);
    EXPECT_EQ(lines[2], u"伝票番号,2008050100001,,,,"_s);
    EXPECT_EQ(lines[3], u"100000000001,品1,,2,100,200"_s);
    // The field is wrapped in quotes and each quote inside it is doubled, so its comma does not
    // split it.
    EXPECT_EQ(lines[4], u"100000000002,\"品\"\"A\"\", 大\",,1234,100,123400"_s);
    EXPECT_EQ(lines[5], u"合計,（伝票）,,1236,,123600"_s);
    EXPECT_EQ(lines[6], u"合計,（仕入先）,,1236,,123600"_s);
    EXPECT_EQ(lines[7], u",合計,（総合）,1236,,123600"_s);
    EXPECT_TRUE(lines[8].isEmpty());
    const QByteArray sjis = listCsv(g, CsvEncoding::Cp932);
    // The CP932 bytes must decode to the same text as the UTF-8 file without its mark, so this
    // encoding has no mark of its own.
    EXPECT_EQ(plat::cp932::decode(sjis), QString::fromUtf8(utf8.mid(3)));
    // Rules out that both calls returned UTF-8.
    EXPECT_NE(sjis, utf8.mid(3));
}
