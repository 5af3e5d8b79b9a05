#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// The arguments the store benchmarks share: --store DIR, --pg HOST:PORT, --pg-user USER,
// --pg-master NAME (the PostgreSQL copy of the store the lookup benchmark keeps) and --rounds N.
struct BenchArgs {
    QString storeDir;
    QString pg;
    QString pgUser = qEnvironmentVariable("USER");
    QString pgMaster;
    int rounds = 0;

    // The arguments after the program's name; empty, after the usage line on standard error, when
    // the store is missing or the rounds are not a positive number.
    static std::optional<BenchArgs> parse(const QStringList& args, int defaultRounds, const char* program) {
        BenchArgs b;
        b.rounds = defaultRounds;
        for (qsizetype i = 1; i < args.size(); ++i) {
            const QString& a = args.at(i);
            const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
            if (a == QLatin1String("--store"))
                b.storeDir = value, ++i;
            else if (a == QLatin1String("--pg"))
                b.pg = value, ++i;
            else if (a == QLatin1String("--pg-user"))
                b.pgUser = value, ++i;
            else if (a == QLatin1String("--pg-master"))
                b.pgMaster = value, ++i;
            else if (a == QLatin1String("--rounds"))
                b.rounds = value.toInt(), ++i;
        }
        if (b.storeDir.isEmpty() || b.rounds < 1) {
            std::fprintf(stderr,
                         "usage: %s --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] "
                         "[--rounds N]\n",
                         program);
            return std::nullopt;
        }
        return b;
    }
};
