// Start-up benchmark: the Procura program started as a new process on a demo store, timed from
// the start of the process to the main window's first paint, with the process's peak resident
// memory at that moment. Offscreen, so that it runs without a display; a first start warms the
// page cache and is not counted. Procura starts on today's business day: the day's empty daily
// report, which the register makes each morning, is made in the store when it is missing.
//
//   procura_start_bench --store DIR [--rounds N]
//
// DIR is a demo installation (storedb demo DIR --goods N). Prints
// "start/procura/GOODS/sqlite: shown_ms=… peak_rss_mb=…", medians.

#include <procura/windows/ProcuraProgram.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <core/Database.h>
#include <core/Settings.h>
#include <platform/Registry.h>

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program itself, telling its parent when the window has painted.
int child(int argc, char** argv) {
    return procura::runProcura(argc, argv, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("shown %ld\n", long(usage.ru_maxrss));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

qint64 goodsCount(const QString& storeDir) {
    core::DatabaseConfig cfg;
    cfg.path = storeDir + u"/DATA/VMPOS.sqlite"_s;
    core::Database db(cfg, u"count"_s);
    db.open();
    return db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toLongLong();
}

// Today's and yesterday's daily report (the day changes at an hour the settings give), as the
// register leaves them: 64 KiB of zeros.
void makeTodaysReports(const QString& storeDir) {
    const core::Settings s =
        core::Settings::loadFrom(core::Program::Procura, storeDir, plat::Registry::fromFile(QString()));
    for (const QDate& day : {QDate::currentDate(), QDate::currentDate().addDays(-1)}) {
        QFile f(s.inst.dailyReport(day.toString(u"yyyyMMdd"_s), s.shopCode));
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(QByteArray(65536, '\0'));
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0)
            return child(argc, argv);

    QString store;
    int rounds = 7;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--store") == 0)
            store = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[++i]);
    }
    if (store.isEmpty() || rounds < 1) {
        std::fprintf(stderr, "usage: procura_start_bench --store DIR [--rounds N]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    makeTodaysReports(store);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"VMPOS_REGISTRY"_s, store + u"/registry.ini"_s);
    const QTemporaryDir runtime; // the session folder a desktop would give
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    std::vector<double> shownMs, rssMb;
    for (int round = 0; round <= rounds; ++round) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(), {u"--child"_s});
        QByteArray line;
        while (!line.contains('\n') && p.waitForReadyRead(30000))
            line += p.readAllStandardOutput();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        p.waitForFinished(30000);
        if (!line.startsWith("shown ")) {
            std::fprintf(stderr, "Procura did not show its window (exit %d)\n", p.exitCode());
            return 1;
        }
        if (round == 0)
            continue;
        shownMs.push_back(ms);
        rssMb.push_back(line.mid(6).trimmed().toDouble() / 1024.0);
    }
    std::printf("start/procura/%lld/sqlite: shown_ms=%.1f peak_rss_mb=%.1f\n", goodsCount(store),
                median(shownMs), median(rssMb));
    return 0;
}
