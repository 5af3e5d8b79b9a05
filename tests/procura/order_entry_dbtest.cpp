// The order entry controller without a window: an order, a purchase against it and a return,
// each typed cell by cell and posted with F10, on the store database, the operation log and the
// daily report of the fixture installation.
#include <support/OrderScreenFixture.h>

#include <core/DailyReport.h>
#include <core/DailyReportImage.h>
#include <core/SlipCounter.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace procura;
using namespace postingtest;
using storetest::fileBytes;

namespace {

using C = SlipGrid::Column;

class OrderEntryTest : public storetest::OrderScreenFixture {
protected:
    // The rows of the slips whose numbers match, one text each, joined by newlines.
    std::string rows(const QString& slipPattern) {
        QSqlQuery q =
            fx.db().exec(u"SELECT 発注番号, 行番号, 商品コード, 発注数, 発注単価, 発注金額, 今回仕入数, "
                         u"今回仕入金額, 合計仕入数 FROM Hattyu WHERE 発注番号 LIKE :N "
                         u"ORDER BY 処理ナンバー"_s,
                         {{u":N"_s, slipPattern}});
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 9; ++i)
                cells << (q.isNull(i) ? QString() : q.value(i).toString()); // NULL alike on both engines
            out << cells.join(u'|');
        }
        return out.join(u'\n').toStdString();
    }
    static std::string lines(const QStringList& l) { return l.join(u'\n').toStdString(); }
    qint64 stockOf(const QString& code) {
        return fx.db()
            .scalar(u"SELECT 在庫 FROM GoodsSub WHERE 商品コード = :C"_s, {{u":C"_s, code}})
            .toLongLong();
    }
    // The slip numbers of the "$$" records of the day's operation log, in the order written.
    QStringList loggedSlips() {
        const QByteArray log = fileBytes(entry->startUp().operationLog()->path());
        QStringList out;
        for (qsizetype at = log.indexOf("$$"); at >= 0; at = log.indexOf("$$", at + 2))
            if (at + 101 <= log.size())
                out << QString::fromLatin1(log.mid(at + 88, 13));
        return out;
    }
    core::DailyReportImage dailyReport() { return core::DailyReportImage(fileBytes(fx.dailyReportPath())); }
    int departmentSlot(const core::DailyReportImage& image, int code) {
        for (int slot = 0; slot < core::DailyReportImage::Departments; ++slot)
            if (image.code(slot) == code)
                return slot;
        return -1;
    }
};

} // namespace

TEST_F(OrderEntryTest, OrderPurchaseAndReturnThroughTheController) {
    start();
    EXPECT_FALSE(entry->key(10).shown);
    const core::DailyReportImage before = dailyReport();

    // Order: three lines typed cell by cell, F10.
    header(true);
    typeLine(1, {Choco, 3, 120});
    typeLine(2, {Chips, 2, 90});
    typeLine(3, {Cells, 1, 300});
    EXPECT_TRUE(entry->key(10).shown);
    EXPECT_EQ(entry->grid().totalAmount(), 360 + 180 + 300);
    ASSERT_TRUE(entry->post().posted()) << prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(entry->message(), u"発行伝票番号： 2008050100012"_s);
    EXPECT_EQ(rows(u"200805010%"_s), lines({
                                         u"2008050100012|1|100000000001|3|120|360|||0"_s,
                                         u"2008050100012|2|100000000002|2|90|180|||0"_s,
                                         u"2008050100012|3|200000000001|1|300|300|||0"_s,
                                     }));
    EXPECT_EQ(stockOf(Choco), 10);
    EXPECT_EQ(core::SlipCounter(fx.installation().numwriteIni()).read(), 13);
    EXPECT_FALSE(entry->hasTypedLines());
    EXPECT_EQ(dailyReport().bytes(), before.bytes()); // orders leave the daily report alone

    // Purchase against the order: F7 and the reset it queues, the order loaded by its number,
    // 2 of the 3 chocolates received.
    const qint64 chipsBefore = stockOf(Chips);
    entry->switchF7();
    entry->reset();
    ASSERT_EQ(entry->mode(), orders::Mode::Purchase);
    ASSERT_EQ(entry->loadSlip(u"2008050100012"_s).status, procura::SlipLoad::Status::Loaded);
    entry->header().slipNumberText = u"2008050100012"_s;
    header(false);
    EXPECT_EQ(entry->grid().lineCount(), 3);
    type(1, C::Quantity, u"2"_s);
    ASSERT_TRUE(entry->post().posted()) << prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(rows(u"200805012%"_s), lines({u"2008050120012|1|100000000001||120||2|240|2"_s}));
    EXPECT_EQ(rows(u"2008050100012"_s), lines({
                                            u"2008050100012|1|100000000001|3|120|360|2|240|2"_s,
                                            u"2008050100012|2|100000000002|2|90|180|||0"_s,
                                            u"2008050100012|3|200000000001|1|300|300|||0"_s,
                                        }));
    EXPECT_EQ(stockOf(Choco), 12);
    EXPECT_EQ(stockOf(Chips), chipsBefore); // the lines received at 0 leave the stock as it was
    EXPECT_EQ(core::SlipCounter(fx.installation().numwriteIni()).read(), 13); // a loaded slip keeps it
    const core::DailyReportImage afterPurchase = dailyReport();
    const int dept = departmentSlot(afterPurchase, core::DailyReport::department(Choco));
    ASSERT_GE(dept, 0);
    EXPECT_EQ(afterPurchase.quantity(dept), 2);
    EXPECT_EQ(afterPurchase.amount(dept), 240);
    EXPECT_EQ(afterPurchase.dayQuantity() - before.dayQuantity(), 2);
    EXPECT_EQ(afterPurchase.dayAmount() - before.dayAmount(), 240);

    // Return: F8 in purchase mode, one chocolate back at 120.
    entry->switchF8();
    ASSERT_EQ(entry->mode(), orders::Mode::Return);
    header(false);
    typeLine(1, {Choco, 1, 120});
    EXPECT_EQ(entry->grid().cell(1, C::Amount), u"-120"_s);
    ASSERT_TRUE(entry->post().posted()) << prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(entry->message(), u"発行伝票番号： 2008050130013"_s);
    EXPECT_EQ(rows(u"200805013%"_s), lines({u"2008050130013|1|100000000001||120||1|120|"_s}));
    EXPECT_EQ(stockOf(Choco), 11);
    EXPECT_EQ(core::SlipCounter(fx.installation().numwriteIni()).read(), 14);
    const core::DailyReportImage afterReturn = dailyReport();
    EXPECT_EQ(afterReturn.quantity(dept), 1);
    EXPECT_EQ(afterReturn.amount(dept), 120);

    // One slip record each in the day's log, in the order posted.
    EXPECT_EQ(lines(loggedSlips()), lines({u"2008050100012"_s, u"2008050120012"_s, u"2008050130013"_s}));
    EXPECT_EQ(dialogs.goodsChoices, 0);
}

// A cell left without Enter: the code cell shows its row's goods again, the quantity and the
// price are confirmed with their amount and totals; an emptied code cell keeps its line.
TEST_F(OrderEntryTest, CellsLeftWithoutEnter) {
    start();
    header(true);
    typeLine(1, {Choco, 3, 120});
    typeLine(2, {Chips, 2, 90});

    entry->grid().setCell(1, C::Code, Cells);
    entry->leaveCell(1, C::Code);
    EXPECT_EQ(entry->grid().goodsCode(1), Choco);
    EXPECT_EQ(entry->grid().cell(1, C::Name), u"チョコレート　ミルク"_s);

    entry->grid().setCell(1, C::Quantity, u"5"_s);
    entry->leaveCell(1, C::Quantity);
    entry->grid().setCell(2, C::Price, u"95"_s);
    entry->leaveCell(2, C::Price);
    EXPECT_EQ(entry->grid().cell(1, C::Amount), u"600"_s);
    EXPECT_EQ(entry->grid().cell(2, C::Amount), u"190"_s);
    EXPECT_EQ(entry->grid().totalQuantity(), 7);
    EXPECT_EQ(entry->grid().totalAmount(), 790);

    entry->grid().setCell(2, C::Code, QString());
    entry->confirmCell(2, C::Code);
    EXPECT_EQ(entry->grid().goodsCode(2), Chips);
    EXPECT_EQ(entry->grid().lineCount(), 2);
    EXPECT_TRUE(entry->key(10).shown);
    EXPECT_TRUE(prompt.entries.isEmpty()) << prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dialogs.priceQuestions, 0); // the master price question belongs to VMStocking "YES"
}

// The keys are data: F9 stays away while no slip program can be started, whoever asks for it.
TEST_F(OrderEntryTest, KeysWithoutASlipProgram) {
    start();
    EXPECT_FALSE(entry->key(9).shown);
    EXPECT_FALSE(entry->key(9).enabled);
    entry->fieldEntered(HeaderField::SlipNumber);
    entry->showKey(9, true);
    EXPECT_FALSE(entry->key(9).shown);
    EXPECT_FALSE(entry->key(11).acts()); // F11 belongs to VMStocking "YES"
    EXPECT_TRUE(entry->key(1).acts());
}
