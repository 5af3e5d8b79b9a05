#include "Stations.h"

#include <support/StoreCheck.h>

#include <tools/storedb/DemoInstallation.h>

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int station(const storedb::DemoResult& demo, const QStringList& command, QByteArray* out = nullptr) {
    QProcess p;
    p.start(faults::Stations::program(), QStringList{demo.registryPath, u"2008-05-01"_s} + command);
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << command.join(u' ').toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The fault station on a demo installation made by storedb, whose masters and history are its own
// (none of the test fixture's goods, and slips of earlier days): it posts purchases, orders and
// returns of the store's goods with its supplier, staff and shop, reflects staged lines of its
// FAX and EOS suppliers, refuses to order them again, and the check of the day finds it sound.
TEST(DemoStore, TheFaultStationPostsReflectsAndChecksADemoStore) {
    QTemporaryDir tmp;
    storedb::DemoOptions options;
    options.dir = tmp.path() + u"/demo"_s;
    options.goods = 300;
    options.transactions = 500;
    options.day = QDate(2008, 5, 1);
    const storedb::DemoResult demo = storedb::DemoInstallation::create(options);

    EXPECT_EQ(station(demo, {u"post"_s, u"6"_s, u"12"_s, u"11"_s}), 0);
    EXPECT_EQ(station(demo, {u"reflect"_s, u"40"_s, u"12"_s}), 0);
    QByteArray again;
    EXPECT_EQ(station(demo, {u"reflect"_s, u"staged"_s}, &again), 0);
    EXPECT_TRUE(again.contains("reflected 0 slips")) << again.toStdString();
    QByteArray check;
    EXPECT_EQ(station(demo, {u"check"_s}, &check), 0) << check.toStdString();
    // Six postings and two reflected slips (one per supplier) of the day.
    EXPECT_TRUE(check.startsWith("8 slips,")) << check.toStdString();

    const core::Settings settings =
        core::Settings::load(core::Program::Procura, plat::Registry::fromFile(demo.registryPath));
    core::Database db(settings.database, u"demo_check"_s);
    db.open();
    QSqlQuery goods =
        db.exec(u"SELECT COUNT(*) FROM Hattyu h WHERE substr(h.発注番号, 1, 8) = '20080501' AND "
                u"NOT EXISTS (SELECT 1 FROM GoodsSub s WHERE s.商品コード = h.商品コード)"_s);
    ASSERT_TRUE(goods.next());
    EXPECT_EQ(goods.value(0).toInt(), 0);
    const std::optional<storetest::ReportTotals> report =
        storetest::reportTotals(settings.inst.dailyReport(u"20080501"_s, settings.shopCode));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->postings, 4); // the purchases and the returns
}

} // namespace
