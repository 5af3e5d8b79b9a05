#pragma once

#include <platform/Clock.h>

#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

namespace storedb {

// The storedb command line: parses the arguments, runs one command, reports on out (results) and
// err (refusals and errors), and gives the exit code.
//   storedb init [--force]
//   storedb import TABLE FILE.csv
//   storedb demo DIR [--goods N] [--date yyyy-mm-dd] [--slip-program PATH] [--force]
class Cli {
public:
    enum ExitCode { Ok = 0, Failed = 1, Usage = 2 };
    // History rows of a demo made without --transactions.
    static constexpr qint64 DefaultTransactions = 20000;

    // appDir: the folder of the storedb binary, where the programs built beside it are looked for.
    Cli(const plat::Clock& clock, QProcessEnvironment env, QString appDir, QTextStream& out,
        QTextStream& err);

    // Progress of init, import and demo goes to this stream, which is a terminal; none by default.
    void showProgressOn(QTextStream* terminal) { m_progress = terminal; }

    // args without the program name.
    int run(const QStringList& args);

    static QString usage();

private:
    int init(const QStringList& args);
    int import(const QStringList& args);
    int demo(const QStringList& args);
    int usageError(const QString& text);
    // A program built beside storedb (installed together, or in the build tree).
    QString builtProgram(const QString& folder, const QString& name) const;

    const plat::Clock& m_clock;
    QProcessEnvironment m_env;
    QString m_appDir;
    QTextStream& m_out;
    QTextStream& m_err;
    QTextStream* m_progress = nullptr;
};

} // namespace storedb
