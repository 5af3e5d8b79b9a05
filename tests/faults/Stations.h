#pragma once

// Fault station processes (fault_station) started on a fixture installation, and the figures the
// fault tests read from the environment, so that scripts/faults runs the same tests at full size.
#include <support/StoreCheck.h>

#include <support/StoreFixture.h>

#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

namespace faults {

// An environment value as a number, or fallback when it is not set.
int sizeFromEnv(const char* name, int fallback);

// Station processes posting on one installation at once.
class Stations {
public:
    explicit Stations(const storetest::StoreFixture& f) : m_f(f) {}
    // Starts one "post" process per seed.
    void start(int stations, int slips, int mostLines, quint32 firstSeed);
    // Waits for every process; false when one did not end in time.
    bool finish(int timeoutMs);
    // The processes' exit codes and what they wrote to stderr ("" when all ended with 0).
    QString failures() const;
    QProcess& process(int i) { return *m_processes[size_t(i)]; }
    int size() const { return int(m_processes.size()); }

    // The path of fault_station, for a test that runs one of its commands itself.
    static QString program();

    // The check of the store after the stations, through fault_station check (a program start of
    // its own, which finishes what a killed station left undone). Returns its output line.
    static QString checkByProgram(const storetest::StoreFixture& f, const QStringList& options,
                                  int* exitCode);

private:
    const storetest::StoreFixture& m_f;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// What the fault tests pass to checkStore() for a fixture.
storetest::CheckInput checkInput(const storetest::StoreFixture& f);

} // namespace faults
