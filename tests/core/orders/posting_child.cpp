// The program the crash test kills: it starts on a store installation as a program does (finishing
// what an earlier run left undone), then posts slips of 200 lines one after the other, purchases
// and orders in turn.
//   posting_child <registry file> <business day yyyy-MM-dd> <slips>
// It prints "ready" once started and "posted <slip number>" after each slip.
#include <support/PostingRun.h>

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: posting_child <registry file> <business day> <slips>\n", stderr);
        return 2;
    }
    try {
        const plat::Registry registry = plat::Registry::fromFile(args[1]);
        const core::Settings settings = core::Settings::load(core::Program::Procura, registry);
        core::Database db(settings.database, u"posting_child"_s);
        db.open();
        plat::FixedClock clock(QDateTime(QDate::fromString(args[2], Qt::ISODate), QTime(10, 0)));
        storetest::PostingRun run(db, clock, registry);
        if (!run.start()) {
            std::fprintf(stderr, "start refused: %s\n", qPrintable(run.prompt.texts().join(u" | "_s)));
            return 3;
        }
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        // The posting's transaction has begun when the processing text shows.
        run.onMessageLine = [](const QString& text) {
            if (text == procura::SlipPosting::processingText()) {
                std::fputs("processing\n", stdout);
                std::fflush(stdout);
            }
        };

        const QString goods[] = {postingtest::Choco, postingtest::Chips, postingtest::Cells};
        std::vector<postingtest::Line> lines;
        for (int row = 0; row < 200; ++row)
            lines.push_back({goods[row % 3], 1, 100 + row % 7});
        const int slips = args[3].toInt();
        for (int i = 0; i < slips; ++i) {
            const orders::Mode mode = i % 2 == 0 ? orders::Mode::Purchase : orders::Mode::Order;
            const procura::PostSlipResult r =
                run.post(run.header(mode), storetest::PostingRun::grid(mode, lines, run.settings.stocking()));
            if (!r.posted()) {
                std::fprintf(stderr, "not posted: %s\n", qPrintable(r.message));
                return 4;
            }
            std::printf("posted %s\n", qPrintable(r.slipNumber));
            std::fflush(stdout);
        }
    } catch (const core::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 5;
    }
    return 0;
}
