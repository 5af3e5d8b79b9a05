// The goods lookup of line entry and the first screen of the goods search, as the program runs
// them (autocommit, a different key every call), each beside its floor measured in the same run on
// the same database: the same reads written straight on libsqlite3 / libpq, prepared once, with a
// positional parameter, every column of every row read where the engine holds it. Per round and case a batch
// runs over 2,000 distinct random keys of the whole store (the search: 50 prefixes). Prints
//   goods_lookup/<case>/<goods>/<engine>: ours=<µs> floor=<µs> ratio=<ours/floor>
// and how the largest store compares with the smallest:
//   goods_lookup/<case>/<engine>: <goods> goods / <goods> goods: ours=<factor> floor=<factor>
// Figures are medians over rounds; ours and the floor alternate within a round, and the stores
// take turns, so a busy machine slows every figure of a round alike.
//
// Usage: goods_lookup_bench DATABASE.sqlite... [--rounds N]
//            [--pg HOST:PORT [--pg-user USER] [--pg-prefix NAME] [--pg-keep]] [--only CASE]
// With --pg each SQLite store is also copied into PostgreSQL as the database NAME<i> (reused when
// it is there) and measured there too; --pg-keep leaves those databases on the server.

#include "FloorDb.h"
#include "LookupStatements.h"
#include "PgStores.h"

#include <core/Database.h>
#include <core/orders/GoodsLookup.h>
#include <core/orders/GoodsRow.h>
#include <platform/Clock.h>
#include <procura/GoodsSearch.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using orders::GoodsLookup;
using orders::LookupResult;
using orders::Mode;
using procura::GoodsSearch;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Keys = 2000;
constexpr int Prefixes = 50;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const QString screenSelect = u"SELECT 商品コード, 商品名カナ, 商品名, ＪＡＮ, 型番１ FROM GoodsMst "_s;

// One case on one store: per call of ours and of the floor, the key it takes.
struct Work {
    std::function<void(int)> ours;
    std::function<void(int)> floor;
    int keys = 0;
    std::vector<double> oursTimes, floorTimes; // µs per call, one per round
};

// One store under measurement: the objects the window would hold, and the floor's connection.
class Store {
public:
    Store(const core::DatabaseConfig& cfg, std::unique_ptr<floorc::Db> floor, const QString& engine,
          int index)
        : m_engine(engine), m_db(cfg, u"bench%1"_s.arg(index)), m_floor(std::move(floor)), m_lookup(m_db),
          m_search(m_db) {
        m_db.open();
        m_goods = m_db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toLongLong();
        std::printf("# %s: %lld goods, %lld transaction rows\n", cfg.describe().toUtf8().constData(),
                    static_cast<long long>(m_goods),
                    static_cast<long long>(m_db.scalar(u"SELECT COUNT(*) FROM Hattyu"_s).toLongLong()));
        addLookups();
        addSearches();
    }

    qint64 goods() const { return m_goods; }
    const QString& engine() const { return m_engine; }
    std::map<QString, Work>& cases() { return m_cases; }

private:
    QStringList column(const QString& sql) {
        QStringList list;
        QSqlQuery q = m_db.exec(sql);
        while (q.next())
            list << q.value(0).toString();
        return list;
    }

    // Distinct random values of the field held by exactly one goods in any of the five code fields
    // (so the lookup finds that goods); `shared`: 型番１ values of two goods.
    QStringList pickKeys(const QString& field, bool shared) {
        QStringList all =
            shared ? column(u"SELECT 型番１ FROM GoodsMst WHERE 型番１ IS NOT NULL GROUP BY 型番１ "
                            u"HAVING COUNT(*) = 2 ORDER BY 型番１"_s)
                   : column(u"SELECT %1 FROM GoodsMst WHERE %1 IS NOT NULL AND %1 <> '' "
                            u"ORDER BY 商品コード"_s.arg(field));
        QRandomGenerator rng(20080501);
        std::shuffle(all.begin(), all.end(), rng);
        QStringList keys;
        std::set<QString> seen;
        for (const QString& c : all) {
            if (keys.size() >= Keys)
                break;
            if (!seen.insert(c).second)
                continue;
            const LookupResult r = m_lookup.find(c, Mode::Order);
            if (shared ? r.status == LookupResult::Status::Duplicate && r.candidates.size() == 2
                       : r.status == LookupResult::Status::Found)
                keys << c;
        }
        return keys;
    }

    void addLookups() {
        const int anyCode = m_floor->prepare(lookupsql::anyCode().toStdString());
        const int byCode = m_floor->prepare(lookupsql::byCode().toStdString());
        const struct {
            const char16_t* name;
            const char16_t* field;
        } kinds[] = {
            {u"jan", u"ＪＡＮ"},         {u"goods_code", u"商品コード"}, {u"instore", u"インストアコード"},
            {u"barcode", u"バーコード"}, {u"model", u"型番１"},          {u"shared", u"型番１"}};
        for (const auto& k : kinds) {
            const QString name = QString::fromUtf16(k.name);
            const bool shared = name == u"shared";
            const QStringList keys = pickKeys(QString::fromUtf16(k.field), shared);
            if (keys.isEmpty())
                continue;
            std::vector<std::vector<floorc::Value>> raw, rawChosen;
            QStringList chosen;
            for (const QString& c : keys) {
                raw.push_back({c.toStdString()});
                if (shared) // the window's choice is then looked up by its goods code
                    chosen << m_lookup.find(c, Mode::Order).candidates[1].code;
            }
            for (const QString& c : chosen)
                rawChosen.push_back({c.toStdString()});
            Work w;
            w.keys = int(keys.size());
            w.ours = [this, keys, chosen, shared](int i) {
                m_lookup.find(keys[i], Mode::Order);
                if (shared)
                    m_lookup.byGoodsCode(chosen[i], Mode::Order);
            };
            // The floor binds the key where it lies and reads each value in place: one step of
            // one prepared statement (a round trip on PostgreSQL) and no copy of a row, the least
            // a C caller can do and still have every value of the answer in hand.
            w.floor = [this, raw, rawChosen, shared, anyCode, byCode](int i) {
                m_digest.sum += m_floor->read(anyCode, raw[size_t(i)]).sum;
                if (shared)
                    m_digest.sum += m_floor->read(byCode, rawChosen[size_t(i)]).sum;
            };
            m_cases[name] = std::move(w);
        }
    }

    // The first screen of the goods search by kana and by name, for prefixes of two characters
    // taken from random goods.
    void addSearches() {
        const int kanaFloor = m_floor->prepare(
            (screenSelect +
             u"WHERE 商品名カナ >= ?1 AND 商品名カナ < ?2 ORDER BY 商品名カナ, 商品コード LIMIT %1"_s.arg(
                 GoodsSearch::ScreenRows))
                .toStdString());
        // The name search lists in goods code order: the goods of the name's first two characters
        // (the prefixes here have two), read in that order from their index.
        const int nameFloor = m_floor->prepare(
            (screenSelect +
             u"WHERE substr(商品名, 1, 2) = ?1 ORDER BY 商品コード LIMIT %1"_s.arg(GoodsSearch::ScreenRows))
                .toStdString());
        const struct {
            const char16_t* name;
            GoodsSearch::Field field;
            const char16_t* column;
            int floor;
        } searches[] = {{u"kana_first_screen", GoodsSearch::Field::Kana, u"商品名カナ", kanaFloor},
                        {u"name_first_screen", GoodsSearch::Field::Name, u"商品名", nameFloor}};
        for (const auto& s : searches) {
            QStringList all =
                column(u"SELECT %1 FROM GoodsMst WHERE %1 IS NOT NULL ORDER BY 商品コード"_s.arg(
                    QString::fromUtf16(s.column)));
            QRandomGenerator rng(20080501);
            QStringList prefixes;
            for (int i = 0; i < Prefixes && !all.isEmpty(); ++i)
                prefixes << all[rng.bounded(int(all.size()))].left(2);
            std::vector<std::vector<floorc::Value>> params;
            for (const QString& p : prefixes)
                if (s.field == GoodsSearch::Field::Kana)
                    params.push_back({p.toStdString(), (p + QChar(0xDBFF) + QChar(0xDFFF)).toStdString()});
                else
                    params.push_back({p.toStdString()});
            Work w;
            w.keys = int(prefixes.size());
            w.ours = [this, prefixes, field = s.field](int i) {
                m_search.start(field, prefixes[i]);
                m_search.fetch();
            };
            // As the lookups: the screen's rows stepped on one prepared statement, their values
            // read in place.
            w.floor = [this, params, statement = s.floor](int i) {
                m_digest.sum += m_floor->read(statement, params[size_t(i)]).sum;
            };
            m_cases[QString::fromUtf16(s.name)] = std::move(w);
        }
    }

    QString m_engine;
    core::Database m_db;
    std::unique_ptr<floorc::Db> m_floor;
    GoodsLookup m_lookup;
    GoodsSearch m_search;
    qint64 m_goods = 0;
    std::map<QString, Work> m_cases;
    floorc::Digest m_digest; // what the floor read, kept so the reads are not left out
};

// One round of one case on every store that has it: ours over every key, then the floor.
void measure(std::vector<Work*>& works, int rounds) {
    for (Work* w : works) // warm the caches and the prepared statements
        for (int i = 0; i < w->keys; ++i) {
            w->ours(i);
            w->floor(i);
        }
    for (int r = 0; r < rounds; ++r)
        for (Work* w : works) {
            const auto t0 = Clock::now();
            for (int i = 0; i < w->keys; ++i)
                w->ours(i);
            const auto t1 = Clock::now();
            for (int i = 0; i < w->keys; ++i)
                w->floor(i);
            const auto t2 = Clock::now();
            w->oursTimes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / w->keys);
            w->floorTimes.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / w->keys);
        }
}

void report(std::vector<std::unique_ptr<Store>>& stores, const QString& engine, int rounds,
            const QString& only) {
    std::vector<Store*> mine;
    for (auto& s : stores)
        if (s->engine() == engine)
            mine.push_back(s.get());
    std::sort(mine.begin(), mine.end(), [](Store* a, Store* b) { return a->goods() < b->goods(); });
    const char* order[] = {"jan",   "goods_code", "instore",           "barcode",
                           "model", "shared",     "kana_first_screen", "name_first_screen"};
    QStringList scaling;
    for (const char* name : order) {
        const QString key = QString::fromLatin1(name);
        if (!only.isEmpty() && key != only)
            continue;
        std::vector<Work*> works;
        std::vector<Store*> owners;
        for (Store* s : mine)
            if (auto it = s->cases().find(key); it != s->cases().end()) {
                works.push_back(&it->second);
                owners.push_back(s);
            }
        if (works.empty())
            continue;
        measure(works, rounds);
        for (size_t i = 0; i < works.size(); ++i) {
            const double ours = median(works[i]->oursTimes), floor = median(works[i]->floorTimes);
            std::printf("goods_lookup/%s/%lld/%s: ours=%.1fus floor=%.1fus ratio=%.2f\n", name,
                        static_cast<long long>(owners[i]->goods()), engine.toUtf8().constData(), ours, floor,
                        floor > 0 ? ours / floor : 0.0);
        }
        if (works.size() > 1)
            scaling << u"goods_lookup/%1/%2: %3 goods / %4 goods: ours=%5 floor=%6"_s.arg(key, engine)
                           .arg(owners.back()->goods())
                           .arg(owners.front()->goods())
                           .arg(median(works.back()->oursTimes) / median(works.front()->oursTimes), 0, 'f', 2)
                           .arg(median(works.back()->floorTimes) / median(works.front()->floorTimes), 0, 'f',
                                2);
        std::fflush(stdout);
    }
    for (const QString& line : scaling)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int rounds = 7;
    QStringList paths;
    QString pg, pgUser = qEnvironmentVariable("USER"),
                pgPrefix = u"lookup_%1_"_s.arg(QCoreApplication::applicationPid());
    bool keep = false;
    QString only;
    for (int i = 0; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == u"--rounds" && more)
            rounds = args[++i].toInt();
        else if (args[i] == u"--pg" && more)
            pg = args[++i];
        else if (args[i] == u"--pg-user" && more)
            pgUser = args[++i];
        else if (args[i] == u"--pg-prefix" && more)
            pgPrefix = args[++i];
        else if (args[i] == u"--pg-keep")
            keep = true;
        else if (args[i] == u"--only" && more) // one case, for a profiler
            only = args[++i];
        else
            paths << args[i];
    }
    if (paths.isEmpty()) {
        std::fprintf(stderr, "usage: goods_lookup_bench DATABASE.sqlite... [--rounds N] [--pg HOST:PORT "
                             "[--pg-user USER] [--pg-prefix NAME] [--pg-keep]]\n");
        return 2;
    }
    core::DatabaseConfig server;
    server.engine = core::DatabaseConfig::Engine::Postgres;
    server.host = pg.section(u':', 0, 0);
    server.port = pg.section(u':', 1, 1).toInt();
    server.user = pgUser;
    QStringList loaded;
    try {
        std::vector<std::unique_ptr<Store>> stores;
        for (const QString& path : paths) {
            core::DatabaseConfig cfg;
            cfg.path = path;
            stores.push_back(std::make_unique<Store>(cfg, floorc::openSqlite(path.toStdString()), u"sqlite"_s,
                                                     int(stores.size())));
        }
        if (!pg.isEmpty())
            for (int i = 0; i < paths.size(); ++i) {
                core::DatabaseConfig cfg = server;
                cfg.name = pgPrefix + QString::number(i);
                if (!benchpg::exists(server, cfg.name)) {
                    std::fprintf(stderr, "copying %s into PostgreSQL\n", paths[i].toUtf8().constData());
                    benchpg::load(server, cfg.name, paths[i]);
                }
                loaded << cfg.name;
                stores.push_back(std::make_unique<Store>(cfg, floorc::openPostgres(benchpg::conninfo(cfg)),
                                                         u"postgres"_s, int(stores.size())));
            }
        report(stores, u"sqlite"_s, std::max(rounds, 1), only);
        if (!pg.isEmpty())
            report(stores, u"postgres"_s, std::max(rounds, 1), only);
        stores.clear();
        if (!keep)
            for (const QString& name : loaded)
                benchpg::drop(server, name);
        return 0;
    } catch (const core::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.text().toUtf8().constData(), e.statement().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    if (!keep)
        for (const QString& name : loaded)
            try {
                benchpg::drop(server, name);
            } catch (...) {
            }
    return 1;
}
