#pragma once

// A built program started on a fixture installation, as the program tests start it.
#include "StoreFixture.h"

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

} // namespace storetest
