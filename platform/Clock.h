#pragma once

#include <QDate>
#include <QDateTime>

namespace plat {

// Every reading of the current date and time goes through a clock, so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
};

// A clock that stands where a test puts it.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t = {}) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }
    void advance(qint64 secs) { m_now = m_now.addSecs(secs); }

private:
    QDateTime m_now;
};

// Names the local time zone once (TZ=:/etc/localtime unless TZ is set), before any thread starts:
// without it the C library looks at /etc/localtime again at every local-time conversion (each
// goods row read converts its price date). Every program calls it at its start.
void nameLocalZone();

} // namespace plat
