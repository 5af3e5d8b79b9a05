/*
 * Checks how a posted slip becomes the text of the journal printer. The slip is either built by
 * hand in slip() or taken from a filled grid by journalSlipOf(); journalLines() turns it into
 * print lines, and journalBlocks() joins lines into the blocks that are sent. Widths are counted
 * in CP932 bytes, where a full-width character takes two, because the columns have to line up on
 * 40 positions. Several tests address lines by index, so a line added to or removed from the
 * heading shifts those numbers.
 */
#include "JournalTestSupport.h"

#include <platform/Cp932.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orders::Mode;
using procura::JournalLine;
using procura::JournalSlip;
using procura::SlipGrid;

namespace {

const QString Rule(40, u'-');

// An order of serial 12 posted on Thursday 2008/05/01 at 10:15 by staff 1 to supplier 1.
JournalSlip slip(Mode mode, int order2ndCode = 0) {
    // The totals are set by hand to match the single line, 3 x 120 = 360. A test that changes the
    // line leaves them as they are, so it should check only the line.
    JournalSlip s;
    s.mode = mode;
    s.postedAt = QDateTime(QDate(2008, 5, 1), QTime(10, 15));
    s.shopCode = u"0001"_s;
    s.serial = 12;
    s.staffCode = u"1"_s;
    s.staffName = u"山田太郎"_s;
    s.supplierCode = u"1"_s;
    s.supplierName = u"東京商事"_s;
    s.businessDay = u"20080501"_s;
    s.order2ndCode = order2ndCode;
    s.totalQuantity = 3;
    s.totalAmount = 360;
    s.lines << JournalLine{u"100000000001"_s, u"チョコレート"_s, u"4901234567894"_s, u"3"_s,
                           u"120"_s,          u"360"_s};
    return s;
}

QString bytes(const QString& line) {
    // Returned as text so that it can be compared with a string literal; the value counts CP932
    // bytes, not characters.
    return QString::number(plat::cp932::width(line));
}

} // namespace

TEST(JournalLines, AnOrderSlipLineByLine) {
    JournalSlip s = slip(Mode::Order);
    s.deliveryDate = u"2008/05/02"_s;
    // The goods code is printed in groups of 3, 6 and 3 digits, and the supplier code is padded to
    // four. The order number at the foot is put together from business day, kind digit 0 and
    // serial: 20080501 + 0 + 0012.
    const QStringList expected = {
        u"\033|N "_s,
        u"\033|cA\033|2C＊＊　発注　＊＊"_s,
        u"\033|N "_s,
        u" 2008/05/01(木) 10:15  店0001   No 0012"_s,
        u" 担当者 1：山田太郎"_s,
        u" 仕入先 0001：東京商事"_s,
        Rule,
        u" 商品コード      商品名                 "_s,
        u"                 ＪＡＮ                 "_s,
        u"            数         単価       金額  "_s,
        Rule,
        u" 100-000000-001  チョコレート        "_s,
        u"                 4901234567894       "_s,
        u"             3          120        360  "_s,
        Rule,
        u" 合計             3点              360"_s,
        u" "_s,
        u"\033|cA(発注番号：2008050100012)\033|N"_s,
        u"\033|cA(納入日：2008/05/02)\033|N"_s,
    };
    EXPECT_EQ(procura::journalLines(s), expected);
    // The column lines are the printer's 40 columns.
    for (const QString& l : {expected[6], expected[7], expected[8], expected[9], expected[13]})
        EXPECT_EQ(plat::cp932::width(l), 40) << l.toStdString();
}

TEST(JournalLines, TitleAndNumberLineOfEachMode) {
    struct Case {
        Mode mode;
        QString loaded;
        QString title;
        QString number;
    };
    // Without a loaded slip the number uses the business day and serial 12 with the kind digit 0,
    // 2 or 3. A purchase from a loaded order keeps that order's day and serial and changes only
    // the kind digit, so 2008042800007 gives 2008042820007. Correction prints the loaded number
    // unchanged.
    const Case cases[] = {
        {Mode::Order, {}, u"＊＊　発注　＊＊"_s, u"発注番号：2008050100012"_s},
        {Mode::Correction, u"2008042800007"_s, u"＊＊　発注訂正　＊＊"_s, u"元発注番号：2008042800007"_s},
        {Mode::Purchase, {}, u"＊＊　仕入　＊＊"_s, u"処理番号：2008050120012"_s},
        {Mode::Purchase, u"2008042800007"_s, u"＊＊　仕入　＊＊"_s, u"処理番号：2008042820007"_s},
        {Mode::Return, {}, u"＊＊　仕入返品　＊＊"_s, u"処理番号：2008050130012"_s},
    };
    for (const Case& c : cases) {
        JournalSlip s = slip(c.mode);
        s.loadedSlipNumber = c.loaded;
        s.deliveryDate = u"2008/05/02"_s; // printed in order mode only
        const QStringList lines = procura::journalLines(s);
        EXPECT_EQ(lines[1], u"\033|cA\033|2C"_s + c.title);
        const qsizetype numberAt = lines.indexOf(u"\033|cA("_s + c.number + u")\033|N"_s);
        ASSERT_GT(numberAt, 0) << c.number.toStdString();
        // The number line closes the slip except in order mode, where the delivery date follows
        // it.
        EXPECT_EQ(lines.size(), numberAt + (c.mode == Mode::Order ? 2 : 1)) << c.number.toStdString();
        // A correction prints differences, not a full slip, and so has no total line.
        EXPECT_EQ(lines.contains(u" 合計             3点              360"_s), c.mode != Mode::Correction);
    }
}

TEST(JournalLines, SecondCodeHeadingAndLineFollowOrder2ndCode) {
    struct Case {
        int order2ndCode;
        QString heading; // empty: no heading and no second-code line
    };
    // Values 0 to 3 choose a heading. Any value outside them, shown by 4 and -1, drops the heading
    // together with the code line under each goods, so the two cannot get out of step.
    const Case cases[] = {
        {0, u"                 ＪＡＮ                 "_s},
        {1, u"                 ｲﾝｽﾄｱｺｰﾄﾞ              "_s},
        {2, u"                 バーコード             "_s},
        {3, u"                 型　番                 "_s},
        {4, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        const QStringList lines = procura::journalLines(slip(Mode::Order, c.order2ndCode));
        const qsizetype goods = lines.indexOf(u" 100-000000-001  チョコレート        "_s);
        ASSERT_GT(goods, 0);
        if (c.heading.isEmpty()) {
            // With the second heading gone, the quantity heading moves up to index 8.
            EXPECT_EQ(lines[8], u"            数         単価       金額  "_s) << c.order2ndCode;
            EXPECT_EQ(lines[goods + 1], u"             3          120        360  "_s);
        } else {
            EXPECT_EQ(lines[8], c.heading) << c.order2ndCode;
            EXPECT_EQ(plat::cp932::width(c.heading), 40);
            EXPECT_EQ(lines[goods + 1], u"                 4901234567894       "_s);
        }
    }
}

TEST(JournalLines, GoodsNameIsCutAtTwentyBytesOnACharacterBoundary) {
    struct Case {
        QString name;
        QString printed; // padded to 20 bytes
    };
    // Eleven kana are 22 bytes and lose the last one. With a leading "a", ten kana would make 21
    // bytes, so only nine fit; the 19 bytes are then filled with a blank instead of splitting a
    // character. Half-width kana count one byte each, so the third name loses just its "g".
    const Case cases[] = {
        {u"あいうえおかきくけこさ"_s, u"あいうえおかきくけこ"_s},
        {u"aあいうえおかきくけこ"_s, u"aあいうえおかきくけ "_s},
        {u"ﾁｮｺﾚｰﾄ ｽｰﾊﾟｰﾐﾙｸ 1200g"_s, u"ﾁｮｺﾚｰﾄ ｽｰﾊﾟｰﾐﾙｸ 1200"_s},
        {u""_s, QString(20, u' ')},
    };
    for (const Case& c : cases) {
        // Setting 4 removes the second-code lines, which puts the goods line at index 10 and the
        // quantity line at 11.
        JournalSlip s = slip(Mode::Order, 4);
        s.lines[0].name = c.name;
        const QString line = procura::journalLines(s)[10];
        EXPECT_EQ(line, u" 100-000000-001  "_s + c.printed) << c.name.toStdString();
        // One blank, 14 for the grouped code, two blanks and 20 for the name make 37.
        EXPECT_EQ(bytes(line), u"37"_s);
    }
}

TEST(JournalLines, ReturnMarkOnNegativeQuantities) {
    struct Case {
        QString quantity;
        QString amount;
        QString printed;
    };
    // The mark 返 is two bytes wide and takes the place of the two closing blanks, so the columns
    // stay aligned. It depends on a quantity below zero, not on the mode: 3 and 0 stay unmarked
    // even in return mode.
    const Case cases[] = {
        {u"-3"_s, u"-360"_s, u"            -3          120       -360返"_s},
        {u"3"_s, u"360"_s, u"             3          120        360  "_s},
        {u"0"_s, u"0"_s, u"             0          120          0  "_s},
    };
    for (const Case& c : cases) {
        JournalSlip s = slip(Mode::Return, 4);
        s.lines[0].quantity = c.quantity;
        s.lines[0].amount = c.amount;
        EXPECT_EQ(procura::journalLines(s)[11], c.printed);
    }
}

TEST(JournalLines, BlocksOfOneHundredFiftyLinePositions) {
    QStringList lines;
    // One line more than a block holds, so the last one has to open a second block. Each line ends
    // in CR LF and each block in one further CR LF.
    for (int i = 1; i <= 151; ++i)
        lines << QString::number(i);
    const QStringList blocks = procura::journalBlocks(lines);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_TRUE(blocks[0].startsWith(u"1\r\n2\r\n"_s));
    EXPECT_TRUE(blocks[0].endsWith(u"149\r\n150\r\n\r\n"_s));
    EXPECT_EQ(blocks[1], u"151\r\n\r\n"_s);

    // Empty lines take a position and print nothing; an empty first position ends the text.
    lines = QStringList{u"a"_s, QString(), u"b"_s};
    EXPECT_EQ(procura::journalBlocks(lines), QStringList{u"a\r\nb\r\n\r\n"_s});
    // Here the empty line falls on position 151, the first of the second block, so the text ends
    // there and "after" is not printed.
    lines = QStringList(150, u"x"_s);
    lines << QString() << u"after"_s;
    EXPECT_EQ(procura::journalBlocks(lines).size(), 1);
    EXPECT_TRUE(procura::journalBlocks({}).isEmpty());
    // Exactly 150 lines fill one block and must not leave an empty one behind it.
    EXPECT_EQ(procura::journalBlocks(QStringList(150, u"x"_s)).size(), 1);
}

// The slip of a grid as posted: which lines print and with what quantity.
TEST(JournalLines, PrintedLinesOfAPostedGrid) {
    struct Row {
        QString mark;
        qint64 outstanding, q, p, amount;
    };
    struct Case {
        Mode mode;
        std::vector<Row> rows;
        QStringList quantities; // of the printed lines
        QStringList amounts;
    };
    // In a purchase the row with quantity 0 is left out. In a return the quantity 3 is printed as
    // -3, while the amount is already negative in the grid. In the correction 7 - 10 = -3 gives
    // -360 at price 120, 5 - 2 = 3 gives 150 at price 50, and the unmarked middle row is skipped.
    const Case cases[] = {
        {Mode::Order, {{{}, 0, 3, 120, 360}, {{}, 0, 2, 50, 100}}, {u"3"_s, u"2"_s}, {u"360"_s, u"100"_s}},
        {Mode::Purchase, {{{}, 5, 0, 120, 0}, {{}, 5, 2, 50, 100}}, {u"2"_s}, {u"100"_s}},
        {Mode::Return, {{{}, 0, 3, 120, -360}}, {u"-3"_s}, {u"-360"_s}},
        // Correction: only marked lines, quantity minus outstanding, that times the price.
        {Mode::Correction,
         {{u"減"_s, 10, 7, 120, -360}, {{}, 4, 4, 50, 0}, {u"増"_s, 2, 5, 50, 150}},
         {u"-3"_s, u"3"_s},
         {u"-360"_s, u"150"_s}},
    };
    for (const Case& c : cases) {
        core::Settings settings;
        settings.shopCode = u"0003"_s;
        // With false the Code column holds the goods code and Second the second code; the last
        // test uses the other arrangement.
        SlipGrid grid(false);
        int r = 1;
        for (const Row& row : c.rows) {
            grid.setNumber(r, SlipGrid::No, r);
            grid.setCell(r, SlipGrid::Mark, row.mark);
            grid.setCell(r, SlipGrid::Code, u"10000000000"_s + QString::number(r));
            grid.setCell(r, SlipGrid::Second, u"490000000000"_s + QString::number(r));
            grid.setCell(r, SlipGrid::Name, u"商品"_s + QString::number(r));
            grid.setNumber(r, SlipGrid::Outstanding, row.outstanding);
            grid.setNumber(r, SlipGrid::Quantity, row.q);
            grid.setNumber(r, SlipGrid::Price, row.p);
            grid.setNumber(r, SlipGrid::Amount, row.amount);
            ++r;
        }
        procura::PostingHeader header;
        header.mode = c.mode;
        header.staff = orders::StaffRecord{2, u"佐藤花子"_s};
        header.supplier = orders::SupplierRecord{12, u"大阪物産"_s};
        header.deliveryDate = QDate(2008, 5, 3);
        procura::PostSlipResult posted;
        posted.serial = 7;
        // The posting time, 4 May, differs from the business day, 1 May, on purpose: the heading
        // line must show the date and weekday of posting.
        const JournalSlip s = procura::journalSlipOf(
            settings, header, grid, posted, QDateTime(QDate(2008, 5, 4), QTime(9, 5)), u"20080501"_s);
        QStringList quantities, amounts;
        for (const JournalLine& l : s.lines)
            quantities << l.quantity, amounts << l.amount;
        EXPECT_EQ(quantities, c.quantities) << int(c.mode);
        EXPECT_EQ(amounts, c.amounts) << int(c.mode);
        const QStringList lines = procura::journalLines(s);
        EXPECT_EQ(lines[3], u" 2008/05/04(日) 09:05  店0003   No 0007"_s);
        EXPECT_EQ(lines[4], u" 担当者 2：佐藤花子"_s);
        EXPECT_EQ(lines[5], u" 仕入先 0012：大阪物産"_s);
        EXPECT_EQ(lines.contains(u"\033|cA(納入日：2008/05/03)\033|N"_s), c.mode == Mode::Order);
        if (!s.lines.isEmpty()) {
            // Only the first 12 digits are compared because the 13th is the row number, and the
            // first printed line need not be row 1: in the purchase case it is row 2.
            EXPECT_EQ(s.lines[0].secondCode.left(12), u"490000000000"_s);
        }
    }
}

TEST(JournalLines, DeliveryDateLeftOutWhenTheScreenHidesIt) {
    core::Settings settings;
    // With this setting the date in the posting header must not reach the slip, even though it is
    // filled in below.
    settings.deliveryDayOff = u"YES"_s;
    SlipGrid grid;
    grid.setCell(1, SlipGrid::Second, u"100000000001"_s);
    grid.setCell(1, SlipGrid::Code, u"4901234567894"_s);
    grid.setCell(1, SlipGrid::Quantity, u"1"_s);
    procura::PostingHeader header;
    header.deliveryDate = QDate(2008, 5, 3);
    const JournalSlip s = procura::journalSlipOf(settings, header, grid, {}, {}, u"20080501"_s);
    EXPECT_TRUE(s.deliveryDate.isEmpty());
    ASSERT_EQ(s.lines.size(), 1);
    // With VMStocking the goods code is the hidden column and the shown code is the second code.
    EXPECT_EQ(s.lines[0].goodsCode, u"100000000001"_s);
    EXPECT_EQ(s.lines[0].secondCode, u"4901234567894"_s);
}
