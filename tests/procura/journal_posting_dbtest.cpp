/*
 * Posts a two-line order and hands the same header, grid and result to Journal::printPosted, then
 * compares what reached the printer, what the user was told and what the operation log holds.
 * postOrder() is the path shared by the tests, and each test sets up the journal before calling
 * it. The printer is a local TCP listener, or a closed port where the connection has to fail.
 * Across the tests the posting and its log records stay the same whatever the journal does.
 */
#include "JournalTestSupport.h"

#include "../platform/PosPrinterTestPrinter.h"

#include <support/PostingGoods.h>
#include <support/PostingRun.h>

#include <core/SlipCounter.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orders::Mode;
using postest::TestTcpPrinter;
using procura::Journal;
using procura::SlipGrid;

using namespace postingtest;

namespace {

// A slip posted, then its journal printed as the order entry does after a posting.
class JournalPostingTest : public ::testing::Test {
protected:
    // The order of these members matters: run is built on f and prompt refers into run, and C++
    // initialises members in the order they are declared.
    storetest::StoreFixture f;
    storetest::PostingRun run{f};
    plat::RecordingPrompt& prompt = run.prompt;

    void SetUp() override {
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        // The next slip takes number 12, which gives 2008050100012 on the business day and leaves
        // the counter at 13.
        f.setIni(f.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    }

    struct Posted {
        procura::PostSlipResult result;
        procura::JournalOutcome journal;
    };
    // Uses EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only stand in a
    // function returning void. A failed start or posting is therefore reported, but the journal is
    // still called.
    Posted postOrder() {
        EXPECT_TRUE(run.start()) << run.prompt.texts().join(u"\n"_s).toStdString();
        const procura::PostingHeader h = run.header(Mode::Order);
        SlipGrid g = storetest::PostingRun::grid(Mode::Order, {{Choco, 3, 120}, {Chips, 2, 90}}, false);
        // The names are put into the grid by hand, since the journal gets this grid and the goods
        // lines are expected to show them.
        g.setCell(1, SlipGrid::Name, u"チョコレート"_s);
        g.setCell(2, SlipGrid::Name, u"ポテトチップス"_s);
        Posted p;
        p.result = run.post(h, g);
        EXPECT_TRUE(p.result.posted()) << p.result.message.toStdString();
        registry = f.registry();
        const core::StoreServices services{run.settings, registry, f.db(), f.clock(), prompt, run.shell};
        p.journal = Journal(services, *run.log).printPosted(h, g, p.result);
        return p;
    }
    // The records of the day's log: "$$" and "##" of the slip, then any events.
    QByteArrayList recordKinds() const {
        QByteArrayList kinds;
        const QByteArray bytes = storetest::fileBytes(run.log->path());
        // Walks the file slot by slot after its header. A "$$" record is longer than a slot, so
        // the extra length is added here and the loop's own step covers the rest; without it, the
        // inside of the slip would be read as further record kinds.
        for (qsizetype at = core::oplog::HeaderSize; at < bytes.size(); at += core::oplog::SlotSize) {
            const QByteArray kind = bytes.mid(at, 2);
            kinds << kind;
            if (kind == "$$")
                at += core::oplog::SlipSize - core::oplog::SlotSize;
        }
        return kinds;
    }
    plat::Registry registry;
};

} // namespace

TEST_F(JournalPostingTest, DefaultSettingsPrintNothingWhileTheLogRecordsAreWritten) {
    TestTcpPrinter printer;
    journaltest::setUpJournal(f, printer.device(), 0);
    const Posted p = postOrder();
    EXPECT_EQ(p.journal.copies, 0);
    // Waits a short while for a slip that must not come; looking at once could pass before a late
    // one arrived.
    EXPECT_TRUE(printer.received(1, 300).empty());
    EXPECT_EQ(recordKinds(), QByteArrayList({"$$", "##", "##"}));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(JournalPostingTest, TwoIdenticalCopiesCarryTheSlipNumberAndItsSerial) {
    TestTcpPrinter printer;
    journaltest::setUpJournal(f, printer.device(), 2);
    const Posted p = postOrder();
    EXPECT_EQ(p.journal.printed, 2);
    const auto got = printer.received(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_TRUE(got[0].startsWith(plat::escpos::initialize()));
    // The length of 8 is given because the last byte is zero and would otherwise end the literal
    // early: four bytes of line ends, then the four-byte cut command.
    EXPECT_TRUE(got[0].endsWith(QByteArray("\r\n\r\n\x1dV\x41\x00", 8)));
    const QString text = plat::cp932::decode(got[0]);
    // With VMStocking "NO" the serial of line 4 is the one of the slip number, not the log's.
    EXPECT_EQ(p.result.slipNumber, u"2008050100012"_s);
    EXPECT_TRUE(text.contains(u" 2008/05/01(木) 10:00  店0001   No 0012\r\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"(発注番号：2008050100012)"_s));
    EXPECT_TRUE(text.contains(u" 100-000000-001  チョコレート        \r\n"_s));
    // The totals of both lines: 3 + 2 = 5 pieces, and 3 × 120 + 2 × 90 = 540.
    EXPECT_TRUE(text.contains(u" 合計             5点              540\r\n"_s));
    EXPECT_TRUE(text.contains(u"(納入日：2008/05/02)"_s));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(JournalPostingTest, ClaimFailureIsLoggedAfterTheSlipAndThePostingStands) {
    // Nothing listens on this port, so the journal cannot connect.
    journaltest::setUpJournal(f, u"tcp://127.0.0.1:%1"_s.arg(TestTcpPrinter::closedPort()), 1);
    const Posted p = postOrder();
    EXPECT_EQ(prompt.texts(), QStringList{Journal::claimFailedText()});
    // The event "**" stands behind the records of the slip, which shows that the posting was
    // logged before the journal was tried.
    EXPECT_EQ(recordKinds(), QByteArrayList({"$$", "##", "##", "**"}));
    const std::vector<journaltest::Event> events = journaltest::events(run.log->path());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, u"ｴﾗｰ:ｼﾞｬｰﾅﾙﾌﾟﾘﾝﾀ"_s);
    EXPECT_EQ(events[0].detail3, u"OrderChk.EXE(12)"_s);
    // One row for each of the two goods lines is still in the table, and the used number 12 is not
    // given back.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 発注番号 = '2008050100012'"_s).toLongLong(),
              2);
    EXPECT_EQ(core::SlipCounter(f.installation().numwriteIni()).read(), 13);
}
