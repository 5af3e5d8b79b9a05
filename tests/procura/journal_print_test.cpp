/*
 * Runs Journal::print on ready-made lines, without a posting, and checks for each way a copy can
 * end what the printer received, which message the user saw and which event was logged. The
 * print() helper rebuilds settings, registry and operation log from the fixture at each call, so a
 * test makes its settings first and reads events() afterwards. Failures are brought about by an
 * unknown logical name, a closed port, a second holder of the device and a peer that hangs up. The
 * number of copies is checked apart from this through journalCopies.
 */
#include "JournalTestSupport.h"

#include "../platform/PosPrinterTestPrinter.h"

#include <platform/PosPrinterEscapes.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using journaltest::Event;
using orders::Mode;
using postest::TestTcpPrinter;
using procura::Journal;

namespace {

// Journal::print on a fixture installation whose operation log is open, as after a posting.
class JournalPrintTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    core::Settings settings;
    plat::Registry registry;
    // Declared last and so destroyed first, while the settings and the prompt it was built with
    // still exist.
    std::unique_ptr<core::OperationLog> log;

    procura::JournalOutcome print(const QStringList& lines, Mode mode = Mode::Order, int serial = 12) {
        settings = f.settings();
        registry = f.registry();
        log = std::make_unique<core::OperationLog>(settings, f.clock(), prompt, u"20080501"_s);
        // Replaces the log's waiting with nothing, before open(), so that a wait in the log costs
        // the test no time.
        log->setSleep([](int) {});
        log->open();
        const core::StoreServices services{settings, registry, f.db(), f.clock(), prompt, shell};
        return Journal(services, *log).print(lines, mode, serial);
    }
    // The log is null until print() has run, so this may only be called after it.
    std::vector<Event> events() const { return journaltest::events(log->path()); }
    // The event expected for a failed copy. Only the result text differs between failures; the 12
    // in brackets is the default serial of print().
    static Event printerEvent(const QString& result) {
        return {Journal::eventTitle(), result, {}, u"OrderChk.EXE(12)"_s};
    }
};

// The sequences beginning with ESC and "|" are the control codes of the UnifiedPOS printer
// standard: normal print, centred, double width. A TCP printer gets them translated to ESC/POS, a
// file printer gets the text without them.
const QStringList Lines = {u"\033|N "_s, u"\033|cA\033|2C＊＊　発注　＊＊"_s, u" 合計  ～"_s};

} // namespace

TEST_F(JournalPrintTest, CopiesFollowTheModeSwitchAndCount) {
    struct Case {
        const char* journalUse;
        const char* switchKey;
        const char* sw;
        const char* countKey;
        const char* count;
        Mode mode;
        int copies;
    };
    // A copy count above zero is not enough: JOURNALUSE must be "YES" and the switch of the mode
    // must be "0", since "1" turns printing off. In the last row the count belongs to purchases,
    // so a return prints none.
    const Case cases[] = {
        {"YES", "OrderPrn", "0", "OrderPrnNUM", "0", Mode::Order, 0}, // the defaults print none
        {"YES", "OrderPrn", "0", "OrderPrnNUM", "2", Mode::Order, 2},
        {"NO", "OrderPrn", "0", "OrderPrnNUM", "2", Mode::Order, 0},
        {"YES", "OrderPrn", "1", "OrderPrnNUM", "2", Mode::Order, 0},
        {"YES", "OrderHenpinPrn", "0", "OrderHenpinPrnNUM", "1", Mode::Correction, 1},
        {"YES", "Ex_ShiirePrn", "0", "Ex_ShiirePrnNUM", "3", Mode::Purchase, 3},
        {"YES", "Ex_ShiireHenpinPrn", "0", "Ex_ShiireHenpinPrnNUM", "1", Mode::Return, 1},
        {"YES", "Ex_ShiireHenpinPrn", "0", "Ex_ShiirePrnNUM", "1", Mode::Return, 0},
    };
    for (const Case& c : cases) {
        // A new installation for each row keeps settings from carrying over. Otherwise the return
        // count of 1 from the row before would still be there in the last row, which expects 0.
        storetest::StoreFixture fx;
        fx.setVmpos(u"KIHON"_s, u"JOURNALUSE"_s, QString::fromUtf8(c.journalUse));
        fx.setProcura(u"KIHON"_s, QString::fromUtf8(c.switchKey), QString::fromUtf8(c.sw));
        fx.setProcura(u"KIHON"_s, QString::fromUtf8(c.countKey), QString::fromUtf8(c.count));
        EXPECT_EQ(procura::journalCopies(fx.settings(), c.mode), c.copies) << c.countKey << " " << c.count;
    }
}

TEST_F(JournalPrintTest, TwoCopiesEachOpenedPrintedCutAndClosed) {
    TestTcpPrinter printer;
    journaltest::setUpJournal(f, printer.device(), 2);
    const procura::JournalOutcome out = print(Lines);
    EXPECT_EQ(out.copies, 2);
    EXPECT_EQ(out.printed, 2);
    EXPECT_TRUE(prompt.entries.isEmpty());
    const auto got = printer.received(2);
    ASSERT_EQ(got.size(), 2u); // two connections: each copy opened and closed on its own
    // The bytes of one copy in order: initialise, the lines each ended by CR LF, one empty line,
    // then the cut. The cut has its length given because it ends in a zero byte.
    const QByteArray expected =
        plat::escpos::initialize() +
        plat::escpos::translate(u"\033|N \r\n\033|cA\033|2C＊＊　発注　＊＊\r\n 合計  ～\r\n\r\n"_s,
                                nullptr) +
        QByteArray("\x1dV\x41\x00", 4);
    EXPECT_EQ(got[0], expected);
    EXPECT_EQ(got[1], expected);
    EXPECT_TRUE(got[0].contains(QByteArray("\x81\x60"))); // "～" in CP932
    EXPECT_TRUE(events().empty());
}

TEST_F(JournalPrintTest, UnknownLogicalNameShowsTheSettingsMessageAndLogsEachCopy) {
    TestTcpPrinter printer;
    journaltest::setUpJournal(f, printer.device(), 2);
    // The device is still reachable, so only the logical name is wrong and the copies end in
    // NoService.
    f.setVmpos(u"KIHON"_s, u"JOURNALNAME"_s, u"NOSUCH"_s);
    const procura::JournalOutcome out = print(Lines);
    EXPECT_EQ(out.printed, 0);
    ASSERT_EQ(prompt.entries.size(), 2); // once per copy
    EXPECT_EQ(prompt.entries[0].kind, u"message"_s);
    EXPECT_EQ(prompt.entries[0].text,
              u"ジャーナルを使用する設定になっていません！\n設定を確認してください"_s);
    // A copy that was not printed leaves its trace in the log.
    const Event missing = printerEvent(plat::resultText(plat::PosResult::NoService));
    EXPECT_EQ(events(), std::vector<Event>({missing, missing}));
}

TEST_F(JournalPrintTest, ClaimFailureShowsTheConnectionMessageAndLogsTheEvent) {
    journaltest::setUpJournal(f, u"tcp://127.0.0.1:%1"_s.arg(TestTcpPrinter::closedPort()), 1);
    const procura::JournalOutcome out = print(Lines);
    EXPECT_EQ(out.printed, 0);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    EXPECT_EQ(prompt.entries[0].text, u"ジャーナルとの接続に失敗しました。"_s);
    EXPECT_EQ(events(), std::vector<Event>{printerEvent(u"0"_s)}); // the close call's result
}

TEST_F(JournalPrintTest, BusyPrinterGivesTheClaimMessageAfterTheTimeout) {
    QTemporaryDir dir;
    const QString device = u"file://"_s + dir.filePath(u"journal.txt"_s);
    journaltest::setUpJournal(f, device, 1);
    // A second printer object claims the same device and holds it to the end of the test. It is
    // built after setUpJournal because it takes its device from the registry as it stands then.
    plat::PosPrinter other(f.registry());
    ASSERT_EQ(other.open(u"JOURNAL"_s), plat::PosResult::Success);
    ASSERT_EQ(other.claim(100), plat::PosResult::Success);
    const auto start = std::chrono::steady_clock::now();
    print(Lines);
    // The steady clock is not moved by changes to the system time. Only the lower limit is
    // checked: print must have waited out the whole claim timeout before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(Journal::ClaimTimeoutMs));
    EXPECT_EQ(prompt.texts(), QStringList{Journal::claimFailedText()});
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(JournalPrintTest, PeerClosingMidSlipGivesOneErrorAndOneEventPerCopy) {
    TestTcpPrinter printer({.closeAfter = 64, .read = true, .receiveBuffer = 2048});
    journaltest::setUpJournal(f, printer.device(), 1);
    QStringList lines = Lines;
    // Each line is 39 bytes in CP932 with its line end, so 600 of them make about 23,000 bytes,
    // far more than the 64 after which the peer closes and its buffer of 2048.
    for (int i = 0; i < 600; ++i)
        lines << u" 100-000000-001  チョコレート        "_s;
    const procura::JournalOutcome out = print(lines);
    EXPECT_EQ(out.printed, 0);
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(Journal::printFailedText({})))
        << prompt.entries[0].text.toStdString();
    EXPECT_EQ(events(), std::vector<Event>{printerEvent(plat::resultText(plat::PosResult::Failure))});
}

TEST_F(JournalPrintTest, FilePrinterKeepsTheSlipText) {
    const QString path = f.dataDir() + u"/journal.txt"_s;
    journaltest::setUpJournal(f, u"file://"_s + path, 1);
    print(Lines);
    // The first line held a control code and a space, so only the space is left. Neither the
    // initialise nor the cut command appears in the file.
    EXPECT_EQ(plat::cp932::decode(storetest::fileBytes(path)),
              u" \r\n＊＊　発注　＊＊\r\n 合計  ～\r\n\r\n"_s);
}
