// Import benchmark: a handheld data file of 100,000 lines (28-byte records, a JAN code each, the
// goods' supplier and order price from the master) through Scanload's TextImport in mode "新規",
// beside its floor measured in the same run on its own copy of the store: the file read and cut
// into its fields, each code looked up in the goods master in the import's field order, each
// supplier looked up once, and the same staged rows written in one transaction, straight on
// libsqlite3 / libpq (FloorImport). The two staging tables are compared after the first round.
//
//   import_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//
// Prints "import/handheld_100k/ENGINE: ours=… floor=… ratio=…", medians in milliseconds.

#include "BenchArgs.h"
#include "FloorDb.h"
#include "PgStores.h"

#include <scanload/ScanloadSettings.h>
#include <scanload/TextImport.h>

#include <platform/Clock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

using namespace Qt::StringLiterals;

namespace {

constexpr int Lines = 100000;

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The handheld file: lines of a random goods' JAN (many goods scanned more than once), a
// quantity of 1 to 9, the price field and attribute 4, CR LF ended.
QByteArray handheldFile(const core::Settings& base) {
    core::Database db(base.database, u"demo"_s);
    db.open();
    std::vector<QString> jans;
    QSqlQuery q = db.exec(u"SELECT ＪＡＮ FROM GoodsMst WHERE length(ＪＡＮ) = 13 ORDER BY 商品コード"_s);
    while (q.next())
        jans.push_back(q.value(0).toString());
    if (jans.empty())
        throw std::runtime_error("the store holds no goods with a JAN code");
    QRandomGenerator rng(20080501);
    QByteArray file;
    for (int i = 0; i < Lines; ++i) {
        const QString& jan = jans[rng.bounded(quint32(jans.size()))];
        file += jan.leftJustified(15, u' ').toLatin1() +
                QByteArray::number(1 + i % 9).rightJustified(5, ' ') + QByteArray("000100") + "4" + "0\r\n";
    }
    return file;
}

// The staged rows of a store in a stable order, as text.
std::vector<QString> stagedRows(const core::DatabaseConfig& cfg) {
    core::Database db(cfg, u"check"_s);
    db.open();
    QSqlQuery q =
        db.exec(u"SELECT 仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, テキスト取込日 "
                u"FROM Scanload ORDER BY 仕入先コード, 商品コード, 数量, 単価"_s);
    std::vector<QString> rows;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 7; ++i)
            f << (q.value(i).isNull() ? u"NULL"_s : q.value(i).toString());
        rows.push_back(f.join(u'|'));
    }
    return rows;
}

// ---------------------------------------------------------------------------------------- floor
// The same import on the engine's C interface: the file read whole and cut at the record's byte
// positions, every distinct code looked up with one-row statements prepared once (ＪＡＮ for a
// 13-digit code, then インストアコード and バーコード as the settings allow; of several goods the
// lowest 商品コード), every distinct supplier looked up once, and one write transaction that empties
// the staging table and appends the staged rows with one-row statements. On PostgreSQL each block
// of lookups and of rows goes out as one pipeline.
class FloorImport {
public:
    FloorImport(std::unique_ptr<floorc::Db> db, const scanload::ScanloadSettings& options,
                const std::string& today)
        : m_db(std::move(db)), m_today(today), m_price(options.orderPrice) {
        floorc::Db& d = *m_db;
        const std::string select =
            "SELECT 商品コード, 金額１, 金額２, 金額３, 金額４, 金額５, 金額６, 金額７, 金額８, "
            "金額９, 金額１０, 仕入先コード, 品状態 FROM GoodsMst WHERE ";
        m_byField.push_back(d.prepare(select + "ＪＡＮ = ?1 ORDER BY 商品コード LIMIT 1"));
        if (options.instCodeUse != 0)
            m_byField.push_back(d.prepare(select + "インストアコード = ?1 ORDER BY 商品コード LIMIT 1"));
        if (options.barcodeUse != 0)
            m_byField.push_back(d.prepare(select + "バーコード = ?1 ORDER BY 商品コード LIMIT 1"));
        m_supplier = d.prepare("SELECT 仕入先コード, 取引区分 FROM Shiire WHERE 仕入先コード = ?1");
        m_clear = d.prepare("DELETE FROM Scanload");
        m_insert =
            d.prepare("INSERT INTO Scanload (仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, "
                      "テキスト取込日) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    }

    double run(const std::string& path) {
        QElapsedTimer t;
        t.start();
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string file = bytes.str();
        struct Line {
            std::string code;
            std::int64_t qty;
        };
        std::vector<Line> lines;
        for (size_t at = 0; at < file.size();) {
            size_t end = file.find('\n', at);
            if (end == std::string::npos)
                end = file.size();
            const std::string rec = file.substr(at, end - at);
            at = end + 1;
            if (rec.size() < 27 || rec[26] != '4')
                throw std::runtime_error("the floor reads only the records the benchmark writes");
            std::string code = rec.substr(0, 15);
            code.erase(code.find_last_not_of(' ') + 1);
            lines.push_back({code, std::stoll(rec.substr(15, 5))});
        }

        // The goods of every distinct code, field after field until one holds it.
        struct Goods {
            std::string code;
            std::int64_t price;
            std::optional<std::int64_t> supplier;
        };
        std::map<std::string, std::optional<Goods>> goods;
        for (const Line& l : lines)
            goods.emplace(l.code, std::nullopt);
        std::vector<std::string> open;
        for (const auto& [code, g] : goods)
            open.push_back(code);
        floorc::Db& d = *m_db;
        for (int field : m_byField) {
            std::vector<std::string> next;
            for (size_t from = 0; from < open.size(); from += Block) {
                const size_t to = std::min(open.size(), from + Block);
                std::vector<floorc::Rows> rows(to - from);
                for (size_t i = from; i < to; ++i)
                    d.queue(field, {open[i]}, &rows[i - from]);
                d.flush();
                for (size_t i = from; i < to; ++i) {
                    if (rows[i - from].empty()) {
                        next.push_back(open[i]);
                        continue;
                    }
                    const floorc::Row& r = rows[i - from][0];
                    const auto& p = r[size_t(m_price)];
                    goods[open[i]] = Goods{*r[0], p ? std::stoll(*p) : 0,
                                           r[11] ? std::optional(std::stoll(*r[11])) : std::nullopt};
                }
            }
            open = std::move(next);
        }
        std::map<std::int64_t, bool> suppliers;
        for (const auto& [code, g] : goods)
            if (g && g->supplier)
                suppliers.emplace(*g->supplier, false);
        {
            std::vector<std::int64_t> codes;
            for (const auto& [code, known] : suppliers)
                codes.push_back(code);
            std::vector<floorc::Rows> rows(codes.size());
            for (size_t i = 0; i < codes.size(); ++i)
                d.queue(m_supplier, {codes[i]}, &rows[i]);
            d.flush();
            for (size_t i = 0; i < codes.size(); ++i)
                suppliers[codes[i]] = !rows[i].empty();
        }

        d.beginWrite();
        d.queue(m_clear, {});
        size_t queued = 0;
        for (const Line& l : lines) {
            const std::optional<Goods>& g = goods[l.code];
            if (!g || !g->supplier || !suppliers[*g->supplier] || l.qty < 1)
                continue; // rejected, as the import rejects it
            d.queue(m_insert,
                    {*g->supplier, g->code, l.qty, g->price, g->price * l.qty, std::int64_t(0), m_today});
            if (++queued % Block == 0)
                d.flush();
        }
        d.flush();
        d.commit();
        return double(t.nsecsElapsed()) / 1e6;
    }

private:
    static constexpr size_t Block = 250;
    std::unique_ptr<floorc::Db> m_db;
    std::string m_today;
    int m_price; // N of 金額N, the order price: its column in the goods row
    std::vector<int> m_byField;
    int m_supplier, m_clear, m_insert;
};

void runEngine(const QString& engine, const core::DatabaseConfig& ours, const core::DatabaseConfig& floorDb,
               std::unique_ptr<floorc::Db> floorConnection, const core::Settings& base, const QString& folder,
               int rounds) {
    const QString path = folder + u"/HANDY.DAT"_s;
    {
        QFile f(path);
        const QByteArray bytes = handheldFile(base);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the handheld file");
    }
    plat::FixedClock clock;
    clock.set(QDateTime(QDate::fromString(base.readBusinessDay(), u"yyyy/MM/dd"_s), QTime(10, 0)));
    scanload::ScanloadSettings options = scanload::ScanloadSettings::from(base);
    options.eosUse = false;
    options.htAddCode = false;
    FloorImport floor(std::move(floorConnection), options,
                      clock.today().toString(u"yyyy-MM-dd"_s).toStdString());
    core::Database db(ours, u"bench"_s);
    db.open();
    std::vector<double> o, f;
    for (int round = 0; round < rounds; ++round) {
        scanload::TextImport import(db, options, clock, folder);
        scanload::ImportRequest request;
        request.fileName = path;
        QElapsedTimer t;
        t.start();
        const scanload::ImportOutcome r = import.run(request);
        o.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!r.committed())
            throw std::runtime_error((u"not imported: "_s + r.message).toStdString());
        f.push_back(floor.run(path.toStdString()));
        if (round == 0) {
            const std::vector<QString> a = stagedRows(ours), b = stagedRows(floorDb);
            if (a != b || a.empty())
                throw std::runtime_error("the floor staged other rows than the import (" +
                                         std::to_string(a.size()) + " / " + std::to_string(b.size()) + ")");
            say(u"  %1: %2 lines read, %3 staged, %4 rejected"_s.arg(engine)
                    .arg(r.counts.read)
                    .arg(r.counts.valid)
                    .arg(r.counts.rejected));
        }
        say(u"  %1 round %2: ours %3 ms, floor %4 ms"_s.arg(engine)
                .arg(round + 1)
                .arg(o.back(), 0, 'f', 0)
                .arg(f.back(), 0, 'f', 0));
    }
    const double om = median(o), fm = median(f);
    std::printf("import/handheld_100k/%s: ours=%.0fms floor=%.0fms ratio=%.2f\n", engine.toUtf8().constData(),
                om, fm, fm > 0 ? om / fm : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<BenchArgs> parsed = BenchArgs::parse(app.arguments(), 5, "import_bench");
    if (!parsed)
        return 2;
    const QString& storeDir = parsed->storeDir;
    const QString& pg = parsed->pg;
    const QString& pgUser = parsed->pgUser;
    const QString& pgMaster = parsed->pgMaster;
    const int rounds = parsed->rounds;
    try {
        const core::Settings base =
            core::Settings::loadFrom(core::Program::Scanload, storeDir, plat::Registry::fromFile(QString()));
        QTemporaryDir tmp;
        {
            core::DatabaseConfig cfg;
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = tmp.path() + u"/ours.sqlite"_s;
            core::DatabaseConfig fc = cfg;
            fc.path = tmp.path() + u"/floor.sqlite"_s;
            if (!QFile::copy(base.database.path, cfg.path) || !QFile::copy(base.database.path, fc.path))
                throw std::runtime_error("cannot copy the SQLite store");
            runEngine(u"sqlite"_s, cfg, fc, floorc::openSqlite(fc.path.toStdString()), base, tmp.path(),
                      rounds);
        }
        if (!pg.isEmpty())
            benchpg::withCopies(pg, pgUser, pgMaster, u"import"_s, base.database.path,
                                [&](const core::DatabaseConfig& cfg, const core::DatabaseConfig& fc) {
                                    runEngine(u"postgres"_s, cfg, fc,
                                              floorc::openPostgres(benchpg::conninfo(fc)), base, tmp.path(),
                                              rounds);
                                });
    } catch (const core::DbError& e) {
        say(u"engine error: "_s + e.text());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
