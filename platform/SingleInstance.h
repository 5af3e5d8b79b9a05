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

    // True when this process now holds the name; false when another process holds it, or when
    // the lock file cannot be opened (then errorText() says why).
    bool acquire();
    bool held() const { return m_fd >= 0; }
    QString lockPath() const { return m_path; }
    QString errorText() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

} // namespace plat
