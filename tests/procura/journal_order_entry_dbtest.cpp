// The journal of slips posted through the order entry controller: printed after the commit, on a
// file printer and on a TCP printer that drops the connection.
#include "JournalTestSupport.h"

#include "../platform/PosPrinterTestPrinter.h"

#include <support/OrderScreenFixture.h>

#include <core/SlipCounter.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace procura;
using namespace postingtest;

namespace {

using C = SlipGrid::Column;

// Each test writes its journal settings before start() and then works the controller as a user
// would, so the journal is reached only through entry->post().
class JournalOrderEntryTest : public storetest::OrderScreenFixture {
protected:
    // Reads the log back from disk at the path the running controller gives, so it belongs after
    // start().
    std::vector<journaltest::Event> events() const {
        return journaltest::events(entry->startUp().operationLog()->path());
    }
};

} // namespace

TEST_F(JournalOrderEntryTest, OrderPurchaseAndReturnEachPrintTheirSlip) {
    const QString path = fx.root() + u"/journal.txt"_s;
    journaltest::setUpJournal(fx, u"file://"_s + path, 1);
    // Each mode has its own count of copies. The purchase and return counts are set here beside
    // the journal's general set-up, because a purchase count does not make a return print.
    fx.setProcura(u"KIHON"_s, u"Ex_ShiirePrnNUM"_s, u"1"_s);
    fx.setProcura(u"KIHON"_s, u"Ex_ShiireHenpinPrnNUM"_s, u"1"_s);
    start();

    header(true);
    typeLine(1, {Choco, 3, 120});
    ASSERT_TRUE(entry->post().posted()) << prompt.texts().join(u" | "_s).toStdString();

    // The purchase is made from the order just posted: its slip is loaded by number, and row 1
    // then goes from the ordered 3 to 2 before posting.
    entry->switchF7();
    entry->reset();
    ASSERT_EQ(entry->loadSlip(u"2008050100012"_s).status, procura::SlipLoad::Status::Loaded);
    entry->header().slipNumberText = u"2008050100012"_s;
    header(false);
    type(1, C::Quantity, u"2"_s);
    ASSERT_TRUE(entry->post().posted()) << prompt.texts().join(u" | "_s).toStdString();

    entry->switchF8();
    header(false);
    typeLine(1, {Choco, 3, 120});
    ASSERT_TRUE(entry->post().posted()) << prompt.texts().join(u" | "_s).toStdString();

    EXPECT_TRUE(prompt.entries.isEmpty()) << prompt.texts().join(u" | "_s).toStdString();
    // The file printer gathers all three slips in one file, so the order of the titles found also
    // proves the order of printing.
    const QStringList text = plat::cp932::decode(storetest::fileBytes(path)).split(u"\r\n"_s);
    const QStringList titles = text.filter(u"＊＊"_s);
    EXPECT_EQ(titles, QStringList({u"＊＊　発注　＊＊"_s, u"＊＊　仕入　＊＊"_s, u"＊＊　仕入返品　＊＊"_s}));
    // The ninth digit tells the kind of slip: 0 for the order, 2 for the purchase, 3 for the
    // return. The purchase keeps serial 0012 of the order it was loaded from, while the return
    // takes the next one, 0013.
    EXPECT_EQ(text.filter(u"番号："_s),
              QStringList({u"(発注番号：2008050100012)"_s, u"(処理番号：2008050120012)"_s,
                           u"(処理番号：2008050130013)"_s}));
    // A return prints quantity and amount negative but the price positive: -3 × 120 = -360, marked
    // 返.
    EXPECT_TRUE(text.contains(u"            -3          120       -360返"_s))
        << text.join(u"\n"_s).toStdString();
    EXPECT_TRUE(events().empty());
}

TEST_F(JournalOrderEntryTest, PrinterDroppingTheSlipLeavesThePostingStanding) {
    postest::TestTcpPrinter printer({.closeAfter = 16, .read = true, .receiveBuffer = 2048});
    journaltest::setUpJournal(fx, printer.device(), 1);
    // Enough lines that the printer cannot have taken the slip before it hangs up.
    constexpr int Lines = 60;
    // The number is padded to two digits, so item 7 gets goods code 300000000007 and a JAN ending
    // in 07; the codes keep 12 and 13 digits for all 60 items.
    for (int i = 1; i <= Lines; ++i) {
        storetest::Goods g;
        g.code = u"3000000000%1"_s.arg(i, 2, 10, QChar(u'0'));
        g.jan = u"49100000000%1"_s.arg(i, 2, 10, QChar(u'0'));
        g.name = u"テスト商品%1"_s.arg(i);
        g.prices[2] = 100;
        fx.insertGoods(g);
    }
    start();
    header(true);
    for (int row = 1; row <= Lines; ++row)
        typeLine(row, {u"3000000000%1"_s.arg(row, 2, 10, QChar(u'0')), 1, 100});
    const procura::PostSlipResult r = entry->post();
    ASSERT_TRUE(r.posted()) << prompt.texts().join(u" | "_s).toStdString();
    // The failed print undoes nothing: the slip number is announced, the typed lines are cleared,
    // and the counter has moved from 12 to 13.
    EXPECT_EQ(entry->message(), u"発行伝票番号： 2008050100012"_s);
    EXPECT_FALSE(entry->hasTypedLines());
    EXPECT_EQ(core::SlipCounter(fx.installation().numwriteIni()).read(), 13);
    ASSERT_EQ(prompt.entries.size(), 1) << prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    // Given an empty detail, printFailedText yields the fixed beginning of the message; comparing
    // only the start leaves the detail that follows open.
    EXPECT_TRUE(prompt.entries[0].text.startsWith(Journal::printFailedText({})));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].title, Journal::eventTitle());
    EXPECT_EQ(events()[0].detail3, u"OrderChk.EXE(12)"_s);
}

TEST_F(JournalOrderEntryTest, WithTheStockKeptByThePosTheSerialAndSecondCodeAreTheScreens) {
    fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
    const QString path = fx.root() + u"/journal.txt"_s;
    journaltest::setUpJournal(fx, u"file://"_s + path, 1);
    start();
    header(true);
    typeLine(1, {Choco, 2, 120});
    const procura::PostSlipResult r = entry->post();
    ASSERT_TRUE(r.posted()) << prompt.texts().join(u" | "_s).toStdString();
    const QStringList text = plat::cp932::decode(storetest::fileBytes(path)).split(u"\r\n"_s);
    ASSERT_GE(text.size(), 4);
    // The serial is taken from the result of the posting instead of being written out; for a
    // number ending in 0012 the line has to end in "No 0012".
    EXPECT_TRUE(text[3].endsWith(u"   No "_s + r.slipNumber.right(4))) << text[3].toStdString();
    EXPECT_TRUE(text.contains(u"(発注番号："_s + r.slipNumber + u")"_s));
    // The second code line shows what the code column of the screen shows: the JAN.
    qsizetype goods = -1;
    for (qsizetype i = 0; i < text.size() && goods < 0; ++i)
        if (text[i].startsWith(u" 100-000000-001  "_s))
            goods = i;
    // The search leaves -1 when no line matches. Stopping here keeps the index below from being
    // built on a goods line that was not found.
    ASSERT_GT(goods, 0) << text.join(u"\n"_s).toStdString();
    EXPECT_EQ(text[goods + 1].trimmed(), u"4900000000016"_s);
}
