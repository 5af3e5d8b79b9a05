#include "Cli.h"

#include <QCoreApplication>
#include <QStringConverter>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const plat::Clock clock;
    storedb::Cli cli(clock, QProcessEnvironment::systemEnvironment(), QCoreApplication::applicationDirPath(),
                     out, err);
    // Progress on a terminal only: a log file or a pipe gets the outcome alone.
    if (::isatty(::fileno(stderr)))
        cli.showProgressOn(&err);
    return cli.run(QCoreApplication::arguments().mid(1));
}
