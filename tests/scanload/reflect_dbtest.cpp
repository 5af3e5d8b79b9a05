// The reflect of staged lines into order slips, the EOS file and the FAX list, on the database.
#include "ReflectFixture.h"

#include <scanload/EosFile.h>
#include <scanload/SenderProgram.h>

#include <core/DailyReport.h>
#include <core/LanLock.h>
#include <core/LittleEndian.h>
#include <core/orders/LineLimits.h>
#include <core/orders/SlipFileSteps.h>
#include <platform/Cp932.h>
#include <platform/Paths.h>
#include <road/StoreRows.h>
#include <support/PostingRun.h>

#include <QCryptographicHash>
#include <QDir>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace scanload;
using roadtest::rowTexts;
using scanloadtest::ReflectFixture;
using Status = ReflectOutcome::Status;

namespace {

// One record of the operation log as the tests read it back.
struct LogRecord {
    QByteArray kind; // "**", "$$", "##"
    QByteArray bytes;
    // The serial is read from offset 2 as a 16-bit little-endian number. The tests use it on "$$"
    // records, where it counts the slips of the day from 1.
    int serial() const { return core::le::get16(bytes, 2); }
    // Offset and width count bytes of the CP932 record, not characters, so the cut is made before
    // decoding. NUL fill and surrounding blanks are then dropped, which lets a short value in a
    // wide field compare equal to the plain text.
    QString text(int offset, int width) const {
        return plat::cp932::decode(bytes.mid(offset, width)).remove(QChar(0)).trimmed();
    }
};

// Splits the log into its records by walking from one to the next. The first 64 bytes are skipped;
// after that a "$$" record takes 128 bytes and the other kinds take 64. With "**" at 64 and "$$"
// at 128, the next record starts at 256. Stepping a fixed 64 would read the second half of a slip
// record as a record of its own.
QList<LogRecord> records(const QByteArray& log) {
    QList<LogRecord> out;
    for (qsizetype at = 64; at + 64 <= log.size();) {
        const QByteArray kind = log.mid(at, 2);
        const int size = kind == "$$" ? 128 : 64;
        out.append({kind, log.mid(at, size)});
        at += size;
    }
    return out;
}

// An event's name stands at offset 6, 16 bytes wide. The list keeps log order, so a test can check
// that the start comes before the end.
QStringList eventsOf(const QList<LogRecord>& recs) {
    QStringList out;
    for (const LogRecord& r : recs)
        if (r.kind == "**")
            out << r.text(6, 16);
    return out;
}

// Filters without reordering. The tests count on this when they match the i-th "##" record with
// the i-th order row, and the i-th "$$" record with the i-th slip number.
QList<LogRecord> ofKind(const QList<LogRecord>& recs, const QByteArray& kind) {
    QList<LogRecord> out;
    for (const LogRecord& r : recs)
        if (r.kind == kind)
            out << r;
    return out;
}

// Rows of Hattyu: the listed fields, ordered by 処理ナンバー.
QList<QVariantList> hattyu(core::Database& db, const QStringList& fields) {
    // The field names are joined into the SQL text as they are, so callers pass literal column
    // names. The order by processing number is the order in which the lines were written, and the
    // expected rows below are listed in it.
    QSqlQuery q = db.exec(u"SELECT "_s + fields.join(u", "_s) + u" FROM Hattyu ORDER BY 処理ナンバー"_s);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// Counts the order lines of each slip, in ascending slip number. 450 lines under a limit of 200
// give {200, 200, 50}, so both the sizes and their sequence are checked.
QList<int> linesPerSlip(core::Database& db) {
    QSqlQuery q = db.exec(u"SELECT COUNT(*) FROM Hattyu GROUP BY 発注番号 ORDER BY 発注番号"_s);
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// Every staged row is ordered, by the slip that holds its goods and price, and the slips hold what
// was staged: per slip, goods and price the marked quantities and amounts are the order lines'.
void expectEveryStagedLineOrderedOnce(core::Database& db) {
    // A staged row without a slip number is still open, so a count of zero means that nothing was
    // left behind.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Scanload WHERE 反映伝票番号 IS NULL"_s).toLongLong(), 0);
    // Grouping both sides makes the comparison blind to merging and splitting. Staged rows of 3
    // and 5 pieces match one line of 8, and an order split into 30,000 and 15,000 matches 45,000
    // staged. A lost or doubled line still changes a sum.
    EXPECT_EQ(rowTexts(db, u"SELECT 反映伝票番号, 商品コード, 単価, SUM(数量), SUM(合計金額) FROM Scanload"
                           u" GROUP BY 反映伝票番号, 商品コード, 単価 ORDER BY 1, 2, 3"_s),
              rowTexts(db, u"SELECT 発注番号, 商品コード, 発注単価, SUM(発注数), SUM(発注金額) FROM Hattyu"
                           u" GROUP BY 発注番号, 商品コード, 発注単価 ORDER BY 1, 2, 3"_s));
    // Processing numbers must be unique over the slips. If two runs drew the same number, the
    // distinct count would fall below the row count.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT 処理ナンバー) FROM Hattyu"_s).toLongLong(),
              db.scalar(u"SELECT COUNT(*) FROM Hattyu"_s).toLongLong());
}

const QString goods1 = u"100000000001"_s; // supplier 1, maker サンプル製菓 (code 1), stock 10
const QString chips = u"100000000002"_s;  // supplier 1
const QString candy = u"100000000003"_s;  // supplier 2, discontinued
const QString goods2 = u"200000000001"_s; // supplier 2, 容量 10, stock 24
const QString gone = u"999999999999"_s;   // the code a goods is renamed to while it is "removed"

TEST(Reflect, FourHundredFiftyLinesOfOneSupplierMakeThreeSlips) {
    // The 450 rows share one goods but have different prices. Rows of equal goods and price would
    // be merged into one line, so the price is what keeps them apart here.
    ReflectFixture f;
    for (int price = 1; price <= 450; ++price)
        f.stage(1, goods1, 1, price);
    // The bar's maximum comes from started and its position from progress. Both must end at 450,
    // or the bar would stop short of its end or run past it.
    qint64 barMax = 0, lastCount = 0;
    Reflect::Observer obs;
    obs.started = [&](qint64 n) { barMax = n; };
    obs.progress = [&](qint64 n) { lastCount = n; };
    const ReflectOutcome r = f.run({u"1"_s, u"2008/05/02"_s, u"2"_s}, obs);
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // A slip number is the business day followed by a five-digit serial. The day is 2008/05/01,
    // the fixture's clock, and not the delivery date 2008/05/02 of the request.
    EXPECT_EQ(r.slipNumbers, (QStringList{u"2008050100001"_s, u"2008050100002"_s, u"2008050100003"_s}));
    EXPECT_EQ(linesPerSlip(f.fx.db()), (QList<int>{200, 200, 50}));
    EXPECT_EQ(barMax, 450);
    EXPECT_EQ(lastCount, 450);

    const QList<LogRecord> recs = records(f.logBytes());
    EXPECT_EQ(eventsOf(recs), (QStringList{Reflect::startEvent(), Reflect::endEvent()}));
    const QList<LogRecord> slips = ofKind(recs, "$$");
    ASSERT_EQ(slips.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slips[i].serial(), i + 1);
        // The line count is one byte at offset 49. It goes through uchar because 200 would read as
        // -56 where char is signed.
        EXPECT_EQ(int(uchar(slips[i].bytes[49])), i < 2 ? 200 : 50);
        EXPECT_EQ(slips[i].text(88, 13), r.slipNumbers[i]);
    }
    EXPECT_EQ(ofKind(recs, "##").size(), 450);
    // The first slip's total: the staged amounts 1 + … + 200.
    EXPECT_EQ(core::le::get32(slips[0].bytes, 23), 200 * 201 / 2);
    // The delivery date is logged as the plain number yyyymmdd, so 2008/05/02 becomes 20080502.
    EXPECT_EQ(core::le::get32(slips[0].bytes, 58), 20080502);
    EXPECT_EQ(slips[0].text(11, 4), u"1"_s);
}

TEST(Reflect, AnOrderLineCarriesTheScreenValuesAndTheMaster) {
    ReflectFixture f;
    // The master gets a barcode of its own so that the check of the order's barcode at the end
    // means something: that column must stay empty although a value was there to copy.
    f.fx.db().exec(u"UPDATE GoodsMst SET バーコード = :B WHERE 商品コード = :C"_s,
                   {{u":B"_s, u"2900000000018"_s}, {u":C"_s, goods1}});
    f.stage(1, goods1, 4, 120);
    // The staff code and the shop code are typed in the form opposite to the one stored. Staff
    // "0002" must be written as 2, and shop "2" must be written as "0002". The delivery date
    // differs from the default one, so a fixed date could not pass.
    const ReflectOutcome r = f.run({u"0002"_s, u"2008/05/09"_s, u"2"_s});
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    const QList<QVariantList> rows =
        hattyu(f.fx.db(), {u"発注番号"_s,         u"ＪＡＮ"_s,     u"商品名"_s,           u"発注単価"_s,
                           u"発注数"_s,           u"発注金額"_s,   u"インストアコード"_s, u"取込日"_s,
                           u"発注日"_s,           u"型番1"_s,      u"メーカーコード"_s,   u"メーカー名"_s,
                           u"仕入先コード"_s,     u"仕入先名"_s,   u"入力発注日"_s,       u"入荷予定日"_s,
                           u"担当者"_s,           u"レジ番号"_s,   u"行番号"_s,           u"印刷済みフラグ"_s,
                           u"納入先店舗コード"_s, u"自店コード"_s, u"検品済フラグ"_s,     u"合計仕入数"_s,
                           u"バーコード"_s});
    ASSERT_EQ(rows.size(), 1);
    const QVariantList& v = rows[0];
    EXPECT_EQ(v[0].toString(), u"2008050100001"_s);
    EXPECT_EQ(v[1].toString(), u"4900000000016"_s);
    EXPECT_EQ(v[2].toString(), u"チョコレート　ミルク"_s);
    EXPECT_EQ(v[3].toLongLong(), 120);
    EXPECT_EQ(v[4].toLongLong(), 4);
    EXPECT_EQ(v[5].toLongLong(), 480);
    EXPECT_EQ(v[6].toString(), u"2100000000012"_s);
    EXPECT_EQ(v[7].toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(v[8].toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(v[9].toString(), u"CH-100"_s);
    EXPECT_EQ(v[10].toString(), u"1"_s);
    EXPECT_EQ(v[11].toString(), u"サンプル製菓"_s);
    EXPECT_EQ(v[12].toLongLong(), 1);
    EXPECT_EQ(v[13].toString(), u"東京商事"_s);
    EXPECT_EQ(v[14].toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(v[15].toDate(), QDate(2008, 5, 9));
    EXPECT_EQ(v[16].toString(), u"2"_s); // the staff's code as a number
    EXPECT_EQ(v[17].toLongLong(), 1);
    EXPECT_EQ(v[18].toLongLong(), 1);
    // A null variant also converts to false, so the null check is needed to tell a written False
    // from a column left out.
    EXPECT_FALSE(v[19].isNull());
    EXPECT_FALSE(v[19].toBool());
    EXPECT_EQ(v[20].toString(), u"0002"_s); // the stored code, not "2" as typed
    EXPECT_EQ(v[21].toString(), u"0001"_s);
    EXPECT_TRUE(v[22].isNull()); // outside EOS mode
    EXPECT_EQ(v[23].toLongLong(), 0);
    // The null check comes first because a null variant converts to an empty string as well, and
    // the text comparison alone could not tell the two apart.
    EXPECT_FALSE(v[24].isNull()); // empty text, not the master's barcode
    EXPECT_EQ(v[24].toString(), u""_s);

    const QList<LogRecord> lines = ofKind(records(f.logBytes()), "##");
    ASSERT_EQ(lines.size(), 1);
    const LogRecord& l = lines[0];
    EXPECT_EQ(l.text(6, 12), goods1);
    EXPECT_EQ(l.text(18, 13), u"4900000000016"_s);
    EXPECT_EQ(core::le::get32(l.bytes, 32), 120);
    // The quantity has two bytes at offset 36, while the unit price before it and the amount after
    // it have four bytes. This narrow field is why large quantities must be split before they are
    // logged.
    EXPECT_EQ(core::le::get16(l.bytes, 36), 4);
    EXPECT_EQ(core::le::get32(l.bytes, 38), 480);
    EXPECT_EQ(core::le::get32(l.bytes, 42), 10);  // 在庫
    EXPECT_EQ(core::le::get32(l.bytes, 46), 120); // 在庫金額 ÷ 在庫
    EXPECT_EQ(core::le::get32(l.bytes, 50), 120); // 金額３
}

TEST(Reflect, TwoStagedRowsOfOneGoodsAndPriceBecomeOneLine) {
    ReflectFixture f;
    // Rows are merged by goods and price: 3 and 5 pieces at 200 become 8, while the 2 pieces at
    // 180 stay apart. The 180 line gets row number 1 although it was staged last, because the plan
    // is ordered by price.
    f.stage(1, goods1, 3, 200);
    f.stage(1, goods1, 5, 200);
    f.stage(1, goods1, 2, 180);
    ASSERT_EQ(f.run().status, Status::Done);
    EXPECT_EQ(
        hattyu(f.fx.db(), {u"発注単価"_s, u"発注数"_s, u"行番号"_s}),
        (QList<QVariantList>{{qint64(180), qint64(2), qint64(1)}, {qint64(200), qint64(8), qint64(2)}}));
}

TEST(Reflect, AMakerMissingFromTheMakerMasterIsWrittenAsZero) {
    ReflectFixture f;
    // The goods carries its maker by name, and the code is looked up from it. A name the maker
    // master does not know must not stop the order: the line gets code "0" and keeps the name.
    f.fx.db().exec(u"UPDATE GoodsMst SET メーカー = :M WHERE 商品コード = :C"_s,
                   {{u":M"_s, u"無名メーカー"_s}, {u":C"_s, goods1}});
    f.stage(1, goods1, 1, 100);
    ASSERT_EQ(f.run().status, Status::Done);
    EXPECT_EQ(hattyu(f.fx.db(), {u"メーカーコード"_s, u"メーカー名"_s}),
              (QList<QVariantList>{{u"0"_s, u"無名メーカー"_s}}));
}

TEST(Reflect, LogSubGUseOneLogsTheMakerCode) {
    ReflectFixture f;
    // This setting decides what goes into the two bytes at offset 55 of a line record. With "1"
    // they hold the maker code.
    f.fx.setVmpos(u"KIHON"_s, u"LogSubGUse"_s, u"1"_s);
    f.stage(2, goods2, 1, 300); // テスト電機: maker code 2
    ASSERT_EQ(f.run().status, Status::Done);
    const QList<LogRecord> lines = ofKind(records(f.logBytes()), "##");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(core::le::get16(lines[0].bytes, 55), 2);
}

TEST(Reflect, NumbersContinueTheLogSerialAndSkipSerialsUsedThatDay) {
    ReflectFixture f;
    // The first slip comes from the order entry program, which shares the day's serials with the
    // reflect. It takes serial 1 both in the log and in the order table.
    f.fx.setProcura(u"KIHON"_s, u"VMStocking"_s, u"YES"_s);
    {
        // A slip of the order entry program first.
        storetest::PostingRun procura(f.fx);
        ASSERT_TRUE(procura.start());
        const procura::PostSlipResult posted =
            procura.post(procura.header(orders::Mode::Order),
                         storetest::PostingRun::grid(orders::Mode::Order, {{goods1, 2, 120}},
                                                     procura.settings.stocking()));
        ASSERT_TRUE(posted.posted()) << posted.message.toStdString();
        // The inner block ends the other program's run before the reflect starts, so that the
        // reflect works on a log that already holds this slip.
        ASSERT_EQ(posted.slipNumber, u"2008050100001"_s);
    }
    // A slip of another station that the log does not hold yet.
    f.fx.insertOrderLine({900, u"2008050100002"_s, goods1, u"x"_s, 1, 0, 100});
    f.stage(1, goods1, 1, 100);
    f.stage(2, goods2, 1, 300);
    const ReflectOutcome r = f.run();
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // The log ends at serial 1, and serial 2 is taken in the order table only. Going by the log
    // alone would give 2 again and mix two orders under one number. The two suppliers therefore
    // get 3 and 4.
    EXPECT_EQ(r.slipNumbers, (QStringList{u"2008050100003"_s, u"2008050100004"_s}));
}

TEST(Reflect, LogRecordsACrashLeftUndoneComeFirst) {
    ReflectFixture f;
    // The log, the settings, the registry and the day are used directly below, before the first
    // run, so the fixture has to be opened by hand.
    f.open();
    // A slip committed by a program that ended before its log records were written.
    f.fx.insertOrderLine({1, u"2008050100001"_s, goods1, u"x"_s, 3, 0, 120});
    // This is the slip as the ended program would have noted it: its order row is in the database,
    // but its "$$" and "##" records are not in the log. The note carries enough to write them
    // later.
    orders::SlipFiles undone;
    undone.businessDay = u"20080501"_s;
    undone.slipNumber = u"2008050100001"_s;
    // The offset is the present end of the log, where the slip's records would have been appended.
    undone.logOffset = f.log->size();
    undone.slip.serial = 1;
    undone.slip.lineCount = 1;
    undone.slip.slipNumber = undone.slipNumber;
    core::oplog::Line line;
    line.serial = 1;
    line.goodsCode = goods1;
    line.quantity = 3;
    undone.lines << line;
    {
        core::StoreServices services{*f.settings, *f.registry, f.fx.db(), f.fx.clock(), f.prompt, f.shell};
        core::DailyReport report(*f.settings, f.fx.clock(), f.prompt, *f.log,
                                 core::lockwait::make({}, f.prompt));
        // The note is written and changed within one transaction, so the reflect finds it only in
        // its final form.
        core::WriteTransaction tx(f.fx.db());
        const qint64 id = orders::SlipFileSteps(services, {*f.day, *f.log, report, nullptr}).record(undone);
        // The note was made by this test's own process, which is still alive. Clearing the process
        // number makes it the note of a program that no longer runs, which the reflect may finish
        // in its place.
        f.fx.db().exec(u"UPDATE SlipFileSteps SET プロセス番号 = 0 WHERE 記録番号 = :Id"_s, {{u":Id"_s, id}});
        tx.commit();
    }
    f.stage(1, goods1, 1, 100);
    const ReflectOutcome r = f.run();
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // Serial 1 belongs to the slip left over, so the new slip must take 2 although the log was
    // empty of slips when the run began.
    EXPECT_EQ(r.slipNumbers, QStringList{u"2008050100002"_s});
    const QList<LogRecord> slips = ofKind(records(f.logBytes()), "$$");
    ASSERT_EQ(slips.size(), 2);
    // The leftover slip must stand before the new one. If the order were reversed, the last serial
    // in the log would be 1 again and no longer the highest of the day.
    EXPECT_EQ(slips[0].text(88, 13), u"2008050100001"_s);
    EXPECT_EQ(slips[1].text(88, 13), u"2008050100002"_s);
    EXPECT_TRUE(eventsOf(records(f.logBytes())).contains(orders::SlipFileSteps::recoveredEvent()));
    // Both notes are gone at the end: the one taken over and the one the new slip made for itself.
    // A note left behind would have the slip written again by a later run.
    EXPECT_EQ(f.fx.count(u"SlipFileSteps"_s), 0);
}

TEST(Reflect, ASumAboveTheLogRoomIsSplitIntoLines) {
    ReflectFixture f;
    // The two rows merge first and are split afterwards: 20,000 + 25,000 = 45,000, which gives
    // lines of 30,000 and 15,000. Neither line has the quantity of a staged row.
    f.stage(1, goods1, 20000, 10);
    f.stage(1, goods1, 25000, 10);
    ASSERT_EQ(f.run().status, Status::Done);
    EXPECT_EQ(hattyu(f.fx.db(), {u"発注数"_s, u"発注金額"_s, u"行番号"_s}),
              (QList<QVariantList>{{qint64(30000), qint64(300000), qint64(1)},
                                   {qint64(15000), qint64(150000), qint64(2)}}));
    // The order table alone would not show a cut value, so the 16-bit quantities of the log are
    // read back as well.
    const QList<LogRecord> lines = ofKind(records(f.logBytes()), "##");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(core::le::get16(lines[0].bytes, 36), 30000);
    EXPECT_EQ(core::le::get16(lines[1].bytes, 36), 15000);
}

// Staged rows of one supplier whose sums are beyond what an order line or a slip of the order entry
// program holds: lines of at most 30,000 pieces and 100,000,000 yen, slips of a total of at most
// 100,000,000 yen, and the log's records carrying exactly the rows' values.
TEST(Reflect, SumsBeyondTheLimitsAreSplitIntoLinesAndSlipsWithinThem) {
    // Describes the rows to stage for supplier 1; times repeats the same row, which lets a case
    // reach a sum far beyond the limits.
    struct Staged {
        QString goods;
        qint64 quantity = 0;
        qint64 price = 0;
        int times = 1;
    };
    // Describes a run of equal slips, so that 24 slips of three lines need one entry instead of
    // 24.
    struct Slips {
        int count = 1;            // this many slips
        QList<qint64> quantities; // each of lines of these quantities
    };
    // First case: 22 × 99,990 = 2,199,780 pieces make 73 lines of 30,000 and one of 9,780. At
    // 1,000 yen a full line is 30,000,000 yen, so three fit into a slip and a fourth would make
    // 120,000,000. The 73 lines fill 24 slips and leave one over, which shares the last slip with
    // the 9,780.
    const struct {
        const char* name;
        // Second case: at 10,000 yen the amount limit allows 10,000 pieces, fewer than the
        // quantity limit. 22 × 9,999 = 219,978 pieces make 21 such lines and one of 9,978, and a
        // full line already fills its slip.
        QList<Staged> staged;
        // Third case: one piece at 100,000,000 yen reaches the limit exactly and is allowed, so
        // two pieces need two lines in two slips.
        QList<Slips> slips;
    } cases[] = {
        {"22 rows of 99,990 at 1,000: the quantity limit",
         {{goods1, 99990, 1000, 22}},
         {{24, {30000, 30000, 30000}}, {1, {30000, 9780}}}},
        {"22 rows of 9,999 at 10,000: the amount limit",
         {{goods1, 9999, 10000, 22}},
         {{21, {10000}}, {1, {9978}}}},
        {"a unit price at the limit", {{goods1, 1, 100000000, 2}}, {{2, {1}}}},
        {"lines within the limits fill a slip up to its total",
         {{goods1, 400, 100000}, {goods1, 400, 100001}, {chips, 400, 100000}},
         {{1, {400, 400}}, {1, {400}}}},
    };
    // In the last case no single line is too large. The first two come to 40,000,000 + 40,000,400
    // yen and share a slip; the third would raise the total to 120,000,400, so it opens a new
    // slip.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReflectFixture f;
        for (const Staged& st : c.staged)
            for (int i = 0; i < st.times; ++i)
                f.stage(1, st.goods, st.quantity, st.price);
        const ReflectOutcome r = f.run();
        ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();

        // Unfolds the counted entries into one list per slip, the same shape as the lists built
        // from the order table below.
        QList<QList<qint64>> expected;
        for (const Slips& sl : c.slips)
            for (int i = 0; i < sl.count; ++i)
                expected << sl.quantities;
        const QList<QVariantList> rows = hattyu(f.fx.db(), {u"発注番号"_s, u"発注数"_s, u"発注金額"_s});
        QList<QList<qint64>> quantities;
        QList<qint64> totals;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // A new slip begins where the slip number changes from one row to the next. This works
            // because the rows come in processing number order, in which the lines of a slip stand
            // together.
            if (i == 0 || rows[i][0] != rows[i - 1][0]) {
                quantities << QList<qint64>{};
                totals << 0;
            }
            quantities.back() << rows[i][1].toLongLong();
            totals.back() += rows[i][2].toLongLong();
            EXPECT_LE(rows[i][2].toLongLong(), orders::limits::MaxAmount);
        }
        EXPECT_EQ(quantities, expected);
        EXPECT_EQ(r.slipNumbers.size(), expected.size());

        const QList<LogRecord> recs = records(f.logBytes());
        const QList<LogRecord> lines = ofKind(recs, "##"), slips = ofKind(recs, "$$");
        ASSERT_EQ(lines.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The records are compared with the rows one by one, so a value cut to the width of
            // its log field would show up here even when the order table is right.
            EXPECT_EQ(core::le::get16(lines[i].bytes, 36), rows[i][1].toLongLong()) << "line " << i;
            EXPECT_EQ(core::le::get32(lines[i].bytes, 38), rows[i][2].toLongLong()) << "line " << i;
        }
        ASSERT_EQ(slips.size(), totals.size());
        for (qsizetype i = 0; i < slips.size(); ++i) {
            // The slip record's total has to be the sum of the amounts in the order table, taken
            // over the same slip.
            EXPECT_EQ(core::le::get32(slips[i].bytes, 23), totals[i]) << "slip " << i;
            EXPECT_LE(totals[i], orders::limits::MaxAmount);
            EXPECT_EQ(int(uchar(slips[i].bytes[49])), expected[i].size()) << "slip " << i;
        }
        expectEveryStagedLineOrderedOnce(f.fx.db());
    }
}

TEST(Reflect, AUnitPriceBeyondTheLimitIsRefusedBeforeAnythingIsWritten) {
    ReflectFixture f;
    // This row is valid and comes before the other in the plan. That it is not ordered either
    // shows that the prices are checked over the whole plan before the first slip is written.
    f.stage(1, goods1, 1, 100);
    f.stage(2, goods2, 1, orders::limits::MaxAmount + 1);
    const ReflectOutcome r = f.run();
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(f.prompt.texts(),
              QStringList{Reflect::priceBeyondLimitText(goods2, orders::limits::MaxAmount + 1)});
    EXPECT_TRUE(r.message.contains(goods2));
    EXPECT_EQ(f.fx.count(u"Hattyu"_s), 0);
    // Not even the start event is logged, because the refusal comes before the run counts as
    // begun.
    EXPECT_TRUE(eventsOf(records(f.logBytes())).isEmpty());
    EXPECT_EQ(f.fx.db().scalar(u"SELECT COUNT(*) FROM Scanload WHERE 反映伝票番号 IS NULL"_s).toLongLong(),
              2);
}

// A group split over slips, the reflect stopped after the first of them: the staging table keeps
// the part ordered, marked, and the rest open, and the next F10 orders the rest only.
TEST(Reflect, AGroupSplitOverSlipsKeepsItsRestOpenWhenTheRunStops) {
    ReflectFixture f;
    // These are the numbers of the 25-slip case above: the rows form a single group of goods and
    // price that no single slip can hold.
    for (int i = 0; i < 22; ++i)
        f.stage(1, goods1, 99990, 1000);
    Reflect::Observer obs;
    // The goods is renamed once the first slip is committed, so the second slip no longer finds it
    // in the master and the run stops there.
    obs.progress = [&](qint64) { f.renameGoods(goods1, gone); }; // after the first slip
    const ReflectOutcome first = f.run({u"1"_s, u"2008/05/02"_s, u"2"_s}, obs);
    EXPECT_EQ(first.status, Status::Stopped);
    ASSERT_EQ(first.slipNumbers, QStringList{u"2008050100001"_s});
    std::vector<StagedRow> rows = StagingTable(f.fx.db()).rows();
    // Sorting by slip number, descending, puts the marked row before the open one, whose number is
    // empty. The comparison then does not hang on the order in which the table returns them.
    std::sort(rows.begin(), rows.end(),
              [](const StagedRow& a, const StagedRow& b) { return a.orderedIn > b.orderedIn; });
    const QDate today = f.fx.clock().today();
    // The first slip took three lines of 30,000, so 90,000 pieces and 90,000,000 yen are marked.
    // The 22 staged rows have become two: the marked part and one open row of 2,109,780 pieces.
    // Together they still hold what was staged.
    EXPECT_EQ(rows,
              (std::vector<StagedRow>{{1, goods1, 90000, 1000, 90000000, 0, today, u"2008050100001"_s},
                                      {1, goods1, 2199780 - 90000, 1000, 2199780000 - 90000000, 0, today}}));

    // The goods must be back under its own code before the second run, which would otherwise stop
    // at the same place.
    f.renameGoods(gone, goods1);
    f.prompt.clear();
    const ReflectOutcome rest = f.run();
    ASSERT_EQ(rest.status, Status::Done) << rest.message.toStdString();
    EXPECT_EQ(f.prompt.texts(), QStringList{Reflect::restText(1)});
    // The whole group needs 25 slips and one is already written. The rest starts with full lines,
    // so the split goes on as if there had been no stop.
    EXPECT_EQ(rest.slipNumbers.size(), 24);
    EXPECT_EQ(f.fx.db().scalar(u"SELECT SUM(発注数) FROM Hattyu"_s).toLongLong(), 2199780);
    expectEveryStagedLineOrderedOnce(f.fx.db());
}

// Two programs reflect the same staged lines, the second planning before the first commits a
// slip: the slips interleave and every staged line is ordered once between them.
TEST(Reflect, TwoReflectsAtOnceOrderEveryLineOnce) {
    const struct {
        const char* name;
        bool secondStops; // after its first slip (a goods of its second slip is gone meanwhile)
    } cases[] = {{"the second orders everything", false}, {"the second stops after one slip", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReflectFixture f;
        // Goods and price are distinct for each row, so nothing merges: 200 + 200 + 50 lines of
        // supplier 1 and one of supplier 2. In goods order that is one slip of goods1, one of
        // chips, one of candy and one of goods2.
        for (int price = 1; price <= 200; ++price) {
            f.stage(1, goods1, 1, price);
            f.stage(1, chips, 2, price);
        }
        for (int price = 1; price <= 50; ++price)
            f.stage(1, candy, 3, price);
        f.stage(2, goods2, 4, 300);
        f.open();
        scanloadtest::OtherStation other(f);
        ReflectOutcome second;
        Reflect::Observer first;
        // The second run takes place entirely inside this callback. That gives a fixed
        // interleaving without threads: the first run continues with a plan that is out of date by
        // then.
        first.started = [&](qint64) { // the first has planned and not written a slip yet
            Reflect::Observer obs;
            // Called after the second run's first slip, which holds goods1. With chips renamed,
            // its next slip cannot be built and the second run stops there.
            obs.progress = [&](qint64) {
                if (c.secondStops)
                    f.renameGoods(chips, gone);
            };
            second = other.run(f, obs);
            // The name is restored before the first run goes on, since that run needs chips for
            // its own slip. In the case without a stop nothing was renamed.
            f.renameGoods(gone, chips);
        };
        const ReflectOutcome r = f.run({u"1"_s, u"2008/05/02"_s, u"2"_s}, first);
        ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
        EXPECT_EQ(second.status, c.secondStops ? Status::Stopped : Status::Done);
        // Four slips are needed in total. If the second run writes all four, the first finds its
        // planned lines taken and writes none, yet still ends as Done. If the second stops after
        // one, the first writes the other three.
        EXPECT_EQ(second.slipNumbers.size(), c.secondStops ? 1 : 4);
        EXPECT_EQ(r.slipNumbers.size(), c.secondStops ? 3 : 0);
        QStringList all = r.slipNumbers + second.slipNumbers;
        all.sort();
        // The two runs' numbers together must equal the distinct numbers in the table. A number
        // used by both runs would make the joined list longer than the distinct one.
        EXPECT_EQ(all, rowTexts(f.fx.db(), u"SELECT DISTINCT 発注番号 FROM Hattyu ORDER BY 1"_s));
        EXPECT_EQ(f.fx.count(u"Hattyu"_s), 451);
        expectEveryStagedLineOrderedOnce(f.fx.db());
        EXPECT_TRUE(f.prompt.texts().isEmpty());
    }
}

TEST(Reflect, BadScreenValuesAreRefusedBeforeAnythingIsWritten) {
    // Each case spoils one value of an otherwise good request. Staff must be a number and also
    // exist. 2008/02/30 has the right form but is no day, and "    /  /  " is a date left blank. A
    // shop code that is not a number counts simply as unknown.
    const struct {
        ReflectRequest request;
        QString message;
    } cases[] = {
        {{u"ab"_s, u"2008/05/02"_s, u"2"_s}, Reflect::staffNotNumberText()},
        {{u""_s, u"2008/05/02"_s, u"2"_s}, Reflect::staffNotNumberText()},
        {{u"7"_s, u"2008/05/02"_s, u"2"_s}, Reflect::staffMissingText(u"7"_s)},
        {{u"1"_s, u"2008/02/30"_s, u"2"_s}, Reflect::deliveryDateText()},
        {{u"1"_s, u"    /  /  "_s, u"2"_s}, Reflect::deliveryDateText()},
        {{u"1"_s, u"2008/05/02"_s, u"9"_s}, Reflect::shopMissingText(u"9"_s)},
        {{u"1"_s, u"2008/05/02"_s, u"x"_s}, Reflect::shopMissingText(u"x"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A new fixture for each case keeps the prompt, the log and the tables of one refusal from
        // hiding what the next one does.
        ReflectFixture f;
        f.stage(1, goods1, 1, 100);
        const ReflectOutcome r = f.run(c.request);
        EXPECT_EQ(r.status, Status::Refused);
        // The prompt holds exactly one text, so the check ends at the first bad value.
        EXPECT_EQ(f.prompt.texts(), QStringList{c.message});
        EXPECT_EQ(f.fx.count(u"Hattyu"_s), 0);
        EXPECT_TRUE(eventsOf(records(f.logBytes())).isEmpty());
    }
}

TEST(Reflect, TheBusinessDayReCheckComesFirst) {
    ReflectFixture f;
    f.fx.setVmpos(u"KIHON"_s, u"KoshinTimeUse"_s, u"YES"_s);
    f.fx.setVmpos(u"KIHON"_s, u"KoshinTime"_s, u"11"_s);
    f.stage(1, goods1, 1, 100);
    // The business day is settled when the fixture is opened, so this has to happen before the
    // clock moves past the 11 o'clock close.
    f.open();                   // started at 10:00
    f.fx.clock().advance(5400); // 11:30: the intermediate close fell while the program ran
    // The staff code "x" is bad too, but only the text about the close may appear. This shows that
    // the day is checked before the screen values.
    const ReflectOutcome r = f.run({u"x"_s, u"2008/05/02"_s, u"2"_s});
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(f.prompt.texts(), QStringList{core::BusinessDay::closePassedText()});
    EXPECT_EQ(f.fx.count(u"Hattyu"_s), 0);
    EXPECT_TRUE(eventsOf(records(f.logBytes())).isEmpty());
}

TEST(Reflect, InLanModeTheLockIsTakenAndLetGo) {
    ReflectFixture f;
    f.fx.setVmpos(u"KIHON"_s, u"NetUse"_s, u"YES"_s);
    f.stage(1, goods1, 1, 100);
    // The reflect is built by hand here because the lock has to be handed to it, and the lock
    // needs the opened settings and log.
    f.open();
    core::LanLock lan(*f.settings, f.prompt, f.log.get());
    ASSERT_TRUE(lan.create());
    core::StoreServices services{*f.settings, *f.registry, f.fx.db(), f.fx.clock(), f.prompt, f.shell};
    // The same Reflect object serves both runs, so a lock kept after the first would stand in the
    // way of the second.
    Reflect reflect(services, f.options, *f.day, *f.log, &lan);
    ASSERT_EQ(reflect.run({u"1"_s, u"2008/05/02"_s, u"2"_s}).status, Status::Done);
    // Released at the end: the next reflect takes it again at once.
    f.stage(1, goods1, 2, 100);
    const ReflectOutcome again = reflect.run({u"1"_s, u"2008/05/02"_s, u"2"_s});
    EXPECT_EQ(again.status, Status::Done);
    // The rows of the first run stay staged but are marked, so the second run orders only the new
    // row. It therefore makes one slip, with the next serial.
    EXPECT_EQ(again.slipNumbers, QStringList{u"2008050100002"_s});
    // Taking the lock once more from outside shows that the second run let it go as well.
    EXPECT_TRUE(lan.acquire(core::lockwait::make({}, f.prompt)).held());
}

// After a reflect of 2 × goods1 at 100 whose staged rows were kept: what the next F10 asks or says,
// and what it orders.
TEST(Reflect, WhatWasOrderedAlreadyIsOrderedAgainOnlyWhenTheUserSaysSo) {
    const struct {
        const char* name;
        // An empty function means that the user does nothing in between; it tests as false and is
        // skipped below.
        std::function<void(ReflectFixture&)> then; // what the user does before the next F10
        // No value means that no question is expected, so no answer is queued.
        std::optional<bool> answer;                // to the question, when one is asked
        QStringList says;                          // the prompt's texts
        Status status;
        // The first number is the 2 pieces of the first reflect, which stay ordered whatever the
        // user answers next.
        QList<qint64> quantities;          // of every order line, in processing number order
        bool rowsOfSecondSlipOnly = false; // the staged rows were ordered by the first slip too
    } cases[] = {
        {"every row ordered, No", {}, false, {Reflect::alreadyReflectedText()}, Status::Refused, {2}},
        {"every row ordered, Yes: all again",
         {},
         true,
         {Reflect::alreadyReflectedText()},
         Status::Done,
         {2, 2},
         true},
        {"the same lines imported again, No",
         [](ReflectFixture& f) { f.stage(1, goods1, 2, 100); },
         false,
         {Reflect::alreadyReflectedText()},
         Status::Refused,
         {2}},
        {"the same lines imported again, Yes: the new rows",
         [](ReflectFixture& f) { f.stage(1, goods1, 2, 100); },
         true,
         {Reflect::alreadyReflectedText()},
         Status::Done,
         {2, 2}},
        {"other lines added: only they go",
         [](ReflectFixture& f) { f.stage(1, goods1, 1, 100); },
         std::nullopt,
         {Reflect::restText(1)},
         Status::Done,
         {2, 1}},
        {"the same lines once the mark is dropped",
         [](ReflectFixture& f) {
             // Without the mark the reflect cannot tell that the same lines are coming again. It
             // treats the new row as an ordinary rest and reports it instead of asking.
             Reflect::forgetMark(*f.settings);
             f.stage(1, goods1, 2, 100);
         },
         std::nullopt,
         {Reflect::restText(1)},
         Status::Done,
         {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReflectFixture f;
        f.stage(1, goods1, 2, 100);
        // The first reflect is the common starting point. It must succeed silently, since nothing
        // was ordered before it.
        ASSERT_EQ(f.run().status, Status::Done);
        EXPECT_TRUE(f.prompt.texts().isEmpty());
        if (c.then)
            c.then(f);
        if (c.answer)
            f.prompt.queueAnswers({*c.answer});
        // Cleared just before the second run, so that the texts and entries checked below belong
        // to that run alone.
        f.prompt.clear();
        const ReflectOutcome r = f.run();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(f.prompt.texts(), c.says);
        // The question must stand on No, because a hasty Enter would otherwise order the same
        // goods twice.
        for (const auto& e : f.prompt.entries)
            if (e.kind == u"question"_s)
                EXPECT_TRUE(e.defaultNo);
        QList<qint64> quantities;
        for (const QVariantList& row : hattyu(f.fx.db(), {u"発注数"_s}))
            quantities << row[0].toLongLong();
        EXPECT_EQ(quantities, c.quantities);
        // Ordering everything again moves the marks of the staged rows to the second slip, and the
        // first slip's order line no longer has a staged row. The general comparison would fail
        // here, so only the new mark is checked.
        if (c.rowsOfSecondSlipOnly)
            EXPECT_EQ(rowTexts(f.fx.db(), u"SELECT DISTINCT 反映伝票番号 FROM Scanload"_s),
                      QStringList{u"2008050100002"_s});
        else if (c.status == Status::Done)
            expectEveryStagedLineOrderedOnce(f.fx.db());
    }
}

// The mark of the lines reflected is the SHA-256, in hex, of one text line per order line,
// "supplier<TAB>goods<TAB>price<TAB>quantity<TAB>amount", in plan order: a mark an earlier run
// wrote still tells the same lines.
TEST(Reflect, TheMarkIsTheDigestOfThePlannedLines) {
    ReflectFixture f;
    // The rows are staged out of order on purpose. The plan sorts them by supplier, goods and
    // price and merges the two goods1 rows: 2 + 4 = 6 pieces at 100 make 600 yen.
    f.stage(2, goods2, 1, 250);
    f.stage(1, chips, 3, 50);
    f.stage(1, goods1, 2, 100);
    f.stage(1, goods1, 4, 100);
    ASSERT_EQ(f.run().status, Status::Done);
    // The final line ends with a newline too. One byte more or less gives another digest, and
    // lines reflected earlier would no longer be recognised.
    const QByteArray lines = "1\t100000000001\t100\t6\t600\n"
                             "1\t100000000002\t50\t3\t150\n"
                             "2\t200000000001\t250\t1\t250\n";
    // The file holds the 64 hex digits and nothing else, no line end included.
    EXPECT_EQ(storetest::fileBytes(plat::paths::resolve(Reflect::markPath(*f.settings))),
              QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex());
}

TEST(Reflect, NothingStagedIsSaid) {
    ReflectFixture f;
    // An empty staging table is a refusal with a message of its own, not a run that is Done with
    // zero slips.
    const ReflectOutcome r = f.run();
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(f.prompt.texts(), QStringList{Reflect::nothingStagedText()});
}

TEST(Reflect, AGoodsGoneFromTheMasterStopsTheRunAndKeepsTheSlipsBefore) {
    ReflectFixture f;
    f.stage(1, goods1, 1, 100);
    f.stage(2, goods2, 1, 300);
    // The goods is removed after staging, so only the slip of supplier 2 fails. Supplier 1 comes
    // first in the plan and its slip is already committed by then.
    f.fx.db().exec(u"DELETE FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, goods2}});
    const ReflectOutcome r = f.run();
    EXPECT_EQ(r.status, Status::Stopped);
    // The outcome still names the slip that was written. Stopping takes nothing back, because each
    // slip is committed on its own.
    EXPECT_EQ(r.slipNumbers, QStringList{u"2008050100001"_s});
    EXPECT_EQ(f.fx.count(u"Hattyu"_s), 1);
    ASSERT_EQ(f.prompt.entries.size(), 1);
    EXPECT_EQ(f.prompt.entries[0].kind, u"error"_s);
    EXPECT_TRUE(f.prompt.entries[0].text.contains(goods2));
    // The end event is logged for a stopped run too, so a start in the log keeps its matching end.
    EXPECT_EQ(eventsOf(records(f.logBytes())), (QStringList{Reflect::startEvent(), Reflect::endEvent()}));
}

// EOS mode: supplier 2 (取引区分 "2") goes to the EOS file, supplier 1 ("1") to the FAX list.
struct EosFixture : ReflectFixture {
    // The options are set in the constructor, before a test opens the fixture or runs a reflect
    // with them.
    EosFixture() {
        options.eosUse = true;
        options.orderCompanyCode = u"12345678"_s;
        f().db().exec(u"UPDATE Shiire SET ＴＥＬ２ = :T WHERE 仕入先コード = 2"_s,
                      {{u":T"_s, u"0612345678"_s}});
    }
    storetest::StoreFixture& f() { return fx; }
};

TEST(ReflectEos, ThirteenLinesOfAnEosSupplierMakeSlipsOfSixAndTheOtherSupplierUpTo200) {
    EosFixture f;
    const QString eosProgram = f.program(u"EOS_VM"_s);  // EOS_VM.BAT stands for it
    const QString faxProgram = f.program(u"FAXSEND"_s); // FAXSEND.EXE likewise
    // The two suppliers are staged alternately, which shows that the slips are formed by supplier
    // and not by the order of staging.
    for (int price = 1; price <= 13; ++price) {
        f.stage(2, goods2, 1, price);
        f.stage(1, goods1, 1, price);
    }
    qint64 listing = 0, listed = 0;
    Reflect::Observer obs;
    obs.listing = [&](qint64 n) { listing = n; };
    obs.listed = [&](qint64 n) { listed = n; };
    // The starting value differs from an empty list, so a message that never came can be told from
    // one that came while the folder was still empty.
    QStringList filesWhenToldOfFolder{u"not told"_s};
    // The folder is listed at the moment the message appears. A look after the run would find the
    // file in either case and prove nothing about the order.
    f.prompt.onMessage = [&](const QString& text) {
        if (text == FaxList::folderCreatedText(f.faxFolder()))
            filesWhenToldOfFolder = QDir(f.faxFolder()).entryList(QDir::Files);
    };
    const ReflectOutcome r = f.run({u"1"_s, u"2008/05/02"_s, u"2"_s}, obs);
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // Supplier 1 fits its 13 lines into one slip, while supplier 2 is limited to six lines a slip:
    // 6 + 6 + 1.
    EXPECT_EQ(linesPerSlip(f.fx.db()), (QList<int>{13, 6, 6, 1}));
    EXPECT_EQ(listing, 13); // the bar restarts for the FAX list
    EXPECT_EQ(listed, 13);
    EXPECT_TRUE(r.eosWritten);
    // The list also fixes the order: the EOS program is started before the FAX program.
    EXPECT_EQ(f.shell.opened, (QStringList{eosProgram, faxProgram}));
    const QByteArray eosFile = storetest::fileBytes(f.eosPath());
    // One file header, three slip headers and 13 line records make 17.
    EXPECT_EQ(eosFile.size(), 17 * eos::RecordSize);
    // Every line of the EOS supplier is inspected False, the other rows too in EOS mode.
    EXPECT_EQ(f.fx.db()
                  .scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 検品済フラグ = :F"_s, {{u":F"_s, false}})
                  .toInt(),
              26);

    ASSERT_FALSE(r.faxPath.isEmpty());
    // The list is named after the clock, 2008/05/01 10:00:00.
    EXPECT_EQ(r.faxPath, f.faxFolder() + u"/20080501100000.TXT"_s);
    const QStringList faxLines = plat::cp932::decode(storetest::fileBytes(r.faxPath)).split(u"\r\n"_s);
    ASSERT_EQ(faxLines.size(), 14); // 13 lines and the end of the last
    // Splitting at commas is enough here because none of this line's values contains one; a value
    // with a comma would need a CSV reader.
    EXPECT_EQ(faxLines[0].split(u',').size(), 25);
    EXPECT_TRUE(faxLines[0].startsWith(
        u"1,\"2008050100001\",\"4900000000016\",\"100000000001\",\"2008/05/01\",1,1,1,"_s))
        << faxLines[0].toStdString();
    EXPECT_TRUE(faxLines[0].endsWith(u",1,\"山田太郎\",1,\"0002\",\"駅前店\",\"10\""_s))
        << faxLines[0].toStdString();
    EXPECT_TRUE(f.prompt.texts().contains(FaxList::folderCreatedText(f.faxFolder())));
    // The box about the new folder came when the folder held the list.
    EXPECT_EQ(filesWhenToldOfFolder, QStringList{u"20080501100000.TXT"_s});
}

// A reflect stopped after its first EOS slip, then F10 again: the second run orders the rest only,
// and each run's EOS file and FAX list hold the lines of its own slips.
TEST(ReflectEos, ARunStoppedHalfWayIsFinishedByTheNextAndEachSendsItsOwnSlips) {
    EosFixture f;
    // Supplier 1 takes EOS slips of six lines, supplier 2 the FAX list.
    f.fx.db().exec(u"UPDATE Shiire SET 取引区分 = '2', ＴＥＬ２ = :T WHERE 仕入先コード = 1"_s,
                   {{u":T"_s, u"0611112222"_s}});
    // The roles are swapped so that the EOS supplier comes first in the plan and the stop falls
    // between its two slips.
    f.fx.db().exec(u"UPDATE Shiire SET 取引区分 = '1' WHERE 仕入先コード = 2"_s);
    for (int price = 1; price <= 6; ++price)
        f.stage(1, goods1, 1, price); // the first slip
    for (int price = 1; price <= 3; ++price)
        f.stage(1, chips, 2, price); // the second
    f.stage(2, goods2, 1, 300);
    f.stage(2, goods2, 2, 310);
    Reflect::Observer obs;
    // The six goods1 lines fill the first EOS slip. The second needs chips, which is gone by then,
    // so the run stops after one slip.
    obs.progress = [&](qint64) { f.renameGoods(chips, gone); };
    const ReflectOutcome first = f.run({u"1"_s, u"2008/05/02"_s, u"2"_s}, obs);
    EXPECT_EQ(first.status, Status::Stopped);
    ASSERT_EQ(first.slipNumbers, QStringList{u"2008050100001"_s});
    // A stopped run still sends what it ordered. Supplier 2 was not reached, so there is nothing
    // to put on a FAX list.
    EXPECT_TRUE(first.eosWritten);
    EXPECT_TRUE(first.faxPath.isEmpty());
    // A file header, a slip header and the six lines.
    EXPECT_EQ(storetest::fileBytes(f.eosPath()).size(), 8 * eos::RecordSize);

    f.renameGoods(gone, chips);
    f.prompt.clear();
    f.fx.clock().advance(60);
    const ReflectOutcome rest = f.run();
    ASSERT_EQ(rest.status, Status::Done) << rest.message.toStdString();
    EXPECT_EQ(rest.slipNumbers, (QStringList{u"2008050100002"_s, u"2008050100003"_s}));
    // The open rows are three of chips and two of goods2. Only the first text is compared, since
    // the run may go on to report other things, such as a new folder.
    EXPECT_EQ(f.prompt.texts().first(), Reflect::restText(5));
    // A file header, a slip header and three lines make five records. Eight or more would mean
    // that the first run's slip was sent again.
    EXPECT_EQ(storetest::fileBytes(f.eosPath()).size(), 5 * eos::RecordSize); // the three lines
    ASSERT_FALSE(rest.faxPath.isEmpty());
    const QStringList fax = plat::cp932::decode(storetest::fileBytes(rest.faxPath)).split(u"\r\n"_s);
    // Two lines and the empty piece after the last line end. The loop below looks at the two real
    // lines only.
    ASSERT_EQ(fax.size(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fax[i].split(u',')[1], u"\"2008050100003\""_s) << fax[i].toStdString();
    expectEveryStagedLineOrderedOnce(f.fx.db());
}

// A run that ended after its slips and before its files (killed): the next F10 of the station
// puts those slips into its EOS file with its own. A run that died while writing them may have
// sent them: the next one tells the user and leaves them out, never sending them twice.
TEST(ReflectEos, ARunThatEndedBeforeItsFilesIsSentByTheNextOrToldWhenItCannotBeKnown) {
    struct Case {
        const char* what;
        // 1 stands for files not begun and 2 for files begun. The second is the doubtful state, in
        // which the slip may already have been sent.
        int state;      // 送信状態 the ended run left
        qint64 records; // of the next run's EOS file
        bool told;
    };
    // Not begun: one file header, then a slip header with the six old lines and a slip header with
    // the two new ones, 11 records. Begun: the old slip is left out, which leaves a file header, a
    // slip header and two lines, 4 records.
    const Case cases[] = {{"not begun", 1, 1 + 1 + 6 + 1 + 2, false}, {"begun", 2, 1 + 1 + 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EosFixture f;
        f.fx.db().exec(u"UPDATE Shiire SET 取引区分 = '2', ＴＥＬ２ = :T WHERE 仕入先コード = 1"_s,
                       {{u":T"_s, u"0611112222"_s}});
        // The sender exists, so no message about a failed start gets mixed into the prompt texts
        // checked below.
        f.program(u"EOS_VM"_s);
        for (int price = 1; price <= 6; ++price)
            f.stage(1, goods1, 1, price);
        // The program ends once its slip is committed, before it writes any file.
        Reflect::Observer obs;
        // Progress is reported after the slip is committed and before the files are written, so an
        // exception thrown here ends the run exactly between the two.
        obs.progress = [](qint64) { throw std::runtime_error("ended"); };
        EXPECT_THROW(f.run({u"1"_s, u"2008/05/02"_s, u"2"_s}, obs), std::runtime_error);
        ASSERT_FALSE(QFile::exists(f.eosPath()));
        // A process that has already finished stands for the ended program; the wait makes sure
        // that it no longer runs.
        QProcess gone;
        gone.start(u"true"_s, QStringList{});
        ASSERT_TRUE(gone.waitForFinished());
        // The note was made by this test's process, which is still alive, and would look like work
        // in progress. It is therefore rewritten to name no running program, in the state under
        // test.
        f.fx.db().exec(u"UPDATE SlipFileSteps SET プロセス番号 = :Pid, 送信状態 = :S"_s,
                       {{u":Pid"_s, gone.processId()}, {u":S"_s, c.state}});

        f.stage(1, chips, 1, 50);
        f.stage(1, chips, 1, 60);
        f.prompt.clear();
        const ReflectOutcome next = f.run();
        ASSERT_EQ(next.status, Status::Done) << next.message.toStdString();
        EXPECT_EQ(storetest::fileBytes(f.eosPath()).size(), c.records * eos::RecordSize);
        // The user must be given the slip number to be able to find out whether it was sent. When
        // the slip is simply sent along, its number is not mentioned.
        EXPECT_EQ(f.prompt.texts().join(u"|"_s).contains(u"2008050100001"_s), c.told);
        EXPECT_EQ(f.fx.count(u"SlipFileSteps"_s), c.told ? 1 : 0) << "an undecided slip stays for the user";
        // Settled: a further F10 sends nothing of it again.
        f.prompt.clear();
        // The file is removed first, so its existence after the run would show that something was
        // sent again.
        QFile::remove(f.eosPath());
        f.run();
        EXPECT_FALSE(QFile::exists(f.eosPath()));
    }
}

TEST(ReflectEos, AFaxListOfTheSameSecondGetsASuffix) {
    EosFixture f;
    QDir().mkpath(f.faxFolder());
    // An empty file takes the name that the clock gives at 10:00:00, so the run finds it in use
    // and must not overwrite it.
    QFile earlier(f.faxFolder() + u"/20080501100000.TXT"_s);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    f.stage(1, goods1, 1, 100);
    const ReflectOutcome r = f.run();
    EXPECT_EQ(r.faxPath, f.faxFolder() + u"/20080501100000_2.TXT"_s);
    // The folder was there before the run, so the user is not told that it was created.
    EXPECT_FALSE(f.prompt.texts().contains(FaxList::folderCreatedText(f.faxFolder())));
}

TEST(ReflectEos, FaxFieldsAreStandardCsv) {
    EosFixture f;
    // The name contains both a comma and quotes, the two characters that would break a field
    // written without care.
    f.fx.db().exec(u"UPDATE Shiire SET 仕入先名１ = :N WHERE 仕入先コード = 1"_s,
                   {{u":N"_s, u"東京,\"商事\""_s}});
    f.stage(1, goods1, 1, 100);
    const ReflectOutcome r = f.run();
    const QString line = plat::cp932::decode(storetest::fileBytes(r.faxPath)).split(u"\r\n"_s)[0];
    // The value is enclosed in quotes and its inner quotes are doubled, so 東京,"商事" becomes
    // "東京,""商事""" and stays one field.
    EXPECT_TRUE(line.contains(u",\"1\",\"東京,\"\"商事\"\"\",\"100-0001\","_s)) << line.toStdString();
}

TEST(ReflectEos, WithoutFaxSuppliersThereIsNoListAndNoFaxProgram) {
    EosFixture f;
    const QString eosProgram = f.program(u"EOS_VM"_s);
    // The FAX program is present, so its absence from the started programs shows a decision and
    // not a failed start.
    f.program(u"FAXSEND"_s);
    f.stage(2, goods2, 3, 300);
    const ReflectOutcome r = f.run();
    ASSERT_EQ(r.status, Status::Done);
    EXPECT_TRUE(r.faxPath.isEmpty());
    // The folder is not created either, since it is needed only when a list is written.
    EXPECT_FALSE(QDir(f.faxFolder()).exists());
    EXPECT_EQ(f.shell.opened, QStringList{eosProgram});
}

TEST(ReflectEos, WithoutEosRowsAnEarlierEosFileStaysAndNoEosProgramStarts) {
    EosFixture f;
    f.program(u"EOS_VM"_s);
    const QString faxProgram = f.program(u"FAXSEND"_s);
    QFile earlier(f.eosPath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("sent yesterday");
    earlier.close();
    f.stage(1, goods1, 1, 100);
    const ReflectOutcome r = f.run();
    EXPECT_FALSE(r.eosWritten);
    // The old file must keep its bytes. Emptying it or writing only a header would replace the
    // record of what was last sent.
    EXPECT_EQ(storetest::fileBytes(f.eosPath()), "sent yesterday");
    EXPECT_EQ(f.shell.opened, QStringList{faxProgram});
}

TEST(ReflectEos, AValueThatDoesNotFitGivesNoBlockAndNoSender) {
    EosFixture f;
    f.program(u"EOS_VM"_s);
    // The value has eight digits, more than the EOS field for it can take. The order line itself
    // is not affected.
    f.fx.db().exec(u"UPDATE GoodsMst SET 金額１０ = 10000000 WHERE 商品コード = :C"_s, {{u":C"_s, goods2}});
    f.stage(2, goods2, 1, 300);
    const ReflectOutcome r = f.run();
    // The slip was committed before the file was built, so the run counts as Done and only the
    // sending fails.
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_FALSE(r.eosWritten);
    // No shortened or partial file is left behind, and the sender is not started, as it would have
    // nothing valid to send.
    EXPECT_FALSE(QFile::exists(f.eosPath()));
    EXPECT_TRUE(f.shell.opened.isEmpty());
    // There is a single order line, so the highest processing number is the one that the message
    // has to name.
    const qint64 number = f.fx.db().scalar(u"SELECT MAX(処理ナンバー) FROM Hattyu"_s).toLongLong();
    EXPECT_EQ(f.prompt.texts(), QStringList{eos::EosFile::misfitText(2, number, u"金額１０"_s)});
}

TEST(ReflectEos, AProgramThatCannotBeStartedIsReported) {
    EosFixture f; // no EOS_VM on drive C
    f.stage(2, goods2, 1, 300);
    const ReflectOutcome r = f.run();
    // Writing the file and starting its sender are reported separately. A failed start leaves the
    // file in place, and the outcome says so.
    EXPECT_TRUE(r.eosWritten);
    EXPECT_FALSE(r.eosSenderStarted);
    ASSERT_EQ(f.prompt.entries.size(), 1);
    EXPECT_EQ(f.prompt.entries[0].kind, u"error"_s);
    // The message shows the configured drive C path and the name of the setting, not the place
    // where the test keeps its files, so the user knows what to correct.
    EXPECT_TRUE(f.prompt.entries[0].text.startsWith(u"C:\\VMPOS\\EOS_VM.BAT (EosExeName) "_s))
        << f.prompt.entries[0].text.toStdString();
    EXPECT_TRUE(eventsOf(records(f.logBytes())).contains(SenderProgram::notStartedEvent()));
}

TEST(ReflectEos, ANonExecutableFileIsNotStarted) {
    EosFixture f;
    const QString path = f.program(u"EOS_VM.BAT"_s);
    // The file exists but has lost its execute permission. Checking for existence alone would pass
    // it on to the shell.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.stage(2, goods2, 1, 300);
    f.run();
    EXPECT_TRUE(f.shell.opened.isEmpty());
    ASSERT_EQ(f.prompt.entries.size(), 1);
    EXPECT_EQ(f.prompt.entries[0].kind, u"error"_s);
}

} // namespace
