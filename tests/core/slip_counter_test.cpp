/*
 * Checks the counter file behind slip serials: what read() gives for a missing or hand-edited
 * file, what advance() stores, and what stays untouched when the write fails. Each test has its
 * own Numwrite.ini in a temporary folder, usually sets its bytes first, and then compares the raw
 * bytes or a later read(). advance() takes the serial just posted, not the value to store:
 * advance(41) makes the next read() give 42.
 */
#include <core/SlipCounter.h>
#include <core/SlipNumber.h>

#include <platform/Cp932.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <support/FileSizeLimit.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

class SlipCounterFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(u"Numwrite.ini"_s); }
    // An ASSERT in a helper returns from the helper only, so after a failed open the calling test
    // still runs on.
    void writeFile(const QByteArray& b) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SlipCounterFile, NoFileGivesSerialOneAndIsCreatedWithTwo) {
    SlipCounter c(path());
    EXPECT_EQ(c.read(), 1);
    EXPECT_EQ(slipNumber(u"20080501"_s, SlipKind::Order, static_cast<int>(c.read())), u"2008050100001"_s);
    ASSERT_TRUE(c.advance(1));
    EXPECT_EQ(bytes(), QByteArray("[Bill]\r\nBillNumber=2\r\n"));
    EXPECT_EQ(c.read(), 2);
}

TEST_F(SlipCounterFile, AdvanceWrapsAfter9999AndKeepsTheRestOfTheFile) {
    const QByteArray rest = "; カウンタ\r\n[Other]\r\nKey=1\r\n[Bill]\r\nBillNumber=9999\r\nMemo=x\r\n";
    // The literal is UTF-8 but the counter file is CP932, so input and expectation are encoded
    // alike; the Japanese comment line would show any damage to the bytes around the number.
    writeFile(plat::cp932::encode(QString::fromUtf8(rest)));
    SlipCounter c(path());
    EXPECT_EQ(c.read(), 9999);
    EXPECT_EQ(slipNumber(u"20080501"_s, SlipKind::Order, 9999), u"2008050109999"_s);
    ASSERT_TRUE(c.advance(9999));
    QByteArray expected = rest;
    expected.replace("BillNumber=9999", "BillNumber=1");
    EXPECT_EQ(bytes(), plat::cp932::encode(QString::fromUtf8(expected)));
}

TEST_F(SlipCounterFile, WhichPostingsMoveTheCounterOn) {
    // The counter file, as each posting of the order entry window leaves it.
    const struct {
        const char* name;
        int mode;
        bool loaded;
        int serial;
        qint64 after;
    } cases[] = {
        {"order", 0, false, 12, 13},
        {"order correction of 2008050100012", 1, true, 12, 5},
        {"purchase against order 2008050100012", 2, true, 12, 5},
        {"free purchase 0007", 2, false, 7, 8},
        {"purchase return", 3, false, 9998, 9999},
    };
    // Every case starts from 5, so an `after` of 5 means the counter stayed put. The free purchase
    // gives 8 because the posted 7 is what counts, not the stored 5.
    for (const auto& c : cases) {
        writeFile("[Bill]\r\nBillNumber=5\r\n");
        SlipCounter counter(path());
        if (SlipCounter::advancesAfter(c.mode, c.loaded)) {
            ASSERT_TRUE(counter.advance(c.serial)) << c.name;
        }
        EXPECT_EQ(counter.read(), c.after) << c.name;
    }
    EXPECT_EQ(SlipCounter::next(1), 2);
    EXPECT_EQ(SlipCounter::next(9999), 1);
}

TEST_F(SlipCounterFile, ValuesAsWrittenByHandAndWriteFailures) {
    // Numbers outside 1 to 9999 come back as written, so a caller has to check the range itself;
    // text that is no number, or a missing key, reads as 1.
    const std::pair<const char*, qint64> values[] = {
        {"BillNumber=0", 0}, {"BillNumber=12345", 12345}, {"BillNumber=abc", 1}, {"Other=3", 1}};
    for (auto [line, value] : values) {
        writeFile(QByteArray("[Bill]\r\n") + line + "\r\n");
        EXPECT_EQ(SlipCounter(path()).read(), value) << line;
    }
    // The folder "missing" is not created, which makes the write fail.
    SlipCounter nowhere(dir.filePath(u"missing/Numwrite.ini"_s));
    EXPECT_FALSE(nowhere.advance(3));
    EXPECT_TRUE(nowhere.errorText().startsWith(u"伝票番号ファイル書き込みエラー！\n"_s));
}

TEST_F(SlipCounterFile, AFullDiskLeavesTheOldFileWholeAndSaysSo) {
    const QByteArray before = "[Bill]\r\nBillNumber=41\r\n[Other]\r\nKeep=" + QByteArray(400, 'x') + "\r\n";
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    SlipCounter c(path());
    {
        // The 400 filler bytes put the file well above this limit. The block ends the limit before
        // the last advance(41), which has to succeed.
        testsupport::FileSizeLimit full(100); // the new file is written beside the old one
        EXPECT_FALSE(c.advance(41));
    }
    EXPECT_TRUE(c.errorText().startsWith(u"伝票番号ファイル書き込みエラー！\n"_s))
        << c.errorText().toStdString();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Hidden files are listed too, so a leftover with a leading dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file stays";
    EXPECT_EQ(c.read(), 41);
    ASSERT_TRUE(c.advance(41));
    EXPECT_EQ(c.read(), 42);
}

} // namespace
