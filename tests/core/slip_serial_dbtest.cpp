/*
 * Checks how a slip serial is chosen against the slips already stored for a day, and how a
 * purchase stamps the registration day on goods. The fixture opens a fresh database with the
 * schema, addSlips() fills in used numbers, and allocate() asks for a serial inside a write
 * transaction. A free candidate is kept; a used one gives way to 1 + the day's highest, wrapping
 * after 9999 to the first free serial. SlipSerial::take() gets its candidate from the log or the
 * counter file, and advance() moves the counter once the slip is committed.
 */
#include <core/OperationLog.h>
#include <core/Schema.h>
#include <core/SlipCounter.h>
#include <core/SlipNumber.h>
#include <core/orders/SlipSerial.h>
#include <support/TestDatabase.h>

#include <platform/Clock.h>
#include <platform/Prompt.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

class SlipSerialDb : public ::testing::Test {
protected:
    // Declared before tdb and db, because tdb's path is built from it; members are destroyed in
    // reverse, so the database objects go before the folder does.
    QTemporaryDir dir;
    storetest::TestDatabase tdb{dir.filePath(u"VMPOS.sqlite"_s)};
    Database db{tdb.config(), u"slip_serial_test"_s};
    // Runs on across addSlips() calls, so rows that share a slip number still get different 処理ナンバー
    // values.
    qint64 nextNo = 1;

    void SetUp() override {
        db.open();
        schema::create(db);
    }
    // Rows of slips, one row per number, in statements of up to 400 rows.
    void addSlips(const QStringList& numbers) {
        // Parameter names restart at :P0 and :N0 in each batch, and two per row make at most 800
        // in one statement.
        for (qsizetype from = 0; from < numbers.size(); from += 400) {
            QStringList values;
            std::vector<std::pair<QString, QVariant>> params;
            for (qsizetype i = from; i < qMin<qsizetype>(from + 400, numbers.size()); ++i) {
                values << u"(:P%1, :N%1)"_s.arg(i - from);
                params.emplace_back(u":P%1"_s.arg(i - from), nextNo++);
                params.emplace_back(u":N%1"_s.arg(i - from), numbers[i]);
            }
            db.exec(u"INSERT INTO Hattyu (処理ナンバー, 発注番号) VALUES "_s + values.join(u", "_s), params);
        }
    }
    int allocate(qint64 candidate, const QString& day = u"20080501"_s) {
        WriteTransaction t(db);
        return SlipSerial::allocate(db, day, candidate);
    }
};

TEST_F(SlipSerialDb, SerialUsedThatDayIsNeverGivenAgain) {
    // The ninth digit is the kind and the last four are the serial, so 20080501 has 3 (twice), 5,
    // 4 and 2 in use whatever the kind. The highest is 5, hence the 6 for every used candidate; 9
    // and 12 belong to other days.
    addSlips({u"2008050100003"_s, u"2008050100003"_s, u"2008050120005"_s, u"2008050110004"_s,
              u"2008050130002"_s, u"2008043000009"_s, u"2008050200012"_s});
    const struct {
        const char* name;
        qint64 candidate;
        int serial;
    } cases[] = {
        {"free serial", 1, 1},
        {"free serial between used ones", 6, 6},
        {"used by an order: 1 + the highest of the day", 3, 6},
        {"used by a purchase", 5, 6},
        {"used by a cancelled row", 4, 6},
        {"used by a return", 2, 6},
        {"used on another day only", 9, 9},
        {"0 counts as 1", 0, 1},
        {"above 9999 counts as 1", 10000, 1},
        {"negative counts as 1", -4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(allocate(c.candidate), c.serial) << c.name;
    // Serials come back in ascending order and once each, though 3 stands in two rows.
    EXPECT_EQ(SlipSerial::usedSerials(db, u"20080501"_s), (QList<int>{2, 3, 4, 5}));
}

TEST_F(SlipSerialDb, WrapsAfter9999SkippingUsedAndRefusesWhenTheDayIsFull) {
    addSlips({u"2008050109999"_s, u"2008050100001"_s, u"2008050100002"_s, u"2008050100004"_s});
    // 9999 is used and is also the highest, so the search wraps to 1, passes the used 1 and 2 and
    // stops at 3. Candidate 1 ends there too, since 1 + 9999 wraps the same way; 5 is free and is
    // kept.
    EXPECT_EQ(allocate(9999), 3);
    EXPECT_EQ(allocate(1), 3);
    EXPECT_EQ(allocate(5), 5);

    QStringList all;
    // Adds the 9995 serials not yet stored, as returns, which brings the day to 9999 used without
    // doubling the four from above.
    for (int s = 1; s <= 9999; ++s)
        if (s != 1 && s != 2 && s != 4 && s != 9999)
            all << u"20080501"_s + u'3' + formatSerial(s);
    addSlips(all);
    EXPECT_EQ(SlipSerial::usedSerials(db, u"20080501"_s).size(), 9999);
    try {
        allocate(7);
        FAIL() << "no refusal";
    } catch (const SlipSerialExhausted& e) {
        EXPECT_TRUE(e.text().contains(u"20080501"_s));
    }
    EXPECT_EQ(allocate(7, u"20080502"_s), 7); // another day is free
}

TEST_F(SlipSerialDb, TakenOnlyInsideTheWriteTransaction) {
    // Calls SlipSerial directly, as the fixture's allocate() would open the transaction whose
    // absence is tested.
    EXPECT_THROW(SlipSerial::allocate(db, u"20080501"_s, 1), std::logic_error);
}

TEST_F(SlipSerialDb, TakeUsesTheSourceTheSettingsName) {
    Settings s;
    s.inst.dataDir = dir.filePath(u"DATA"_s);
    s.shopCode = u"0003"_s;
    ASSERT_TRUE(QDir().mkpath(s.inst.dayFolder()));
    plat::FixedClock clock(QDateTime(QDate(2008, 5, 1), QTime(10, 0)));
    plat::RecordingPrompt prompt;
    OperationLog log(s, clock, prompt, u"20080501"_s);
    SlipCounter counter(s.inst.numwriteIni());
    ASSERT_TRUE(counter.write(20));
    oplog::Line line;
    line.serial = 11;
    log.writeSlip({}, {line}); // the log's serial is now 12
    addSlips({u"2008050100012"_s});

    SlipSerial serial(s, log, counter);
    {
        WriteTransaction t(db);
        // Changed after `serial` was built: take() must follow the settings as they are at each
        // call. "YES" takes the log's 12, "NO" the counter file's 20, which is free and so
        // returned as it is.
        s.vmStocking = u"YES"_s;
        EXPECT_EQ(serial.take(db, u"20080501"_s), 13); // 12 is used: 1 + the highest
        s.vmStocking = u"NO"_s;
        EXPECT_EQ(serial.take(db, u"20080501"_s), 20);
    }
    // After the commit the counter moves on past the posted serial, when the mode does that.
    EXPECT_TRUE(serial.advance(13, 0, false));
    // The counter held 20 and goes back to 14: the posted serial decides, even when it is lower.
    EXPECT_EQ(counter.read(), 14);
    // Mode 1 with a loaded slip leaves the counter alone, and that still counts as success.
    EXPECT_TRUE(serial.advance(13, 1, true));
    EXPECT_EQ(counter.read(), 14);
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(SlipSerialDb, PurchaseSetsRegistrationDayWhenSwitchedOn) {
    db.exec(u"INSERT INTO GoodsMst (商品コード, 登録日) VALUES (:A, :D), (:B, :D), (:C, :D)"_s,
            {{u":A"_s, u"211000000001"_s},
             {u":B"_s, u"211000000002"_s},
             {u":C"_s, u"211000000003"_s},
             {u":D"_s, QDate(2001, 1, 1)}});
    Settings s;
    // The first code is listed twice, as when a purchase has two lines of the same goods;
    // 211000000002 is left out and must keep its old day.
    const QStringList codes{u"211000000001"_s, u"211000000003"_s, u"211000000001"_s};
    applyPurchaseRegistrationDay(db, s, u"20080501"_s, codes); // "NO": nothing
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM GoodsMst WHERE 登録日 = :D"_s, {{u":D"_s, QDate(2001, 1, 1)}})
                  .toInt(),
              3);
    s.dounyubiSiireChg = u"YES"_s;
    applyPurchaseRegistrationDay(db, s, u"20080501"_s, codes);
    // The sort fixes the positions compared below: the middle one is the code that was not
    // purchased.
    QSqlQuery q = db.exec(u"SELECT 商品コード, 登録日 FROM GoodsMst ORDER BY 商品コード"_s);
    QList<QDate> days;
    while (q.next())
        days << q.value(1).toDate();
    EXPECT_EQ(days, (QList<QDate>{QDate(2008, 5, 1), QDate(2001, 1, 1), QDate(2008, 5, 1)}));
}

} // namespace
