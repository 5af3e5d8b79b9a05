// orders::SlipWriter benchmark: a 200-line order, a 200-line purchase against it and a 200-line return
// through orders::SlipPosting (rows, stock, operation log records, daily report, slip counter) on a demo
// store, each beside its floor measured in the same run: one transaction holding the same inserts and updates
// as plain SQL with bound values, nothing else.
//
//   posting_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//
// DIR is a demo installation (storedb demo DIR --goods N). The SQLite run works on a copy of its
// database; with --pg the masters are copied into a new PostgreSQL database, dropped at the end.
// With --pg-master the masters are copied once into the database NAME, kept on the server, and
// each run works on a new database made from it as a template (for repeated runs on one server).
// Prints "posting/CASE/ENGINE: ours=… floor=… ratio=…" with the medians in milliseconds.

#include <core/orders/SlipLoader.h>
#include <core/orders/SlipPosting.h>
#include <procura/LineRules.h>
#include <procura/SlipHeader.h>
#include <tools/storedb/BulkInsert.h>

#include <core/Schema.h>
#include <core/SlipNumber.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using procura::Mode;

namespace {

constexpr int Lines = 200;

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct GoodsRow {
    QString code;
    qint64 price = 0;
};

// One engine's store: the settings pointing at it, the day files, and what the start-up keeps.
class Store {
public:
    Store(const core::Settings& base, const core::DatabaseConfig& db, const QString& dayText)
        : m_settings(base), m_day(QDate::fromString(dayText, u"yyyyMMdd"_s)) {
        m_settings.inst.installDir = m_tmp.path();
        m_settings.inst.dataDir = m_tmp.path() + u"/DATA"_s;
        m_settings.database = db;
        QDir().mkpath(m_settings.inst.dayFolder());
        QDir().mkpath(m_settings.inst.stationFolder());
        writeFile(m_settings.inst.commonIni(),
                  "[Kihon]\r\nBusinessDay=" + m_day.toString(u"yyyy/MM/dd"_s).toLatin1() + "\r\n");
        writeFile(m_settings.inst.numwriteIni(), "[Bill]\r\nBillNumber=1\r\n");
        writeFile(m_settings.inst.dailyReport(dayText, m_settings.shopCode), QByteArray(65536, '\0'));
        m_clock.set(QDateTime(m_day, QTime(10, 0)));
    }
    QString dataDir() const { return m_settings.inst.dataDir; }
    core::Settings& settings() { return m_settings; }

    void open() {
        m_db = std::make_unique<core::Database>(m_settings.database, u"bench"_s);
        m_db->open();
        m_businessDay = std::make_unique<core::BusinessDay>(m_settings, m_clock);
        if (!m_businessDay->start())
            throw std::runtime_error(m_businessDay->stopText().toStdString());
        m_log = std::make_unique<core::OperationLog>(m_settings, m_clock, m_prompt, m_businessDay->day());
        m_log->open();
        m_report = std::make_unique<core::DailyReport>(m_settings, m_clock, m_prompt, *m_log,
                                                       core::lockwait::make({}, m_prompt));
    }
    core::Database& db() { return *m_db; }
    QDate day() const { return m_day; }

    orders::PostSlipResult post(const procura::SlipHeader& h, const procura::SlipGrid& g, double* ms) {
        const core::StoreServices services{m_settings, m_registry, *m_db, m_clock, m_prompt, m_shell};
        orders::SlipPosting p(services, {*m_businessDay, *m_log, *m_report, nullptr}, {});
        QElapsedTimer t;
        t.start();
        orders::PostSlipResult r = p.run(h.posting(), g);
        *ms = double(t.nsecsElapsed()) / 1e6;
        for (const auto& e : m_prompt.entries)
            say(u"  prompt (%1): %2"_s.arg(e.kind, e.text));
        m_prompt.clear();
        if (!r.posted())
            throw std::runtime_error((u"not posted: "_s + r.message).toStdString());
        return r;
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error((u"cannot write "_s + path).toStdString());
    }

    QTemporaryDir m_tmp;
    core::Settings m_settings;
    QDate m_day;
    plat::FixedClock m_clock;
    plat::RecordingPrompt m_prompt;
    plat::Registry m_registry;
    plat::ShellOpener m_shell;
    std::unique_ptr<core::Database> m_db;
    std::unique_ptr<core::BusinessDay> m_businessDay;
    std::unique_ptr<core::OperationLog> m_log;
    std::unique_ptr<core::DailyReport> m_report;
};

// Copies the master tables the posting reads from the demo's SQLite database into another one.
void copyMasters(core::Database& from, core::Database& to) {
    const QStringList tables = {u"GoodsMst"_s, u"GoodsSub"_s, u"Maker"_s,   u"Shiire"_s,
                                u"Shop"_s,     u"Staff"_s,    u"GenreMst"_s};
    core::WriteTransaction t(to);
    for (const QString& name : tables) {
        const core::schema::Table* table = core::schema::table(name);
        QStringList fields;
        for (const auto& f : table->fields)
            fields << f.name;
        storedb::BulkInsert insert(to, *table, fields);
        QSqlQuery q = from.exec(u"SELECT "_s + fields.join(u", "_s) + u" FROM "_s + table->name);
        QList<QVariant> batch;
        qint64 rows = 0;
        while (q.next()) {
            for (int i = 0; i < fields.size(); ++i)
                batch << q.value(i);
            if (++rows % 5000 == 0) {
                insert.insert(batch);
                batch.clear();
            }
        }
        if (!batch.isEmpty())
            insert.insert(batch);
        say(u"  %1: %2 rows"_s.arg(name).arg(rows));
    }
    t.commit();
}

// Named values of one floor statement.
struct Params {
    std::vector<std::pair<QString, QVariant>> list;
    QString add(QVariant v) {
        QString n = u":v"_s + QString::number(list.size());
        list.emplace_back(n, std::move(v));
        return n;
    }
};

// The floor of one posting: the same rows and stock values, written as plain SQL in one
// transaction, with nothing read and no file touched.
struct Floor {
    QString insert;
    Params insertParams;
    QString updateOrders;
    Params orderParams;
    QString updateStock;
    Params stockParams;

    double run(core::Database& db) const {
        QElapsedTimer t;
        t.start();
        core::WriteTransaction tx(db);
        db.exec(insert, insertParams.list);
        if (!updateOrders.isEmpty())
            db.exec(updateOrders, orderParams.list);
        if (!updateStock.isEmpty())
            db.exec(updateStock, stockParams.list);
        tx.commit();
        return double(t.nsecsElapsed()) / 1e6;
    }
};

// Rows like the posting's, for the floor: the fields the posting writes, the texts of the goods as
// they were written by ours.
Floor floorFor(core::Database& db, const QString& postedSlip, const QString& floorSlip, qint64 firstNumber,
               Mode mode, const QDate& day) {
    Floor f;
    const QStringList fields = orders::SlipWriter::rowFields(mode);
    QSqlQuery q = db.exec(u"SELECT "_s + fields.join(u", "_s) +
                              u" FROM Hattyu WHERE 発注番号 = :No ORDER BY 処理ナンバー"_s,
                          {{u":No"_s, postedSlip}});
    QStringList tuples;
    QStringList stock;
    qint64 n = firstNumber;
    while (q.next()) {
        QStringList names;
        for (int i = 0; i < fields.size(); ++i) {
            QVariant v = q.value(i);
            if (i == 0)
                v = n++;
            else if (i == 1)
                v = floorSlip;
            names << f.insertParams.add(v);
        }
        tuples << u"("_s + names.join(u", "_s) + u")"_s;
        if (mode != Mode::Order) {
            const qint64 qty = q.value(19).toLongLong(); // 今回仕入数
            stock << u"(CAST(%1 AS TEXT), CAST(%2 AS BIGINT), CAST(%3 AS BIGINT), CAST(%4 AS BIGINT), "
                     u"CAST(%5 AS "
                     u"BIGINT))"_s.arg(f.stockParams.add(q.value(3)), f.stockParams.add(qint64(7)),
                                       f.stockParams.add(qint64(700)), f.stockParams.add(qty),
                                       f.stockParams.add(qty * q.value(5).toLongLong()));
        }
    }
    f.insert = u"INSERT INTO Hattyu ("_s + fields.join(u", "_s) + u") VALUES "_s + tuples.join(u", "_s);
    if (mode != Mode::Order) {
        const QString week = u"仕入数1週"_s;
        const QString month = u"仕入数%1月"_s.arg(day.month());
        f.updateStock = u"WITH v(code, stock, val, qty, amt) AS (VALUES "_s + stock.join(u", "_s) +
                        u") UPDATE GoodsSub SET 在庫 = v.stock, 在庫金額 = v.val, 仕入累計金額 = "
                        u"COALESCE(仕入累計金額, 0) + v.amt, 総仕入数 = COALESCE(総仕入数, 0) + v.qty, "_s +
                        week + u" = COALESCE("_s + week + u", 0) + v.qty, "_s + month + u" = COALESCE("_s +
                        month + u", 0) + v.qty FROM v WHERE GoodsSub.商品コード = v.code"_s;
    }
    return f;
}

// The receipt of the floor's order rows, as the purchase against an order writes it.
void addOrderUpdate(Floor& f, qint64 firstNumber, int rows, const QString& orderSlip, const QDate& day) {
    QStringList tuples;
    for (int i = 0; i < rows; ++i)
        tuples << u"(CAST(%1 AS BIGINT), CAST(%2 AS BIGINT), CAST(%3 AS BIGINT))"_s.arg(
            f.orderParams.add(firstNumber + i), f.orderParams.add(qint64(1)), f.orderParams.add(qint64(100)));
    const QString date = f.orderParams.add(day);
    const QString dayValue = f.orderParams.add(day);
    const QString slip = f.orderParams.add(orderSlip);
    f.updateOrders =
        u"WITH v(nr, qty, amt) AS (VALUES "_s + tuples.join(u", "_s) +
        u") UPDATE Hattyu SET 今回仕入数 = v.qty, 今回仕入金額 = v.amt, 仕入日 = "_s + date +
        u", 合計仕入数 = COALESCE(合計仕入数, 0) + v.qty, 合計仕入金額 = COALESCE(合計仕入金額, 0) + v.amt, "
        u"入力検品日 = "_s +
        dayValue + u" FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = "_s + slip;
}

struct Figures {
    std::vector<double> ours, floor;
};

void runEngine(const QString& engine, Store& store, const std::vector<GoodsRow>& goods, int rounds) {
    store.open();
    core::Database& db = store.db();
    const core::Settings& s = store.settings();
    const auto first = [&](const QString& sql) { return db.scalar(sql); };
    const procura::SupplierRecord supplier{first(u"SELECT MIN(仕入先コード) FROM Shiire"_s).toLongLong(),
                                           u"仕入先"_s};
    const procura::ShopRecord shop{first(u"SELECT MIN(ＳＨＯＰコード) FROM Shop"_s).toString(), u"店"_s};
    const procura::StaffRecord staff{first(u"SELECT MIN(担当者コード) FROM Staff"_s).toLongLong(), u"担当"_s};
    const procura::LineOptions options = procura::LineOptions::from(s);

    QRandomGenerator rng(20080501);
    const auto pick = [&] {
        std::vector<GoodsRow> chosen;
        std::map<QString, bool> seen;
        while (chosen.size() < size_t(Lines)) {
            const GoodsRow& g = goods[rng.bounded(quint32(goods.size()))];
            if (seen.emplace(g.code, true).second)
                chosen.push_back(g);
        }
        return chosen;
    };
    const auto header = [&](Mode mode) {
        procura::SlipHeader h;
        h.reset(mode, store.day(), 1);
        h.supplier = supplier;
        h.shop = shop;
        h.staff = staff;
        return h;
    };
    const auto grid = [&](Mode mode, const std::vector<GoodsRow>& lines) {
        procura::SlipGrid g(s.stocking());
        for (int r = 1; r <= Lines; ++r) {
            const GoodsRow& line = lines[size_t(r - 1)];
            g.setNumber(r, procura::SlipGrid::No, r);
            g.setCell(r, g.codeColumn(), line.code);
            g.setCell(r, procura::SlipGrid::Stock, u"0"_s);
            g.setCell(r, procura::SlipGrid::Outstanding, u"0"_s);
            g.setNumber(r, procura::SlipGrid::Quantity, 1);
            g.setNumber(r, procura::SlipGrid::Price, line.price);
            g.setNumber(r, procura::SlipGrid::Amount, procura::LineRules::lineAmount(mode, 1, line.price, 0));
        }
        procura::LineRules(mode, false, options).recomputeTotals(g);
        return g;
    };

    std::map<QString, Figures> figures;
    const QString floorDay = u"20000101"_s;
    for (int round = 0; round < rounds; ++round) {
        double ms = 0;
        // The order.
        const orders::PostSlipResult order = store.post(header(Mode::Order), grid(Mode::Order, pick()), &ms);
        figures[u"order_200"_s].ours.push_back(ms);
        // The purchase of it in full.
        procura::SlipHeader h = header(Mode::Purchase);
        procura::SlipGrid g(s.stocking());
        const orders::SlipLoad load = orders::SlipLoader(db, s).load(order.slipNumber, Mode::Purchase, g);
        if (!load.loaded())
            throw std::runtime_error((u"cannot load "_s + load.message).toStdString());
        h.applyLoad(load);
        h.slipNumberText = order.slipNumber;
        procura::LineRules(Mode::Purchase, true, options).receiveAll(g);
        const orders::PostSlipResult purchase = store.post(h, g, &ms);
        figures[u"purchase_against_order_200"_s].ours.push_back(ms);
        // A return of other goods.
        const orders::PostSlipResult ret = store.post(header(Mode::Return), grid(Mode::Return, pick()), &ms);
        figures[u"return_200"_s].ours.push_back(ms);

        // The floors: the same rows under slip numbers of another day, which no serial sees.
        const QString serial = core::formatSerial(round + 1);
        const QString floorOrder = floorDay + u"0"_s + serial;
        qint64 next = db.scalar(u"SELECT MAX(処理ナンバー) FROM Hattyu"_s).toLongLong() + 1;
        Floor fo = floorFor(db, order.slipNumber, floorOrder, next, Mode::Order, store.day());
        figures[u"order_200"_s].floor.push_back(fo.run(db));
        const qint64 floorOrderFirst = next;
        next += Lines;
        Floor fp =
            floorFor(db, purchase.slipNumber, floorDay + u"2"_s + serial, next, Mode::Purchase, store.day());
        addOrderUpdate(fp, floorOrderFirst, Lines, floorOrder, store.day());
        figures[u"purchase_against_order_200"_s].floor.push_back(fp.run(db));
        next += Lines;
        Floor fr = floorFor(db, ret.slipNumber, floorDay + u"3"_s + serial, next, Mode::Return, store.day());
        figures[u"return_200"_s].floor.push_back(fr.run(db));
    }
    for (const auto& [name, f] : figures) {
        const double ours = median(f.ours), floor = median(f.floor);
        std::printf("posting/%s/%s: ours=%.2fms floor=%.2fms ratio=%.2f\n", name.toUtf8().constData(),
                    engine.toUtf8().constData(), ours, floor, floor > 0 ? ours / floor : 0.0);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString storeDir, pg, pgUser = qEnvironmentVariable("USER"), pgMaster;
    int rounds = 15;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == u"--store"_s)
            storeDir = value, ++i;
        else if (a == u"--pg"_s)
            pg = value, ++i;
        else if (a == u"--pg-user"_s)
            pgUser = value, ++i;
        else if (a == u"--pg-master"_s)
            pgMaster = value, ++i;
        else if (a == u"--rounds"_s)
            rounds = value.toInt(), ++i;
    }
    if (storeDir.isEmpty() || rounds < 1) {
        std::fprintf(stderr,
                     "usage: posting_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] "
                     "[--rounds N]\n");
        return 2;
    }
    try {
        core::Settings base =
            core::Settings::loadFrom(core::Program::Procura, storeDir, plat::Registry::fromFile(QString()));
        const QString day = base.readBusinessDay().remove(u'/');
        core::Database demo(base.database, u"demo"_s);
        demo.open();
        std::vector<GoodsRow> goods;
        {
            QSqlQuery q = demo.exec(u"SELECT 商品コード, 金額３ FROM GoodsMst"_s);
            while (q.next())
                goods.push_back({q.value(0).toString(), std::max<qint64>(1, q.value(1).toLongLong())});
        }
        say(u"store %1: %2 goods, business day %3"_s.arg(storeDir).arg(goods.size()).arg(day));

        {
            core::DatabaseConfig cfg;
            Store store(base, cfg, day);
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = store.dataDir() + u"/VMPOS.sqlite"_s;
            store.settings().database = cfg;
            demo.close();
            if (!QFile::copy(base.database.path, cfg.path))
                throw std::runtime_error("cannot copy the SQLite store");
            runEngine(u"sqlite"_s, store, goods, rounds);
        }
        if (!pg.isEmpty()) {
            core::DatabaseConfig cfg;
            cfg.engine = core::DatabaseConfig::Engine::Postgres;
            cfg.host = pg.section(u':', 0, 0);
            cfg.port = pg.section(u':', 1, 1).toInt();
            cfg.user = pgUser;
            cfg.name = u"postgres"_s;
            const QString name = u"posting_bench_%1"_s.arg(QCoreApplication::applicationPid());
            // Makes a database and copies the masters into it.
            const auto load = [&](const QString& db) {
                {
                    core::Database admin(cfg, u"admin"_s);
                    admin.open();
                    admin.exec(u"CREATE DATABASE "_s + db);
                }
                core::DatabaseConfig c = cfg;
                c.name = db;
                core::Database target(c, u"load"_s);
                target.open();
                core::schema::create(target);
                demo.open();
                say(u"copying the masters into PostgreSQL"_s);
                copyMasters(demo, target);
                demo.close();
                target.exec(u"ANALYZE"_s);
            };
            if (pgMaster.isEmpty()) {
                load(name);
            } else {
                bool present = false;
                {
                    core::Database admin(cfg, u"admin"_s);
                    admin.open();
                    present = admin
                                  .exec(u"SELECT 1 FROM pg_database WHERE datname = :Name"_s,
                                        {{u":Name"_s, pgMaster}})
                                  .next();
                }
                if (!present)
                    load(pgMaster);
                core::Database admin(cfg, u"admin"_s);
                admin.open();
                admin.exec(u"CREATE DATABASE "_s + name + u" TEMPLATE "_s + pgMaster);
            }
            cfg.name = name;
            try {
                Store store(base, cfg, day);
                runEngine(u"postgres"_s, store, goods, rounds);
            } catch (...) {
                cfg.name = u"postgres"_s;
                core::Database admin(cfg, u"admin"_s);
                admin.open();
                admin.exec(u"DROP DATABASE IF EXISTS "_s + name);
                throw;
            }
            cfg.name = u"postgres"_s;
            core::Database admin(cfg, u"admin"_s);
            admin.open();
            admin.exec(u"DROP DATABASE IF EXISTS "_s + name);
        }
    } catch (const core::DbError& e) {
        say(u"engine error: "_s + e.text());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
