#pragma once

#include <QString>

namespace plat {

// The named mutex of the store's PCs: flock on a lock file in the runtime directory
// ($XDG_RUNTIME_DIR, else the temp folder). The kernel releases it when the process dies.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the name; false when another process holds it.
    bool acquire();
    bool held() const { return m_fd >= 0; }
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace plat
