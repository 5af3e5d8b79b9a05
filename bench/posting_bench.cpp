// Posting benchmark: orders of 20, 200 and 2,000 lines, a purchase against each and a return of as
// many lines, on a demo store with its history, each beside its floor measured in the same run on
// its own copy of the store: the same reads, rows, stock changes and file work written straight
// on libsqlite3 / libpq (FloorPosting). Up to 200 lines (what a slip holds) ours is PostSlip, the
// whole F10 sequence with the operation log, the daily report and the slip counter; at 2,000
// lines it is the posting's database work alone, and so is the floor. A first round warms up.
//
//   posting_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//                 [--sizes 20,200,2000] [--no-sqlite]
//
// DIR is a demo installation (storedb demo DIR --goods N --transactions M). With --pg the store is
// copied into PostgreSQL (COPY), and ours and the floor each work on a copy of that database;
// with --pg-master the copy is kept under that name and reused by later runs.
// Prints "posting/CASE_LINES/ENGINE: ours=… floor=… ratio=…", medians in milliseconds.

#include <core/orders/PurchaseWeek.h>
#include <platform/Clock.h>
#include <procura/LineRules.h>
#include <procura/SlipHeader.h>
#include <procura/SlipLoader.h>
#include <procura/SlipPosting.h>

#include "BenchArgs.h"
#include "BenchFrame.h"
#include "FloorDb.h"
#include "FloorPosting.h"
#include "PgStores.h"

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
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;
using floorc::FloorLine;
using floorc::FloorPosting;
using orders::Mode;

namespace {

// Counts only recorded rounds: the warm-up comes on top, so a large size runs four times and gives
// three figures. With rounds at 15, the 20- and 200-line cases give 15 figures and the 2,000-line
// case 3.
constexpr int LargeRounds = 3;

using bench::say;

// Works on its own copy, so the caller's figures keep their round order. With an even count it
// takes the upper of the two middle values: 1, 2, 3, 4 gives 3. Without figures it gives 0, which
// is what a run with nothing but the warm-up would print.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// main fills these once and both engines draw from the same list. The price is at least 1 by then,
// so no line is posted at a zero amount because of its master row.
struct GoodsRow {
    QString code;
    qint64 price = 0;
};

// One engine's store: the settings pointing at it, the day files, and what the start-up keeps.
class Store {
public:
    // Points a copy of the demo's settings at a temporary folder, so files are written there and
    // not in the demo installation. The folders must be made before the files in them. The
    // database settings given here may still be incomplete, as long as they are final before
    // open(): the SQLite path depends on dataDir(), which exists only once the store is built.
    Store(const core::Settings& base, const core::DatabaseConfig& db, const QString& dayText)
        : m_settings(base), m_day(QDate::fromString(dayText, u"yyyyMMdd"_s)) {
        m_settings.inst.installDir = m_tmp.path();
        m_settings.inst.dataDir = m_tmp.path() + u"/DATA"_s;
        m_settings.database = db;
        QDir().mkpath(m_settings.inst.dayFolder());
        QDir().mkpath(m_settings.inst.stationFolder());
        // The ini wants the day with slashes, so 20080501 is written as 2008/05/01; main takes the
        // slashes out again when it reads the demo's own day.
        writeFile(m_settings.inst.commonIni(),
                  "[Kihon]\r\nBusinessDay=" + m_day.toString(u"yyyy/MM/dd"_s).toLatin1() + "\r\n");
        writeFile(m_settings.inst.numwriteIni(), "[Bill]\r\nBillNumber=1\r\n");
        writeFile(m_settings.inst.dailyReport(dayText, m_settings.shopCode), QByteArray(65536, '\0'));
        // The clock stands still at ten o'clock on the demo's business day, so the date of the run
        // has no influence on what is posted.
        m_clock.set(QDateTime(m_day, QTime(10, 0)));
    }
    QString dataDir() const { return m_settings.inst.dataDir; }
    core::Settings& settings() { return m_settings; }

    // Has to run before db() or post(), which use the pointers made here. The order matters: the
    // log is given the day of a business day that has started, and the report is given the log.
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

    // Posts one slip through the whole sequence and puts its milliseconds into ms. Building the
    // SlipPosting stays outside the measured time, while turning the header into its posting form
    // counts as part of it.
    procura::PostSlipResult post(const procura::SlipHeader& h, const procura::SlipGrid& g, double* ms) {
        const core::StoreServices services{m_settings, m_registry, *m_db, m_clock, m_prompt, m_shell};
        procura::SlipPosting p(services, {*m_businessDay, *m_log, *m_report, nullptr}, {});
        QElapsedTimer t;
        t.start();
        procura::PostSlipResult r = p.run(h.posting(), g);
        *ms = double(t.nsecsElapsed()) / 1e6;
        // The recorded prompts are shown after the time is taken, so console output does not add
        // to it, and are then cleared, or the next slip would show them again.
        for (const auto& e : m_prompt.entries)
            say(u"  prompt (%1): %2"_s.arg(e.kind, e.text));
        m_prompt.clear();
        // A refused slip would leave a short, meaningless time among the figures, and a later step
        // may need its number, so the run stops with the posting's own message.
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

    // Declared first and so destroyed last: the database, the log and the report are gone before
    // the folder holding their files is removed.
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

std::string text(const QString& s) {
    return s.toStdString();
}

// Both lists grow together, one entry per counted round, so entries at the same index come from
// the same round and the same goods.
struct Figures {
    std::vector<double> ours, floor;
};

// ours: SlipPosting (the whole F10 sequence with its files) up to the 200 lines a slip holds; beyond
// that, the posting's database work alone (SlipWriter in one write transaction), with the floor
// likewise without files.
struct Ours {
    Store& store;
    const core::Settings& s;
    orders::SupplierRecord supplier;
    orders::ShopRecord shop;
    orders::StaffRecord staff;
    procura::LineOptions options;

    // Supplier, shop and staff are the same for each slip, so the cases differ in their mode and
    // lines and not in who is involved.
    procura::SlipHeader header(Mode mode) const {
        procura::SlipHeader h;
        h.reset(mode, store.day(), 1);
        h.supplier = supplier;
        h.shop = shop;
        h.staff = staff;
        return h;
    }
    // Fills the grid as if the lines had been typed. Grid rows count from 1 and the vector from 0,
    // so row 1 takes lines[0]. The caller keeps the count within SlipGrid::RowCount; longer slips
    // go through postLarge.
    procura::SlipGrid grid(Mode mode, const std::vector<GoodsRow>& lines) const {
        procura::SlipGrid g(s.stocking());
        for (int r = 1; r <= int(lines.size()); ++r) {
            const GoodsRow& line = lines[size_t(r - 1)];
            g.setNumber(r, procura::SlipGrid::No, r);
            g.setCell(r, g.codeColumn(), line.code);
            // Stock and outstanding are set to plain zeros here, not looked up in the store, so
            // preparing the grid costs no reads.
            g.setCell(r, procura::SlipGrid::Stock, u"0"_s);
            g.setCell(r, procura::SlipGrid::Outstanding, u"0"_s);
            g.setNumber(r, procura::SlipGrid::Quantity, 1);
            g.setNumber(r, procura::SlipGrid::Price, line.price);
            g.setNumber(r, procura::SlipGrid::Amount, procura::LineRules::lineAmount(mode, 1, line.price, 0));
        }
        // Comes after the loop because the totals depend on the finished rows. The second argument
        // is false for a slip entered from nothing; the purchase loaded from an order passes true.
        procura::LineRules(mode, false, options).recomputeTotals(g);
        return g;
    }
    // Returns the slip number and the first processing number.
    std::pair<QString, qint64> postLarge(Mode mode, const std::vector<GoodsRow>& lines, const QString& order,
                                         qint64 orderFirst, int serial, double* ms) {
        // The slip is built directly, without header or grid, because a grid cannot hold this many
        // lines. An empty order number and an orderFirst of 0 mean that no order stands behind it.
        orders::PostingSlip slip;
        slip.mode = mode;
        slip.businessDay = store.day();
        slip.today = store.day();
        slip.serial = serial;
        slip.loadedSlipNumber = order;
        slip.orderDate = store.day();
        slip.purchaseDate = store.day();
        slip.supplierCode = supplier.code;
        slip.supplierName = supplier.name;
        slip.shopCode = shop.code;
        slip.staffCode = staff.codeText();
        for (size_t i = 0; i < lines.size(); ++i) {
            orders::PostingLine l;
            l.row = int(i) + 1;
            l.goodsCode = lines[i].code;
            l.quantity = 1;
            l.price = lines[i].price;
            // Relies on an order's lines having consecutive processing numbers in line order: with
            // a first number of 1001, the third line gets 1003. A purchase must therefore pass the
            // order's lines unchanged and in the same sequence.
            if (orderFirst)
                l.processingNumber = orderFirst + qint64(i);
            slip.lines.push_back(l);
        }
        // The clock starts once the slip is built and stops after the commit, so opening the
        // transaction and making it durable both count.
        QElapsedTimer t;
        t.start();
        core::WriteTransaction tx(store.db());
        const orders::PostingResult r = orders::SlipWriter(store.db(), s).post(slip);
        tx.commit();
        *ms = double(t.nsecsElapsed()) / 1e6;
        return {r.slipNumber, r.firstProcessingNumber};
    }
};

void runEngine(const QString& engine, Store& store, FloorPosting& floor, const std::vector<GoodsRow>& goods,
               int rounds, const std::vector<int>& sizes) {
    store.open();
    core::Database& db = store.db();
    const core::Settings& s = store.settings();
    const auto first = [&](const QString& sql) { return db.scalar(sql); };
    // The codes are read from the store so that they exist in its master tables; the names are
    // fixed labels. The values follow the member order of Ours, so reordering its members would
    // mix them up.
    Ours ours{store,
              s,
              {first(u"SELECT MIN(仕入先コード) FROM Shiire"_s).toLongLong(), u"仕入先"_s},
              {first(u"SELECT MIN(ＳＨＯＰコード) FROM Shop"_s).toString(), u"店"_s},
              {first(u"SELECT MIN(担当者コード) FROM Staff"_s).toLongLong(), u"担当"_s},
              procura::LineOptions::from(s)};

    // A fixed seed, made anew for each engine: with the same goods, sizes and rounds, SQLite and
    // PostgreSQL post the same lines in the same sequence and their figures can be compared.
    QRandomGenerator rng(20080501);
    // Draws goods at random and draws again when a code has already been taken, so a slip holds no
    // goods twice. The store must have at least count different codes, since the loop ends only
    // when that many are found.
    const auto pick = [&](int count) {
        std::vector<GoodsRow> chosen;
        std::set<QString> seen;
        while (chosen.size() < size_t(count)) {
            const GoodsRow& g = goods[rng.bounded(quint32(goods.size()))];
            if (seen.insert(g.code).second)
                chosen.push_back(g);
        }
        return chosen;
    };
    const auto floorLines = [](const std::vector<GoodsRow>& lines) {
        std::vector<FloorLine> out;
        for (const GoodsRow& g : lines)
            out.push_back({text(g.code), 1, g.price});
        return out;
    };

    std::map<QString, Figures> figures;
    // Keeps the names in the order they first ran. The map sorts by text and would group the
    // output by kind; this list prints order, purchase and return together for each size.
    std::vector<QString> names;
    // postLarge takes its serial from the caller, so it is counted here. A large round uses two:
    // 5001 for the first order, 5002 for the first return, then 5003 and 5004 in the next round.
    // The purchase is passed 0.
    int largeSerial = 5000;
    for (int round = 0; round <= rounds; ++round) { // round 0 warms up and is not counted
        for (int size : sizes) {
            // The quadratic cost of our largest statements makes a 2,000-line round take seconds:
            // a few of them give a stable median.
            if (size > procura::SlipGrid::RowCount && round > LargeRounds)
                continue;
            const auto record = [&](const QString& kind, double o, double f) {
                const QString name = u"posting/%1_%2/%3"_s.arg(kind).arg(size).arg(engine);
                if (round == 0) {
                    if (!figures.count(name))
                        names.push_back(name);
                    // Creates the empty entry without adding the warm-up's times, so the name is
                    // still printed if no counted round follows.
                    figures[name];
                    return;
                }
                figures[name].ours.push_back(o);
                figures[name].floor.push_back(f);
            };
            const bool large = size > procura::SlipGrid::RowCount;
            const std::vector<GoodsRow> orderLines = pick(size), returnLines = pick(size);
            double ms = 0, fms = 0;
            // Ours and the floor number their rows in separate stores, so each keeps the first
            // processing number of its own order and hands it to its own purchase.
            std::int64_t floorFirst = 0, floorOrderFirst = 0;
            QString orderNo, purchaseNo, returnNo;
            qint64 orderFirst = 0;
            if (!large) {
                const procura::PostSlipResult order =
                    store.post(ours.header(Mode::Order), ours.grid(Mode::Order, orderLines), &ms);
                orderNo = order.slipNumber;
            } else {
                std::tie(orderNo, orderFirst) =
                    ours.postLarge(Mode::Order, orderLines, {}, 0, ++largeSerial, &ms);
            }
            // The floor runs second because it posts under the slip number ours has just been
            // given. It gets the same lines, and !large switches its file work off where ours has
            // none either.
            fms = floor.post(Mode::Order, floorLines(orderLines), text(orderNo), 0, !large, &floorOrderFirst);
            record(u"order"_s, ms, fms);

            // The order is read back from the store as a purchase starts in the program. Loading,
            // applying it to the header and receiving the lines must happen in this sequence, and
            // none of it is timed: ms covers store.post alone.
            if (!large) {
                procura::SlipHeader h = ours.header(Mode::Purchase);
                procura::SlipGrid g(s.stocking());
                const procura::SlipLoad load = procura::SlipLoader(db, s).load(orderNo, Mode::Purchase, g);
                if (!load.loaded())
                    throw std::runtime_error((u"cannot load "_s + load.message).toStdString());
                h.applyLoad(load);
                h.slipNumberText = orderNo;
                procura::LineRules(Mode::Purchase, true, ours.options).receiveAll(g);
                purchaseNo = store.post(h, g, &ms).slipNumber;
            } else {
                purchaseNo = ours.postLarge(Mode::Purchase, orderLines, orderNo, orderFirst, 0, &ms).first;
            }
            fms = floor.post(Mode::Purchase, floorLines(orderLines), text(purchaseNo), floorOrderFirst,
                             !large, &floorFirst);
            record(u"purchase_against_order"_s, ms, fms);

            // The return stands alone, with goods drawn separately from the order's, no order
            // number and no processing numbers to refer to.
            if (!large)
                returnNo = store.post(ours.header(Mode::Return), ours.grid(Mode::Return, returnLines), &ms)
                               .slipNumber;
            else
                returnNo = ours.postLarge(Mode::Return, returnLines, {}, 0, ++largeSerial, &ms).first;
            fms = floor.post(Mode::Return, floorLines(returnLines), text(returnNo), 0, !large, &floorFirst);
            record(u"return"_s, ms, fms);
        }
    }
    for (const QString& name : names) {
        const Figures& f = figures[name];
        const double o = median(f.ours), fl = median(f.floor);
        bench::printFigure(name, o, fl, 2);
    }
    // Brings out this engine's figures before the next engine starts, also when the output goes to
    // a pipe or file and is buffered.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    QCoreApplication app(argc, argv);
    const std::optional<BenchArgs> parsed = BenchArgs::parse(app.arguments(), 15, "posting_bench");
    if (!parsed)
        return 2;
    const QString& storeDir = parsed->storeDir;
    const QString& pg = parsed->pg;
    const QString& pgUser = parsed->pgUser;
    const QString& pgMaster = parsed->pgMaster;
    const int rounds = parsed->rounds;
    // Line counts to post, and whether SQLite runs: for looking at one case at a time.
    std::vector<int> sizes = {20, 200, 2000};
    bool sqlite = true;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        // Replaces the default sizes. Entries that are not positive numbers are dropped, so
        // "20,x,-5,200" leaves 20 and 200; if nothing is left, no slip is posted.
        if (args[i] == u"--sizes"_s && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& n : args[i + 1].split(u',', Qt::SkipEmptyParts))
                if (n.toInt() > 0)
                    sizes.push_back(n.toInt());
        } else if (args[i] == u"--no-sqlite"_s) {
            sqlite = false;
        }
    }
    return bench::guarded([&] {
        core::Settings base =
            core::Settings::loadFrom(core::Program::Procura, storeDir, plat::Registry::fromFile(QString()));
        // Turns 2008/05/01 into 20080501, the form Store and the date parsing below expect.
        const QString day = base.readBusinessDay().remove(u'/');
        const QDate weekSet = orders::parseSettingsDate(base.weekSet);
        // The week is counted from the date in the settings, or is 1 when that date is not valid.
        // It is handed to the floor; ours gets the settings themselves.
        const int week =
            weekSet.isValid() ? orders::weekNumber(weekSet, QDate::fromString(day, u"yyyyMMdd"_s)) : 1;
        std::vector<GoodsRow> goods;
        {
            // The block closes this connection before the file is copied below. A missing, zero or
            // negative price becomes 1.
            core::Database demo(base.database, u"demo"_s);
            demo.open();
            QSqlQuery q = demo.exec(u"SELECT 商品コード, 金額３ FROM GoodsMst"_s);
            while (q.next())
                goods.push_back({q.value(0).toString(), std::max<qint64>(1, q.value(1).toLongLong())});
        }
        say(u"store %1: %2 goods, business day %3"_s.arg(storeDir).arg(goods.size()).arg(day));
        const QDate businessDay = QDate::fromString(day, u"yyyyMMdd"_s);

        if (sqlite) {
            core::DatabaseConfig cfg;
            // Built before its database settings are complete, since the file lies in the folder
            // the store makes. The finished settings are put in before runEngine opens the store.
            Store store(base, cfg, day);
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = store.dataDir() + u"/VMPOS.sqlite"_s;
            store.settings().database = cfg;
            const QString floorPath = store.dataDir() + u"/floor.sqlite"_s;
            // Two copies of the same file, so both sides start from equal data and neither sees
            // the other's slips. QFile::copy does not overwrite, which is no obstacle in a new
            // folder.
            if (!QFile::copy(base.database.path, cfg.path) || !QFile::copy(base.database.path, floorPath))
                throw std::runtime_error("cannot copy the SQLite store");
            FloorPosting floor(floorc::openSqlite(floorPath.toStdString()), store.dataDir() + u"/floor"_s,
                               businessDay, week);
            runEngine(u"sqlite"_s, store, floor, goods, rounds, sizes);
        }
        if (!pg.isEmpty())
            benchpg::withCopies(pg, pgUser, pgMaster, u"posting"_s, base.database.path,
                                [&](const core::DatabaseConfig& cfg, const core::DatabaseConfig& fc) {
                                    // The settings of the copy are complete here, so unlike the
                                    // SQLite case they go straight into the constructor. cfg is
                                    // the copy for ours and fc the one for the floor.
                                    Store store(base, cfg, day);
                                    FloorPosting floor(floorc::openPostgres(benchpg::conninfo(fc)),
                                                       store.dataDir() + u"/floor"_s, businessDay, week);
                                    runEngine(u"postgres"_s, store, floor, goods, rounds, sizes);
                                });
    });
}
