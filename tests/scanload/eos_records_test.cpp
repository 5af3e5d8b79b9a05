// The records of the EOS order file, byte by byte, and the file put in place whole.
#include <scanload/EosFile.h>
#include <scanload/EosRecords.h>

#include <support/FileSizeLimit.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace scanload::eos;

namespace {

RecordContext context(bool withCost = true) {
    return {QDateTime(QDate(2008, 5, 1), QTime(10, 20, 30)),
            QDate(2008, 5, 2),
            u"12345678"_s,
            u"ＶＭ商店"_s,
            u"本店ｼﾃﾝ"_s,
            withCost};
}

// Price 120 and quantity 25 give the amount 3000. A test that changes the quantity afterwards must
// set the amount itself. Supplier 2 has a TEL2 of its own, so the blocks of two suppliers can be
// told apart by it.
EosRow row(qint64 number, qint64 supplier = 2, qint64 quantity = 25) {
    EosRow r;
    r.processingNumber = number;
    r.supplier = supplier;
    r.jan = u"4900000000016"_s;
    r.quantity = quantity;
    r.price = 120;
    r.amount = 120 * quantity;
    r.tel2 = supplier == 2 ? u"06123456789"_s : u"0311112222"_s;
    r.remarks = u"備考ﾋﾞｺｳ"_s;
    r.capacity = u"12"_s;
    r.price10 = 210;
    r.kana = u"ﾁｮｺﾚｰﾄﾐﾙｸ"_s;
    return r;
}

// The offset counts from zero, one less than a column number counted from one.
QByteArray at(const QByteArray& record, int from, int length) {
    return record.mid(from, length);
}

// The record text back from the converted bytes (the table is one to one below 0xE0).
QByteArray fromEbcdik(const QByteArray& bytes) {
    // Bytes from 0xE0 up are left out because they share results: 0xE0 and 0xFC both convert to
    // 0xFF, which could not be turned back.
    std::array<char, 256> back{};
    for (int b = 0xDF; b >= 0; --b)
        back[ToEbcdik(uchar(b))] = char(b);
    QByteArray out;
    for (char c : bytes)
        out += back[uchar(c)];
    return out;
}

// A last piece shorter than a record would still be added, so a file of the wrong length shows up
// in the number of records.
QList<QByteArray> records(const QByteArray& file) {
    QList<QByteArray> out;
    for (qsizetype i = 0; i < file.size(); i += RecordSize)
        out << fromEbcdik(file.mid(i, RecordSize));
    return out;
}

TEST(EosRecords, TheTableConvertsByteByByte) {
    const std::pair<int, int> cases[] = {
        {'a', 0x59},  {'z', 0xB1},  {'A', 0xC1},  {'Z', 0xE9},  {'0', 0xF0},  {'9', 0xF9},
        {' ', 0x40},  {'!', 0x4F},  {'$', 0x5B},  {'|', 0x6A},  {0x5C, 0xE0}, {0xB1, 0x81}, // ｱ
        {0xDF, 0xBF}, {0xA1, 0x41}, {0x9F, 0xE1}, {0xE0, 0xFF}, {0x88, 0x28}, {0xFC, 0xFF},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(int(ToEbcdik(uchar(in))), out) << "byte " << std::hex << in;
}

// The width counts the bytes of the result. A voiced kana takes two of them, so ガパ fills four and
// leaves six spaces, while a kanji leaves one space.
TEST(EosRecords, TextBecomesSingleByteAndIsCutByWidth) {
    const std::pair<QString, QByteArray> cases[] = {
        {u"ＡＢＣ１２３"_s, "ABC123    "},
        {u"カタカナ"_s, "\xB6\xC0\xB6\xC5      "},
        {u"ガパ"_s, "\xB6\xDE\xCA\xDF      "},             // voiced marks as their own bytes
        {u"漢字ab"_s, "  ab      "},                       // no single-byte form: spaces
        {u"あいう"_s, "\xB1\xB2\xB3       "},              // hiragana as katakana
        {u"0123456789ABC"_s, "0123456789"},                // cut to the width
        {u"ﾃﾞﾝｷｭｳ　Ｘ"_s, "\xC3\xDE\xDD\xB7\xAD\xB3 X  "}, // half-width kept, full-width space
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(singleByteText(text, 10), bytes) << text.toStdString();
}

TEST(EosRecords, DetailRecordFields) {
    // The Make functions return the record before the EBCDIK conversion, so the fields are
    // compared as plain text here; the bytes of a whole file need fromEbcdik first.
    const QByteArray d = MakeEosDetail(context(), row(1234), 3);
    ASSERT_EQ(d.size(), RecordSize);
    EXPECT_EQ(at(d, 0, 5), "D0103");
    EXPECT_EQ(at(d, 5, 13), "4900000000016");
    EXPECT_EQ(at(d, 18, 4), "0012"); // 容量
    EXPECT_EQ(at(d, 22, 4), "0003"); // 12 × 25: three cases
    EXPECT_EQ(at(d, 26, 2), "  ");
    // The quantity 25 is followed by a zero in its six digits, which leaves five for the quantity
    // itself.
    EXPECT_EQ(at(d, 28, 6), "000250");
    EXPECT_EQ(at(d, 34, 7), "0000120");
    EXPECT_EQ(at(d, 41, 9), "000000210");
    // The row's amount, 120 × 25.
    EXPECT_EQ(at(d, 50, 10), "0000003000");
    // Worked out from price10, as 210 × 25; the row has no such amount.
    EXPECT_EQ(at(d, 60, 10), "0000005250");
    EXPECT_EQ(at(d, 70, 13), "4900000000016");
    EXPECT_EQ(at(d, 83, 25), QByteArray("\xC1\xAE\xBA\xDA\xB0\xC4\xD0\xD9\xB8").leftJustified(25, ' '));
    EXPECT_EQ(at(d, 108, 20), QByteArray("00000").leftJustified(20, ' '));
}

TEST(EosRecords, WithoutCostTheCostFieldsAreZeros) {
    const QByteArray d = MakeEosDetail(context(false), row(1), 1);
    EXPECT_EQ(at(d, 34, 7), "0000000");
    EXPECT_EQ(at(d, 50, 10), "0000000000");
    // The last seven digits of the nine-digit field at 41. This value and its product at 60 stay
    // when the cost is left out.
    EXPECT_EQ(at(d, 43, 7), "0000210");
    EXPECT_EQ(at(d, 60, 10), "0000005250");
}

// A started case counts as a whole one: 25 in twelves is 3, 24 is 2. A capacity of zero, or one
// that is no number, gives 0 cases rather than a division by zero.
TEST(EosRecords, CasesOfACapacity) {
    const struct {
        QString capacity;
        qint64 quantity;
        qint64 cases;
    } cases[] = {{u"12"_s, 25, 3}, {u"12"_s, 24, 2}, {u"1"_s, 7, 7},
                 {u"0"_s, 5, 0},   {u"箱"_s, 5, 0},  {u""_s, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(casesOf(capacityOf(c.capacity), c.quantity), c.cases) << c.capacity.toStdString();
}

TEST(EosRecords, ValuesThatDoNotFitTheirField) {
    const struct {
        std::function<void(EosRow&)> change;
        std::optional<QString> field;
    } cases[] = {
        {[](EosRow&) {}, std::nullopt},
        {[](EosRow& r) {
             // The largest quantity that fits. Its other values fit too: 8334 cases in four
             // digits, and an amount of 11,999,880 in ten.
             r.quantity = 99999;
             r.amount = 120 * 99999;
         },
         std::nullopt},
        {[](EosRow& r) { r.quantity = 100000; }, u"発注数"_s},
        {[](EosRow& r) {
             // With one piece to a case, 10000 pieces are 10000 cases, a digit too many for the
             // four of that field, although the quantity itself fits.
             r.capacity = u"1"_s;
             r.quantity = 10000;
         },
         u"ケース数"_s},
        {[](EosRow& r) { r.capacity = u"10000"_s; }, u"容量"_s},
        {[](EosRow& r) { r.price = 10000000; }, u"発注単価"_s},
        {[](EosRow& r) { r.price10 = 10000000; }, u"金額１０"_s},
        {[](EosRow& r) {
             // Each value fits alone, but 9999999 × 2000 = 19,999,998,000 has eleven digits and
             // its field has ten.
             r.price10 = 9999999;
             r.quantity = 2000;
         },
         u"金額１０×発注数"_s},
        {[](EosRow& r) { r.capacity = u"-1"_s; }, u"容量"_s},
        {[](EosRow& r) { r.price = -5; }, u"発注単価"_s},
    };
    for (const auto& c : cases) {
        // A fresh row for each case, so that one change does not reach the next.
        EosRow r = row(1);
        c.change(r);
        EXPECT_EQ(misfitField(r, context()), c.field) << c.field.value_or(u"-"_s).toStdString();
    }
    EosRow r = row(1);
    r.price = 10000000; // not written without the cost
    EXPECT_EQ(misfitField(r, context(false)), std::nullopt);
}

TEST(EosRecords, SlipHeaderFields) {
    const QByteArray b = MakeEosSlipHeader(context(), row(12345));
    ASSERT_EQ(b.size(), RecordSize);
    EXPECT_EQ(at(b, 0, 3), "B01");
    // A shorter number is filled with spaces on the right, not with zeros on the left, as 123
    // shows further down.
    EXPECT_EQ(at(b, 3, 9), "2345     "); // the last four digits
    EXPECT_EQ(at(b, 12, 9), "12345678 ");
    EXPECT_EQ(at(b, 21, 6), "    00");
    // The day of the context's date and time, then its second date, each as yymmdd.
    EXPECT_EQ(at(b, 27, 12), "080501080502");
    // The first eight digits of the eleven in TEL2.
    EXPECT_EQ(at(b, 39, 8), "06123456");
    EXPECT_EQ(at(b, 47, 20), QByteArray("VM").leftJustified(20, ' '));
    EXPECT_EQ(at(b, 67, 15), QByteArray("  \xBC\xC3\xDD").leftJustified(15, ' '));
    EXPECT_EQ(at(b, 82, 20), QByteArray("  \xCB\xDE\xBA\xB3").leftJustified(20, ' '));
    EXPECT_EQ(at(b, 102, 26), QByteArray(10, ' ') + "00000" + QByteArray(11, ' '));
    EXPECT_EQ(at(MakeEosSlipHeader(context(), row(123)), 3, 9), "123      ");
    RecordContext shortCode = context();
    shortCode.orderCompanyCode = u"123"_s;
    EXPECT_EQ(at(MakeEosSlipHeader(shortCode, row(1)), 12, 9), "123      ");
    // The same code is filled to eight characters here and to nine in the slip header.
    EXPECT_EQ(at(MakeEosFileHeader(shortCode, u"1"_s, 3, 1), 21, 8), "123     ");
}

TEST(EosRecords, FileHeaderFields) {
    const QByteArray a = MakeEosFileHeader(context(), u"06123456789"_s, 17, 3);
    ASSERT_EQ(a.size(), RecordSize);
    // The record kind, then date, time and date again: 080501, 102030, 080501. The second date of
    // the context, 2 May, does not appear.
    EXPECT_EQ(at(a, 0, 21), "A01080501102030080501");
    EXPECT_EQ(at(a, 21, 8), "12345678");
    // The first eight digits of TEL2, written twice.
    EXPECT_EQ(at(a, 29, 16), "0612345606123456");
    // The record length 128, then 17 records in six digits and 3 slips in five.
    EXPECT_EQ(at(a, 45, 14), "12800001700003");
    EXPECT_EQ(at(a, 59, 69), QByteArray(69, ' '));
}

std::vector<EosRow> rowsOf(qint64 supplier, int count, qint64 firstNumber) {
    std::vector<EosRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(row(firstNumber + i, supplier));
    return rows;
}

// A slip holds at most six lines, and the record count includes the headers: 13 lines need 3
// slips, so 1 + 3 + 13 = 17 records, and 12 lines need 2, so 1 + 2 + 12 = 15.
TEST(EosFile, ThirteenLinesMakeThreeSlipsAndTwelveTwo) {
    const struct {
        int lines;
        QByteArray records, slips;
        QList<int> lineNumbers;
    } cases[] = {
        {13, "000017", "00003", {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1}},
        {12, "000015", "00002", {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}},
        {1, "000003", "00001", {1}},
    };
    for (const auto& c : cases) {
        EosFile file(context());
        file.addRows(rowsOf(2, c.lines, 101));
        ASSERT_TRUE(file.complete());
        const QList<QByteArray> recs = records(file.bytes());
        ASSERT_EQ(recs.size(), c.records.toInt());
        EXPECT_EQ(at(recs[0], 48, 6), c.records);
        EXPECT_EQ(at(recs[0], 54, 5), c.slips);
        QList<int> numbers;
        QByteArray kinds;
        for (const QByteArray& r : recs) {
            kinds += r[0];
            // Line numbers stand in the detail records and start again at 1 with each slip.
            if (r[0] == 'D')
                numbers << at(r, 3, 2).toInt();
        }
        EXPECT_EQ(numbers, c.lineNumbers);
        // Every slip header comes before its details and carries its first line's number.
        for (qsizetype i = 1; i < recs.size(); ++i)
            if (recs[i][0] == 'B')
                EXPECT_EQ(at(recs[i + 1], 3, 2), "01");
        EXPECT_EQ(kinds.count('B'), c.slips.toInt());
    }
}

// Each block counts its own records and slips: 1 + 1 + 2 = 4 for supplier 2, and 1 + 2 + 7 = 10
// for supplier 5, whose seven lines need two slips. The second file header therefore stands at
// index 4.
TEST(EosFile, EachSupplierHasItsOwnBlockAndTel2) {
    EosFile file(context());
    std::vector<EosRow> rows = rowsOf(2, 2, 10);
    for (const EosRow& r : rowsOf(5, 7, 12))
        rows.push_back(r);
    file.addRows(rows);
    EXPECT_EQ(file.blocks(), 2);
    const QList<QByteArray> recs = records(file.bytes());
    ASSERT_EQ(recs.size(), 4 + 10);
    EXPECT_EQ(at(recs[0], 0, 1), "A");
    EXPECT_EQ(at(recs[0], 29, 8), "06123456");
    EXPECT_EQ(at(recs[0], 48, 11), "00000400001");
    EXPECT_EQ(at(recs[4], 0, 1), "A");
    EXPECT_EQ(at(recs[4], 29, 8), "03111122");
    EXPECT_EQ(at(recs[4], 48, 11), "00001000002");
}

TEST(EosFile, ASupplierWithAValueThatDoesNotFitGetsNoBlock) {
    EosFile file(context());
    std::vector<EosRow> rows = rowsOf(2, 3, 10);
    // Eight digits where seven are allowed. This is row number 11, the one the problem text must
    // name.
    rows[1].price10 = 12345678;
    for (const EosRow& r : rowsOf(5, 2, 13))
        rows.push_back(r);
    file.addRows(rows);
    EXPECT_FALSE(file.complete());
    EXPECT_EQ(file.problems(), QStringList{EosFile::misfitText(2, 11, u"金額１０"_s)});
    // The two good rows of supplier 2 are dropped along with the bad one. Supplier 5 keeps its
    // block of one file header, one slip header and two details.
    EXPECT_EQ(file.blocks(), 1);
    EXPECT_EQ(records(file.bytes()).size(), 4);
    EXPECT_EQ(at(records(file.bytes())[0], 29, 8), "03111122");
}

// The save must not touch the file in place until the new one is written in full, and a failure
// must leave no partial file beside it.
TEST(EosFile, AFailedWriteLeavesTheEarlierFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"EOS.DAT"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier file");
    }
    EosFile file(context());
    file.addRows(rowsOf(2, 13, 1));
    QString error;
    {
        // Thirteen lines make 17 records of 128 bytes, 2176 in all, so the write fails partway.
        // The limit ends with this block, which lets the later save succeed.
        testsupport::FileSizeLimit limit(1000);
        EXPECT_FALSE(file.save(path, &error));
    }
    EXPECT_TRUE(error.startsWith(EosFile::writeErrorText())) << error.toStdString();
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "earlier file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"EOS.DAT"_s});

    EXPECT_TRUE(file.save(path, &error));
    // Opened again so that the new content is read, whether the save wrote into the old file or
    // put another in its place.
    check.close();
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), file.bytes());
}

TEST(EosFile, AFolderThatCannotTakeTheFileGivesTheOpenError) {
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so the save fails on opening, before
    // anything is written, and gives a different text from a failed write.
    QFile blocker(dir.filePath(u"notafolder"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EosFile file(context());
    file.addRows(rowsOf(2, 1, 1));
    QString error;
    EXPECT_FALSE(file.save(dir.filePath(u"notafolder/EOS.DAT"_s), &error));
    EXPECT_TRUE(error.startsWith(EosFile::openErrorText())) << error.toStdString();
}

} // namespace
