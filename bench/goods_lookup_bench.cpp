// The goods lookup of line entry and the first screen of the goods search, each beside its floor:
// the plainest SELECT of the same rows, prepared once and read through the same Qt layer, measured
// in the same run on the same database. Prints, per case and store,
//   goods_lookup/<case>/<goods>: ours=<µs> floor=<µs> ratio=<ours/floor>
// and, given several stores, how the largest compares with the smallest:
//   goods_lookup/<case>: <goods> goods / <goods> goods: ours=<factor> floor=<factor>
// Figures are medians over batches. The batches alternate between ours and the floor and between
// the stores, so a busy machine slows every figure of a round alike.
//
// Usage: goods_lookup_bench DATABASE.sqlite... [--rounds N]
//        goods_lookup_bench --pg host:port/name[@user] [--rounds N]

#include <core/Database.h>
#include <core/orders/GoodsLookup.h>
#include <procura/GoodsSearch.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using orders::GoodsLookup;
using orders::LookupResult;
using orders::Mode;
using procura::GoodsSearch;

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::vector<std::pair<QString, QVariant>>;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The goods master fields the lookup reads, without the stock row and the open orders.
const QString masterColumns = u"商品コード, ＪＡＮ, インストアコード, バーコード, 型番１, 型番２, 商品名, "
                              u"商品名サブ, 商品名カナ, 登録日, "
                              u"発売日, 価格設定日, 容量, 金額１, 金額２, 金額３, 金額４, 金額５, 金額６, "
                              u"金額７, 金額８, 金額９, 金額１０, "
                              u"メーカー, 仕入先コード"_s;
// The columns of the goods search grid.
const QString screenColumns = u"商品コード, 商品名カナ, 商品名, ＪＡＮ, 型番１"_s;

// A prepared statement that binds its values, runs and reads every column of every row as the
// engine returns it: the floor.
class Plain {
public:
    Plain(const core::Database& db, const QString& sql) : m_q(db.prepare(sql)) {}
    int run(const Values& values) {
        for (const auto& [k, v] : values)
            m_q.bindValue(k, v);
        core::Database::run(m_q);
        int n = 0;
        const int columns = m_q.record().count();
        while (m_q.next()) {
            for (int c = 0; c < columns; ++c)
                m_sink += m_q.value(c).isNull() ? 0 : 1;
            ++n;
        }
        m_q.finish();
        return n;
    }

private:
    QSqlQuery m_q;
    qint64 m_sink = 0;
};

QStringList column(QSqlQuery q) {
    QStringList list;
    while (q.next())
        list << q.value(0).toString();
    q.finish();
    return list;
}

// One case on one store: our call and its floor, and calls per batch.
struct Work {
    Work() = default;
    Work(std::function<void()> o, std::function<void()> f, int b = 200)
        : ours(std::move(o)), floor(std::move(f)), batch(b) {}

    std::function<void()> ours;
    std::function<void()> floor;
    int batch = 200;
    std::vector<double> oursTimes, floorTimes; // µs per call, one per round
};

// One store under measurement with the objects the window would hold.
class Store {
public:
    Store(const core::DatabaseConfig& cfg, int index)
        : m_db(cfg, u"bench%1"_s.arg(index)), m_lookup(m_db, orders::LineOptions{}), m_search(m_db) {
        m_db.open();
        m_goods = m_db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toLongLong();
        m_mid = m_db.scalar(u"SELECT 商品コード FROM GoodsMst ORDER BY 商品コード LIMIT 1 OFFSET :Half"_s,
                            {{u":Half"_s, m_goods / 2}})
                    .toString();
        std::printf("# %s: %lld goods\n", cfg.describe().toUtf8().constData(),
                    static_cast<long long>(m_goods));
        pickCodes();
        addOrderRows();
        addLookups();
        addSearches();
    }
    ~Store() {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }

    qint64 goods() const { return m_goods; }
    std::map<QString, Work>& cases() { return m_cases; }

private:
    struct Pick {
        QString name;  // case name
        QString field; // the GoodsMst field it is found by
        QString code;
    };

    // Codes of the middle of the master that exactly one goods holds in any of the five fields
    // (so the lookup finds the goods), one for each field; and a 型番１ two goods share.
    void pickCodes() {
        const struct {
            const char16_t* name;
            const char16_t* field;
        } fields[] = {{u"jan", u"ＪＡＮ"},
                      {u"goods_code", u"商品コード"},
                      {u"instore", u"インストアコード"},
                      {u"barcode", u"バーコード"},
                      {u"model", u"型番１"}};
        for (const auto& f : fields) {
            const QString field = QString::fromUtf16(f.field);
            const QStringList codes = column(
                m_db.exec(u"SELECT %1 FROM GoodsMst WHERE 商品コード >= :Mid AND %1 IS NOT NULL AND %1 <> '' "
                          u"ORDER BY 商品コード LIMIT 5000"_s.arg(field),
                          {{u":Mid"_s, m_mid}}));
            for (const QString& c : codes)
                if (m_lookup.find(c, Mode::Order).status == orders::LookupResult::Status::Found) {
                    m_picks.push_back({QString::fromUtf16(f.name), field, c});
                    break;
                }
        }
        // Model numbers mostly come in pairs (variants of one article): a unique one anywhere when
        // the middle has none, and a shared one for the duplicate case.
        const bool haveModel =
            std::any_of(m_picks.begin(), m_picks.end(), [](const Pick& p) { return p.name == u"model"; });
        for (qint64 count : {1, 2}) {
            if (count == 1 && haveModel)
                continue;
            const QStringList codes =
                column(m_db.exec(u"SELECT 型番１ FROM GoodsMst WHERE 型番１ IS NOT NULL GROUP BY 型番１ "
                                 u"HAVING COUNT(*) = :Count ORDER BY 型番１ LIMIT 50"_s,
                                 {{u":Count"_s, count}}));
            for (const QString& c : codes) {
                const orders::LookupResult r = m_lookup.find(c, Mode::Order);
                if (count == 1
                        ? r.status == orders::LookupResult::Status::Found
                        : r.status == orders::LookupResult::Status::Duplicate && r.candidates.size() == 2) {
                    m_picks.push_back({count == 1 ? u"model"_s : u"shared"_s, u"型番１"_s, c});
                    break;
                }
            }
        }
    }

    // A few order rows for every goods measured, as a store that orders them has: the open order
    // quantity is part of every order-mode lookup. They are rolled back at the end.
    void addOrderRows() {
        m_db.beginWrite();
        qint64 no = m_db.scalar(u"SELECT COALESCE(MAX(処理ナンバー), 0) FROM Hattyu"_s).toLongLong();
        for (const Pick& p : m_picks)
            for (const QString& c :
                 column(m_db.exec(u"SELECT 商品コード FROM GoodsMst WHERE %1 = :Code"_s.arg(p.field),
                                  {{u":Code"_s, p.code}})))
                for (int k = 0; k < 3; ++k)
                    m_db.exec(u"INSERT INTO Hattyu (処理ナンバー, 発注番号, 商品コード, 発注数, 合計仕入数) "
                              u"VALUES (:No, :HatsuNo, :Code, 5, 2)"_s,
                              {{u":No"_s, ++no}, {u":HatsuNo"_s, u"2008050100001"_s}, {u":Code"_s, c}});
    }

    Plain& plain(const QString& sql) {
        m_plains.push_back(std::make_unique<Plain>(m_db, sql));
        return *m_plains.back();
    }

    void addLookups() {
        Plain& byPk = plain(u"SELECT "_s + masterColumns + u" FROM GoodsMst WHERE 商品コード = :Code"_s);
        for (const Pick& p : m_picks) {
            Plain& floor =
                plain(u"SELECT "_s + masterColumns + u" FROM GoodsMst WHERE %1 = :Code"_s.arg(p.field));
            const QString code = p.code;
            if (p.name == u"shared") {
                // The lookup finds two goods; the window's choice is then taken by its goods code.
                const QString chosen = m_lookup.find(code, Mode::Order).candidates[1].code;
                m_cases[p.name] = {[this, code, chosen] {
                                       m_lookup.find(code, Mode::Order);
                                       m_lookup.byGoodsCode(chosen, Mode::Order);
                                   },
                                   [&floor, &byPk, code, chosen] {
                                       floor.run({{u":Code"_s, code}});
                                       byPk.run({{u":Code"_s, chosen}});
                                   }};
            } else {
                m_cases[p.name] = {[this, code] { m_lookup.find(code, Mode::Order); },
                                   [&floor, code] {
                                       floor.run({{u":Code"_s, code}});
                                   }};
            }
        }
    }

    // The first screen of the goods search: by kana (the figure with a goal), and for information by
    // name and by supplier with an empty box (every goods), each beside the plainest SELECT of the
    // same screen in the same order. The prefixes are two letters of a goods of the middle.
    void addSearches() {
        const QString kana =
            m_db.scalar(
                    u"SELECT 商品名カナ FROM GoodsMst WHERE 商品コード >= :Mid AND 商品名カナ IS NOT NULL "
                    u"ORDER BY 商品コード LIMIT 1"_s,
                    {{u":Mid"_s, m_mid}})
                .toString()
                .left(2);
        const QString name =
            m_db.scalar(u"SELECT 商品名 FROM GoodsMst WHERE 商品コード >= :Mid AND 商品名 IS NOT NULL "
                        u"ORDER BY 商品コード LIMIT 1"_s,
                        {{u":Mid"_s, m_mid}})
                .toString()
                .left(2);
        const qint64 rows = GoodsSearch::ScreenRows;
        const QString select = u"SELECT "_s + screenColumns + u" FROM GoodsMst "_s;
        struct Case {
            QString name;
            GoodsSearch::Field field;
            QString text;
            QString floorSql;
            Values floorValues;
        };
        const Case searches[] = {
            {u"kana_first_screen"_s,
             GoodsSearch::Field::Kana,
             kana,
             select + u"WHERE 商品名カナ >= :From ORDER BY 商品名カナ LIMIT :Rows"_s,
             {{u":From"_s, kana}, {u":Rows"_s, rows}}},
            // No index serves a name prefix in goods code order: the plain way reads the goods in that
            // order and compares the start of each name.
            {u"name_first_screen"_s,
             GoodsSearch::Field::Name,
             name,
             select + u"WHERE substr(商品名, 1, 2) = :Prefix ORDER BY 商品コード LIMIT :Rows"_s,
             {{u":Prefix"_s, name}, {u":Rows"_s, rows}}},
            {u"supplier_all_first_screen"_s,
             GoodsSearch::Field::Supplier,
             QString(),
             select + u"ORDER BY 商品コード LIMIT :Rows"_s,
             {{u":Rows"_s, rows}}},
        };
        for (const Case& c : searches) {
            m_search.start(c.field, c.text);
            std::printf("# %s \"%s\": %d rows on the first screen\n", c.name.toUtf8().constData(),
                        c.text.toUtf8().constData(), int(m_search.fetch().size()));
            Plain& floor = plain(c.floorSql);
            const Values values = c.floorValues;
            m_cases[c.name] = {[this, field = c.field, text = c.text] {
                                   m_search.start(field, text);
                                   m_search.fetch();
                               },
                               [&floor, values] { floor.run(values); }, 20};
        }
    }

    core::Database m_db;
    orders::GoodsLookup m_lookup;
    GoodsSearch m_search;
    qint64 m_goods = 0;
    QString m_mid;
    std::vector<Pick> m_picks;
    std::vector<std::unique_ptr<Plain>> m_plains;
    std::map<QString, Work> m_cases;
};

// Runs one case on every store that has it: per round, a batch of ours and a batch of the floor
// on each store in turn.
void measure(std::vector<Work*>& works, int rounds) {
    for (Work* w : works) // warm the caches and the prepared statements
        for (int i = 0; i < w->batch; ++i) {
            w->ours();
            w->floor();
        }
    for (int r = 0; r < rounds; ++r)
        for (Work* w : works) {
            const auto t0 = Clock::now();
            for (int i = 0; i < w->batch; ++i)
                w->ours();
            const auto t1 = Clock::now();
            for (int i = 0; i < w->batch; ++i)
                w->floor();
            const auto t2 = Clock::now();
            w->oursTimes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / w->batch);
            w->floorTimes.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / w->batch);
        }
}

int run(const std::vector<core::DatabaseConfig>& configs, int rounds) {
    std::vector<std::unique_ptr<Store>> stores;
    for (const core::DatabaseConfig& cfg : configs)
        stores.push_back(std::make_unique<Store>(cfg, int(stores.size())));
    std::sort(stores.begin(), stores.end(),
              [](const auto& a, const auto& b) { return a->goods() < b->goods(); });

    const char* order[] = {"jan",
                           "goods_code",
                           "instore",
                           "barcode",
                           "model",
                           "shared",
                           "kana_first_screen",
                           "name_first_screen",
                           "supplier_all_first_screen"};
    std::vector<QString> scaling;
    for (const char* name : order) {
        const QString key = QString::fromLatin1(name);
        std::vector<Work*> works;
        std::vector<Store*> owners;
        for (auto& s : stores)
            if (auto it = s->cases().find(key); it != s->cases().end()) {
                works.push_back(&it->second);
                owners.push_back(s.get());
            }
        if (works.empty())
            continue;
        measure(works, rounds);
        for (size_t i = 0; i < works.size(); ++i) {
            const double ours = median(works[i]->oursTimes), floor = median(works[i]->floorTimes);
            std::printf("goods_lookup/%s/%lld: ours=%.1fus floor=%.1fus ratio=%.2f\n", name,
                        static_cast<long long>(owners[i]->goods()), ours, floor,
                        floor > 0 ? ours / floor : 0.0);
        }
        if (works.size() > 1) {
            const Work& small = *works.front();
            const Work& large = *works.back();
            scaling.push_back(u"goods_lookup/%1: %2 goods / %3 goods: ours=%4 floor=%5"_s.arg(key)
                                  .arg(owners.back()->goods())
                                  .arg(owners.front()->goods())
                                  .arg(median(large.oursTimes) / median(small.oursTimes), 0, 'f', 2)
                                  .arg(median(large.floorTimes) / median(small.floorTimes), 0, 'f', 2));
        }
        std::fflush(stdout);
    }
    for (const QString& line : scaling)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int rounds = 51;
    std::vector<core::DatabaseConfig> configs;
    for (int i = 0; i < args.size(); ++i) {
        core::DatabaseConfig cfg;
        if (args[i] == u"--rounds" && i + 1 < args.size()) {
            rounds = args[++i].toInt();
            continue;
        }
        if (args[i] == u"--pg" && i + 1 < args.size()) {
            // host:port/name[@user]
            QString target = args[++i];
            cfg.engine = core::DatabaseConfig::Engine::Postgres;
            if (const qsizetype at = target.indexOf(u'@'); at >= 0) {
                cfg.user = target.mid(at + 1);
                target = target.left(at);
            }
            const qsizetype slash = target.indexOf(u'/');
            cfg.name = target.mid(slash + 1);
            const QString hostPort = target.left(slash);
            cfg.host = hostPort.section(u':', 0, 0);
            cfg.port = hostPort.section(u':', 1, 1).toInt();
        } else {
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = args[i];
        }
        configs.push_back(cfg);
    }
    if (configs.empty()) {
        std::fprintf(
            stderr,
            "usage: goods_lookup_bench DATABASE.sqlite... | --pg host:port/name[@user] [--rounds N]\n");
        return 2;
    }
    try {
        return run(configs, std::max(rounds, 1));
    } catch (const core::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.text().toUtf8().constData(), e.statement().toUtf8().constData());
        return 1;
    }
}
