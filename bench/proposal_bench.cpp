// Order proposal listing benchmark: the proposals of a 5,000-goods supplier worked out as the
// proposal window lists them (ProposalScreen: the goods with their stock counters, the open order
// quantity, the open staged lines, the supplier's last receipts, then the method on every goods),
// beside its floor measured in the same run: the same reads on the engine's C interface
// (libsqlite3, libpq), every row read into memory.
//
//   proposal_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//
// DIR is a demo installation (storedb demo DIR --goods N --transactions M). Its suppliers hold a
// few hundred goods each, so the benchmark gives 5,000 goods spread over the store a supplier of
// their own (9990) on copies of the store (not timed). Prints
// "proposal/list_5000/ENGINE: ours=… floor=… ratio=…", medians in milliseconds.

#include "BenchArgs.h"
#include "BenchFrame.h"
#include "FloorDb.h"
#include "PgStores.h"

#include <scanload/ProposalScreen.h>
#include <scanload/ScanloadSettings.h>

#include <core/DbError.h>
#include <core/Schema.h>
#include <core/SlipNumber.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 BenchSupplier = 9990;
constexpr int ListedGoods = 5000;

using bench::say;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// 5,000 goods spread evenly over the store become supplier 9990's (not timed).
void makeSupplier(const core::DatabaseConfig& cfg) {
    core::Database db(cfg, u"setup"_s);
    db.open();
    std::vector<QString> codes;
    QSqlQuery q = db.exec(u"SELECT 商品コード FROM GoodsMst ORDER BY 商品コード"_s);
    while (q.next())
        codes.push_back(q.value(0).toString());
    if (codes.size() < size_t(ListedGoods))
        throw std::runtime_error("the store holds fewer than 5,000 goods");
    core::WriteTransaction tx(db);
    db.exec(u"DELETE FROM Shiire WHERE 仕入先コード = :S"_s, {{u":S"_s, BenchSupplier}});
    db.exec(u"INSERT INTO Shiire (仕入先コード, 仕入先名１, 取引区分) VALUES (:S, '提案測定商事', '1')"_s,
            {{u":S"_s, BenchSupplier}});
    const size_t step = codes.size() / ListedGoods;
    QStringList batch;
    for (int i = 0; i < ListedGoods; ++i) {
        batch << u"'"_s + codes[size_t(i) * step] + u"'"_s; // codes of the store itself: digits only
        if (batch.size() == 500 || i + 1 == ListedGoods) {
            db.exec(u"UPDATE GoodsMst SET 仕入先コード = %1 WHERE 商品コード IN (%2)"_s.arg(BenchSupplier)
                        .arg(batch.join(u", "_s)));
            batch.clear();
        }
    }
    tx.commit();
    if (cfg.engine == core::DatabaseConfig::Engine::Postgres)
        db.exec(u"ANALYZE"_s);
}

// The proposal window's work: the supplier chosen, the proposals listed.
double ours(const core::Settings& base, const core::DatabaseConfig& cfg, qsizetype* listed) {
    core::Settings settings = base;
    settings.database = cfg;
    const plat::Registry registry = plat::Registry::fromFile(QString());
    core::Database db(cfg, u"ours"_s);
    db.open();
    plat::FixedClock clock;
    clock.set(QDateTime(QDate::fromString(base.readBusinessDay(), u"yyyy/MM/dd"_s), QTime(10, 0)));
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    core::StoreServices ctx{settings, registry, db, clock, prompt, shell};
    const scanload::ScanloadSettings options = scanload::ScanloadSettings::from(settings);
    QElapsedTimer t;
    t.start();
    scanload::ProposalScreen screen(ctx, options, true);
    const int choice = int(screen.supplierItems().indexOf(
        screen.supplierItems().filter(QString::number(BenchSupplier) + u"  "_s).value(0)));
    screen.choose(choice);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *listed = qsizetype(screen.lines().size());
    return ms;
}

// The same reads straight on the engine: the supplier list, the goods with their stock rows, the
// open order quantity of each, the open staged lines and the supplier's last receipts.
struct FloorStatements {
    int suppliers = -1, goods = -1, staged = -1, receipts = -1;
};

double floorRun(floorc::Db& db, FloorStatements& st, const std::string& orderPrice, std::size_t* goodsRows) {
    std::string columns =
        "g.商品コード, g.商品名, g.仕入先コード, g.容量, g.登録日, g." + orderPrice + ", s.在庫";
    for (int n = 1; n <= 8; ++n)
        columns += ", s.販売数" + std::to_string(n) + "週";
    for (int n = 1; n <= 12; ++n)
        columns += ", s.販売数" + std::to_string(n) + "月";
    for (int n = 1; n <= 12; ++n)
        columns += ", s.在庫数" + std::to_string(n) + "月";
    const std::string order = core::kindCondition(core::SlipKind::Order, u"h.発注番号"_s).toStdString();
    columns += ", (SELECT SUM(CASE WHEN h.発注数 > COALESCE(h.合計仕入数, 0) THEN h.発注数 - "
               "COALESCE(h.合計仕入数, 0)"
               " ELSE 0 END) FROM Hattyu h WHERE h.商品コード = g.商品コード AND " +
               order + " AND COALESCE(h.検品済フラグ, FALSE) = FALSE)";
    auto& [suppliers, goods, staged, receipts] = st;
    if (goods < 0) {
        suppliers = db.prepare("SELECT 仕入先コード, 仕入先名１ FROM Shiire ORDER BY 仕入先コード");
        goods = db.prepare("SELECT " + columns +
                           " FROM GoodsMst g JOIN GoodsSub s ON s.商品コード = g.商品コード"
                           " WHERE g.仕入先コード = ?1 ORDER BY g.商品コード");
        staged = db.prepare("SELECT 商品コード, CAST(SUM(数量) AS BIGINT) FROM Scanload"
                            " WHERE 反映伝票番号 IS NULL GROUP BY 商品コード");
        receipts = db.prepare("SELECT 発注日, 仕入日 FROM Hattyu h WHERE 仕入先コード = ?1 AND " + order +
                              " AND 仕入日 IS NOT NULL AND 発注日 IS NOT NULL"
                              " ORDER BY 仕入日 DESC, 処理ナンバー DESC LIMIT ?2");
    }
    floorc::Rows a, b, d, e;
    QElapsedTimer t;
    t.start();
    db.queue(suppliers, {}, &a);
    db.queue(goods, {std::int64_t(BenchSupplier)}, &b);
    db.queue(staged, {}, &d);
    db.queue(receipts, {std::int64_t(BenchSupplier), std::int64_t(20)}, &e);
    db.flush();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *goodsRows = b.size();
    return ms;
}

void runEngine(const QString& engine, const core::Settings& base, const core::DatabaseConfig& cfg,
               floorc::Db& floor, int rounds) {
    const std::string orderPrice = core::schema::priceField(base.orderPrice).toStdString();
    std::vector<double> o, f;
    FloorStatements statements;
    for (int round = 0; round <= rounds; ++round) { // round 0 warms up
        qsizetype listed = 0;
        std::size_t rows = 0;
        const double a = ours(base, cfg, &listed);
        const double b = floorRun(floor, statements, orderPrice, &rows);
        if (rows != size_t(ListedGoods) || listed != ListedGoods)
            throw std::runtime_error("the supplier's goods were not all listed");
        if (round == 0)
            continue;
        o.push_back(a);
        f.push_back(b);
        say(u"  %1 round %2: ours %3 ms, floor %4 ms"_s.arg(engine)
                .arg(round)
                .arg(a, 0, 'f', 1)
                .arg(b, 0, 'f', 1));
    }
    const double mo = median(o), mf = median(f);
    bench::printFigure(u"proposal/list_5000/"_s + engine, mo, mf, 1);
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    QCoreApplication app(argc, argv);
    const std::optional<BenchArgs> parsed = BenchArgs::parse(app.arguments(), 7, "proposal_bench");
    if (!parsed)
        return 2;
    return bench::guarded([&] {
        const core::Settings base = core::Settings::loadFrom(core::Program::Scanload, parsed->storeDir,
                                                             plat::Registry::fromFile(QString()));
        {
            QTemporaryDir tmp;
            core::DatabaseConfig cfg;
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = tmp.filePath(u"VMPOS.sqlite"_s);
            if (!QFile::copy(base.database.path, cfg.path))
                throw std::runtime_error("cannot copy the SQLite store");
            makeSupplier(cfg);
            // Both sides read the same copy: nothing is written.
            const std::unique_ptr<floorc::Db> floor = floorc::openSqlite(cfg.path.toStdString());
            runEngine(u"sqlite"_s, base, cfg, *floor, parsed->rounds);
        }
        if (!parsed->pg.isEmpty())
            benchpg::withCopies(
                parsed->pg, parsed->pgUser, parsed->pgMaster, u"proposal"_s, base.database.path,
                [&](const core::DatabaseConfig& cfg, const core::DatabaseConfig&) {
                    makeSupplier(cfg);
                    const std::unique_ptr<floorc::Db> floor = floorc::openPostgres(benchpg::conninfo(cfg));
                    runEngine(u"postgres"_s, base, cfg, *floor, parsed->rounds);
                });
    });
}
