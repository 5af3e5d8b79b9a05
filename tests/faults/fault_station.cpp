// One station of the fault runs: a program posting slips through the same classes as the order
// entry window, on a store installation found through its registry file, as many processes at once.
//   fault_station <registry file> <business day yyyy-MM-dd> post <slips> <most lines> [seed]
//       posts the slips, purchases and orders in turn, each of 1 … <most lines> lines; after each
//       one prints "posted <slip number> <lines>" and appends that line to <data folder>/posted.txt
//   fault_station <registry file> <business day yyyy-MM-dd> reflect <lines>|<handheld file> [seed]
//       stages <lines> lines of suppliers 1 and 2 (or imports the handheld file as Scanload's "新規"
//       does), prints "ready", then reflects them through Scanload's reflect; after a whole reflect
//       appends "<slip number> <lines>" per slip to <data folder>/posted.txt and prints "reflected"
//   fault_station <registry file> <business day yyyy-MM-dd> check [--shared-numbers] [--after-kills]
//       starts as a program does (finishing what an earlier run left undone), then checks the store
//       (see StoreCheck) and prints the figures; exit 0 when it is sound, 1 when not
// Exit codes of post and reflect: 3 the start was refused, 4 a slip was not posted (or the reflect
// or the import stopped), 5 an engine error.
#include <support/StoreCheck.h>

#include <support/PostingRun.h>

#include <scanload/Reflect.h>
#include <scanload/StagingTable.h>
#include <scanload/TextImport.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int post(storetest::PostingRun& run, const QString& postedList, int slips, int mostLines, quint32 seed) {
    QRandomGenerator random(seed);
    const QString goods[] = {postingtest::Choco, postingtest::Chips, postingtest::Cells};
    QFile posted(postedList);
    if (!posted.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        std::fputs("cannot open the posted list\n", stderr);
        return 2;
    }
    for (int i = 0; i < slips; ++i) {
        const orders::Mode mode = (i + seed) % 2 == 0 ? orders::Mode::Purchase : orders::Mode::Order;
        std::vector<postingtest::Line> lines;
        const int count = 1 + int(random.bounded(quint32(mostLines)));
        for (int row = 0; row < count; ++row)
            lines.push_back({goods[random.bounded(3)], 1 + random.bounded(3), 100 + random.bounded(7)});
        const procura::PostSlipResult r =
            run.post(run.header(mode), storetest::PostingRun::grid(mode, lines, run.settings.stocking()));
        if (!r.posted()) {
            std::fprintf(stderr, "not posted: %s | %s\n", qPrintable(r.message),
                         qPrintable(run.prompt.texts().join(u" | "_s)));
            return 4;
        }
        const QByteArray line = QStringLiteral("%1 %2\n").arg(r.slipNumber).arg(count).toLatin1();
        posted.write(line); // one write() with O_APPEND: the stations' lines never mix
        std::fputs(("posted " + line).constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}

// The staged lines of the reflect: <lines> distinct goods and price pairs, two of three for supplier
// 1 and the rest for supplier 2, so the reflect writes several slips of each. Returns the lines of
// the slips it will write, in order (200 a slip, suppliers ascending).
QList<int> stageLines(core::Database& db, int count, quint32 seed, const QDate& day) {
    QRandomGenerator random(seed);
    scanload::StagingTable staging(db);
    staging.ensure();
    staging.clear();
    int first = 0;
    for (int i = 0; i < count; ++i) {
        const bool one = i % 3 != 2;
        first += one ? 1 : 0;
        const QString code =
            one ? (i % 2 == 0 ? postingtest::Choco : postingtest::Chips) : postingtest::Cells;
        const qint64 q = 1 + random.bounded(5);
        const qint64 price = 100 + i; // distinct: no two staged lines are summed into one
        staging.append({one ? 1 : 2, code, q, price, q * price, 0, day});
    }
    staging.flush();
    QList<int> slips;
    for (int lines : {first, count - first})
        for (int left = lines; left > 0; left -= scanload::Reflect::SlipLines)
            slips << qMin(left, scanload::Reflect::SlipLines);
    return slips;
}

int reflect(storetest::PostingRun& run, const plat::Registry& registry, core::Database& db,
            plat::FixedClock& clock, const QString& what, quint32 seed) {
    core::Settings settings = core::Settings::load(core::Program::Scanload, registry);
    const scanload::ScanloadSettings options = scanload::ScanloadSettings::from(settings);
    bool isCount = false;
    const int count = what.toInt(&isCount);
    QList<int> expected; // empty for a handheld file: the slips' lines are read back from Hattyu
    if (isCount) {
        expected = stageLines(db, count, seed, clock.today());
    } else {
        scanload::TextImport import(db, options, clock, settings.inst.installDir);
        scanload::ImportRequest request;
        request.fileName = what;
        const scanload::ImportOutcome imported = import.run(request);
        if (imported.status != scanload::ImportOutcome::Status::Done &&
            imported.status != scanload::ImportOutcome::Status::ResultFileError) {
            std::fprintf(stderr, "not imported: %s\n", qPrintable(imported.message));
            return 4;
        }
    }
    scanload::Reflect::forgetMark(settings);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    const core::StoreServices services{settings, registry, db, clock, run.prompt, run.shell};
    scanload::Reflect reflect(services, options, *run.day, *run.log, run.lan.get());
    reflect.setEngineSleep(run.engineSleep);
    const scanload::ReflectOutcome r =
        reflect.btnOrderClick({u"1"_s, clock.today().addDays(1).toString(u"yyyy/MM/dd"_s), u"2"_s});
    if (r.status != scanload::ReflectOutcome::Status::Done) {
        std::fprintf(stderr, "reflect stopped: %s | %s\n", qPrintable(r.message),
                     qPrintable(run.prompt.texts().join(u" | "_s)));
        return 4;
    }
    QByteArray lines;
    for (qsizetype i = 0; i < r.slipNumbers.size(); ++i) {
        const int n = isCount ? (i < expected.size() ? expected[i] : 0)
                              : int(db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 発注番号 = :n"_s,
                                              {{u":n"_s, r.slipNumbers[i]}})
                                        .toLongLong());
        lines += QStringLiteral("%1 %2\n").arg(r.slipNumbers[i]).arg(n).toLatin1();
    }
    if (isCount && r.slipNumbers.size() != expected.size())
        std::fprintf(stderr, "%d slips written, %d expected\n", int(r.slipNumbers.size()),
                     int(expected.size()));
    QFile posted(run.settings.inst.dataDir + u"/posted.txt"_s);
    if (!posted.open(QIODevice::WriteOnly | QIODevice::Append) || posted.write(lines) != lines.size())
        return 2;
    std::printf("reflected %d slips, %lld lines\n", int(r.slipNumbers.size()), r.lines);
    return isCount && r.slipNumbers.size() != expected.size() ? 4 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[3] == u"post"_s && args.size() < 6) ||
        (args[3] == u"reflect"_s && args.size() < 5)) {
        std::fputs(
            "usage: fault_station <registry file> <business day> post <slips> <most lines> [seed]\n"
            "       fault_station <registry file> <business day> reflect <lines>|<handheld file> [seed]\n"
            "       fault_station <registry file> <business day> check [--shared-numbers] [--after-kills]\n",
            stderr);
        return 2;
    }
    try {
        const plat::Registry registry = plat::Registry::fromFile(args[1]);
        const core::Settings settings = core::Settings::load(core::Program::Procura, registry);
        core::Database db(settings.database, u"fault_station"_s);
        db.open();
        const QDate day = QDate::fromString(args[2], Qt::ISODate);
        plat::FixedClock clock(QDateTime(day, QTime(10, 0)));
        storetest::PostingRun run(db, clock, registry);
        run.realWaits = true;
        run.engineSleep = [](int ms) { QThread::msleep(ulong(ms)); };
        if (!run.start()) {
            std::fprintf(stderr, "start refused: %s\n", qPrintable(run.prompt.texts().join(u" | "_s)));
            return 3;
        }
        const QString postedList = settings.inst.dataDir + u"/posted.txt"_s;
        if (args[3] == u"post"_s) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            const quint32 seed = args.size() > 6 ? args[6].toUInt() : QRandomGenerator::global()->generate();
            return post(run, postedList, args[4].toInt(), qBound(1, args[5].toInt(), 200), seed);
        }
        if (args[3] == u"reflect"_s) {
            const quint32 seed = args.size() > 5 ? args[5].toUInt() : QRandomGenerator::global()->generate();
            return reflect(run, registry, db, clock, args[4], seed);
        }
        storetest::CheckInput in;
        in.businessDay = day.toString(u"yyyyMMdd"_s);
        in.postedList = postedList;
        in.stockBefore = storetest::loadStock(settings.inst.dataDir + u"/stock-before.txt"_s);
        in.uniqueSlipNumbers = !args.contains(u"--shared-numbers"_s);
        in.afterKills = args.contains(u"--after-kills"_s);
        const storetest::StoreCheck c = storetest::checkStore(db, settings, in);
        std::printf("%s\n", qPrintable(c.summary()));
        return c.sound() ? 0 : 1;
    } catch (const core::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 5;
    }
}
