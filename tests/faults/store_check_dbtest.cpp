#include "Stations.h"

#include <support/PostingRun.h>
#include <support/StoreFixture.h>

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

void appendTo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(bytes);
}

struct Damage {
    const char* name;
    std::function<void(storetest::StoreFixture&, const QString& logPath)> apply;
    const char* fault; // a part of the fault text the check gives
};

// The check finds each kind of damage the fault runs look for; on an undamaged store it finds none.
TEST(StoreCheck, FindsEachKindOfDamage) {
    const Damage damages[] = {
        {"none", [](storetest::StoreFixture&, const QString&) {}, ""},
        {"a row lost",
         [](storetest::StoreFixture& f, const QString&) {
             f.db().exec(u"DELETE FROM Hattyu WHERE 行番号 = 2"_s);
         },
         "line 2"},
        {"a torn log record",
         [](storetest::StoreFixture&, const QString& log) {
             appendTo(log, QByteArray("##", 2) + QByteArray(20, '\0'));
         },
         "torn operation log record"},
        {"a slip missing from the log",
         [](storetest::StoreFixture& f, const QString& log) {
             QFile file(log);
             ASSERT_TRUE(file.resize(core::oplog::HeaderSize));
         },
         "not in the log"},
        {"the daily report short",
         [](storetest::StoreFixture& f, const QString&) { QFile(f.dailyReportPath()).resize(100); },
         "the daily report is 100 bytes"},
        {"the daily report without the purchase",
         [](storetest::StoreFixture& f, const QString&) {
             QFile(f.dailyReportPath()).remove();
             appendTo(f.dailyReportPath(), QByteArray(65536, '\0'));
         },
         "daily report 0 pieces"},
        {"stock changed",
         [](storetest::StoreFixture& f, const QString&) {
             f.db().exec(u"UPDATE GoodsSub SET 在庫 = 在庫 + 1 WHERE 商品コード = '100000000001'"_s);
         },
         "stock of 100000000001"},
        {"a reported slip not stored",
         [](storetest::StoreFixture& f, const QString&) {
             appendTo(f.dataDir() + u"/posted.txt"_s, "2008050129999 3\n");
         },
         "reported slip 2008050129999"},
        {"a slip number twice",
         [](storetest::StoreFixture& f, const QString& log) {
             QByteArray image = storetest::fileBytes(log);
             appendTo(log, image.mid(core::oplog::HeaderSize)); // the same slip posted again under its number
             f.db().exec(u"INSERT INTO Hattyu (処理ナンバー, 発注番号, 商品コード, 行番号) SELECT "
                         u"処理ナンバー + 100, "
                         u"発注番号, 商品コード, 行番号 FROM Hattyu"_s);
         },
         "slip numbers taken by two postings"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        storetest::StoreFixture f;
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        storetest::saveStock(storetest::stockNow(f.db()), f.dataDir() + u"/stock-before.txt"_s);
        storetest::PostingRun run(f);
        ASSERT_TRUE(run.start());
        const std::vector<postingtest::Line> lines{
            {postingtest::Choco, 2, 100}, {postingtest::Chips, 1, 105}, {postingtest::Cells, 3, 101}};
        const procura::PostSlipResult r =
            run.post(run.header(orders::Mode::Purchase),
                     storetest::PostingRun::grid(orders::Mode::Purchase, lines, false));
        ASSERT_TRUE(r.posted()) << r.message.toStdString();
        appendTo(f.dataDir() + u"/posted.txt"_s, r.slipNumber.toLatin1() + " 3\n");
        const QString log = run.log->path();
        run.log.reset();
        run.report.reset();

        d.apply(f, log);
        const storetest::StoreCheck c = storetest::checkStore(f.db(), f.settings(), faults::checkInput(f));
        if (*d.fault == '\0')
            EXPECT_TRUE(c.sound()) << c.summary().toStdString();
        else
            EXPECT_TRUE(c.summary().contains(QString::fromUtf8(d.fault))) << c.summary().toStdString();
    }
}

} // namespace
