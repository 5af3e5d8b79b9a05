// One station of the fault runs: a program posting slips through the same classes as the order
// entry window, on a store installation found through its registry file, as many processes at once.
//   fault_station <registry file> <business day yyyy-MM-dd> post <slips> <most lines> [seed]
//       posts the slips, purchases and orders in turn, each of 1 … <most lines> lines; after each
//       one prints "posted <slip number> <lines>" and appends that line to <data folder>/posted.txt
//   fault_station <registry file> <business day yyyy-MM-dd> check [--shared-numbers] [--after-kills]
//       starts as a program does (finishing what an earlier run left undone), then checks the store
//       (see StoreCheck) and prints the figures; exit 0 when it is sound, 1 when not
// Exit codes of post: 3 the start was refused, 4 a slip was not posted, 5 an engine error.
#include <support/StoreCheck.h>

#include <support/PostingRun.h>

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
        const orders::PostSlipResult r =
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[3] == u"post"_s && args.size() < 6)) {
        std::fputs(
            "usage: fault_station <registry file> <business day> post <slips> <most lines> [seed]\n"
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
