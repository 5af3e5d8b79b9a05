#include <core/OperationLog.h>

#include <platform/Clock.h>
#include <platform/Cp932.h>
#include <platform/PosixFile.h>
#include <platform/Prompt.h>
#include <platform/RangeLock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <support/FileSizeLimit.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm"_s);
}

QByteArray sj(const QString& s) {
    return plat::cp932::encode(s);
}
QByteArray ascii(const char* s) {
    return QByteArray(s);
}
QByteArray zeros(int n) {
    return QByteArray(n, '\0');
}
qint64 le(const QByteArray& b, int offset, int size, bool isSigned = true) {
    quint64 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[offset + i]);
    if (isSigned && (v >> (size * 8 - 1)) & 1)
        return static_cast<qint64>(v) - (qint64(1) << (size * 8));
    return static_cast<qint64>(v);
}

TEST(OperationLogRecords, HeaderCarriesDateAndShopCodeTwice) {
    const QByteArray r = oplog::header(at("2008-05-01 09:07"), u"0003"_s);
    ASSERT_EQ(r.size(), 64);
    EXPECT_EQ(r.mid(0, 2), ascii("++"));
    EXPECT_EQ(r.mid(2, 12), ascii("200805010907"));
    EXPECT_EQ(r.mid(14, 4), ascii("0003"));
    EXPECT_EQ(r.mid(18, 13), zeros(13));
    EXPECT_EQ(r[31], 'B');
    EXPECT_EQ(le(r, 32, 2), 3);
    EXPECT_EQ(r.mid(34, 28), zeros(28));
    EXPECT_EQ(r.mid(62, 2), ascii("\r\n"));
}

TEST(OperationLogRecords, EventFieldsKeepTheirWidthsAndCutAtCharacterBoundaries) {
    // Title of 17 bytes: "ｴﾗｰ:" (4) + 6 full-width (12) + "X": cut to 16 bytes. Detail 1 of
    // half-width "1" + full-width characters: the 8th byte would split one, so 7 bytes and a 0.
    const QByteArray r = oplog::event(QTime(14, 5), u"ｴﾗｰ:日報ＯＰＥＮX"_s, u"1回目回目"_s, u"abcdefghij"_s,
                                      u"伝票No:42"_s, 3);
    ASSERT_EQ(r.size(), 64);
    EXPECT_EQ(r.mid(0, 2), ascii("**"));
    EXPECT_EQ(r.mid(2, 4), ascii("1405"));
    EXPECT_EQ(r.mid(6, 16), sj(u"ｴﾗｰ:日報ＯＰＥＮ"_s));
    EXPECT_EQ(r.mid(22, 8), sj(u"1回目"_s) + sj(u"回"_s) + zeros(1));
    EXPECT_EQ(r.mid(30, 8), ascii("abcdefgh"));
    EXPECT_EQ(r.mid(38, 22), sj(u"伝票No:42"_s) + zeros(22 - sj(u"伝票No:42"_s).size()));
    EXPECT_EQ(r.mid(60, 2), ascii("03"));
    EXPECT_EQ(r.mid(62, 2), ascii("\r\n"));
}

TEST(OperationLogRecords, SlipRecordAtItsOffsets) {
    oplog::Slip s;
    s.serial = 12;
    s.kind = oplog::kindCode(0);
    s.hour = 17;
    s.minute = 45;
    s.staffCode = 7;
    s.supplierCode = u"12345"_s; // four bytes of room
    s.station = 2;
    s.total = 123456;
    s.lineCount = 3;
    s.deliveryDate = 20080502;
    s.slipNumber = u"2008050100012"_s;
    const QByteArray r = oplog::slip(s);
    ASSERT_EQ(r.size(), 128);
    EXPECT_EQ(r.mid(0, 2), ascii("$$"));
    EXPECT_EQ(le(r, 2, 2), 12);
    EXPECT_EQ(r[4], 25);
    EXPECT_EQ(le(r, 5, 2), 17);
    EXPECT_EQ(le(r, 7, 2), 45);
    EXPECT_EQ(le(r, 9, 2), 7);
    EXPECT_EQ(r.mid(11, 4), ascii("1234"));
    EXPECT_EQ(r.mid(15, 6), zeros(6));
    EXPECT_EQ(le(r, 21, 2), 2);
    EXPECT_EQ(le(r, 23, 4), 123456);
    EXPECT_EQ(r.mid(27, 22), zeros(22));
    EXPECT_EQ(r[49], 3);
    EXPECT_EQ(r.mid(50, 8), zeros(8));
    EXPECT_EQ(le(r, 58, 4), 20080502);
    EXPECT_EQ(r.mid(62, 26), zeros(26));
    EXPECT_EQ(r.mid(88, 13), ascii("2008050100012"));
    EXPECT_EQ(r.mid(101, 22), zeros(22));
    EXPECT_EQ(r[123], 1);
    EXPECT_EQ(r.mid(124, 2), zeros(2));
    EXPECT_EQ(r.mid(126, 2), ascii("\r\n"));
    EXPECT_EQ(oplog::kindCode(1), 25);
    EXPECT_EQ(oplog::kindCode(2), 2);
    EXPECT_EQ(oplog::kindCode(3), 2);
}

TEST(OperationLogRecords, ReturnLineCarriesNegativePriceAndQuantity) {
    oplog::Line l;
    l.serial = 300;
    l.kind = oplog::kindCode(3);
    l.flag = oplog::TakenBackFlag;
    l.goodsCode = u"211000000001"_s;
    l.secondCode = u"49012345678901"_s; // 14 characters: cut to 13
    l.price = -300;
    l.quantity = -2;
    l.amount = -600;
    l.stock = 8;
    l.unitCost = 250;
    l.masterPrice = 398;
    l.groupCode = 12;
    const QByteArray r = oplog::line(l);
    ASSERT_EQ(r.size(), 64);
    EXPECT_EQ(r.mid(0, 2), ascii("##"));
    EXPECT_EQ(le(r, 2, 2), 300);
    EXPECT_EQ(r[4], 2);
    EXPECT_EQ(r[5], 3);
    EXPECT_EQ(r.mid(6, 12), ascii("211000000001"));
    EXPECT_EQ(r.mid(18, 13), ascii("4901234567890"));
    EXPECT_EQ(r[31], 0);
    EXPECT_EQ(le(r, 32, 4), -300);
    EXPECT_EQ(r.mid(32, 4), QByteArray::fromHex("d4feffff"));
    EXPECT_EQ(le(r, 36, 2), -2);
    EXPECT_EQ(r.mid(36, 2), QByteArray::fromHex("feff"));
    EXPECT_EQ(le(r, 38, 4), -600);
    EXPECT_EQ(le(r, 42, 4), 8);
    EXPECT_EQ(le(r, 46, 4), 250);
    EXPECT_EQ(le(r, 50, 4), 398);
    EXPECT_EQ(r[54], 1);
    EXPECT_EQ(le(r, 55, 2), 12);
    EXPECT_EQ(r.mid(57, 5), zeros(5));
    EXPECT_EQ(r.mid(62, 2), ascii("\r\n"));
}

TEST(OperationLogRecords, SettingChoices) {
    EXPECT_EQ(oplog::secondCodeField(0), u"ＪＡＮ"_s);
    EXPECT_EQ(oplog::secondCodeField(1), u"インストアコード"_s);
    EXPECT_EQ(oplog::secondCodeField(2), u"バーコード"_s);
    EXPECT_EQ(oplog::secondCodeField(3), u"型番１"_s);
    EXPECT_EQ(oplog::secondCodeField(9), u"ＪＡＮ"_s);
    const std::pair<int, int> levels[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {10, 10}, {11, 3}, {-1, 3}};
    for (auto [setting, level] : levels)
        EXPECT_EQ(oplog::priceLevel(setting), level) << setting;
}

TEST(OperationLogRecords, WholeRecordsEndAtTheFirstRecordThatIsNotWhole) {
    const QByteArray ev = oplog::event(QTime(10, 0), u"起動"_s, {}, {}, {}, 2);
    oplog::Slip s;
    s.lineCount = 3;
    const QByteArray slip = oplog::slip(s);
    const QByteArray line = oplog::line({});
    QByteArray noCrLf = slip;
    noCrLf[127] = '\0';
    const struct {
        const char* name;
        QByteArray bytes;
        qsizetype end;
        qsizetype last;
        bool broken;
    } cases[] = {
        {"nothing", {}, 0, -1, false},
        {"every kind, a slip without its lines yet", oplog::header({}, {}) + ev + slip + line, 64 * 5, 64 * 4,
         false},
        {"junk", ev + QByteArray(10, 'x'), 64, 0, true},
        {"a line record cut at 40 bytes", ev + line.left(40), 64, 0, false},
        {"a slip record cut at 100 bytes", ev + slip.left(100), 64, 0, false},
        {"one byte of a record", ev + "#", 64, 0, false},
        {"a slip record without CR LF", noCrLf + ev, 0, -1, true},
        {"a slip record cut at 64 bytes, junk after it", ev + slip.left(64) + QByteArray(64, 'x'), 64, 0,
         true},
        {"two marks that differ", ev + "#*" + ev.mid(2), 64, 0, true},
    };
    for (const auto& c : cases) {
        const oplog::RecordWalk w = oplog::walkRecords(c.bytes);
        EXPECT_EQ(w.end, c.end) << c.name;
        EXPECT_EQ(w.last, c.last) << c.name;
        EXPECT_EQ(w.broken, c.broken) << c.name;
    }
}

class OperationLogFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Settings s;
    plat::FixedClock clock{at("2008-05-01 10:30")};
    plat::RecordingPrompt prompt;

    void SetUp() override {
        s.inst.installDir = dir.path();
        s.inst.dataDir = dir.filePath(u"DATA"_s);
        s.shopCode = u"0003"_s;
        s.station = 2;
        ASSERT_TRUE(QDir().mkpath(s.inst.dayFolder()));
    }
    QString path() const { return s.inst.operationLog(u"20080501"_s, s.shopCode); }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& b) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    static oplog::Line lineOf(int serial) {
        oplog::Line l;
        l.serial = serial;
        l.goodsCode = u"211000000001"_s;
        return l;
    }
    // The event that tells of bytes moved off the end of the log.
    QByteArray movedEvent(qint64 bytes) const {
        return oplog::event(clock.now().time(), u"ｴﾗｰ:ＬＯＧ"_s, {}, {}, OperationLog::movedAsideText(bytes),
                            s.station);
    }
    // The entries of the side file: where the bytes were in the log, and the bytes.
    QList<std::pair<qint64, QByteArray>> movedAside() {
        QFile f(log().tailPath());
        QList<std::pair<qint64, QByteArray>> entries;
        if (!f.open(QIODevice::ReadOnly))
            return entries;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 4 && QByteArray::fromHex(fields[3]).size() == fields[1].toLongLong())
                entries.push_back({fields[0].toLongLong(), QByteArray::fromHex(fields[3])});
        }
        return entries;
    }
    OperationLog log() {
        OperationLog l(s, clock, prompt, u"20080501"_s);
        l.setSleep([](int) {});
        return l;
    }
};

TEST_F(OperationLogFile, NewDayCreatesTheHeaderAndGivesStartBillNo) {
    for (qint64 start : {0, 7}) {
        QFile::remove(path());
        s.startBillNo = start;
        OperationLog l = log();
        bool ok = false;
        EXPECT_EQ(l.open(&ok), start == 0 ? 1 : 7);
        EXPECT_TRUE(ok);
        EXPECT_EQ(bytes(), oplog::header(clock.now(), u"0003"_s));
        // Opening again finds the header only: StartBillNo again, and no second header.
        EXPECT_EQ(l.open(), start == 0 ? 1 : 7);
        EXPECT_EQ(bytes().size(), 64);
    }
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(OperationLogFile, SerialFollowsTheLastLineRecord) {
    s.startBillNo = 5;
    const QByteArray header = oplog::header(clock.now(), u"0003"_s);
    const QByteArray ev = oplog::event(QTime(10, 0), u"発注取込開始"_s, {}, {}, {}, 2);
    oplog::Slip slip;
    slip.serial = 41;
    const struct {
        const char* name;
        QByteArray file;
        int serial;
    } cases[] = {
        {"line 41 followed by events",
         header + oplog::slip(slip) + oplog::line(lineOf(40)) + oplog::line(lineOf(41)) + ev + ev, 42},
        {"header only", header, 5},
        {"shorter than 64 bytes", header.left(40), 5},
        {"slots of garbage", header + QByteArray(64 * 3, 'x'), 5},
        {"a torn record at the end is ignored", header + oplog::line(lineOf(9)) + QByteArray("##\x50\x00", 4),
         10},
        {"a line record in the header slot does not count", oplog::line(lineOf(77)) + ev, 5},
        {"the serial is 16-bit", header + oplog::line(lineOf(9999)), 10000},
    };
    for (const auto& c : cases) {
        writeFile(c.file);
        OperationLog l = log();
        EXPECT_EQ(l.open(), c.serial) << c.name;
        EXPECT_EQ(bytes(), c.file) << c.name << ": the log is only read";
    }
    // Far back: events after the last line record, up to and past the first pieces of the
    // backward read.
    for (const int events : {15, 16, 17, 1040, 3000}) {
        QByteArray big = header + oplog::line(lineOf(122)) + oplog::line(lineOf(123));
        for (int i = 0; i < events; ++i)
            big += ev;
        writeFile(big);
        EXPECT_EQ(log().open(), 124) << events << " events after the line";
    }
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(OperationLogFile, SlipIsAppendedWholeAndMovesTheSerialOn) {
    OperationLog l = log();
    ASSERT_EQ(l.open(), 1);
    oplog::Slip slip;
    slip.serial = 1;
    slip.lineCount = 2;
    slip.slipNumber = u"2008050100001"_s;
    const QList<oplog::Line> lines{lineOf(1), lineOf(1)};
    ASSERT_TRUE(l.writeSlip(slip, lines));
    EXPECT_EQ(l.serial(), 2);
    clock.set(at("2008-05-01 11:02"));
    ASSERT_TRUE(l.writeEvent(u"日報作成"_s, {}, {}, u"伝票No:2"_s));
    const QByteArray expected = oplog::header(at("2008-05-01 10:30"), u"0003"_s) + oplog::slip(slip) +
                                oplog::line(lines[0]) + oplog::line(lines[1]) +
                                oplog::event(QTime(11, 2), u"日報作成"_s, {}, {}, u"伝票No:2"_s, 2);
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(log().open(), 2);
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(OperationLogFile, FailuresGoToThePromptWithTheLogTexts) {
    // The day folder is missing: the file cannot be created; nothing is written anywhere.
    {
        Settings bad = s;
        bad.inst.dataDir = dir.filePath(u"NOWHERE"_s);
        OperationLog l(bad, clock, prompt, u"20080501"_s);
        l.setSleep([](int) {});
        bool ok = true;
        EXPECT_EQ(l.open(&ok), 1);
        EXPECT_FALSE(ok);
        ASSERT_EQ(prompt.entries.size(), 1);
        EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
        EXPECT_TRUE(prompt.entries[0].text.startsWith(u"ＬＯＧファイル作成エラー！\n"_s));
        EXPECT_GT(prompt.entries[0].text.size(), 15); // the system's text follows
        EXPECT_FALSE(l.writeEvent(u"発注取込開始"_s));
        EXPECT_EQ(prompt.entries.size(), 2); // one box for the failed event's open
        EXPECT_FALSE(QDir(bad.inst.dataDir).exists());
    }
    // Something that cannot be opened stands where the log should be: ten tries, then the box.
    prompt.clear();
    ASSERT_TRUE(QDir().mkpath(path()));
    OperationLog l(s, clock, prompt, u"20080501"_s);
    int pauses = 0;
    l.setSleep([&](int) { ++pauses; });
    bool ok = true;
    l.open(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(pauses, OperationLog::OpenTries - 1);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(u"ＬＯＧファイルオープンエラー！\n"_s));
}

// A slip of n lines of the given serial.
QByteArray slipBytes(const oplog::Slip& slip, const QList<oplog::Line>& lines) {
    QByteArray b = oplog::slip(slip);
    for (const oplog::Line& l : lines)
        b += oplog::line(l);
    return b;
}

TEST_F(OperationLogFile, EachAppendLeavesTheSerialAsTheFileStandsUnderItsLock) {
    // No open() between the appends: each reads the serial under its own lock, so another
    // station's records written in between count.
    s.startBillNo = 5;
    OperationLog l = log();
    // A new day: the first event makes the file, its header first.
    ASSERT_TRUE(l.writeEvent(u"起動"_s));
    EXPECT_EQ(l.serial(), 5);
    EXPECT_EQ(bytes(),
              oplog::header(clock.now(), u"0003"_s) + oplog::event(QTime(10, 30), u"起動"_s, {}, {}, {}, 2));

    oplog::Slip theirs;
    theirs.serial = 57;
    theirs.lineCount = 2;
    theirs.slipNumber = u"2008050110057"_s;
    writeFile(bytes() + slipBytes(theirs, {lineOf(57), lineOf(57)}));
    ASSERT_TRUE(l.writeEvent(u"日報作成"_s));
    EXPECT_EQ(l.serial(), 58) << "after the other station's last line";

    // A slip without lines leaves the serial where the file has it.
    oplog::Slip empty;
    empty.serial = 58;
    empty.slipNumber = u"2008050120058"_s;
    ASSERT_TRUE(l.writeSlip(empty, {}));
    EXPECT_EQ(l.serial(), 58);

    // A slip its step finds whole in the file (its program was killed after the write) is not
    // written again, and the serial follows its lines.
    oplog::Slip mine;
    mine.serial = 58;
    mine.lineCount = 1;
    mine.slipNumber = u"2008050120059"_s;
    const qint64 from = l.size();
    const QByteArray written = bytes() + slipBytes(mine, {lineOf(58)});
    writeFile(written);
    OperationLog restarted = log();
    ASSERT_TRUE(restarted.writeSlipOnce(mine, {lineOf(58)}, from));
    EXPECT_EQ(bytes(), written);
    EXPECT_EQ(restarted.serial(), 59);
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(OperationLogFile, AShortWriteIsCutBackAndTheNextSlipFollowsTheLastWholeRecord) {
    OperationLog l = log();
    ASSERT_EQ(l.open(), 1);
    oplog::Slip first;
    first.serial = 1;
    first.lineCount = 1;
    ASSERT_TRUE(l.writeSlip(first, {lineOf(1)}));
    const QByteArray before = bytes();
    ASSERT_EQ(before.size(), 64 + 128 + 64);

    // The disk fills after 35 of the 200 line records of the next slip.
    oplog::Slip big;
    big.serial = 2;
    big.lineCount = 200;
    const QList<oplog::Line> lines(200, lineOf(2));
    {
        testsupport::FileSizeLimit full(before.size() + 128 + 35 * 64);
        EXPECT_FALSE(l.writeSlip(big, lines));
    }
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(OperationLog::writeErrorText()));
    EXPECT_TRUE(prompt.entries[0].text.endsWith(OperationLog::cutBackText(before.size())));
    EXPECT_EQ(log().open(), 2); // the serial of the last whole slip + 1

    // Room again: the slip goes in whole, right after the last whole record.
    prompt.clear();
    ASSERT_TRUE(l.writeSlip(big, lines));
    EXPECT_EQ(bytes(), before + slipBytes(big, lines));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

// A prompt that, at each error box, tries the lock every append takes on the log.
class LockProbe : public plat::RecordingPrompt {
public:
    QString path;
    QList<bool> lockFree;
    void error(const QString& text, const QString& title = {}) override {
        plat::PosixFile f;
        lockFree << (f.open(path, plat::PosixFile::ReadWrite) && plat::RangeLock::tryLock(f.fd(), 0, 0));
        RecordingPrompt::error(text, title);
    }
};

TEST_F(OperationLogFile, NoBoxStandsWhileTheLogIsLocked) {
    // Every other station's append waits on the lock: a box the user takes time over is shown
    // once this program's append has let it go.
    LockProbe probe;
    probe.path = path();
    OperationLog l(s, clock, probe, u"20080501"_s);
    l.setSleep([](int) {});
    ASSERT_EQ(l.open(), 1);
    oplog::Slip slip;
    slip.serial = 1;
    slip.lineCount = 20;
    slip.slipNumber = u"2008050120001"_s;
    const QList<oplog::Line> lines(20, lineOf(1));
    {
        testsupport::FileSizeLimit full(64 + 128 + 5 * 64); // a write error
        EXPECT_FALSE(l.writeSlip(slip, lines));
    }
    // A torn copy of the slip at the end that cannot be cut off.
    writeFile(bytes() + slipBytes(slip, lines).left(128 + 5 * 64));
    l.setTruncate([](plat::PosixFile&, qint64) { return false; });
    EXPECT_FALSE(l.writeSlipOnce(slip, lines, 64));
    ASSERT_EQ(probe.entries.size(), 2);
    EXPECT_TRUE(probe.entries[0].text.startsWith(OperationLog::writeErrorText()));
    EXPECT_TRUE(probe.entries[1].text.startsWith(OperationLog::writeErrorText()));
    EXPECT_EQ(probe.lockFree, (QList<bool>{true, true}));
}

// A program killed in the middle of a slip's write leaves the slip torn at the end of the file:
// the slip's step, done again at the next start, cuts the torn copy off and writes it whole; a
// slip already whole is not written twice; a torn copy with other records after it stays, and
// the slip goes in whole after them. A record cut inside is moved aside first.
TEST_F(OperationLogFile, WritingASlipOnceMendsTheCopyAKilledWriterTore) {
    OperationLog l = log();
    ASSERT_EQ(l.open(), 1);
    oplog::Slip slip;
    slip.serial = 1;
    slip.lineCount = 200;
    slip.slipNumber = u"2008050120001"_s;
    const QList<oplog::Line> lines(200, lineOf(1));
    const QByteArray head = bytes();
    const QByteArray whole = slipBytes(slip, lines);
    const QByteArray event = oplog::event(QTime(10, 30), u"起動"_s, {}, {}, {}, 2);

    writeFile(head + whole.left(128 + 125 * 64));
    ASSERT_FALSE(l.containsSlip(slip.slipNumber, head.size()));
    ASSERT_TRUE(l.writeSlipOnce(slip, lines, head.size()));
    EXPECT_EQ(bytes(), head + whole);
    ASSERT_TRUE(l.writeSlipOnce(slip, lines, head.size()));
    EXPECT_EQ(bytes(), head + whole);

    writeFile(head + whole.left(128 + 60 * 64) + event);
    ASSERT_TRUE(l.writeSlipOnce(slip, lines, head.size()));
    EXPECT_EQ(bytes(), head + whole.left(128 + 60 * 64) + event + whole);

    // Killed inside a record: the part of it goes aside first, then the torn copy is cut off.
    writeFile(head + whole.left(128 + 125 * 64 + 30));
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(l.writeSlipOnce(slip, lines, head.size()));
    EXPECT_EQ(bytes(), head + movedEvent(30) + whole);
    EXPECT_EQ(movedAside(),
              (QList<std::pair<qint64, QByteArray>>{{64 + 128 + 125 * 64, whole.mid(128 + 125 * 64, 30)}}));

    // The offset taken at the posting (size()) is a record boundary even with a tail in the file,
    // so the slip is found after it however often its step is done.
    const QByteArray before = bytes();
    writeFile(before + "junk");
    const qint64 from = l.size();
    EXPECT_EQ(from, before.size());
    oplog::Slip next = slip;
    next.slipNumber = u"2008050120002"_s;
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(l.writeSlipOnce(next, lines, from));
    EXPECT_EQ(bytes(), before + movedEvent(4) + slipBytes(next, lines));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(OperationLogFile, ATornTailThatCannotBeCutStopsEveryLaterAppend) {
    OperationLog l = log();
    ASSERT_EQ(l.open(), 1);
    const QByteArray before = bytes();
    l.setTruncate([](plat::PosixFile&, qint64) { return false; });
    oplog::Slip slip;
    slip.serial = 1;
    slip.lineCount = 200;
    const QList<oplog::Line> lines(200, lineOf(1));
    {
        testsupport::FileSizeLimit full(before.size() + 128 + 35 * 64);
        EXPECT_FALSE(l.writeSlip(slip, lines));
    }
    const QByteArray torn = bytes();
    ASSERT_EQ(torn.size(), before.size() + 128 + 35 * 64);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(OperationLog::writeErrorText()));
    EXPECT_TRUE(prompt.entries[0].text.contains(u"書きかけの記録のあとには何も書き込みません"_s));

    // With room again but the cut still failing, neither a slip nor an event goes after it.
    prompt.clear();
    EXPECT_FALSE(l.writeSlip(slip, lines));
    EXPECT_FALSE(l.writeEvent(u"発注取込開始"_s));
    EXPECT_EQ(bytes(), torn);
    ASSERT_EQ(prompt.entries.size(), 2);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(OperationLog::writeErrorText()));

    // Another log object of the program knows of the torn tail too; it cuts it off first.
    prompt.clear();
    OperationLog other = log();
    ASSERT_TRUE(other.writeSlip(slip, lines));
    EXPECT_EQ(bytes(), before + slipBytes(slip, lines));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(OperationLogFile, ATornTailWithRecordsAfterItIsLeftAloneAndNotAppendedTo) {
    OperationLog l = log();
    ASSERT_EQ(l.open(), 1);
    l.setTruncate([](plat::PosixFile&, qint64) { return false; });
    oplog::Slip slip;
    slip.serial = 1;
    slip.lineCount = 50;
    const QList<oplog::Line> lines(50, lineOf(1));
    {
        testsupport::FileSizeLimit full(64 + 128 + 10 * 64);
        EXPECT_FALSE(l.writeSlip(slip, lines));
    }
    // A program that does not know of it appends an event.
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(oplog::event(QTime(10, 31), u"他局"_s, {}, {}, {}, 3));
    f.close();
    const QByteArray seen = bytes();
    prompt.clear();
    OperationLog other = log();
    EXPECT_FALSE(other.writeSlip(slip, lines));
    EXPECT_EQ(bytes(), seen);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_TRUE(prompt.entries[0].text.contains(u"書きかけの記録のあとに別の記録が書かれています"_s));
}

TEST_F(OperationLogFile, ATornHeaderIsTakenAwayAndTheNextOpenWritesItWhole) {
    {
        testsupport::FileSizeLimit full(20);
        OperationLog l = log();
        bool ok = true;
        EXPECT_EQ(l.open(&ok), 1);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(l.writeEvent(u"発注取込開始"_s));
    }
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_FALSE(prompt.entries.isEmpty());
    EXPECT_TRUE(prompt.entries[0].text.startsWith(OperationLog::createErrorText()));
    prompt.clear();
    OperationLog l = log();
    bool ok = false;
    EXPECT_EQ(l.open(&ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes(), oplog::header(clock.now(), u"0003"_s));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

// Another program's record cut short, or junk, at the end of the log: the next record would land
// where no reader of 64-byte slots finds it. The bytes go to the side file with the offset they
// came from, an event says so, and the record starts on the boundary.
TEST_F(OperationLogFile, BytesAfterTheLastWholeRecordAreMovedAsideAndTheNextRecordStartsOnTheBoundary) {
    oplog::Slip posSlip;
    posSlip.serial = 7;
    posSlip.lineCount = 2;
    posSlip.slipNumber = u"2008050100007"_s;
    const QByteArray whole = oplog::header(clock.now(), u"0003"_s) +
                             slipBytes(posSlip, {lineOf(7), lineOf(7)}) +
                             oplog::event(QTime(10, 0), u"発注取込開始"_s, {}, {}, {}, 3);
    oplog::Slip cutSlip = posSlip;
    cutSlip.serial = 99;
    const struct {
        const char* name;
        QByteArray tail;
    } tails[] = {
        {"junk of 10 bytes", QByteArray(10, 'x')},
        {"a line record cut at 40 bytes", oplog::line(lineOf(99)).left(40)},
        {"a slip record cut at 100 bytes", oplog::slip(cutSlip).left(100)},
    };
    oplog::Slip slip;
    slip.serial = 8;
    slip.lineCount = 1;
    slip.slipNumber = u"2008050100008"_s;
    const QByteArray event = oplog::event(clock.now().time(), u"日報作成"_s, {}, {}, {}, 2);
    for (const auto& t : tails) {
        for (const bool asSlip : {false, true}) {
            const std::string name = std::string(t.name) + (asSlip ? ", then a slip" : ", then an event");
            writeFile(whole + t.tail);
            QFile::remove(log().tailPath());
            OperationLog l = log();
            ASSERT_TRUE(asSlip ? l.writeSlip(slip, {lineOf(8)}) : l.writeEvent(u"日報作成"_s)) << name;
            const QByteArray written = asSlip ? slipBytes(slip, {lineOf(8)}) : event;
            EXPECT_EQ(bytes(), whole + movedEvent(t.tail.size()) + written) << name;
            EXPECT_EQ(movedAside(), (QList<std::pair<qint64, QByteArray>>{{whole.size(), t.tail}})) << name;
            EXPECT_EQ(oplog::lastLineSerial(bytes()), asSlip ? 8 : 7) << name;
            EXPECT_EQ(log().open(), asSlip ? 9 : 8) << name;
            EXPECT_TRUE(prompt.entries.isEmpty()) << name;
        }
    }
    // One line of text per entry: offset, length, time, the bytes in hex.
    QFile side(log().tailPath());
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    EXPECT_EQ(side.readAll(), QByteArray::number(whole.size()) + " 100 2008-05-01T10:30:00 " +
                                  oplog::slip(cutSlip).left(100).toHex() + "\n");
}

// The POS product writes a slip's "$$" record and its "##" records in writes of their own: a whole
// "$$" whose lines are not all there yet is no tail.
TEST_F(OperationLogFile, AWholeSlipRecordWhoseLinesAreNotThereYetIsLeftAlone) {
    oplog::Slip posSlip;
    posSlip.serial = 4;
    posSlip.lineCount = 3;
    const QByteArray head = oplog::header(clock.now(), u"0003"_s);
    const QByteArray event = oplog::event(clock.now().time(), u"日報作成"_s, {}, {}, {}, 2);
    for (const QByteArray& pos : {oplog::slip(posSlip), oplog::slip(posSlip) + oplog::line(lineOf(4))}) {
        writeFile(head + pos);
        ASSERT_TRUE(log().writeEvent(u"日報作成"_s));
        EXPECT_EQ(bytes(), head + pos + event);
    }
    EXPECT_FALSE(QFile::exists(log().tailPath()));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

// The walk goes on from where it stopped as the file grows, through other programs' whole records
// and our own; every tail found on the way is moved aside, and the side file keeps them all.
TEST_F(OperationLogFile, EveryTailOnTheWayIsMovedAsideAndTheSideFileKeepsThemAll) {
    OperationLog l = log();
    ASSERT_EQ(l.open(), 1);
    const QByteArray ours = oplog::event(clock.now().time(), u"発注取込開始"_s, {}, {}, {}, 2);
    oplog::Slip posSlip;
    posSlip.serial = 30;
    posSlip.lineCount = 1;
    const auto foreign = [&](const QByteArray& b) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(b);
    };
    QByteArray manySlips = oplog::event(QTime(10, 0), u"他局"_s, {}, {}, {}, 3);
    for (int i = 0; i < 1500; ++i)
        manySlips += oplog::slip(posSlip); // slips across the pieces the file is read in
    const struct {
        QByteArray between; // what another program appends before our next event
        qsizetype whole;    // how much of it is whole records
    } rounds[] = {
        {oplog::slip(posSlip), 128},                        // whole, its line comes later
        {oplog::line(lineOf(30)) + "junk", 64},             // its line, then junk
        {{}, 0},                                            // nothing between two of ours
        {oplog::line(lineOf(31)).left(63), 0},              // a line record one byte short
        {QByteArray(3000, 'z') + oplog::slip(posSlip), 0},  // junk hides the records after it
        {manySlips + QByteArray("\r\n"), manySlips.size()}, // a long way to walk
    };
    QByteArray expected = bytes();
    QList<std::pair<qint64, QByteArray>> aside;
    for (const auto& r : rounds) {
        foreign(r.between);
        expected += r.between.left(r.whole);
        EXPECT_EQ(l.size(), expected.size()) << "where the next record goes";
        if (r.whole < r.between.size()) {
            aside.push_back({expected.size(), r.between.mid(r.whole)});
            expected += movedEvent(r.between.size() - r.whole);
        }
        ASSERT_TRUE(l.writeEvent(u"発注取込開始"_s));
        expected += ours;
        EXPECT_EQ(bytes(), expected);
        EXPECT_EQ(l.size(), expected.size());
    }
    EXPECT_EQ(aside.size(), 4);
    EXPECT_EQ(movedAside(), aside);
    EXPECT_EQ(l.open(), 31);
    EXPECT_TRUE(prompt.entries.isEmpty());
}

// A log that exists but is empty gets its header before anything else; so does a log shorter
// than its header, whose bytes are moved aside first.
TEST_F(OperationLogFile, AnEmptyOrCutHeaderLogGetsItsHeaderFirst) {
    const QByteArray head = oplog::header(clock.now(), u"0003"_s);
    const QByteArray event = oplog::event(clock.now().time(), u"日報作成"_s, {}, {}, {}, 2);
    writeFile({});
    bool ok = false;
    EXPECT_EQ(log().open(&ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes(), head);

    writeFile({});
    ASSERT_TRUE(log().writeEvent(u"日報作成"_s));
    EXPECT_EQ(bytes(), head + event);

    writeFile(head.left(40));
    ASSERT_TRUE(log().writeEvent(u"日報作成"_s));
    EXPECT_EQ(bytes(), head + movedEvent(40) + event);
    EXPECT_EQ(movedAside(), (QList<std::pair<qint64, QByteArray>>{{0, head.left(40)}}));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

// When the bytes cannot be moved aside (a folder stands where the side file goes), the log stays as
// it is, nothing is appended, and the box says why; once they can, they are.
TEST_F(OperationLogFile, ATailThatCannotBeMovedAsideStopsTheAppendAndLeavesTheLogAlone) {
    const QByteArray file = oplog::header(clock.now(), u"0003"_s) + QByteArray(10, 'x');
    writeFile(file);
    OperationLog l = log();
    ASSERT_TRUE(QDir().mkpath(l.tailPath()));
    oplog::Slip slip;
    slip.serial = 1;
    slip.lineCount = 1;
    EXPECT_FALSE(l.writeEvent(u"日報作成"_s));
    EXPECT_FALSE(l.writeSlip(slip, {lineOf(1)}));
    EXPECT_EQ(bytes(), file);
    ASSERT_EQ(prompt.entries.size(), 2);
    for (const auto& e : prompt.entries) {
        EXPECT_EQ(e.kind, u"error"_s);
        EXPECT_TRUE(e.text.startsWith(OperationLog::writeErrorText())) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains(l.tailPath())) << e.text.toStdString();
    }
    prompt.clear();
    ASSERT_TRUE(QDir(l.tailPath()).removeRecursively());
    ASSERT_TRUE(l.writeSlip(slip, {lineOf(1)}));
    EXPECT_EQ(bytes(), file.left(64) + movedEvent(10) + slipBytes(slip, {lineOf(1)}));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

} // namespace
