#pragma once

#include <core/DbError.h>

#include <QString>

#include <cstdio>
#include <exception>
#include <functional>

// What every store benchmark does around its work: progress lines on standard error, the figure
// line on standard output, and a failure reported rather than thrown out of main.
namespace bench {

// One progress line on standard error.
inline void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// "NAME: ours=…ms floor=…ms ratio=…", the times with `decimals` places.
inline void printFigure(const QString& name, double ours, double floor, int decimals) {
    std::printf("%s: ours=%.*fms floor=%.*fms ratio=%.2f\n", name.toUtf8().constData(), decimals, ours,
                decimals, floor, floor > 0 ? ours / floor : 0.0);
    std::fflush(stdout);
}

// Runs the work; an engine error (with its statement) or any other failure is told on standard
// error. Returns main's exit code: 0, or 1 after a failure.
inline int guarded(const std::function<void()>& work) {
    try {
        work();
        return 0;
    } catch (const core::DbError& e) {
        say(QStringLiteral("engine error: ") + e.text() + QStringLiteral("\n") + e.statement());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

} // namespace bench
