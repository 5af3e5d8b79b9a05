#pragma once

// A built program started on a fixture installation, as the program tests start it.
#include "StoreFixture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace storetest {

// The program finds the fixture's installation through its registry file, keeps its run-time
// files (the single-instance lock) in runtimeDir and shows its windows on the offscreen platform.
inline void setUpProgram(QProcess& p, const StoreFixture& fx, const QString& runtimeDir,
                         const QString& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VMPOS_REGISTRY"), fx.registryPath());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProgram(program);
}

// Reads the child's lines until one that begins with `line`; false when the child ended first.
inline bool waitForLine(QProcess& child, const QByteArray& line, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        while (child.canReadLine())
            if (child.readLine().startsWith(line))
                return true;
        if (t.elapsed() > timeoutMs || !child.waitForReadyRead(timeoutMs))
            return false;
    }
}

} // namespace storetest
