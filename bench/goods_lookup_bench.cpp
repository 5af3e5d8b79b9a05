// The goods lookup of line entry and the first screen of the goods search, each beside its floor:
// the plainest indexed SELECT of the same rows, prepared once and read through the same Qt layer,
// measured in the same run on the same database. Prints, per case,
//   goods_lookup/<case>/<goods>: ours=<µs> floor=<µs> ratio=<ours/floor>
// with medians over batches that alternate between the two.
//
// Usage: goods_lookup_bench DATABASE.sqlite [--rounds N]
//        goods_lookup_bench --pg host:port/name[@user] [--rounds N]

#include <core/Database.h>
#include <procura/GoodsLookup.h>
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
#include <vector>

using namespace Qt::StringLiterals;
using procura::GoodsLookup;
using procura::GoodsSearch;
using procura::LookupResult;
using procura::Mode;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Microseconds per call of ours and of floor: batches of calls alternate between the two, and the
// median batch of each counts.
struct Timing {
    double ours = 0;
    double floor = 0;
};
Timing measure(const std::function<void()>& ours, const std::function<void()>& floor, int rounds, int batch) {
    for (int i = 0; i < batch; ++i) { // warm the caches and the prepared statements
        ours();
        floor();
    }
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i)
            ours();
        auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i)
            floor();
        auto t2 = Clock::now();
        a.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / batch);
        b.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / batch);
    }
    return {median(a), median(b)};
}

void report(const QString& name, qint64 goods, const Timing& t) {
    std::printf("goods_lookup/%s/%lld: ours=%.1fus floor=%.1fus ratio=%.2f\n", name.toUtf8().constData(),
                static_cast<long long>(goods), t.ours, t.floor, t.floor > 0 ? t.ours / t.floor : 0.0);
    std::fflush(stdout);
}

// The goods master fields the lookup reads, without the stock row and the open orders.
const QString masterColumns = u"商品コード, ＪＡＮ, インストアコード, バーコード, 型番１, 型番２, 商品名, "
                              u"商品名サブ, 商品名カナ, 登録日, "
                              u"発売日, 価格設定日, 容量, 金額１, 金額２, 金額３, 金額４, 金額５, 金額６, "
                              u"金額７, 金額８, 金額９, 金額１０, "
                              u"メーカー, 仕入先コード"_s;

// A prepared statement that binds its values, runs and reads every column of every row as the
// engine returns it: the floor.
class Plain {
public:
    Plain(const core::Database& db, const QString& sql) : m_q(db.prepare(sql)) {}
    int run(const std::vector<std::pair<QString, QVariant>>& values) {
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
    qint64 m_sink = 0;

private:
    QSqlQuery m_q;
};

struct Pick {
    QString name;  // case name
    QString field; // the GoodsMst field it is found by
    QString code;
};

// Codes of the middle of the master that exactly one goods holds in any of the five fields (so the
// lookup finds the goods), one for each field; and a 型番１ two goods share.
std::vector<Pick> pickCodes(const core::Database& db, GoodsLookup& lookup, qint64 goods) {
    const QString mid =
        db.scalar(u"SELECT 商品コード FROM GoodsMst ORDER BY 商品コード LIMIT 1 OFFSET :Half"_s,
                  {{u":Half"_s, goods / 2}})
            .toString();
    const struct {
        const char16_t* name;
        const char16_t* field;
    } fields[] = {{u"jan", u"ＪＡＮ"},
                  {u"goods_code", u"商品コード"},
                  {u"instore", u"インストアコード"},
                  {u"barcode", u"バーコード"},
                  {u"model", u"型番１"}};
    std::vector<Pick> picks;
    for (const auto& f : fields) {
        const QString field = QString::fromUtf16(f.field);
        QSqlQuery q =
            db.exec(u"SELECT %1 FROM GoodsMst WHERE 商品コード >= :Mid AND %1 IS NOT NULL AND %1 <> '' "
                    u"ORDER BY 商品コード LIMIT 5000"_s.arg(field),
                    {{u":Mid"_s, mid}});
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        q.finish();
        for (const QString& c : codes) {
            if (lookup.find(c, Mode::Order).status == LookupResult::Status::Found) {
                picks.push_back({QString::fromUtf16(f.name), field, c});
                break;
            }
        }
    }
    // Model numbers mostly come in pairs (variants of one article): take a unique one anywhere when the
    // middle has none, and a shared one for the duplicate case.
    const bool haveModel =
        std::any_of(picks.begin(), picks.end(), [](const Pick& p) { return p.name == u"model"; });
    for (int count : {1, 2}) {
        if (count == 1 && haveModel)
            continue;
        QSqlQuery q = db.exec(u"SELECT 型番１ FROM GoodsMst WHERE 型番１ IS NOT NULL GROUP BY 型番１ "
                              u"HAVING COUNT(*) = :Count ORDER BY 型番１ LIMIT 50"_s,
                              {{u":Count"_s, qint64(count)}});
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        q.finish();
        const auto wanted = count == 1 ? LookupResult::Status::Found : LookupResult::Status::Duplicate;
        for (const QString& c : codes) {
            const LookupResult r = lookup.find(c, Mode::Order);
            if (r.status == wanted && (count == 1 || r.candidates.size() == 2)) {
                picks.push_back({count == 1 ? u"model"_s : u"shared"_s, u"型番１"_s, c});
                break;
            }
        }
    }
    return picks;
}

int run(const core::DatabaseConfig& cfg, int rounds) {
    core::Database db(cfg, u"bench"_s);
    db.open();
    const qint64 goods = db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toLongLong();
    std::printf("# %s: %lld goods\n", cfg.describe().toUtf8().constData(), static_cast<long long>(goods));

    procura::LineOptions options; // VMStocking "YES", prices 金額３
    GoodsLookup lookup(db, options);
    const std::vector<Pick> picks = pickCodes(db, lookup, goods);

    // A few order rows for every goods measured, as a store that orders them has: the open order
    // quantity is part of every order-mode lookup. They are rolled back at the end.
    db.beginWrite();
    qint64 no = db.scalar(u"SELECT COALESCE(MAX(処理ナンバー), 0) FROM Hattyu"_s).toLongLong();
    for (const Pick& p : picks) {
        QSqlQuery q = db.exec(u"SELECT 商品コード FROM GoodsMst WHERE %1 = :Code"_s.arg(p.field),
                              {{u":Code"_s, p.code}});
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        q.finish();
        for (const QString& c : codes)
            for (int k = 0; k < 3; ++k)
                db.exec(u"INSERT INTO Hattyu (処理ナンバー, 発注番号, 商品コード, 発注数, 合計仕入数) "
                        u"VALUES (:No, :HatsuNo, :Code, 5, 2)"_s,
                        {{u":No"_s, ++no}, {u":HatsuNo"_s, u"2008050100001"_s}, {u":Code"_s, c}});
    }

    const int batch = 200;
    Plain byPk(db, u"SELECT "_s + masterColumns + u" FROM GoodsMst WHERE 商品コード = :Code"_s);
    for (const Pick& p : picks) {
        Plain floor(db, u"SELECT "_s + masterColumns + u" FROM GoodsMst WHERE %1 = :Code"_s.arg(p.field));
        Timing t;
        if (p.name == u"shared") {
            // The lookup finds two goods; the window's choice is then taken by its goods code.
            const LookupResult r = lookup.find(p.code, Mode::Order);
            if (r.status != LookupResult::Status::Duplicate || r.candidates.size() != 2) {
                std::fprintf(stderr, "shared code %s: not two goods\n", p.code.toUtf8().constData());
                return 1;
            }
            const QString chosen = r.candidates[1].code;
            t = measure(
                [&] {
                    lookup.find(p.code, Mode::Order);
                    lookup.byGoodsCode(chosen, Mode::Order);
                },
                [&] {
                    floor.run({{u":Code"_s, p.code}});
                    byPk.run({{u":Code"_s, chosen}});
                },
                rounds, batch);
        } else {
            t = measure([&] { lookup.find(p.code, Mode::Order); },
                        [&] {
                            floor.run({{u":Code"_s, p.code}});
                        },
                        rounds, batch);
        }
        report(p.name, goods, t);
    }

    // A two-letter kana prefix of a goods of the middle.
    const QString mid =
        db.scalar(
              u"SELECT 商品名カナ FROM GoodsMst WHERE 商品コード >= :Mid AND 商品名カナ IS NOT NULL ORDER BY 商品コード LIMIT 1"_s,
              {{u":Mid"_s, picks.empty() ? QString() : picks.front().code}})
            .toString();
    const QString kana = mid.left(2);
    // The first screen of the goods search: by kana (the figure with a goal), and for information
    // by name and by supplier with an empty box (every goods), each beside the plainest indexed
    // SELECT of the same screen in the same order.
    const QString name =
        db.scalar(
              u"SELECT 商品名 FROM GoodsMst WHERE 商品コード >= :Mid AND 商品名 IS NOT NULL ORDER BY 商品コード LIMIT 1"_s,
              {{u":Mid"_s, picks.empty() ? QString() : picks.front().code}})
            .toString();
    const QString top = QChar(0xDBFF) + QString(QChar(0xDFFF));
    const QString screen = u"SELECT 商品コード, 商品名カナ, 商品名, ＪＡＮ, 型番１ FROM GoodsMst "_s;
    const qint64 rows = GoodsSearch::ScreenRows;
    struct SearchCase {
        QString name;
        GoodsSearch::Field field;
        QString text;
        QString floorSql;
        std::vector<std::pair<QString, QVariant>> floorValues;
    };
    const SearchCase searches[] = {
        {u"kana_first_screen"_s,
         GoodsSearch::Field::Kana,
         kana,
         screen + u"WHERE 商品名カナ >= :From ORDER BY 商品名カナ LIMIT :Rows"_s,
         {{u":From"_s, kana}, {u":Rows"_s, rows}}},
        {u"name_first_screen"_s,
         GoodsSearch::Field::Name,
         name.left(2),
         screen + u"WHERE 商品名 >= :From AND 商品名 < :To ORDER BY 商品コード LIMIT :Rows"_s,
         {{u":From"_s, name.left(2)}, {u":To"_s, name.left(2) + top}, {u":Rows"_s, rows}}},
        {u"supplier_all_first_screen"_s,
         GoodsSearch::Field::Supplier,
         QString(),
         screen + u"ORDER BY 商品コード LIMIT :Rows"_s,
         {{u":Rows"_s, rows}}},
    };
    GoodsSearch search(db);
    for (const SearchCase& s : searches) {
        Plain floor(db, s.floorSql);
        int shown = 0;
        const Timing t = measure(
            [&] {
                search.start(s.field, s.text);
                shown = int(search.fetch().size());
            },
            [&] { floor.run(s.floorValues); }, rounds, batch / 10);
        std::printf("# %s \"%s\": %d rows on the first screen\n", s.name.toUtf8().constData(),
                    s.text.toUtf8().constData(), shown);
        report(s.name, goods, t);
    }
    db.rollback();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rounds = 51;
    core::DatabaseConfig cfg;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--rounds" && i + 1 < args.size()) {
            rounds = args[++i].toInt();
        } else if (args[i] == u"--pg" && i + 1 < args.size()) {
            // host:port/name[@user]
            QString spec = args[++i];
            cfg.engine = core::DatabaseConfig::Engine::Postgres;
            if (const qsizetype at = spec.indexOf(u'@'); at >= 0) {
                cfg.user = spec.mid(at + 1);
                spec = spec.left(at);
            }
            const qsizetype slash = spec.indexOf(u'/');
            cfg.name = spec.mid(slash + 1);
            const QString hostPort = spec.left(slash);
            cfg.host = hostPort.section(u':', 0, 0);
            cfg.port = hostPort.section(u':', 1, 1).toInt();
        } else {
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = args[i];
        }
    }
    if (cfg.path.isEmpty() && cfg.name.isEmpty()) {
        std::fprintf(stderr,
                     "usage: goods_lookup_bench DATABASE.sqlite | --pg host:port/name[@user] [--rounds N]\n");
        return 2;
    }
    try {
        return run(cfg, std::max(rounds, 1));
    } catch (const core::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.text().toUtf8().constData(), e.statement().toUtf8().constData());
        return 1;
    }
}
