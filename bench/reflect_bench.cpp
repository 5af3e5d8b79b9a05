// Reflect benchmark: 100,000 staged lines of 50 suppliers (2,000 goods each) reflected into order
// slips of 200 lines through Scanload's Reflect (F10 in mode "反映": the checks, one write-locked
// transaction per slip with its serial, its rows and the record of its file steps, then the
// operation log's records), beside its floor measured in the same run on its own copy of the
// store: the same staged reads, the same Hattyu rows and log records, one transaction per slip,
// written straight on libsqlite3 / libpq with the same durability (FloorReflect).
//
//   reflect_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//
// DIR is a demo installation (storedb demo DIR --goods N --transactions M) with at least 2,000
// goods. With --pg the store is copied into PostgreSQL (COPY), and ours and the floor each work on
// a copy of that database; with --pg-master the copy is kept under that name and reused.
// Every round reflects the same staged lines again into new slips of the same business day; the
// day's slips are removed between rounds, so each round is the day's first reflect.
// Prints "reflect/staged_100k/ENGINE: ours=… floor=… ratio=…", medians in milliseconds.

#include "BenchArgs.h"
#include "BenchFrame.h"
#include "FloorDb.h"
#include "PgStores.h"

#include <platform/Clock.h>
#include <scanload/Reflect.h>
#include <scanload/ScanloadSettings.h>
#include <scanload/StagingTable.h>

#include <core/BusinessDay.h>
#include <core/OperationLog.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr int Suppliers = 50;
constexpr int LinesPerSupplier = 2000;
constexpr int SlipLines = scanload::Reflect::SlipLines;

using bench::say;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error((u"cannot write "_s + path).toStdString());
}

// What is staged, and the screen's values the reflect is given.
struct Work {
    std::vector<scanload::StagedRow> rows;
    QString staff, shop;
    QDate day, delivery;
};

// Fills the staging table of a store copy as an import leaves it (not timed).
void stage(const core::DatabaseConfig& cfg, const Work& work) {
    core::Database db(cfg, u"stage"_s);
    db.open();
    scanload::StagingTable t(db);
    core::WriteTransaction tx(db);
    t.clear();
    for (const scanload::StagedRow& r : work.rows)
        t.append(r);
    t.flush();
    tx.commit();
}

// One installation for ours: the settings pointing at its store, the day files, the services.
class Station {
public:
    Station(const core::Settings& base, const core::DatabaseConfig& db, const QDate& day)
        : m_settings(base), m_day(day) {
        m_settings.inst.installDir = m_tmp.path();
        m_settings.inst.dataDir = m_tmp.path() + u"/DATA"_s;
        m_settings.database = db;
        QDir().mkpath(m_settings.inst.dayFolder());
        QDir().mkpath(m_settings.inst.stationFolder());
        writeFile(m_settings.inst.commonIni(),
                  "[Kihon]\r\nBusinessDay=" + day.toString(u"yyyy/MM/dd"_s).toLatin1() + "\r\n");
        writeFile(m_settings.inst.numwriteIni(), "[Bill]\r\nBillNumber=1\r\n");
        writeFile(m_settings.inst.dailyReport(day.toString(u"yyyyMMdd"_s), m_settings.shopCode),
                  QByteArray(65536, '\0'));
        m_clock.set(QDateTime(day, QTime(10, 0)));
    }
    QString folder() const { return m_tmp.path(); }
    QString dataDir() const { return m_settings.inst.dataDir; }
    core::Settings& settings() { return m_settings; }
    core::Database& db() { return *m_db; }

    void open() {
        m_db = std::make_unique<core::Database>(m_settings.database, u"bench"_s);
        m_db->open();
        m_businessDay = std::make_unique<core::BusinessDay>(m_settings, m_clock);
        if (!m_businessDay->start())
            throw std::runtime_error(m_businessDay->stopText().toStdString());
        m_log = std::make_unique<core::OperationLog>(m_settings, m_clock, m_prompt, m_businessDay->day());
        m_log->open();
    }

    double reflect(const Work& work) {
        scanload::ScanloadSettings options = scanload::ScanloadSettings::from(m_settings);
        options.eosUse = false; // slips and log records only: no EOS file, no FAX list
        const core::StoreServices services{m_settings, m_registry, *m_db, m_clock, m_prompt, m_shell};
        scanload::Reflect::forgetMark(m_settings); // every round orders the same staged lines anew
        scanload::Reflect reflect(services, options, *m_businessDay, *m_log, nullptr);
        QElapsedTimer t;
        t.start();
        const scanload::ReflectOutcome r =
            reflect.run({work.staff, work.delivery.toString(u"yyyy/MM/dd"_s), work.shop});
        const double ms = msSince(t);
        for (const auto& e : m_prompt.entries)
            say(u"  prompt (%1): %2"_s.arg(e.kind, e.text));
        m_prompt.clear();
        if (r.status != scanload::ReflectOutcome::Status::Done)
            throw std::runtime_error((u"not reflected: "_s + r.message).toStdString());
        if (r.lines != qint64(work.rows.size()))
            throw std::runtime_error("the reflect wrote another number of lines than were staged");
        return ms;
    }

private:
    QTemporaryDir m_tmp;
    core::Settings m_settings;
    QDate m_day;
    plat::FixedClock m_clock;
    plat::RecordingPrompt m_prompt;
    plat::Registry m_registry;
    plat::RecordingShellOpener m_shell;
    std::unique_ptr<core::Database> m_db;
    std::unique_ptr<core::BusinessDay> m_businessDay;
    std::unique_ptr<core::OperationLog> m_log;
};

// ---------------------------------------------------------------------------------------- floor
// The same reflect on the engine's C interface: the staff and shop read, the staged lines grouped
// by supplier, goods and price with the supplier's name and trade kind, and per slip of 200 lines
// one write transaction that takes a serial the day has not used, reads each line's goods with its
// stock and maker code, appends the order rows as the reflect leaves them (not printed, maker code
// "0" when the maker master lacks it, no barcode) with one-row statements prepared once, reads the
// open sums of the slip's staged groups and marks their rows with the slip number (one statement
// each, the groups as arrays on PostgreSQL, as pairs on SQLite), and records the slip's file
// steps; after the commit the slip's log records (one 128-byte slip record and a
// 64-byte record per line, appended under the file lock without a sync, as the log is written)
// and the record of the steps removed. On PostgreSQL the statements of each step go out as one
// pipeline.
std::string text(const QString& s) {
    return s.toStdString();
}

class FloorReflect {
    struct Line {
        std::string goods;
        std::int64_t price, qty, amount;
    };
    struct Group {
        std::int64_t code;
        floorc::Value name;
        std::vector<Line> lines;
    };

public:
    FloorReflect(std::unique_ptr<floorc::Db> db, bool arrays, const QString& folder, const core::Settings& s,
                 const Work& work)
        : m_db(std::move(db)), m_arrays(arrays), m_work(work), m_station(s.station),
          m_shopCode(text(s.shopCode)), m_day(text(work.day.toString(u"yyyyMMdd"_s))),
          m_dayIso(text(work.day.toString(u"yyyy-MM-dd"_s))),
          m_deliveryIso(text(work.delivery.toString(u"yyyy-MM-dd"_s))) {
        floorc::Db& d = *m_db;
        m_staff = d.prepare("SELECT 担当者コード, 担当者名 FROM Staff WHERE 担当者コード = ?1");
        m_shops = d.prepare("SELECT ＳＨＯＰコード, 店舗名 FROM Shop ORDER BY ＳＨＯＰコード");
        m_count = d.prepare("SELECT COUNT(*), COUNT(反映伝票番号) FROM Scanload");
        m_staged = d.prepare(
            "SELECT g.code, g.goods, g.price, g.qty, g.amount, sh.仕入先名１ FROM (SELECT 仕入先コード AS "
            "code, 商品コード AS goods, 単価 AS price, SUM(数量) AS qty, SUM(合計金額) AS amount FROM "
            "Scanload WHERE 反映伝票番号 IS NULL GROUP BY 仕入先コード, 商品コード, 単価) g LEFT JOIN Shiire "
            "sh ON sh.仕入先コード = "
            "g.code ORDER BY g.code, g.goods, g.price");
        m_kind = d.prepare("SELECT 取引区分 FROM Shiire WHERE 仕入先コード = ?1");
        m_due = d.prepare("SELECT 記録番号 FROM SlipFileSteps WHERE レジ番号 = ?1");
        m_used = d.prepare("SELECT 1 FROM Hattyu WHERE 発注番号 IN (?1, ?2, ?3, ?4) LIMIT 1");
        // The highest slip number of one kind of the day: one descent of the index.
        m_highest = d.prepare("SELECT MAX(発注番号) FROM Hattyu WHERE 発注番号 >= ?1 AND 発注番号 < ?2");
        m_goods = d.prepare(
            "SELECT g.ＪＡＮ, g.インストアコード, g.バーコード, g.型番１, g.型番２, g.商品名, g.商品名サブ, "
            "g.メーカー, g.仕入先コード, g.ジャンルサブ, g.金額１, g.金額２, g.金額３, g.金額４, g.金額５, "
            "g.金額６, g.金額７, g.金額８, g.金額９, g.金額１０, "
            "(SELECT MIN(m.メーカーコード) FROM Maker m WHERE m.メーカー名 = g.メーカー), s.在庫, s.在庫金額 "
            "FROM GoodsMst g LEFT JOIN GoodsSub s ON s.商品コード = g.商品コード WHERE g.商品コード = ?1");
        m_max = d.prepare("SELECT MAX(処理ナンバー) FROM Hattyu");
        std::string marks;
        for (int i = 1; i <= 28; ++i)
            marks += (i > 1 ? ", ?" : "?") + std::to_string(i);
        m_insert = d.prepare(
            "INSERT INTO Hattyu (処理ナンバー, 発注番号, ＪＡＮ, 商品コード, インストアコード, 発注単価, "
            "型番1, "
            "型番2, 商品名, メーカーコード, メーカー名, 仕入先コード, 仕入先名, 担当者, レジ番号, 行番号, "
            "自店コード, バーコード, 取込日, 発注数, 発注金額, 発注日, 合計仕入数, 合計仕入金額, 入力発注日, "
            "入荷予定日, 納入先店舗コード, 印刷済みフラグ) VALUES (" +
            marks + ")");
        // The staged groups of a slip: from ?2 on (?3 on for the mark) as two arrays, or as pairs.
        const auto groups = [&](int first) {
            if (m_arrays)
                return "(SELECT * FROM unnest(CAST(?" + std::to_string(first) + " AS TEXT[]), CAST(?" +
                       std::to_string(first + 1) + " AS BIGINT[])))";
            std::string pairs;
            for (int i = 0; i < SlipLines; ++i)
                pairs += (i > 0 ? ", (?" : "(?") + std::to_string(first + 2 * i) + ", ?" +
                         std::to_string(first + 2 * i + 1) + ")";
            return "(VALUES " + pairs + ")";
        };
        m_open =
            d.prepare("SELECT 商品コード, 単価, SUM(数量), SUM(合計金額), MIN(テキスト種別), "
                      "MIN(テキスト取込日) FROM Scanload WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?1 "
                      "AND (商品コード, 単価) IN " +
                      groups(2) + " GROUP BY 商品コード, 単価");
        m_mark =
            d.prepare("UPDATE Scanload SET 反映伝票番号 = ?1 WHERE 反映伝票番号 IS NULL AND 仕入先コード = "
                      "?2 AND (商品コード, 単価) IN " +
                      groups(3));
        m_stepsId = d.prepare("SELECT COALESCE(MAX(記録番号), 0) + 1 FROM SlipFileSteps");
        m_stepsInsert = d.prepare(
            "INSERT INTO SlipFileSteps (記録番号, レジ番号, プロセス番号, 営業日, 伝票番号, ログ位置, "
            "ログ内容, ログ済, 日報内容) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL)");
        m_stepsDone = d.prepare("DELETE FROM SlipFileSteps WHERE 記録番号 = ?1");
        QDir().mkpath(folder);
        m_log = text(folder) + "/floor.log";
    }

    double run() {
        floorc::Db& d = *m_db;
        QElapsedTimer t;
        t.start();
        floorc::Rows staff, shops, count, staged;
        d.queue(m_staff, {m_work.staff.toLongLong()}, &staff);
        d.queue(m_shops, {}, &shops);
        d.queue(m_count, {}, &count);
        d.queue(m_staged, {}, &staged);
        d.flush();
        if (staff.empty() || shops.empty() || staged.empty())
            throw std::runtime_error("the floor's store lacks the staff, the shop or the staged lines");
        std::vector<Group> groups;
        for (const floorc::Row& r : staged) {
            const std::int64_t code = std::stoll(*r[0]);
            if (groups.empty() || groups.back().code != code)
                groups.push_back({code, val(r[5]), {}});
            groups.back().lines.push_back({*r[1], std::stoll(*r[2]), std::stoll(*r[3]), std::stoll(*r[4])});
        }
        std::vector<floorc::Rows> kinds(groups.size());
        for (size_t i = 0; i < groups.size(); ++i)
            d.queue(m_kind, {groups[i].code}, &kinds[i]);
        d.flush();
        floorc::appendLog(m_log, 64); // the start event

        for (const Group& g : groups)
            for (size_t from = 0; from < g.lines.size(); from += SlipLines)
                slip(g, g.lines, from, std::min(g.lines.size(), from + SlipLines));
        floorc::appendLog(m_log, 64); // the end event
        return msSince(t);
    }

private:
    void slip(const Group& g, const std::vector<Line>& lines, size_t from, size_t to) {
        using floorc::Value;
        floorc::Db& d = *m_db;
        floorc::Rows due;
        d.queue(m_due, {std::int64_t(m_station)}, &due);
        d.flush();

        d.beginWrite();
        // The serial after the last slip's, as the program takes it: when the day has used it (the
        // day's first slips), 1 + the highest serial the day has used under any slip kind.
        const auto fourDigits = [](int serial) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04d", serial);
            return std::string(digits);
        };
        floorc::Rows used;
        const std::string candidate = fourDigits(m_serial);
        d.queue(m_used,
                {m_day + "0" + candidate, m_day + "1" + candidate, m_day + "2" + candidate,
                 m_day + "3" + candidate},
                &used);
        d.flush();
        if (!used.empty()) {
            int highest = 0;
            for (char kind = '0'; kind <= '3'; ++kind) {
                floorc::Rows max;
                d.queue(m_highest, {m_day + kind, m_day + char(kind + 1)}, &max);
                d.flush();
                if (!max.empty() && max[0][0] && max[0][0]->size() == 13)
                    highest = std::max(highest, std::stoi(max[0][0]->substr(9, 4)));
            }
            m_serial = highest + 1;
        }
        const std::string number = m_day + "0" + fourDigits(m_serial);
        const int serial = m_serial++;
        floorc::Rows max;
        d.queue(m_max, {}, &max);
        std::vector<floorc::Rows> goods(to - from);
        for (size_t i = from; i < to; ++i)
            d.queue(m_goods, {lines[i].goods}, &goods[i - from]);
        d.flush();

        std::int64_t n = max.at(0)[0] ? std::stoll(*max.at(0)[0]) + 1 : 1;
        std::string steps = "{\"slip\":{\"serial\":" + std::to_string(serial) + ",\"slipNumber\":\"" +
                            number + "\"},\"lines\":[";
        for (size_t i = from; i < to; ++i) {
            const Line& l = lines[i];
            const floorc::Row& r = goods[i - from].at(0);
            const std::int64_t amount = l.qty * l.price;
            d.queue(m_insert, {n++,
                               number,
                               val(r[0]),
                               l.goods,
                               val(r[1]),
                               l.price,
                               val(r[3]),
                               val(r[4]),
                               val(r[5]),
                               r[20] ? Value(*r[20]) : Value(std::string("0")),
                               val(r[7]),
                               g.code,
                               g.name,
                               text(m_work.staff),
                               std::int64_t(m_station),
                               std::int64_t(i - from + 1),
                               m_shopCode,
                               std::string(),
                               m_dayIso,
                               l.qty,
                               amount,
                               m_dayIso,
                               std::int64_t(0),
                               std::int64_t(0),
                               m_dayIso,
                               m_deliveryIso,
                               text(m_work.shop),
                               std::string("0")});
            // The line as the record of the file steps keeps it.
            steps += "{\"serial\":" + std::to_string(serial) + ",\"kind\":0,\"flag\":0,\"code\":\"" +
                     l.goods + "\",\"second\":\"" + opt(r[0]) + "\",\"price\":" + std::to_string(l.price) +
                     ",\"quantity\":" + std::to_string(l.qty) + ",\"amount\":" + std::to_string(amount) +
                     ",\"stock\":" + (r[21] ? *r[21] : "0") + ",\"unitCost\":0,\"master\":" + opt(r[12]) +
                     ",\"group\":" + opt(r[9]) + "}" + (i + 1 < to ? "," : "");
        }
        steps += "]}";
        // The slip's staged rows: still open as planned, then marked with its number.
        std::vector<floorc::Value> keys;
        if (m_arrays) {
            std::string codes = "{", prices = "{";
            for (size_t i = from; i < to; ++i) {
                codes += (i > from ? ",\"" : "\"") + lines[i].goods + "\"";
                prices += (i > from ? "," : "") + std::to_string(lines[i].price);
            }
            keys = {codes + "}", prices + "}"};
        } else {
            for (size_t i = 0; i < size_t(SlipLines); ++i) {
                const Line& l = lines[std::min(from + i, to - 1)];
                keys.push_back(l.goods);
                keys.push_back(l.price);
            }
        }
        std::vector<floorc::Value> open = {g.code};
        open.insert(open.end(), keys.begin(), keys.end());
        floorc::Rows sums;
        d.queue(m_open, open, &sums);
        d.flush();
        if (sums.size() != to - from)
            throw std::runtime_error("the floor's staged rows are not open as planned");
        std::vector<floorc::Value> mark = {number, g.code};
        mark.insert(mark.end(), keys.begin(), keys.end());
        d.queue(m_mark, mark);
        floorc::Rows id;
        d.queue(m_stepsId, {}, &id);
        d.flush();
        const std::int64_t stepsId = std::stoll(*id.at(0)[0]);
        d.queue(m_stepsInsert,
                {stepsId, std::int64_t(m_station), std::int64_t(QCoreApplication::applicationPid()), m_day,
                 number, std::int64_t(0), steps, std::string("0")});
        d.flush();
        d.commit();

        floorc::appendLog(m_log, 128 + 64 * (to - from));
        d.queue(m_stepsDone, {stepsId});
        d.flush();
    }

    static std::string opt(const std::optional<std::string>& v) { return v ? *v : std::string(); }
    static floorc::Value val(const std::optional<std::string>& v) {
        return v ? floorc::Value(*v) : floorc::Value{};
    }

    std::unique_ptr<floorc::Db> m_db;
    bool m_arrays;
    const Work& m_work;
    int m_station;
    std::string m_shopCode, m_day, m_dayIso, m_deliveryIso, m_log;
    int m_serial = 1;
    int m_staff, m_shops, m_count, m_staged, m_kind, m_due, m_used, m_highest, m_goods, m_max, m_insert,
        m_open, m_mark, m_stepsId, m_stepsInsert, m_stepsDone;
};

// The order rows of the business day, field by field, as text: ours and the floor must agree.
std::vector<QString> dayRows(core::Database& db, const QDate& day) {
    QSqlQuery q =
        db.exec(u"SELECT 処理ナンバー, 発注番号, ＪＡＮ, 商品コード, インストアコード, 発注単価, 型番1, "
                u"型番2, 商品名, メーカーコード, メーカー名, 仕入先コード, 仕入先名, 担当者, レジ番号, "
                u"行番号, 自店コード, バーコード, 取込日, 発注数, 発注金額, 発注日, 合計仕入数, "
                u"合計仕入金額, 入力発注日, 入荷予定日, 納入先店舗コード, 印刷済みフラグ, 検品済フラグ "
                u"FROM Hattyu WHERE 発注番号 >= :Day ORDER BY 処理ナンバー"_s,
                {{u":Day"_s, day.toString(u"yyyyMMdd"_s)}});
    std::vector<QString> rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 29; ++i)
            fields << (q.value(i).isNull() ? u"NULL"_s : q.value(i).toString());
        rows.push_back(fields.join(u'|'));
    }
    return rows;
}

// Removes the order rows of the business day (the demo's first slips of the day among them) and
// opens the staged rows they ordered again, and on PostgreSQL their dead row versions.
void forgetDay(core::Database& db, const QDate& day) {
    db.exec(u"DELETE FROM Hattyu WHERE 発注番号 >= :Day"_s, {{u":Day"_s, day.toString(u"yyyyMMdd"_s)}});
    db.exec(u"UPDATE Scanload SET 反映伝票番号 = NULL"_s);
    if (db.config().engine == core::DatabaseConfig::Engine::Postgres) {
        db.exec(u"VACUUM Hattyu"_s);
        db.exec(u"VACUUM Scanload"_s);
    }
}

void runEngine(const QString& engine, Station& station, FloorReflect& floor,
               const core::DatabaseConfig& floorDb, const Work& work, int rounds) {
    station.open();
    std::vector<double> ours, floors;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(station.reflect(work));
        floors.push_back(floor.run());
        if (round == 0) {
            core::Database check(floorDb, u"check"_s);
            check.open();
            const std::vector<QString> a = dayRows(station.db(), work.day), b = dayRows(check, work.day);
            if (a != b) {
                for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                    if (a[i] != b[i]) {
                        say(u"  ours:  "_s + a[i] + u"\n  floor: "_s + b[i]);
                        break;
                    }
                throw std::runtime_error("the floor wrote other rows than the reflect (" +
                                         std::to_string(a.size()) + " / " + std::to_string(b.size()) + ")");
            }
        }
        // The next round starts from the same store: the day's slips go again (not timed).
        core::Database floorRows(floorDb, u"reset"_s);
        floorRows.open();
        for (core::Database* db : {&station.db(), &floorRows})
            forgetDay(*db, work.day);
        say(u"  %1 round %2: ours %3 ms, floor %4 ms"_s.arg(engine)
                .arg(round + 1)
                .arg(ours.back(), 0, 'f', 0)
                .arg(floors.back(), 0, 'f', 0));
    }
    const double o = median(ours), f = median(floors);
    bench::printFigure(u"reflect/staged_100k/"_s + engine, o, f, 0);
}

// The staged lines: supplier k takes 2,000 distinct goods of the store, each staged once with a
// quantity of 1 to 9 at its order price, so the reflect writes 100,000 lines in 500 slips.
Work makeWork(const core::Settings& base) {
    Work w;
    core::Database db(base.database, u"demo"_s);
    db.open();
    std::vector<std::pair<QString, qint64>> goods;
    QSqlQuery q = db.exec(u"SELECT 商品コード, 金額３ FROM GoodsMst ORDER BY 商品コード"_s);
    while (q.next())
        goods.emplace_back(q.value(0).toString(), std::max<qint64>(1, q.value(1).toLongLong()));
    if (goods.size() < size_t(LinesPerSupplier))
        throw std::runtime_error("the store holds fewer goods than a supplier's staged lines");
    std::vector<qint64> suppliers;
    QSqlQuery s = db.exec(u"SELECT DISTINCT 仕入先コード FROM Shiire ORDER BY 仕入先コード"_s);
    while (s.next() && suppliers.size() < size_t(Suppliers))
        suppliers.push_back(s.value(0).toLongLong());
    for (qint64 code = 1; suppliers.size() < size_t(Suppliers); ++code) // a store with fewer suppliers
        if (std::find(suppliers.begin(), suppliers.end(), code) == suppliers.end())
            suppliers.push_back(code);
    w.staff = db.scalar(u"SELECT MIN(担当者コード) FROM Staff"_s).toString();
    w.shop = db.scalar(u"SELECT MIN(ＳＨＯＰコード) FROM Shop"_s).toString();
    w.day = QDate::fromString(base.readBusinessDay(), u"yyyy/MM/dd"_s);
    w.delivery = w.day.addDays(3);
    for (int k = 0; k < Suppliers; ++k)
        for (int i = 0; i < LinesPerSupplier; ++i) {
            const auto& [code, price] = goods[(size_t(k) * LinesPerSupplier + size_t(i)) % goods.size()];
            const qint64 qty = 1 + i % 9;
            w.rows.push_back({suppliers[size_t(k)], code, qty, price, qty * price, 0, w.day});
        }
    return w;
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    QCoreApplication app(argc, argv);
    const std::optional<BenchArgs> parsed = BenchArgs::parse(app.arguments(), 3, "reflect_bench");
    if (!parsed)
        return 2;
    const QString& storeDir = parsed->storeDir;
    const QString& pg = parsed->pg;
    const QString& pgUser = parsed->pgUser;
    const QString& pgMaster = parsed->pgMaster;
    const int rounds = parsed->rounds;
    return bench::guarded([&] {
        const core::Settings base =
            core::Settings::loadFrom(core::Program::Scanload, storeDir, plat::Registry::fromFile(QString()));
        const Work work = makeWork(base);
        say(u"store %1: %2 staged lines, business day %3"_s.arg(storeDir)
                .arg(work.rows.size())
                .arg(work.day.toString(u"yyyy/MM/dd"_s)));
        {
            core::DatabaseConfig cfg;
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            Station station(base, cfg, work.day);
            cfg.path = station.dataDir() + u"/VMPOS.sqlite"_s;
            station.settings().database = cfg;
            core::DatabaseConfig fc = cfg;
            fc.path = station.folder() + u"/floor.sqlite"_s;
            if (!QFile::copy(base.database.path, cfg.path) || !QFile::copy(base.database.path, fc.path))
                throw std::runtime_error("cannot copy the SQLite store");
            stage(cfg, work);
            stage(fc, work);
            FloorReflect floor(floorc::openSqlite(fc.path.toStdString()), false,
                               station.folder() + u"/floor"_s, station.settings(), work);
            runEngine(u"sqlite"_s, station, floor, fc, work, rounds);
        }
        if (!pg.isEmpty())
            benchpg::withCopies(pg, pgUser, pgMaster, u"reflect"_s, base.database.path,
                                [&](const core::DatabaseConfig& cfg, const core::DatabaseConfig& fc) {
                                    stage(cfg, work);
                                    stage(fc, work);
                                    Station station(base, cfg, work.day);
                                    FloorReflect floor(floorc::openPostgres(benchpg::conninfo(fc)), true,
                                                       station.folder() + u"/floor"_s, station.settings(),
                                                       work);
                                    runEngine(u"postgres"_s, station, floor, fc, work, rounds);
                                });
    });
}
