/*
 * Checks the daily report, a 65536-byte binary image that is updated in place under a file lock.
 * The image tests work in memory: DailyReport::apply books goods lines into the department or
 * recycle table, the day totals and the hour tables, and the bytes outside the expected ranges are
 * compared with a copy taken before. The file tests run DailyReport::update on files in a
 * temporary folder, with sleeps switched off and answers prepared in a recording prompt. They look
 * at what is written, logged and asked when opening, locking, writing or unlocking fails, and use
 * a forked process to see the locks from outside.
 */
#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/LanLock.h>

#include <platform/Clock.h>
#include <platform/Cp932.h>
#include <platform/Prompt.h>
#include <platform/RangeLock.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <support/FileSizeLimit.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

using Img = DailyReportImage;

// Reads a signed little-endian number straight from the bytes, independently of the image's own
// accessors. It goes from the highest byte down and, if the top bit is set, subtracts 2^(8*size):
// FE FF gives 65534 - 65536 = -2. The callers use sizes 2 and 4; size 8 would shift by 64 bits,
// which is undefined.
qint64 le(const QByteArray& b, int offset, int size) {
    quint64 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[offset + i]);
    if ((v >> (size * 8 - 1)) & 1)
        return static_cast<qint64>(v) - (qint64(1) << (size * 8));
    return static_cast<qint64>(v);
}

// An image as the register program leaves it: every byte noise, departments 120 and 180 in the
// first two slots, the rest of the code table free.
Img registerImage() {
    QByteArray b(Img::Size, '\0');
    // The fixed seed gives the same noise on each call. Tests depend on it when they build the
    // expected image with a second registerImage().
    QRandomGenerator rng(42);
    for (char& c : b)
        c = static_cast<char>(rng.bounded(256));
    Img img(b);
    // Code 0 marks a free slot. Quantity and amount are cleared too, while the remaining bytes of
    // the records stay noise, so that a record that is moved or wrongly touched can be recognised.
    for (int slot = 0; slot < Img::Departments; ++slot) {
        img.setDepartment(slot, 0, 0, 0);
        img.data()[Img::SecondTable + slot * Img::RecordSize] = 0; // second-table quantity
        img.data()[Img::SecondTable + slot * Img::RecordSize + 1] = 0;
    }
    // Codes must ascend from slot 0, since an insertion looks for its place between them.
    img.setDepartment(0, 120, 5, 1000);
    img.setDepartment(1, 180, 7, 2100);
    return img;
}

// Byte ranges a change may touch; every other byte must be as before.
struct Range {
    int offset, size;
};
// Stops at the first stray byte, so one shifted table does not give thousands of failures. The
// ASSERT ends this helper only; the calling test continues.
void expectOnlyChanged(const QByteArray& before, const QByteArray& after,
                       std::initializer_list<Range> allowed) {
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        bool ok = false;
        for (const Range& r : allowed)
            ok = ok || (i >= r.offset && i < r.offset + r.size);
        if (!ok && before[i] != after[i]) {
            ADD_FAILURE() << "byte " << i << " changed";
            return;
        }
    }
}
// A record starts with a two-byte quantity followed by a four-byte amount, hence 6 bytes.
Range deptQtyAmount(int slot) {
    return {Img::Records + slot * Img::RecordSize, 6};
}
// Quantity and amount of the day lie side by side, 2 + 4 bytes.
const Range totals[] = {{Img::DayQuantity, 6}};
// Two bytes per hour here and four in hourAmount: hour 14 lies at +28 and +56.
Range hour(int h) {
    return {Img::HourCounts + 2 * h, 2};
}
Range hourAmount(int h) {
    return {Img::HourAmounts + 4 * h, 4};
}

// The offsets are written out as numbers instead of the Img constants, so that a changed constant
// is noticed; files already on disk depend on this layout. Slot 3 has its code at 2 * 3 = 6 and
// its record at 400 + 3 * 78 = 634, with the amount two bytes on.
TEST(DailyReportImageTest, OffsetsOfANewImage) {
    Img img;
    img.setDepartment(3, 211, -2, -600);
    img.addToRecycle(150, 4, 800);
    img.addTotals(9, 1234, 23);
    const QByteArray& b = img.bytes();
    EXPECT_EQ(b.size(), 65536);
    EXPECT_EQ(le(b, 6, 2), 211);
    EXPECT_EQ(le(b, 400 + 3 * 78, 2), -2);
    EXPECT_EQ(le(b, 400 + 3 * 78 + 2, 4), -600);
    // The recycle table starts at department 100, so 150 is record 50.
    EXPECT_EQ(le(b, 32400 + 50 * 78, 2), 4);
    EXPECT_EQ(le(b, 32400 + 50 * 78 + 2, 4), 800);
    // The hour counter goes up by one per call, whatever the quantity, here 9.
    EXPECT_EQ(le(b, 56248 + 46, 2), 1);
    EXPECT_EQ(le(b, 56440 + 92, 4), 1234);
    EXPECT_EQ(le(b, 56632, 2), 9);
    EXPECT_EQ(le(b, 56634, 4), 1234);
    // An image of another size cannot be constructed, so the accessors can rely on the full
    // length.
    EXPECT_THROW(Img(QByteArray(100, '\0')), std::invalid_argument);
}

TEST(DailyReportImageTest, TwoGoodsOfOneDepartmentAddUp) {
    Img img = registerImage();
    const QByteArray before = img.bytes();
    // The department is the first three digits of the goods code, 211 for both lines. The flags
    // after the list say whether the slip is a return and whether the recycle table is in use; the
    // last argument is the hour.
    const auto skipped =
        DailyReport::apply(img, {{u"211000000001"_s, 3, 900}, {u"211000000002"_s, 2, 500}}, false, false, 14);
    EXPECT_TRUE(skipped.isEmpty());
    EXPECT_EQ(img.code(0), 120);
    EXPECT_EQ(img.code(1), 180);
    EXPECT_EQ(img.code(2), 211);
    EXPECT_EQ(img.quantity(2), 5);
    EXPECT_EQ(img.amount(2), 1400);
    EXPECT_EQ(img.code(3), 0);
    // The starting value is noise, so the sum may leave the 16-bit range; the cast wraps it just
    // as the two-byte field does. The amounts below do the same with 32 bits.
    EXPECT_EQ(img.dayQuantity(), static_cast<qint16>(le(before, Img::DayQuantity, 2) + 5));
    EXPECT_EQ(img.dayAmount(), static_cast<qint32>(le(before, Img::DayAmount, 4) + 1400));
    // Two goods lines, but one slip: the counter rises by 1.
    EXPECT_EQ(img.hourCount(14), static_cast<qint16>(le(before, Img::HourCounts + 28, 2) + 1));
    EXPECT_EQ(img.hourAmount(14), static_cast<qint32>(le(before, Img::HourAmounts + 56, 4) + 1400));
    // The new slot is cleared whole; nothing else the register program owns has moved.
    EXPECT_EQ(img.record(2).mid(6), QByteArray(72, '\0'));
    EXPECT_EQ(img.secondRecord(2), QByteArray(78, '\0'));
    EXPECT_EQ(img.value(2), 0);
    expectOnlyChanged(before, img.bytes(),
                      {{Img::CodeTable + 4, 2},
                       {Img::Records + 2 * 78, 78},
                       {Img::SecondTable + 2 * 78, 78},
                       {Img::Values + 8, 4},
                       totals[0],
                       hour(14),
                       hourAmount(14)});
}

TEST(DailyReportImageTest, InsertionKeepsCodesAscendingAndMovesAllParallelTables) {
    Img img = registerImage();
    const QByteArray before = img.bytes();
    // Kept as an image of its own, so that moved records can be compared by slot number after the
    // insertion.
    const Img old(before);
    DailyReport::apply(img, {{u"150000000001"_s, 1, 300}}, false, false, 9);
    EXPECT_EQ(img.code(0), 120);
    EXPECT_EQ(img.code(1), 150);
    EXPECT_EQ(img.code(2), 180);
    EXPECT_EQ(img.quantity(1), 1);
    EXPECT_EQ(img.amount(1), 300);
    EXPECT_EQ(img.secondRecord(1), QByteArray(78, '\0'));
    EXPECT_EQ(img.value(1), 0);
    // 180 moved one slot up in all three tables, with every byte of its records.
    EXPECT_EQ(img.record(2), old.record(1));
    EXPECT_EQ(img.secondRecord(2), old.secondRecord(1));
    EXPECT_EQ(img.value(2), old.value(1));
    EXPECT_EQ(img.record(0), old.record(0));
    // Slots 1 and 2 change in each parallel table: 2 * 2 bytes of codes, 2 * 78 = 156 bytes of
    // records and 2 * 4 bytes of values.
    expectOnlyChanged(before, img.bytes(),
                      {{Img::CodeTable + 2, 4},
                       {Img::Records + 78, 156},
                       {Img::SecondTable + 78, 156},
                       {Img::Values + 4, 8},
                       totals[0],
                       hour(9),
                       hourAmount(9)});

    // Below every code: slot 0, and the rest move up.
    DailyReport::apply(img, {{u"007000000001"_s, 1, 10}}, false, false, 9);
    // The leading zeros count towards the three digits, so "007..." is department 7.
    EXPECT_EQ((QList<int>{img.code(0), img.code(1), img.code(2), img.code(3)}),
              (QList<int>{7, 120, 150, 180}));
    EXPECT_EQ(img.record(3), old.record(1));
}

// A line goes to the recycle table when RECYCLEUSE is on, its department is 100 to 199 and its
// code does not end in 000. If one of these fails, it is booked in the department table like other
// goods.
TEST(DailyReportImageTest, RecycleRecordsAndReturns) {
    const struct {
        const char* name;
        bool recycleUse;
        const char* code;
        bool toRecycle;
    } cases[] = {
        {"recycle goods of department 150", true, "150000000123", true},
        {"code ending in 000 goes to the department table", true, "150000000000", false},
        {"RECYCLEUSE off", false, "150000000123", false},
        {"department outside 100-199", true, "250000000123", false},
    };
    for (const auto& c : cases) {
        Img img = registerImage();
        const QByteArray before = img.bytes();
        const int dep = DailyReport::department(QString::fromLatin1(c.code));
        DailyReport::apply(img, {{QString::fromLatin1(c.code), 2, 600}}, true, c.recycleUse, 10);
        if (c.toRecycle) {
            // For a return the quantity is turned negative but the amount is added with the sign
            // it came with: 2 pieces and 600 give -2 and +600.
            EXPECT_EQ(img.recycleQuantity(dep), static_cast<qint16>(le(before, 32400 + 50 * 78, 2) - 2))
                << c.name;
            EXPECT_EQ(img.recycleAmount(dep), static_cast<qint32>(le(before, 32400 + 50 * 78 + 2, 4) + 600))
                << c.name;
            EXPECT_EQ(img.code(2), 0) << c.name;
            expectOnlyChanged(before, img.bytes(),
                              {{32400 + 50 * 78, 6}, totals[0], hour(10), hourAmount(10)});
        } else {
            // 150 is inserted between 120 and 180, at slot 1; 250 comes after both, at slot 2.
            int slot = dep < 180 ? 1 : 2;
            EXPECT_EQ(img.code(slot), dep) << c.name;
            EXPECT_EQ(img.quantity(slot), -2) << c.name; // a return of 2 lowers the quantity by 2
            EXPECT_EQ(img.amount(slot), 600) << c.name;
            // The recycle area, 100 records of 78 bytes = 7800, must be untouched when the line
            // went to the department table.
            expectOnlyChanged(before.mid(32400, 7800), img.bytes().mid(32400, 7800), {});
        }
        EXPECT_EQ(img.dayQuantity(), static_cast<qint16>(le(before, Img::DayQuantity, 2) - 2)) << c.name;
    }
    // A return into an existing department.
    Img img = registerImage();
    DailyReport::apply(img, {{u"120000000001"_s, 2, -600}}, true, false, 10);
    // 5 - 2 = 3 pieces and 1000 - 600 = 400, this time with a negative amount passed in.
    EXPECT_EQ(img.quantity(0), 3);
    EXPECT_EQ(img.amount(0), 400);
}

TEST(DailyReportImageTest, LinesThatCannotBeRecordedAreReturned) {
    Img img;
    // Fills the table completely, with department 100 + slot, so slot 50 is department 150.
    for (int slot = 0; slot < Img::Departments; ++slot)
        img.setDepartment(slot, 100 + slot, 1, 1);
    const QByteArray before = img.bytes();
    const auto skipped = DailyReport::apply(img,
                                            {{u"999000000001"_s, 1, 10},
                                             {u"A12000000001"_s, 1, 10},
                                             {u"12"_s, 1, 10},
                                             {u"150000000001"_s, 1, 10}},
                                            false, false, 0);
    ASSERT_EQ(skipped.size(), 3);
    // 999 is valid but has no slot and none is free. "A12" is not a number and "12" is too short
    // for a department.
    EXPECT_EQ(skipped[0].reason, u"部門満杯"_s);
    EXPECT_EQ(skipped[1].reason, u"部門不正"_s);
    EXPECT_EQ(skipped[2].goodsCode, u"12"_s);
    // A full table still takes a department that already has a slot: 1 + 1 = 2.
    EXPECT_EQ(img.quantity(50), 2);
    EXPECT_EQ(img.dayQuantity(), 4); // the slip's totals count every line
    expectOnlyChanged(before, img.bytes(), {deptQtyAmount(50), totals[0], hour(0), hourAmount(0)});
}

TEST(DailyReportImageTest, ChangesAreTheRunsOfChangedBytesWhereverTheyFall) {
    // Changed bytes at block edges, at the ends of the image, and a few equal bytes apart (up to
    // seven equal bytes join two runs): each case names the bytes it changes and the runs
    // (offset, length) it must give.
    const struct {
        const char* name;
        QList<qsizetype> changed;
        // The length runs from the first to the last changed byte and includes the equal bytes
        // between them: changes at 100 and 108 give 9 bytes from 100, while 100 and 109 are eight
        // equal bytes apart and give two runs.
        QList<std::pair<qsizetype, qsizetype>> runs;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"the first byte", {0}, {{0, 1}}},
        {"the last byte", {65535}, {{65535, 1}}},
        {"both sides of a block edge", {63, 64}, {{63, 2}}},
        {"seven equal bytes between", {100, 108}, {{100, 9}}},
        {"eight equal bytes between", {100, 109}, {{100, 1}, {109, 1}}},
        {"far apart", {5, 40000, 40001, 65534}, {{5, 1}, {40000, 2}, {65534, 1}}},
        {"a run across two blocks", {120, 124, 128, 132, 136}, {{120, 17}}},
    };
    QByteArray before(Img::Size, '\0');
    for (qsizetype i = 0; i < before.size(); ++i)
        before[i] = char(i * 7);
    for (const auto& c : cases) {
        QByteArray after = before;
        // The complement of a byte always differs from it, so the listed positions really change
        // whatever the pattern holds there.
        for (qsizetype at : c.changed)
            after[at] = char(~after[at]);
        const QList<ImageChange> changes = imageChanges(before, after);
        // The sizes must agree before c.runs is indexed below.
        ASSERT_EQ(changes.size(), c.runs.size()) << c.name;
        for (qsizetype k = 0; k < changes.size(); ++k) {
            const auto [offset, length] = c.runs[k];
            EXPECT_EQ(changes[k].offset, offset) << c.name;
            // Both sides carry the whole run, including equal bytes that were joined in.
            EXPECT_EQ(changes[k].before, before.mid(offset, length)) << c.name;
            EXPECT_EQ(changes[k].after, after.mid(offset, length)) << c.name;
        }
        // With no changes there is nothing to look for in the image, so that case is left out.
        if (!c.changed.isEmpty())
            EXPECT_EQ(changeSeen(after, changes), ChangeSeen::Written) << c.name;
    }
}

class DailyReportFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Settings s;
    // 14:20 is why the expected images below are booked under hour 14.
    plat::FixedClock clock{QDateTime(QDate(2008, 5, 1), QTime(14, 20))};
    plat::RecordingPrompt prompt;
    std::unique_ptr<OperationLog> log;
    QStringList line;
    plat::LockWait wait;

    // The folders and the shop code have to be set first, since the log is built from these
    // settings, and the day folder must exist before a test can write a report into it.
    void SetUp() override {
        s.inst.installDir = dir.filePath(u"INST"_s);
        s.inst.dataDir = dir.filePath(u"DATA"_s);
        s.shopCode = u"0003"_s;
        s.station = 2;
        ASSERT_TRUE(QDir().mkpath(s.inst.dayFolder()));
        log = std::make_unique<OperationLog>(s, clock, prompt, u"20080501"_s);
        // Empty sleeps let retries and lock waits run through without delay.
        log->setSleep([](int) {});
        // The waiting text goes to line and questions go to prompt, so a test can check the two
        // apart.
        wait = lockwait::make([this](const QString& t) { line << t; }, prompt);
        wait.sleep = [](int) {};
    }
    // Tests that alter wait do so before calling this, so that the new report starts with the
    // altered values.
    DailyReport report() {
        DailyReport r(s, clock, prompt, *log, wait);
        r.setSleep([](int) {});
        return r;
    }
    // A missing file and an empty one both give an empty array; a test that must tell them apart
    // asks QFile::exists.
    static QByteArray read(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT leaves this helper only, and the test goes on without the file.
    static void write(const QString& p, const QByteArray& b) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // The event records of the log, as (title, detail 1, detail 3).
    QStringList events() const {
        const QByteArray b = read(log->path());
        QStringList out;
        // The log consists of 64-byte records. The first is skipped, an incomplete one at the end
        // is ignored, and of the rest those starting with "**" are events. Within a record the
        // title takes 16 bytes from 6, detail 1 takes 8 from 22 and detail 3 takes 22 from 38;
        // zero bytes used as padding are removed.
        for (int at = 64; at + 64 <= b.size(); at += 64)
            if (b.mid(at, 2) == "**")
                out << plat::cp932::decode(plat::cp932::cut(b.mid(at + 6, 16), 16)).remove(QChar(0)) + u'|' +
                           plat::cp932::decode(b.mid(at + 22, 8)).remove(QChar(0)) + u'|' +
                           plat::cp932::decode(b.mid(at + 38, 22)).remove(QChar(0));
        return out;
    }
};

TEST_F(DailyReportFile, UpdateWritesTheShopFileAndLanModeItsStationCopy) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    write(shop, registerImage().bytes());
    s.netUse = u"YES"_s;
    DailyReport r = report();
    // The name joins the day, the shop 0003 and the two-digit station 02.
    EXPECT_EQ(r.stationPath(u"20080501"_s), dir.filePath(u"INST/STN/20080501000302.DAY"_s));
    // The second argument allows the file to be created: false for the shop's report, which must
    // already exist, true for the station's copy.
    ASSERT_TRUE(r.update(shop, false, {{u"211000000001"_s, 3, 900}}, false)) << r.lastError().toStdString();
    ASSERT_TRUE(r.update(r.stationPath(u"20080501"_s), true, {{u"211000000001"_s, 3, 900}}, false))
        << r.lastError().toStdString();

    // The expected image is made by the same apply on the same noise, so what is tested here is
    // the way through the file; the image tests above check apply itself.
    Img expected = registerImage();
    DailyReport::apply(expected, {{u"211000000001"_s, 3, 900}}, false, false, 14);
    EXPECT_EQ(read(shop), expected.bytes());
    // The station's copy was made (65536 zero bytes, logged) and took the slip.
    Img station;
    DailyReport::apply(station, {{u"211000000001"_s, 3, 900}}, false, false, 14);
    EXPECT_EQ(read(r.stationPath(u"20080501"_s)), station.bytes());
    EXPECT_EQ(events(), QStringList{u"日報作成||伝票No:1"_s});
    EXPECT_TRUE(prompt.entries.isEmpty());

    // The lock is gone after the cycle: another open file can take the same region.
    int fd = ::open(QFile::encodeName(shop).constData(), O_RDWR);
    EXPECT_TRUE(plat::RangeLock::tryLock(fd, DailyReport::LockOffset, DailyReport::LockLength));
    ::close(fd);
}

TEST_F(DailyReportFile, ShopFileIsNeverCreatedAndAWrongSizeIsNeverWritten) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    DailyReport r = report();
    // Without the creation flag a missing file ends the update with the text of a refused start,
    // and nothing appears on disk.
    EXPECT_FALSE(r.update(shop, false, {{u"211000000001"_s, 1, 100}}, false));
    EXPECT_FALSE(QFile::exists(shop));
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].text, BusinessDay::missingReportText());

    // Empty, too short and one byte too long. An empty shop report is refused like the others,
    // whereas an empty station copy is filled, as AFullDiskNeverLeavesAShortNewFile shows.
    for (int size : {0, 1000, 65537}) {
        prompt.clear();
        // A non-zero filling, so that bytes overwritten with zeros would show.
        const QByteArray odd(size, '\x5a');
        write(shop, odd);
        EXPECT_FALSE(r.update(shop, false, {{u"211000000001"_s, 1, 100}}, false)) << size;
        EXPECT_EQ(read(shop), odd) << size;
        ASSERT_EQ(prompt.entries.size(), 1) << size;
        EXPECT_EQ(prompt.entries[0].text,
                  DailyReport::wrongSizeText(QFileInfo(shop).absoluteFilePath(), size));
        EXPECT_FALSE(r.prepare(shop, false));
    }
}

TEST_F(DailyReportFile, OpenFailuresAreLoggedThenAskedAbout) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    ASSERT_TRUE(QDir().mkpath(shop));   // something that cannot be opened for writing
    // Two rounds of five tries fail; the question comes after each round.
    prompt.queueAnswers({true, false}); // one more round, then give up
    DailyReport r = report();
    EXPECT_FALSE(r.update(shop, false, {{u"211000000001"_s, 1, 100}}, false));
    QStringList expected;
    // The try number in the log runs on from 1 to 10 and does not begin again with the second
    // round.
    for (int i = 1; i <= 10; ++i)
        expected << u"ｴﾗｰ:日報OPEN|%1回目|伝票No:1"_s.arg(i);
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(prompt.texts(), (QStringList{u"日報が使用できません！\nリトライしますか？"_s,
                                           u"日報が使用できません！\nリトライしますか？"_s}));
}

TEST_F(DailyReportFile, WaitsForAnotherHolderAndCanBeCancelled) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    write(shop, Img().bytes());
    // A second open of the same file plays the other station; its lock conflicts with the report's
    // although both are in one process.
    int fd = ::open(QFile::encodeName(shop).constData(), O_RDWR);
    // Ten bytes are enough to block the cycle, because they overlap the region it wants to lock.
    ASSERT_TRUE(plat::RangeLock::tryLock(fd, 1, 10)); // another station is in its cycle
    int waited = 0;
    // The third wait frees the region, so the next attempt gets the lock.
    wait.sleep = [&](int) {
        if (++waited == 3)
            plat::RangeLock::unlock(fd, 1, 10);
    };
    DailyReport r = report();
    ASSERT_TRUE(r.update(shop, false, {{u"211000000001"_s, 1, 100}}, false));
    // One text per wait, with one more star each time; spaces keep the width the same.
    EXPECT_EQ(line, (QStringList{u"他局で処理中      "_s, u"他局で処理中 *    "_s, u"他局で処理中 **   "_s}));
    EXPECT_EQ(Img(read(shop)).quantity(0), 1);

    // Held for good: after the timeout box the user cancels; nothing is written.
    ASSERT_TRUE(plat::RangeLock::tryLock(fd, 1, 10));
    wait.sleep = [](int) {};
    wait.timeoutSecs = 2;
    // Declines the question whether to go on waiting. A yes would start another wait for a lock
    // that is not released.
    prompt.defaultAnswer = false;
    const QByteArray before = read(shop);
    DailyReport r2 = report();
    EXPECT_FALSE(r2.update(shop, false, {{u"211000000001"_s, 1, 100}}, false));
    // The lock comes before the write, so a cancelled wait leaves the file as it was.
    EXPECT_EQ(read(shop), before);
    EXPECT_EQ(prompt.texts(), QStringList{u"ＬＡＮ排他タイムアウト（１８０秒）\n待ち続けますか？"_s});
    ::close(fd);
}

// A clock that runs a probe whenever it is read: the cycle reads the hour while it holds the
// file's lock.
class ProbingClock : public plat::FixedClock {
public:
    using FixedClock::FixedClock;
    // May be empty, in which case the clock behaves like a plain FixedClock.
    std::function<void()> probe;
    QDateTime now() const override {
        if (probe)
            probe();
        return FixedClock::now();
    }
};

// What a second process sees of the locks on [start, start+length) of the file: "free", or
// "write start+length" for the lock that conflicts with a write lock there (F_OFD_GETLK).
QString lockSeenByAnotherProcess(const QString& path, qint64 start, qint64 length) {
    int fds[2];
    if (::pipe(fds) != 0)
        return u"pipe failed"_s;
    // Encoded before the fork, so the child has little left to do but open, query and write to the
    // pipe.
    const QByteArray native = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Stays as the answer when the open below fails, so the parent gets a readable text in
        // that case too.
        char out[64] = "open failed";
        // The child opens the file itself. A descriptor inherited from the parent would share the
        // parent's open file, and its own locks do not conflict with it.
        const int fd = ::open(native.constData(), O_RDWR);
        if (fd >= 0) {
            // The braces zero the structure; F_OFD_GETLK requires l_pid to be 0.
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = start;
            // A length of 0 means from start to the end of the file and beyond.
            fl.l_len = length;
            // This only asks and sets no lock. The kernel overwrites fl with a conflicting lock,
            // or sets l_type to F_UNLCK when a write lock would be possible.
            if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
                std::snprintf(out, sizeof out, "getlk failed");
            else if (fl.l_type == F_UNLCK)
                std::snprintf(out, sizeof out, "free");
            else
                std::snprintf(out, sizeof out, "%s %lld+%lld", fl.l_type == F_WRLCK ? "write" : "read",
                              static_cast<long long>(fl.l_start), static_cast<long long>(fl.l_len));
        }
        const ssize_t ignored = ::write(fds[1], out, std::strlen(out));
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now. With it still open, the read loop would not
    // see the end of the data and would wait forever.
    char buf[64] = {};
    ssize_t n = 0;
    // Reads until the child exits, as a pipe may deliver the text in pieces; one byte of buf is
    // kept free.
    for (ssize_t r; (r = ::read(fds[0], buf + n, sizeof buf - 1 - n)) > 0;)
        n += r;
    ::close(fds[0]);
    // Collects the child, which would otherwise remain as a zombie until the test program ends.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return QString::fromLatin1(buf, n);
}

TEST_F(DailyReportFile, TheCycleLocksBytesOneToTheImageEndAsAnotherProcessSeesIt) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    write(shop, Img().bytes());
    ProbingClock probing{clock.now()};
    QStringList seen;
    probing.probe = [&] {
        // Three looks during the cycle: byte 0 alone, the whole file without an end, and the byte
        // after the locked region.
        seen << lockSeenByAnotherProcess(shop, 0, 1) << lockSeenByAnotherProcess(shop, 0, 0)
             << lockSeenByAnotherProcess(shop, 65537, 1);
    };
    // Only the report gets the probing clock; the log keeps the fixture's, so writing a log record
    // does not run the probe.
    DailyReport r(s, probing, prompt, *log, wait);
    r.setSleep([](int) {});
    ASSERT_TRUE(r.update(shop, false, {{u"211000000001"_s, 1, 100}}, false)) << r.lastError().toStdString();
    // Bytes 1 to 65536 are locked, leaving byte 0 free and reaching one past the last image byte,
    // 65535. Three entries also show that the clock is read once per cycle.
    EXPECT_EQ(seen, (QStringList{u"free"_s, u"write 1+65536"_s, u"free"_s}));
    probing.probe = nullptr;
    EXPECT_EQ(lockSeenByAnotherProcess(shop, 0, 0), u"free"_s);
}

TEST_F(DailyReportFile, DepartmentsThatCannotBeRecordedAreLoggedAndLeftOut) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    write(shop, registerImage().bytes());
    DailyReport r = report();
    // Department 000 is rejected because code 0 stands for a free slot; storing it would make the
    // slot look unused. The update still succeeds, as an unusable line is logged and does not hold
    // up the slip.
    ASSERT_TRUE(r.update(
        shop, false, {{u"000123456789"_s, 2, 500}, {u"150000000001"_s, 1, 300}, {u"A5000000001"_s, 1, 50}},
        false))
        << r.lastError().toStdString();
    const Img after(read(shop));
    // Department 000 never takes a slot: 150 goes between 120 and 180 as with no 000 line at all.
    EXPECT_EQ(after.code(0), 120);
    EXPECT_EQ(after.code(1), 150);
    EXPECT_EQ(after.code(2), 180);
    EXPECT_EQ(after.code(3), 0);
    EXPECT_EQ(after.quantity(1), 1);
    // 2 + 1 + 1 = 4: the rejected lines still count in the day totals.
    EXPECT_EQ(after.dayQuantity(), qint16(registerImage().dayQuantity() + 4)); // the slip's totals are whole
    EXPECT_EQ(events(),
              (QStringList{u"ｴﾗｰ:日報部門|部門不正|000123456789"_s, u"ｴﾗｰ:日報部門|部門不正|A5000000001"_s}));
    EXPECT_TRUE(prompt.entries.isEmpty());

    // A second purchase of department 150 adds to its slot and makes no second one.
    ASSERT_TRUE(r.update(shop, false, {{u"000000000001"_s, 1, 10}, {u"150000000002"_s, 2, 600}}, false));
    const Img again(read(shop));
    EXPECT_EQ(again.code(1), 150);
    // 1 from the first slip and 2 from the second.
    EXPECT_EQ(again.quantity(1), 3);
    EXPECT_EQ(again.code(3), 0);
}

TEST_F(DailyReportFile, AFailedReleaseIsLoggedAndClosingTheFileFreesTheRegion) {
    const QString shop = s.inst.dailyReport(u"20080501"_s, u"0003"_s);
    write(shop, Img().bytes());
    DailyReport r = report();
    // Replaces the release with one that fails and leaves the lock in place, so the region can
    // become free only by closing the file.
    r.setUnlock([](int, qint64, qint64, QString* err) {
        *err = u"Input/output error"_s;
        return false;
    });
    // The image is already written when the release fails, so the update reports success and the
    // failure goes to the log alone.
    ASSERT_TRUE(r.update(shop, false, {{u"211000000001"_s, 1, 100}}, false));
    EXPECT_EQ(events(), QStringList{u"ｴﾗｰ:日報UNLOCK||Input/output error"_s});
    EXPECT_EQ(Img(read(shop)).quantity(0), 1);
    EXPECT_EQ(lockSeenByAnotherProcess(shop, 0, 0), u"free"_s);
}

TEST_F(DailyReportFile, AFullDiskNeverLeavesAShortNewFile) {
    s.netUse = u"YES"_s;
    DailyReport r = report();
    const QString station = r.stationPath(u"20080501"_s);
    {
        // Room for the log's records but not for a new 65536-byte image.
        testsupport::FileSizeLimit full(40000);
        prompt.queueAnswers({false}); // no further round after five failed writes
        EXPECT_FALSE(r.update(station, true, {{u"211000000001"_s, 3, 900}}, false));
    }
    // A short image would be refused for good as the wrong size: the file is left empty instead
    // and made again by the next cycle.
    EXPECT_EQ(read(station).size(), 0);
    EXPECT_EQ(prompt.texts(), QStringList{u"日報に書込みできません！\nリトライしますか？"_s});
    QStringList expected;
    // One log record per failed write, and a single question after the round.
    for (int i = 1; i <= DailyReport::TriesPerRound; ++i)
        expected << u"ｴﾗｰ:日報WRITE|%1回目|伝票No:1"_s.arg(i);
    EXPECT_EQ(events(), expected);

    prompt.clear();
    ASSERT_TRUE(r.update(station, true, {{u"211000000001"_s, 3, 900}}, false)) << r.lastError().toStdString();
    Img made;
    DailyReport::apply(made, {{u"211000000001"_s, 3, 900}}, false, false, 14);
    // The slip is booked exactly once; the failed cycle has left nothing behind that would be
    // added to.
    EXPECT_EQ(read(station), made.bytes());
    EXPECT_TRUE(prompt.entries.isEmpty());
}

} // namespace
