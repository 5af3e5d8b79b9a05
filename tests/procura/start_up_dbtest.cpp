// DbDelete at start: old transaction rows are deleted, on both engines.
#include <procura/StartUp.h>

#include <support/StoreFixture.h>
#include <support/WindowServices.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// The import date is what these tests vary; the processing number serves as the row's name when
// the survivors are read back.
void insertRow(storetest::StoreFixture& fx, qint64 no, const QDate& imported) {
    fx.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, no},
                            {u"発注番号"_s, u"%1"
                                            u"00001"_s.arg(imported.toString(u"yyyyMMdd"_s))},
                            {u"商品コード"_s, u"100000000001"_s},
                            {u"取込日"_s, imported}});
}

// Sorted by processing number, so the result can be compared with a plain list whatever order the
// engine returns rows in.
QList<qint64> remaining(storetest::StoreFixture& fx) {
    QSqlQuery q = fx.db().exec(u"SELECT 処理ナンバー FROM Hattyu ORDER BY 処理ナンバー"_s);
    QList<qint64> nos;
    while (q.next())
        nos << q.value(0).toLongLong();
    return nos;
}

} // namespace

TEST(StartUpDb, DbDeleteKeepsRowsOfTheLastDays) {
    const struct {
        QString dbDelete;
        QList<qint64> kept;
    } cases[] = {
        {u"30"_s, {1, 2}},      // 1 is today's, 2 exactly 30 days old; 3 (31 days) and 4 go
        {u"0"_s, {1, 2, 3, 4}}, // 0 keeps everything
    };
    // Every case gets its own store, as the deletion in one would otherwise take rows from the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dbDelete.toStdString());
        storetest::StoreFixture fx;
        // Ages are counted from the fixture's clock, not the system date, so the 30 day edge stays
        // exact: a row is kept when its import date is today minus 30 or later.
        const QDate today = fx.clock().today();
        insertRow(fx, 1, today);
        insertRow(fx, 2, today.addDays(-30));
        insertRow(fx, 3, today.addDays(-31));
        insertRow(fx, 4, today.addDays(-400));
        // Written before the services are built from the fixture, so the start sees this number of
        // days.
        fx.setProcura(u"KIHON"_s, u"DbDelete"_s, c.dbDelete);

        storetest::WindowServices services;
        OrderScreenState state;
        StartUp startUp(services.buildServices(fx, core::Program::Procura), state);
        // The start has to be settled before old rows are deleted. ASSERT leaves the test here if
        // it isn't Ready, so the deletion never runs on a start that was refused.
        ASSERT_EQ(startUp.settle(), StartUp::Outcome::Ready);
        startUp.deleteOldRows();
        EXPECT_EQ(remaining(fx), c.kept);
    }
    // A negative number of days is refused with the settings, before anything is deleted.
    storetest::StoreFixture fx;
    // At 400 days this row is older than any limit used above, so its survival shows that nothing
    // was deleted. Taken at face value, -5 would put the limit five days ahead of today.
    insertRow(fx, 1, fx.clock().today().addDays(-400));
    fx.setProcura(u"KIHON"_s, u"DbDelete"_s, u"-5"_s);
    EXPECT_THROW(fx.settings(), core::SetupError);
    EXPECT_EQ(remaining(fx), QList<qint64>{1});
}
