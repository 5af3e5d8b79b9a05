// One station of the fault runs: a program posting slips through the same classes as the order
// entry window and Scanload's reflect, on a store installation found through its registry file (a
// test fixture or any other store, a demo store included), as many processes at once. It posts
// with the store's own records: its first dealing supplier, staff and other shop, and a handful of
// its goods with stock rows chosen by the seed.
//   fault_station <registry file> <business day yyyy-MM-dd> post <slips> <most lines> [seed]
//       posts the slips, purchases, orders and returns in turn, each of 1 … <most lines> lines;
//       after each one prints "posted <slip number> <lines>" and appends that line to
//       <data folder>/posted.txt
//   fault_station <registry file> <business day yyyy-MM-dd> reflect <lines>|<handheld file> [seed]
//       stages <lines> lines of the store's FAX and EOS suppliers (or imports the handheld file as
//       Scanload's "新規" does), forgets the mark of the last reflect, prints "ready", then reflects
//       them through Scanload's reflect; after a whole reflect appends "<slip number> <lines>" per
//       slip to <data folder>/posted.txt and prints "reflected"
//   fault_station <registry file> <business day yyyy-MM-dd> reflect staged
//       reflects the lines the staging table holds as the window's F10 does, keeping the mark of
//       the last reflect; the user answers No to every question ("already reflected" included),
//       so a refusal for lines already reflected or for nothing to reflect ends normally
//   fault_station <registry file> <business day yyyy-MM-dd> propose <supplier>
//       lists the order proposals of that main supplier with "追加", prints "ready", then stages
//       them with the proposals' F10 and prints "staged <lines> lines" (exit 4: not staged)
//   fault_station <registry file> <business day yyyy-MM-dd> check [--shared-numbers]
//       starts as a program does (finishing what an earlier run left undone), then checks the store
//       (see StoreCheck) and prints the figures; exit 0 when it is sound, 1 when not
//       (--after-kills, once a tolerance for a doubled daily report, is accepted and changes nothing)
// Exit codes of post and reflect: 3 the start was refused, 4 a slip was not posted (or the reflect
// or the import stopped), 5 an engine error, 6 the store lacks a record the station needs.
#include "StagedLines.h"
#include "StoreRecords.h"

#include <support/PostingRun.h>
#include <support/StoreCheck.h>

#include <scanload/EosRecords.h>
#include <scanload/ProposalScreen.h>
#include <scanload/Reflect.h>
#include <scanload/StagingTable.h>
#include <scanload/TextImport.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

orders::Mode modeOf(int slip, quint32 seed) {
    static const orders::Mode modes[] = {orders::Mode::Purchase, orders::Mode::Order, orders::Mode::Return};
    return modes[(quint32(slip) + seed) % 3];
}

int post(storetest::PostingRun& run, const faults::StoreRecords& records, const QString& postedList,
         int slips, int mostLines, quint32 seed) {
    QRandomGenerator random(seed);
    QFile posted(postedList);
    if (!posted.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        std::fputs("cannot open the posted list\n", stderr);
        return 2;
    }
    for (int i = 0; i < slips; ++i) {
        const orders::Mode mode = modeOf(i, seed);
        std::vector<postingtest::Line> lines;
        const int count = 1 + int(random.bounded(quint32(mostLines)));
        for (int row = 0; row < count; ++row)
            lines.push_back({records.goods[random.bounded(int(records.goods.size()))], 1 + random.bounded(3),
                             100 + random.bounded(7)});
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

// The order proposals of one main supplier listed with "追加" and staged by their F10, as the
// proposal window does.
int propose(const plat::Registry& registry, core::Database& db, plat::FixedClock& clock,
            const QString& supplier) {
    core::Settings settings = core::Settings::load(core::Program::Scanload, registry);
    const scanload::ScanloadSettings options = scanload::ScanloadSettings::from(settings);
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    core::StoreServices ctx{settings, registry, db, clock, prompt, shell};
    scanload::ProposalScreen screen(ctx, options, true);
    const QStringList items = screen.supplierItems();
    const qsizetype choice = items.indexOf(items.filter(supplier + u"  "_s).value(0));
    if (choice < 1) {
        std::fprintf(stderr, "no supplier %s\n", qPrintable(supplier));
        return 6;
    }
    screen.choose(int(choice));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const scanload::ImportOutcome r = screen.stage();
    if (!r.committed()) {
        std::fprintf(stderr, "not staged: %s\n", qPrintable(r.message));
        return 4;
    }
    std::printf("staged %lld lines\n", r.counts.valid);
    return 0;
}

int reflect(storetest::PostingRun& run, const plat::Registry& registry, core::Database& db,
            plat::FixedClock& clock, const faults::StoreRecords& records, const QString& what, quint32 seed) {
    core::Settings settings = core::Settings::load(core::Program::Scanload, registry);
    const scanload::ScanloadSettings options = scanload::ScanloadSettings::from(settings);
    const bool staged = what == u"staged"_s;
    bool isCount = false;
    const int count = what.toInt(&isCount);
    QList<int> expected; // empty but for a count: the slips' lines are read back from Hattyu
    if (isCount) {
        expected =
            faults::stageLines(db, records, count, seed, clock.today(), scanload::Reflect::SlipLines,
                               options.eosUse ? scanload::eos::LinesPerSlip : scanload::Reflect::SlipLines);
    } else if (!staged) {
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
    if (!staged)
        scanload::Reflect::forgetMark(settings);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    const core::StoreServices services{settings, registry, db, clock, run.prompt, run.shell};
    scanload::Reflect reflect(services, options, *run.day, *run.log, run.lan.get());
    reflect.setEngineSleep(run.engineSleep);
    const scanload::ReflectOutcome r = reflect.run(
        {records.staff.codeText(), clock.today().addDays(1).toString(u"yyyy/MM/dd"_s), records.shop.code});
    if (r.status != scanload::ReflectOutcome::Status::Done) {
        // A user who says No to ordering the same lines again, or finds nothing left to order.
        if (staged && r.status == scanload::ReflectOutcome::Status::Refused &&
            (r.message == scanload::Reflect::alreadyReflectedText() ||
             r.message == scanload::Reflect::nothingStagedText())) {
            std::printf("reflected 0 slips, 0 lines: %s\n", qPrintable(r.message));
            return 0;
        }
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
        (args[3] == u"reflect"_s && args.size() < 5) || (args[3] == u"propose"_s && args.size() < 5)) {
        std::fputs(
            "usage: fault_station <registry file> <business day> post <slips> <most lines> [seed]\n"
            "       fault_station <registry file> <business day> reflect <lines>|<handheld file> [seed]\n"
            "       fault_station <registry file> <business day> reflect staged\n"
            "       fault_station <registry file> <business day> propose <supplier>\n"
            "       fault_station <registry file> <business day> check [--shared-numbers]\n",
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
        if (args[3] == u"propose"_s)
            return propose(registry, db, clock, args[4]);
        storetest::PostingRun run(db, clock, registry);
        run.realWaits = true;
        run.engineSleep = [](int ms) { QThread::msleep(ulong(ms)); };
        if (!run.start()) {
            std::fprintf(stderr, "start refused: %s\n", qPrintable(run.prompt.texts().join(u" | "_s)));
            return 3;
        }
        const QString postedList = settings.inst.dataDir + u"/posted.txt"_s;
        if (args[3] == u"post"_s || args[3] == u"reflect"_s) {
            const int seedAt = args[3] == u"post"_s ? 6 : 5;
            const quint32 seed =
                args.size() > seedAt ? args[seedAt].toUInt() : QRandomGenerator::global()->generate();
            faults::StoreRecords records;
            try {
                records = faults::readStoreRecords(db, run.settings, seed);
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 6;
            }
            run.supplier = records.supplier;
            run.staff = records.staff;
            run.shop = records.shop;
            if (args[3] == u"reflect"_s)
                return reflect(run, registry, db, clock, records, args[4], seed);
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            return post(run, records, postedList, args[4].toInt(), qBound(1, args[5].toInt(), 200), seed);
        }
        storetest::CheckInput in;
        in.businessDay = day.toString(u"yyyyMMdd"_s);
        in.postedList = postedList;
        in.stockBefore = storetest::loadStock(settings.inst.dataDir + u"/stock-before.txt"_s);
        in.uniqueSlipNumbers = !args.contains(u"--shared-numbers"_s);
        const storetest::StoreCheck c = storetest::checkStore(db, settings, in);
        std::printf("%s\n", qPrintable(c.summary()));
        return c.sound() ? 0 : 1;
    } catch (const core::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 5;
    }
}
