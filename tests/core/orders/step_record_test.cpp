/*
 * Sends slips and report lines through their text forms and back: logText() and readLog() form one
 * pair, reportText() and readReport() the other. The first two tests write with one half of a
 * pair, read with the other and compare the results, once with awkward texts and once with empty
 * lists. The last test hands the readers texts that were cut or altered and expects false.
 */
#include <core/orders/StepRecord.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace steprecord = orders::steprecord;

namespace {

// Gives the numeric fields values that differ from one another, some of them negative, so that two
// columns swapped between writing and reading show up in same(). The caller picks only the two
// codes.
core::oplog::Line line(const QString& code, const QString& second) {
    core::oplog::Line l;
    l.serial = 7;
    l.kind = core::oplog::PurchaseKind;
    l.flag = 1;
    l.goodsCode = code;
    l.secondCode = second;
    l.price = -120;
    l.quantity = -3;
    l.amount = -360;
    // Too large for 32 bits, so a reader that narrows the stock on the way would lose it.
    l.stock = 9'000'000'000;
    l.unitCost = 55;
    l.masterPrice = 130;
    l.groupCode = 42;
    return l;
}

// Compares field by field. A field added to Line has to be added here and in line() too, or a lost
// value would pass unnoticed.
bool same(const core::oplog::Line& a, const core::oplog::Line& b) {
    return a.serial == b.serial && a.kind == b.kind && a.flag == b.flag && a.goodsCode == b.goodsCode &&
           a.secondCode == b.secondCode && a.price == b.price && a.quantity == b.quantity &&
           a.amount == b.amount && a.stock == b.stock && a.unitCost == b.unitCost &&
           a.masterPrice == b.masterPrice && a.groupCode == b.groupCode;
}

// Every field comes back as written, texts holding the separators and the escape among them.
TEST(StepRecord, LogAndReportTextsReadBackAsWritten) {
    // The fifth text is a backslash followed by the letter t, which must not come back as a tab.
    // The sixth ends in a backslash, which must not swallow the separator written after it.
    const QStringList texts{u""_s,    u"100000000001"_s, u"a\tb"_s,   u"a\nb"_s,
                            u"\\t"_s, u"末尾\\"_s,       u"ｶﾅ 漢字"_s};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        core::oplog::Slip slip;
        slip.serial = 12;
        slip.kind = 3;
        slip.hour = 23;
        slip.minute = 59;
        slip.staffCode = 9;
        slip.supplierCode = text;
        slip.station = 2;
        slip.total = -360;
        slip.lineCount = 2;
        slip.deliveryDate = 20080502;
        slip.slipNumber = u"2008050120012"_s;
        // The text is the goods code of the first line and the second code of the other, so it is
        // tried in both columns.
        const QList<core::oplog::Line> lines{line(text, u"4901234567894"_s), line(u"2"_s, text)};

        core::oplog::Slip readSlip;
        QList<core::oplog::Line> readLines;
        ASSERT_TRUE(steprecord::readLog(steprecord::logText(slip, lines), readSlip, readLines));
        EXPECT_EQ(readSlip.supplierCode, text);
        EXPECT_EQ(readSlip.serial, 12);
        EXPECT_EQ(readSlip.minute, 59);
        EXPECT_EQ(readSlip.total, -360);
        EXPECT_EQ(readSlip.deliveryDate, 20080502);
        EXPECT_EQ(readSlip.slipNumber, slip.slipNumber);
        // An assertion and not an expectation, because the next checks index the list.
        ASSERT_EQ(readLines.size(), 2);
        EXPECT_TRUE(same(readLines[0], lines[0]));
        EXPECT_TRUE(same(readLines[1], lines[1]));

        bool isReturn = false;
        QList<core::ReportLine> report;
        ASSERT_TRUE(steprecord::readReport(steprecord::reportText(true, {{text, -3, -360}, {u"9"_s, 1, 2}}),
                                           isReturn, report));
        EXPECT_TRUE(isReturn);
        ASSERT_EQ(report.size(), 2);
        EXPECT_EQ(report[0].goodsCode, text);
        EXPECT_EQ(report[0].quantity, -3);
        EXPECT_EQ(report[1].amount, 2);
    }
}

// A slip without lines and a report without lines are still records.
TEST(StepRecord, EmptyListsReadBack) {
    core::oplog::Slip slip;
    // The list starts with one line and isReturn below starts as true, so the test fails if a
    // reader leaves its outputs as they were.
    QList<core::oplog::Line> lines{line(u"x"_s, u"y"_s)};
    ASSERT_TRUE(steprecord::readLog(steprecord::logText({}, {}), slip, lines));
    EXPECT_TRUE(lines.isEmpty());
    bool isReturn = true;
    QList<core::ReportLine> report;
    ASSERT_TRUE(steprecord::readReport(steprecord::reportText(false, {}), isReturn, report));
    EXPECT_FALSE(isReturn);
    EXPECT_TRUE(report.isEmpty());
}

// Texts in neither form, or cut short, do not read.
TEST(StepRecord, DamagedTextsDoNotRead) {
    core::oplog::Slip slip;
    QList<core::oplog::Line> lines;
    const QString whole = steprecord::logText({}, {line(u"1"_s, u"2"_s)});
    // The appended line has the L mark but a single field. Replacing \nL gives the line a mark
    // that is not known, and replacing \t42 puts letters where the group code 42 from line()
    // stood.
    for (const QString& text :
         {QString(), u"x"_s, u"{"_s, whole.left(whole.size() - 3), whole + u"\nL\t1"_s,
          QString(whole).replace(u"\nL"_s, u"\nz"_s), QString(whole).replace(u"\t42"_s, u"\tzz"_s)}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(steprecord::readLog(text, slip, lines));
    }
    bool isReturn = false;
    QList<core::ReportLine> report;
    // The row has a code and one number, while a report line needs both a quantity and an amount.
    EXPECT_FALSE(steprecord::readReport(u"1\t0\nR\tcode\t1"_s, isReturn, report));
}

} // namespace
