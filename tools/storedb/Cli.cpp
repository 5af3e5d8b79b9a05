/*
 * Turns the storedb command line into one of three jobs: creating the store's tables, loading a
 * CSV file, or making a demo installation. run() picks the job by the first argument and hands it
 * the rest; the job checks its arguments, leaves the work to StoreInit, Importer or
 * DemoInstallation and reports on m_out. Wrong usage goes through usageError(), and exceptions end
 * in run(), so the caller gets Ok, Usage or Failed. init and import find their database through
 * the registry that m_env leads to, while demo takes its folder from the arguments.
 */
#include "Cli.h"

#include "DemoInstallation.h"
#include "Importer.h"
#include "ProgressLine.h"
#include "StoreInit.h"
#include "ToolError.h"
#include "ValueParser.h"

#include <core/Settings.h>

#include <platform/Registry.h>

#include <QElapsedTimer>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace storedb {

Cli::Cli(const plat::Clock& clock, QProcessEnvironment env, QString appDir, QTextStream& out,
         QTextStream& err)
    : m_clock(clock), m_env(std::move(env)), m_appDir(std::move(appDir)), m_out(out), m_err(err) {}

// The defaults for --goods and --transactions are typed into this text, not taken from the
// constants, so a changed default has to be changed here too.
QString Cli::usage() {
    return QStringLiteral(
        "Usage:\n"
        "  storedb init [--force]\n"
        "      Creates the tables in the store database the installation's settings name (VMPOS.INI\n"
        "      [DATABASE]). A database that holds data is left alone; --force drops and recreates them.\n"
        "  storedb import TABLE FILE.csv\n"
        "      Loads a CSV file (UTF-8 or CP932, a header row of field names) into a table. A bad row is\n"
        "      reported with its line number and nothing is loaded.\n"
        "  storedb demo DIR [--goods N] [--transactions N] [--empty] [--date yyyy-mm-dd]\n"
        "               [--slip-program PATH] [--force]\n"
        "      Makes a demo installation in DIR: registry file, settings files, daily report and a SQLite\n"
        "      store database with Japanese masters, two years of orders, cancellations, purchases,\n"
        "      returns and sales before the business day, the day's first slips (in its operation log and\n"
        "      daily report) and a handheld terminal's file HANDY.DAT for Scanload.\n"
        "      --goods: number of goods (3000); --transactions: rows of the history (20000); --empty: the\n"
        "      masters alone, no history and no slips; --date: business day (today); --slip-program:\n"
        "      SlipProgramName (the Formprint built beside storedb); --force: make it in a folder that\n"
        "      is not empty.\n"
        "The installation is found through the registry file: $VMPOS_REGISTRY,\n"
        "~/.config/velmaro/registry.ini or /etc/velmaro/registry.ini.\n");
}

// Returns the exit code so that a caller can leave with a single return statement. The text goes
// to m_err, unlike the usage asked for with --help, which is a normal result on m_out.
int Cli::usageError(const QString& text) {
    m_err << text << u'\n' << usage();
    m_err.flush();
    return Usage;
}

// Looks beside storedb first, then in a sibling folder two levels up: with m_appDir
// /b/tools/storedb, the folder formprint and the name Formprint, the second candidate is
// /b/formprint/Formprint. The canonical path removes the ".." parts. The result is empty when
// neither is an executable file.
QString Cli::builtProgram(const QString& folder, const QString& name) const {
    for (const QString& candidate :
         {m_appDir + u'/' + name, m_appDir + u"/../../"_s + folder + u'/' + name}) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable())
            return fi.canonicalFilePath();
    }
    return {};
}

int Cli::run(const QStringList& args) {
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    try {
        if (command == u"init")
            return init(rest);
        if (command == u"import")
            return import(rest);
        if (command == u"demo")
            return demo(rest);
        if (command == u"--help" || command == u"-h" || command == u"help") {
            m_out << usage();
            m_out.flush();
            return Ok;
        }
        return usageError(QStringLiteral("unknown command %1").arg(command));
    } catch (const ToolError& e) {
        // The handlers only write the message; control then falls out of the try statement to the
        // shared flush and Failed below. std::exception has to stay last, because handlers are
        // tried in order and it would also take types derived from it.
        m_err << e.text() << u'\n';
    } catch (const core::DbError& e) {
        m_err << e.text() << u'\n';
    } catch (const core::SetupError& e) {
        m_err << e.text() << u'\n';
    } catch (const std::exception& e) {
        m_err << QString::fromUtf8(e.what()) << u'\n';
    }
    m_err.flush();
    return Failed;
}

int Cli::init(const QStringList& args) {
    bool force = false;
    for (const QString& a : args) {
        if (a == u"--force")
            force = true;
        else
            return usageError(QStringLiteral("init does not take %1").arg(a));
    }
    const core::Settings settings = core::Settings::load(core::Program::Procura, plat::Registry::load(m_env));
    core::Database db(settings.database, u"storedb"_s);
    db.open();
    ProgressLine progress(m_progress);
    const StoreInit::Outcome outcome = StoreInit::run(db, force, &progress);
    // Both outcomes count as success here, so a refusal has to arrive as an exception, which run()
    // prints.
    m_out << (outcome == StoreInit::Outcome::Created
                  ? QStringLiteral("Created the tables of the store database %1\n")
                  : QStringLiteral("Dropped and created anew the tables of the store database %1\n"))
                 .arg(db.config().describe());
    m_out.flush();
    return Ok;
}

int Cli::import(const QStringList& args) {
    if (args.size() != 2)
        return usageError(QStringLiteral("import takes a table name and a CSV file"));
    const core::Settings settings = core::Settings::load(core::Program::Procura, plat::Registry::load(m_env));
    core::Database db(settings.database, u"storedb"_s);
    db.open();
    try {
        // Declared inside the try block so that it is destroyed before the handler below runs: an
        // open progress line is then ended before the error text is written. The importer keeps a
        // pointer to it and, declared later, goes first.
        ProgressLine progress(m_progress);
        Importer importer(db);
        importer.setProgress(&progress);
        const ImportResult r = importer.importFile(args.at(0), args.at(1));
        // Ends the progress line before the report, which would otherwise continue on the same
        // line when both go to one terminal.
        progress.end();
        // arg() fills the lowest numbered marker first, so the table goes to %1 although it is
        // printed second: 1000 rows for Maker give "Imported 1000 rows into Maker (UTF-8)".
        m_out << QStringLiteral("Imported %2 rows into %1 (%3)\n")
                     .arg(r.table)
                     .arg(r.rows)
                     .arg(r.encoding == CsvReader::Encoding::Utf8 ? u"UTF-8"_s : u"CP932"_s);
        m_out.flush();
        return Ok;
    } catch (const ImportError& e) {
        // Handled here and not in run() because the file name is known only here. The two-argument
        // arg() fills both markers in one pass, so a %2 in the file name stays as it is.
        m_err << QStringLiteral("%1: %2. Nothing was imported.\n").arg(args.at(1), e.text());
        m_err.flush();
        return Failed;
    }
}

int Cli::demo(const QStringList& args) {
    DemoOptions options;
    options.day = m_clock.today();
    // The time of day comes from the clock even when --date sets another day.
    options.time = m_clock.now().time();
    options.transactions = DefaultTransactions;
    bool slipGiven = false;
    bool empty = false;
    // An index loop, because an option with a value also consumes the next argument. hasValue is
    // worked out before i moves and guards that access.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == u"--force") {
            options.force = true;
        } else if (a == u"--empty") {
            empty = true;
        } else if (a == u"--goods") {
            if (!hasValue)
                return usageError(QStringLiteral("--goods needs the number of goods"));
            bool ok = false;
            // Whatever follows is taken as the value, so "--goods --empty" fails here as a bad
            // number. i has already moved, so the message below shows the value and not the
            // option.
            options.goods = args.at(++i).toLongLong(&ok);
            if (!ok || options.goods < 1 || options.goods > DemoInstallation::MaxGoods)
                return usageError(QStringLiteral("--goods %1: the number of goods must be 1 to %2")
                                      .arg(args.at(i))
                                      .arg(DemoInstallation::MaxGoods));
        } else if (a == u"--transactions") {
            bool ok = false;
            if (hasValue)
                options.transactions = args.at(++i).toLongLong(&ok);
            // A missing value leaves ok false and ends in the same message as a bad one. Zero is
            // allowed, unlike for --goods.
            if (!ok || options.transactions < 0 || options.transactions > DemoInstallation::MaxTransactions)
                return usageError(QStringLiteral("--transactions needs the number of rows, 0 to %1")
                                      .arg(DemoInstallation::MaxTransactions));
        } else if (a == u"--date") {
            if (!hasValue || !ValueParser::parseDate(args.at(i + 1), &options.day))
                return usageError(QStringLiteral("--date needs a date yyyy-mm-dd"));
            ++i;
        } else if (a == u"--slip-program") {
            if (!hasValue)
                return usageError(QStringLiteral("--slip-program needs the path of a program"));
            options.slipProgram = args.at(++i);
            slipGiven = true;
        } else if (a.startsWith(u"--") || !options.dir.isEmpty()) {
            // Only one bare argument is accepted, the folder: in "demo a b" the b is refused, as
            // is an unknown option.
            return usageError(QStringLiteral("demo does not take %1").arg(a));
        } else {
            options.dir = a;
        }
    }
    if (options.dir.isEmpty())
        return usageError(QStringLiteral("demo needs the folder to make the installation in"));
    // The flag, not an empty path, decides this, so a value given with --slip-program is kept as
    // it stands.
    if (!slipGiven)
        options.slipProgram = builtProgram(u"formprint"_s, u"Formprint"_s);
    // Applied after the loop so that --empty wins over --transactions in either order. firstDay is
    // derived afterwards, so a store without history gets no slips of the day either, and
    // --transactions 0 has the same effect.
    if (empty)
        options.transactions = 0;
    options.firstDay = options.transactions > 0;

    QElapsedTimer timer;
    timer.start();
    ProgressLine progress(m_progress);
    options.progress = &progress;
    const DemoResult r = DemoInstallation::create(options);
    progress.end();
    // Kept as a fraction for the report's one decimal: 2,345 ms print as 2.3 s.
    const double seconds = double(timer.elapsed()) / 1000.0;
    const QString procura = builtProgram(u"procura"_s, u"Procura"_s);
    m_out << QStringLiteral("Made a demo installation in %1: %2 goods, %3 suppliers, %4 makers, %5 shops, "
                            "%6 staff, %7 departments, %8 transaction rows (%9 s)\n")
                 .arg(r.inst.installDir)
                 .arg(r.counts.goods)
                 .arg(r.counts.suppliers)
                 .arg(r.counts.makers)
                 .arg(r.counts.shops)
                 .arg(r.counts.staff)
                 .arg(r.counts.genres)
                 .arg(r.counts.transactions)
                 .arg(seconds, 0, 'f', 1);
    // Without slips, as after --empty, the sentence is left out together with the handheld file it
    // names.
    if (r.daySlips > 0)
        m_out << QStringLiteral("The business day %1 has %2 slips posted; a handheld file to import: %3\n")
                     .arg(options.day.toString(u"yyyy/MM/dd"_s))
                     .arg(r.daySlips)
                     .arg(r.handheldFile);
    m_out << QStringLiteral("Registry file: %1\n").arg(r.registryPath);
    // The line is meant to be copied into a shell; when no built Procura is found, the bare
    // program name stands in for its path.
    m_out << QStringLiteral("Start a program with it: VMPOS_REGISTRY=%1 %2\n")
                 .arg(r.registryPath, procura.isEmpty() ? u"Procura"_s : procura);
    m_out.flush();
    return Ok;
}

} // namespace storedb
