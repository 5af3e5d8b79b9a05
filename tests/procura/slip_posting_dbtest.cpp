#include <core/orders/LineLimits.h>
#include <procura/SlipLoader.h>
#include <procura/SlipPosting.h>

#include <support/PostingGoods.h>
#include <support/PostingRun.h>
#include <support/StoreFixture.h>

#include <core/LanLock.h>
#include <core/LittleEndian.h>
#include <core/SlipCounter.h>
#include <platform/RangeLock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using orders::Mode;
using procura::PostingHeader;
using procura::PostSlipResult;
using procura::SlipGrid;
using procura::SlipPosting;

using namespace postingtest;
using storetest::fileBytes;

namespace {

class PostSlipTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    storetest::PostingRun run{f};
    core::Settings& s = run.settings;
    storetest::WatchedPrompt& prompt = run.prompt;
    QStringList& messageLines = run.messageLines;

    void SetUp() override {
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        setCounter(12);
    }
    void setCounter(int n) {
        f.setIni(f.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, QString::number(n));
    }
    qint64 counter() const { return core::SlipCounter(f.installation().numwriteIni()).read(); }

    void start() { ASSERT_TRUE(run.start()) << prompt.texts().join(u"\n"_s).toStdString(); }
    procura::PostSlipResult post(const PostingHeader& h, const SlipGrid& g) { return run.post(h, g); }
    PostingHeader header(Mode mode) const { return run.header(mode); }
    SlipGrid grid(Mode mode, const std::vector<Line>& lines) const {
        return storetest::PostingRun::grid(mode, lines, false);
    }
    // Loads an order slip into a header and grid, as the slip number field does.
    void load(const QString& number, Mode mode, PostingHeader& h, SlipGrid& g) {
        const procura::SlipLoad l = procura::SlipLoader(f.db(), s).load(number, mode, g);
        ASSERT_TRUE(l.loaded()) << l.message.toStdString();
        if (l.supplier)
            h.supplier = l.supplier;
        h.loaded = true;
        h.loadedSlipNumber = l.slipNumber;
        h.loadedRows = l.rows;
    }
    // A quantity confirmed as line entry confirms it: the limits, the amount and, in order
    // correction, the mark; then the totals.
    void setQuantity(Mode mode, bool loaded, SlipGrid& g, int row, qint64 q) {
        g.setNumber(row, SlipGrid::Quantity, q);
        const qint64 p = orders::cellNumber(g.cell(row, SlipGrid::Price)).value_or(0);
        ASSERT_TRUE(procura::quantityWithinLimits(q, p, row).ok);
        g.setNumber(row, SlipGrid::Amount, orders::lineAmount(mode, q, p, g.outstandingAmount(row)));
        if (mode == Mode::Correction) {
            const qint64 outstanding = orders::cellNumber(g.cell(row, SlipGrid::Outstanding)).value_or(0);
            g.setCell(row, SlipGrid::Mark, orders::quantityMark(q, outstanding, g.cell(row, SlipGrid::Mark)));
        }
        ASSERT_TRUE(procura::recomputeTotals(g).ok);
    }
    // F3 on a line of an order correction: quantity 0, the amount 0 − the outstanding amount.
    static void cancelLine(SlipGrid& g, int row) {
        g.setCell(row, SlipGrid::Quantity, u"0"_s);
        g.setNumber(row, SlipGrid::Amount, 0 - g.outstandingAmount(row));
        g.setCell(row, SlipGrid::Mark, orders::markCancelled());
    }
    qint64 rowsOf(const QString& slipNo) {
        return f.db()
            .scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 発注番号 = :No"_s, {{u":No"_s, slipNo}})
            .toLongLong();
    }
    qint64 stockOf(const QString& code) {
        return f.db()
            .scalar(u"SELECT 在庫 FROM GoodsSub WHERE 商品コード = :C"_s, {{u":C"_s, code}})
            .toLongLong();
    }
    // Day total quantity and amount of the daily report.
    std::pair<qint64, qint64> reportTotals() {
        const QByteArray image = fileBytes(f.dailyReportPath());
        return {core::le::get16(image, 56632), core::le::get32(image, 56634)};
    }
};

TEST_F(PostSlipTest, OrderOfThreeLines) {
    start();
    const procura::PostSlipResult r =
        post(header(Mode::Order), grid(Mode::Order, {{Choco, 3, 120}, {Chips, 2, 90}, {Cells, 1, 300}}));
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(r.slipNumber, u"2008050100012"_s);
    EXPECT_EQ(r.closingMessage, u"発行伝票番号： 2008050100012"_s);
    EXPECT_EQ(messageLines, QStringList({procura::SlipPosting::processingText(), r.closingMessage}));
    EXPECT_EQ(rowsOf(u"2008050100012"_s), 3);
    EXPECT_EQ(counter(), 13);
    EXPECT_EQ(r.nextSerial, 13);
    EXPECT_TRUE(prompt.entries.isEmpty());

    // The slip's records follow the log's header: "$$" then one "##" per line.
    const QByteArray bytes = fileBytes(run.log->path());
    ASSERT_EQ(bytes.size(), 64 + 128 + 3 * 64);
    EXPECT_EQ(bytes.mid(64, 2), "$$");
    EXPECT_EQ(core::le::get16(bytes, 64 + 2), 12);
    EXPECT_EQ(bytes[64 + 4], char(25));
    EXPECT_EQ(core::le::get32(bytes, 64 + 23), 360 + 180 + 300);
    EXPECT_EQ(bytes[64 + 49], char(3));
    EXPECT_EQ(core::le::get32(bytes, 64 + 58), 20080502);
    EXPECT_EQ(bytes.mid(64 + 88, 13), "2008050100012");
    const int line1 = 64 + 128;
    EXPECT_EQ(bytes.mid(line1, 2), "##");
    EXPECT_EQ(bytes.mid(line1 + 6, 12), "100000000001");
    EXPECT_EQ(bytes.mid(line1 + 18, 13), "4900000000016"); // LogJanInput 0: ＪＡＮ
    EXPECT_EQ(core::le::get32(bytes, line1 + 32), 120);
    EXPECT_EQ(core::le::get16(bytes, line1 + 36), 3);
    EXPECT_EQ(core::le::get32(bytes, line1 + 46), 120); // cost per unit of the stock row
    // An order leaves the daily report alone.
    EXPECT_EQ(reportTotals(), std::make_pair(qint64(0), qint64(0)));
}

TEST_F(PostSlipTest, SerialFromTheLogWithStocking) {
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
    start();
    SlipGrid g(true);
    g.setNumber(1, SlipGrid::No, 1);
    g.setCell(1, SlipGrid::Code, u"4900000000016"_s);
    g.setCell(1, SlipGrid::Second, Choco);
    g.setCell(1, SlipGrid::Quantity, u"2"_s);
    g.setCell(1, SlipGrid::Price, u"120"_s);
    g.setCell(1, SlipGrid::Amount, u"240"_s);
    ASSERT_TRUE(procura::recomputeTotals(g).ok);
    procura::PostSlipResult r = post(header(Mode::Order), g);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(r.slipNumber, u"2008050100001"_s); // a new log: StartBillNo 0 gives 1
    EXPECT_EQ(r.nextSerial, 2);
    EXPECT_EQ(counter(), 2); // the counter file moves on too
    r = post(header(Mode::Order), g);
    EXPECT_EQ(r.slipNumber, u"2008050100002"_s);
    EXPECT_EQ(r.nextSerial, 3);
}

TEST_F(PostSlipTest, PurchaseAgainstAnOrderAndReturn) {
    f.setVmpos(u"KIHON"_s, u"DounyubiSiireChg"_s, u"YES"_s);
    start();
    ASSERT_TRUE(post(header(Mode::Order), grid(Mode::Order, {{Choco, 10, 120}, {Chips, 4, 90}})).posted());
    ASSERT_EQ(counter(), 13);

    PostingHeader h = header(Mode::Purchase);
    SlipGrid g(false);
    load(u"2008050100012"_s, Mode::Purchase, h, g);
    setQuantity(Mode::Purchase, true, g, 1, 5);
    procura::PostSlipResult r = post(h, g);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(r.slipNumber, u"2008050120012"_s);
    EXPECT_EQ(r.closingMessage, QString());
    EXPECT_EQ(counter(), 13); // a purchase against an order keeps the order's serial
    EXPECT_EQ(rowsOf(u"2008050120012"_s), 1);
    EXPECT_EQ(stockOf(Choco), 15);
    EXPECT_EQ(r.lineStock[0], 15);
    EXPECT_EQ(reportTotals(), std::make_pair(qint64(5), qint64(600)));
    EXPECT_EQ(
        f.db().scalar(u"SELECT 登録日 FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, Choco}}).toDate(),
        QDate(2008, 5, 1));
    EXPECT_EQ(
        f.db().scalar(u"SELECT 登録日 FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, Chips}}).toDate(),
        QDate(2008, 1, 15)); // quantity 0: not received

    // A return of 2 at 300 takes a new serial and lowers the report's quantity.
    r = post(header(Mode::Return), grid(Mode::Return, {{Cells, 2, 300}}));
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(r.closingMessage, u"発行伝票番号： 2008050130013"_s);
    EXPECT_EQ(counter(), 14);
    EXPECT_EQ(stockOf(Cells), 22);
    EXPECT_EQ(reportTotals(), std::make_pair(qint64(5 - 2), qint64(600 - 600)));
}

TEST_F(PostSlipTest, CorrectionKeepsTheCounter) {
    start();
    // The second line is ordered at price 0: cancelled, it stands at quantity 0 and price 0.
    ASSERT_TRUE(post(header(Mode::Order), grid(Mode::Order, {{Choco, 10, 120}, {Chips, 4, 0}})).posted());
    PostingHeader h = header(Mode::Correction);
    h.supplier.reset();
    SlipGrid g(false);
    load(u"2008050100012"_s, Mode::Correction, h, g);
    cancelLine(g, 2);
    const procura::PostSlipResult r = post(h, g);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(r.slipNumber, u"2008050110012"_s);
    EXPECT_EQ(r.closingMessage, QString());
    EXPECT_EQ(counter(), 13);
    EXPECT_EQ(rowsOf(u"2008050110012"_s), 1);
    // The log holds the order's slip and the one marked line of the correction, with its serial.
    const QByteArray bytes = fileBytes(run.log->path());
    const int correction = 64 + 128 + 2 * 64;
    ASSERT_EQ(bytes.size(), correction + 128 + 64);
    EXPECT_EQ(core::le::get16(bytes, correction + 2), 12);
    EXPECT_EQ(bytes[correction + 128 + 5], char(3)); // "取消" takes goods back
    EXPECT_EQ(core::le::get16(bytes, correction + 128 + 36), -4);
}

TEST_F(PostSlipTest, ChecksBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        Mode mode;
        std::vector<Line> lines;
        QString box; // the message box shown
    };
    const Case cases[] = {
        {"total quantity 0", Mode::Order, {{Choco, 0, 120}}, procura::SlipPosting::noQuantityText()},
        {"line without a price",
         Mode::Return,
         {{Choco, 1, 0}, {Chips, 0, 0}},
         orders::limits::entryErrorMessage()},
        {"quantity over the limit", Mode::Order, {{Choco, 30001, 1}}, QString()},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        messageLines.clear();
        const procura::PostSlipResult r = post(header(c.mode), grid(c.mode, c.lines));
        EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(prompt.entries.isEmpty());
            EXPECT_EQ(messageLines, QStringList{orders::limits::quantityMessage()});
        } else {
            EXPECT_EQ(prompt.texts(), QStringList{c.box});
        }
        EXPECT_EQ(f.count(u"Hattyu"_s), 0);
        EXPECT_EQ(counter(), 12);
    }

    // An order correction with no line marked.
    ASSERT_TRUE(post(header(Mode::Order), grid(Mode::Order, {{Choco, 10, 120}})).posted());
    PostingHeader h = header(Mode::Correction);
    SlipGrid g(false);
    load(u"2008050100012"_s, Mode::Correction, h, g);
    prompt.clear();
    EXPECT_EQ(post(h, g).outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(prompt.texts(), QStringList{procura::SlipPosting::nothingMarkedText()});
}

TEST_F(PostSlipTest, BusinessDayStopPostsNothing) {
    start();
    QFile::remove(f.dailyReportPath());
    const procura::PostSlipResult r = post(header(Mode::Order), grid(Mode::Order, {{Choco, 1, 120}}));
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(messageLines, QStringList{core::BusinessDay::missingReportText()});
    EXPECT_EQ(f.count(u"Hattyu"_s), 0);
    EXPECT_EQ(counter(), 12);
}

TEST_F(PostSlipTest, EngineErrorInTheMiddleLeavesEverythingAsBefore) {
    f.setVmpos(u"KIHON"_s, u"NetUse"_s, u"YES"_s);
    start();
    std::vector<Line> lines;
    for (int i = 1; i <= 200; ++i) {
        storetest::Goods goods;
        goods.code = u"3000000%1"_s.arg(i, 5, 10, QChar(u'0'));
        goods.name = u"テスト商品"_s;
        goods.prices[2] = 100;
        goods.stock = 1;
        f.insertGoods(goods);
        lines.push_back({goods.code, 2, 100});
    }
    // The stock row of the 150th goods refuses its update: the rows of the slip are written by then.
    const QString failing = lines[149].code;
    if (f.isPostgres()) {
        f.db().exec(u"CREATE FUNCTION fail_stock() RETURNS trigger AS $$ BEGIN "
                    u"IF NEW.商品コード = '%1' THEN RAISE EXCEPTION 'injected stock failure'; END IF; "
                    u"RETURN NEW; END $$ LANGUAGE plpgsql"_s.arg(failing));
        f.db().exec(
            u"CREATE TRIGGER fail_stock BEFORE UPDATE ON GoodsSub FOR EACH ROW EXECUTE FUNCTION fail_stock()"_s);
    } else {
        f.db().exec(u"CREATE TRIGGER fail_stock BEFORE UPDATE ON GoodsSub WHEN NEW.商品コード = '%1' "
                    u"BEGIN SELECT RAISE(ABORT, 'injected stock failure'); END"_s.arg(failing));
    }
    const PostingHeader h = header(Mode::Purchase);
    const SlipGrid g = grid(Mode::Purchase, lines);

    const auto snapshot = [&] {
        QStringList state;
        QSqlQuery q = f.db().exec(u"SELECT 処理ナンバー, 発注番号 FROM Hattyu ORDER BY 処理ナンバー"_s);
        while (q.next())
            state << q.value(0).toString() + q.value(1).toString();
        q = f.db().exec(u"SELECT 商品コード, 在庫, 在庫金額, 総仕入数 FROM GoodsSub ORDER BY 商品コード"_s);
        while (q.next())
            state << q.value(0).toString() + u"/"_s + q.value(1).toString() + u"/"_s + q.value(2).toString() +
                         u"/"_s + q.value(3).toString();
        return state;
    };
    const QStringList dbBefore = snapshot();
    const QByteArray logBefore = fileBytes(run.log->path());
    const QByteArray reportBefore = fileBytes(f.dailyReportPath());
    const QByteArray counterBefore = fileBytes(f.installation().numwriteIni());
    const QString station = run.report->stationPath(run.day->day());

    const procura::PostSlipResult r = post(h, g);
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Failed);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    EXPECT_TRUE(prompt.entries[0].text.contains(u"injected stock failure"_s))
        << prompt.entries[0].text.toStdString();
    EXPECT_EQ(messageLines.last(), QString()); // the processing text is taken away
    EXPECT_EQ(snapshot(), dbBefore);
    EXPECT_EQ(fileBytes(run.log->path()), logBefore);
    EXPECT_EQ(fileBytes(f.dailyReportPath()), reportBefore);
    EXPECT_EQ(fileBytes(f.installation().numwriteIni()), counterBefore);
    EXPECT_FALSE(QFile::exists(station));

    // The LAN lock was released.
    const int fd = ::open(QFile::encodeName(f.installation().lanLockFile()).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(plat::RangeLock::tryLock(fd, core::LanLock::RegionOffset, core::LanLock::RegionLength));
    plat::RangeLock::unlock(fd, core::LanLock::RegionOffset, core::LanLock::RegionLength);
    ::close(fd);

    // The slip stayed on the screen: once the fault is gone it posts as it stands.
    f.db().exec(u"DROP TRIGGER fail_stock"_s + (f.isPostgres() ? u" ON GoodsSub"_s : QString()));
    prompt.clear();
    const procura::PostSlipResult again = post(h, g);
    ASSERT_TRUE(again.posted()) << again.message.toStdString();
    EXPECT_EQ(again.slipNumber, u"2008050120012"_s);
    EXPECT_EQ(rowsOf(again.slipNumber), 200);
    EXPECT_EQ(stockOf(failing), 3);
    EXPECT_EQ(counter(), 13);
    EXPECT_EQ(reportTotals(), std::make_pair(qint64(400), qint64(40000)));
    EXPECT_TRUE(QFile::exists(station));
}

TEST_F(PostSlipTest, DailyReportFailureLeavesThePostingStanding) {
    start();
    QFile report(f.dailyReportPath());
    ASSERT_TRUE(report.resize(100)); // not a daily report image: never written
    const procura::PostSlipResult r = post(header(Mode::Purchase), grid(Mode::Purchase, {{Choco, 2, 120}}));
    ASSERT_TRUE(r.posted());
    EXPECT_FALSE(r.reportUpdated);
    EXPECT_EQ(rowsOf(u"2008050120012"_s), 1);
    EXPECT_EQ(stockOf(Choco), 12);
    EXPECT_EQ(counter(), 13);
    ASSERT_FALSE(prompt.entries.isEmpty());
    EXPECT_TRUE(
        prompt.entries.last().text.startsWith(procura::SlipPosting::reportFailedText(r.slipNumber, {})));
    EXPECT_EQ(QFileInfo(f.dailyReportPath()).size(), 100);
    EXPECT_EQ(messageLines.last(), r.closingMessage);
}

// A row without a code ends the lines the posting writes: anything below it refuses the slip,
// naming the row, before a serial is taken or a record written.
TEST_F(PostSlipTest, RowsBelowARowWithoutCodeRefuseTheSlip) {
    struct Case {
        const char* name;
        Mode mode;
        std::function<void(SlipGrid&)> change;
        int row; // the row named
    };
    const Case cases[] = {
        {"code emptied on row 2 of 3", Mode::Order, [](SlipGrid& g) { g.setCell(2, SlipGrid::Code, {}); }, 2},
        {"row 1 without a code, rows 2 and 3 with codes", Mode::Order,
         [](SlipGrid& g) { g.setCell(1, SlipGrid::Code, {}); }, 1},
        {"return: row 1 emptied but its quantity kept", Mode::Return,
         [](SlipGrid& g) {
             g.clearRow(2);
             g.clearRow(3);
             g.setCell(1, SlipGrid::Code, {});
         },
         1},
        {"a quantity alone below the last line", Mode::Purchase,
         [](SlipGrid& g) { g.setCell(5, SlipGrid::Quantity, u"4"_s); }, 5},
        {"a code below an empty row", Mode::Order,
         [](SlipGrid& g) {
             g.clearRow(3);
             g.setCell(4, SlipGrid::Code, Cells);
         },
         3},
    };
    start();
    const QByteArray logBefore = fileBytes(run.log->path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        messageLines.clear();
        SlipGrid g = grid(c.mode, {{Choco, 3, 120}, {Chips, 2, 90}, {Cells, 1, 300}});
        c.change(g);
        const procura::PostSlipResult r = post(header(c.mode), g);
        EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
        EXPECT_EQ(r.focusRow, c.row);
        EXPECT_EQ(prompt.texts(), QStringList{SlipPosting::lineWithoutCodeText(c.row)});
        EXPECT_FALSE(messageLines.contains(SlipPosting::processingText()));
        EXPECT_EQ(f.count(u"Hattyu"_s), 0);
        EXPECT_EQ(counter(), 12);
        EXPECT_EQ(fileBytes(run.log->path()), logBefore) << "no \"$$\" record, with or without lines";
    }
}

// The goods a line's lookup found is what the line shows and what is written: a code cell typed
// over and left without Enter refuses the slip.
TEST_F(PostSlipTest, CodeCellDifferentFromTheLookedUpGoodsRefusesTheSlip) {
    start();
    orders::GoodsInfo choco;
    choco.code = Choco;
    choco.jan = u"4900000000016"_s;
    choco.name = u"チョコ"_s;
    orders::GoodsInfo chips;
    chips.code = Chips;
    chips.name = u"ポテトチップス"_s;

    SlipGrid g = grid(Mode::Order, {{Choco, 3, 120}, {Chips, 2, 90}});
    g.setGoods(1, choco);
    g.setGoods(2, chips);
    g.setCell(2, SlipGrid::Code, Cells); // typed over, never confirmed
    procura::PostSlipResult r = post(header(Mode::Order), g);
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(r.focusRow, 2);
    EXPECT_EQ(prompt.texts(), QStringList{SlipPosting::codeChangedText(2, Cells, chips.name)});
    EXPECT_EQ(f.count(u"Hattyu"_s), 0);
    EXPECT_EQ(counter(), 12);

    // The code back as the lookup left it: the lines post with their looked-up goods.
    g.setCell(2, SlipGrid::Code, Chips);
    r = post(header(Mode::Order), g);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    QSqlQuery q = f.db().exec(u"SELECT 商品コード FROM Hattyu WHERE 発注番号 = :No ORDER BY 行番号"_s,
                              {{u":No"_s, r.slipNumber}});
    QStringList written;
    while (q.next())
        written << q.value(0).toString();
    EXPECT_EQ(written, QStringList({Choco, Chips}));

    // With VMStocking "YES" the typed code is column 2 beside the goods code in column 3.
    SlipGrid stocking(true);
    stocking.setNumber(1, SlipGrid::No, 1);
    stocking.setCell(1, SlipGrid::Second, Choco);
    stocking.setCell(1, SlipGrid::Code, u"4900000000999"_s);
    stocking.setGoods(1, choco);
    stocking.setNumber(1, SlipGrid::Quantity, 1);
    stocking.setNumber(1, SlipGrid::Price, 120);
    stocking.setNumber(1, SlipGrid::Amount, 120);
    prompt.clear();
    r = post(header(Mode::Order), stocking);
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(prompt.texts(), QStringList{SlipPosting::codeChangedText(1, u"4900000000999"_s, choco.name)});
}

// The limits and the slip total are checked on q × p of every line, not on the amount cells: cells
// left without Enter keep an amount that is no longer the line's.
TEST_F(PostSlipTest, LimitsUseQuantityTimesPriceNotTheAmountCells) {
    start();
    SlipGrid g = grid(Mode::Order, {{Choco, 1, 5000}, {Chips, 1, 5000}});
    for (int row : {1, 2})
        g.setNumber(row, SlipGrid::Quantity, 20000); // amounts still say 5,000
    procura::PostSlipResult r = post(header(Mode::Order), g);
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(messageLines, QStringList{orders::limits::totalMessage()});
    EXPECT_EQ(f.count(u"Hattyu"_s), 0);

    messageLines.clear();
    g = grid(Mode::Order, {{Choco, 1, 5000}});
    g.setNumber(1, SlipGrid::Quantity, 30000); // 150,000,000 on one line
    r = post(header(Mode::Order), g);
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(messageLines, QStringList{orders::limits::amountMessage()});

    // Within the limits the slip posts, and the log's slip total is q × p summed.
    g = grid(Mode::Order, {{Choco, 1, 5000}, {Chips, 1, 5000}});
    g.setNumber(1, SlipGrid::Quantity, 20);
    g.setNumber(2, SlipGrid::Quantity, 3);
    r = post(header(Mode::Order), g);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    const QByteArray bytes = fileBytes(run.log->path());
    EXPECT_EQ(core::le::get32(bytes, 64 + 23), 23 * 5000);
    EXPECT_EQ(
        f.db()
            .scalar(u"SELECT SUM(発注金額) FROM Hattyu WHERE 発注番号 = :No"_s, {{u":No"_s, r.slipNumber}})
            .toLongLong(),
        23 * 5000);
}

// An order correction whose total quantity and amount are both 0 (the one line, ordered at price
// 0, cancelled) is a correction like any other: it posts and moves the line to the cancelled slip.
TEST_F(PostSlipTest, CorrectionWithTotalsBothZeroPosts) {
    start();
    ASSERT_TRUE(post(header(Mode::Order), grid(Mode::Order, {{Chips, 4, 0}})).posted());
    PostingHeader h = header(Mode::Correction);
    SlipGrid g(false);
    load(u"2008050100012"_s, Mode::Correction, h, g);
    cancelLine(g, 1);
    ASSERT_TRUE(procura::recomputeTotals(g).ok);
    ASSERT_EQ(g.totalQuantity(), 0);
    ASSERT_EQ(g.totalAmount(), 0);
    const procura::PostSlipResult r = post(h, g);
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(r.slipNumber, u"2008050110012"_s);
    EXPECT_EQ(rowsOf(u"2008050110012"_s), 1);
    EXPECT_EQ(rowsOf(u"2008050100012"_s), 0);
    const QByteArray bytes = fileBytes(run.log->path());
    const qsizetype correction = bytes.lastIndexOf("$$");
    ASSERT_GT(correction, 64);
    EXPECT_EQ(core::le::get32(bytes, correction + 23), 0);
    EXPECT_EQ(bytes[correction + 49], char(1));
}

// A purchase raises the weekly purchase field of the week its business day falls in, counted from
// WeekSet (2008/04/07) when the slip is posted.
TEST(PostingWeek, PurchaseRaisesTheWeekOfItsBusinessDay) {
    struct Case {
        QDate day;
        int week;
    };
    const Case cases[] = {{QDate(2008, 5, 1), 4}, {QDate(2008, 6, 2), 1}, {QDate(2008, 4, 6), 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        storetest::StoreFixture f(c.day);
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        storetest::PostingRun run(f);
        ASSERT_TRUE(run.start());
        const procura::PostSlipResult r =
            run.post(run.header(Mode::Purchase),
                     storetest::PostingRun::grid(Mode::Purchase, {{Choco, 3, 120}}, false));
        ASSERT_TRUE(r.posted()) << r.message.toStdString();
        for (int w = 1; w <= 8; ++w)
            EXPECT_EQ(f.db()
                          .scalar(u"SELECT 仕入数%1週 FROM GoodsSub WHERE 商品コード = :C"_s.arg(w),
                                  {{u":C"_s, Choco}})
                          .toLongLong(),
                      w == c.week ? 3 : 0)
                << "week " << w;
    }
}

// Another program holds the store's write lock (SQLite's database lock, PostgreSQL's advisory
// lock): the posting waits with the LAN lock's wait bar, and after 180 seconds asks as the LAN lock
// does; "No" posts nothing. No box stands while the lock is held.
TEST_F(PostSlipTest, WaitsForAnotherProgramsWriteLockWithTheWaitBar) {
    start();
    core::Database other(f.dbConfig(), u"other_program"_s);
    other.open();
    other.beginWrite();
    int pauses = 0;
    run.engineSleep = [&](int ms) {
        EXPECT_EQ(ms, 100);
        if (++pauses == 25)
            other.rollback();
    };
    procura::PostSlipResult r = post(header(Mode::Order), grid(Mode::Order, {{Choco, 3, 120}}));
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_EQ(pauses, 25);
    EXPECT_TRUE(prompt.entries.isEmpty());
    EXPECT_EQ(messageLines.first(), core::lockwait::waitingText(0));
    EXPECT_TRUE(messageLines.contains(core::lockwait::waitingText(2)));
    EXPECT_EQ(messageLines.at(messageLines.indexOf(SlipPosting::processingText()) - 1),
              core::lockwait::waitingText(2));

    // Held on: the question comes at 180 seconds, "No" gives up and nothing is written.
    messageLines.clear();
    other.beginWrite();
    pauses = 0;
    run.engineSleep = [&](int) { ++pauses; };
    prompt.queueAnswers({false});
    r = post(header(Mode::Order), grid(Mode::Order, {{Choco, 3, 120}}));
    EXPECT_EQ(r.outcome, procura::PostSlipResult::Outcome::Refused);
    EXPECT_EQ(pauses, 1800);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(core::lockwait::timeoutText()));
    EXPECT_EQ(messageLines.last(), QString());
    EXPECT_EQ(rowsOf(u"2008050100013"_s), 0);
    EXPECT_EQ(counter(), 13);
    other.rollback();
}

// An engine error is told in Japanese by its cause, with the engine's own text below.
TEST(PostingEngineErrors, TextByCause) {
    using C = core::DbError::Cause;
    EXPECT_EQ(SlipPosting::engineErrorText(core::DbError(u"database or disk is full"_s, {}, C::DiskFull)),
              u"ディスクの空きがないため伝票を登録できませんでした\ndatabase or disk is full"_s);
    EXPECT_EQ(
        SlipPosting::engineErrorText(core::DbError(u"database is locked"_s, {}, C::Busy)),
        u"他のプログラムが店舗データベースを使用中のため伝票を登録できませんでした\ndatabase is locked"_s);
    EXPECT_EQ(SlipPosting::engineErrorText(core::DbError(u"syntax error"_s)),
              u"伝票を登録できませんでした\nsyntax error"_s);
}

// With VMStocking "YES" the serial comes from the operation log, whose reading can fail with a
// box: every box of the posting comes up while no write lock is held, and the slip is posted.
TEST_F(PostSlipTest, NoBoxWhileTheWriteLockIsHeld) {
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
    start();
    // The day's log can no longer be read: a folder of its name stands in its place.
    ASSERT_TRUE(QFile::remove(run.log->path()));
    ASSERT_TRUE(QDir().mkpath(run.log->path()));
    int boxes = 0;
    prompt.onPrompt = [&] {
        ++boxes;
        EXPECT_FALSE(f.db().inTransaction()) << prompt.texts().join(u" | "_s).toStdString();
    };
    const procura::PostSlipResult r = post(header(Mode::Order), grid(Mode::Order, {{Choco, 3, 120}}));
    EXPECT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_FALSE(r.logWritten);
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(rowsOf(r.slipNumber), 1);
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 1) << "the log step stays due";
}

// A purchase whose log step fails: the daily report follows the log, so neither took the slip,
// and the result says so for both; both are done before the next posting.
TEST_F(PostSlipTest, APurchaseWhoseLogFailsIsNotReportedAsInTheDailyReport) {
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    start();
    ASSERT_TRUE(QFile::remove(run.log->path()));
    ASSERT_TRUE(QDir().mkpath(run.log->path()));
    const procura::PostSlipResult r = post(header(Mode::Purchase), grid(Mode::Purchase, {{Choco, 3, 120}}));
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_FALSE(r.logWritten);
    EXPECT_FALSE(r.reportUpdated);
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 1);

    ASSERT_TRUE(QDir(run.log->path()).removeRecursively());
    const procura::PostSlipResult next = post(header(Mode::Purchase), grid(Mode::Purchase, {{Chips, 1, 90}}));
    ASSERT_TRUE(next.posted());
    EXPECT_TRUE(next.logWritten && next.reportUpdated);
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
    EXPECT_EQ(core::le::get16(storetest::fileBytes(f.dailyReportPath()), 56632), 4);
}

} // namespace
