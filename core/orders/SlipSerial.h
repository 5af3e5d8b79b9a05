#pragma once

#include <core/Database.h>
#include <core/OperationLog.h>
#include <core/Settings.h>
#include <core/SlipCounter.h>

#include <QList>
#include <QString>

#include <optional>

#include <stdexcept>

namespace core {

// Every serial 0001..9999 of the business day is taken: the posting cannot be numbered.
class SlipSerialExhausted : public StoreError {
public:
    explicit SlipSerialExhausted(const QString& day);
};

// The one allocator of slip serials, for every program that numbers slips. The serial comes from
// the source the settings name (the operation log with VMStocking "YES", else the counter file),
// but a serial that a slip of the same business day already carries in Hattyu is never given
// again. Take it inside the posting's write transaction, so two stations cannot take the same one;
// advance the counter after the commit.
class SlipSerial {
public:
    // log and counter must outlive this object.
    SlipSerial(const Settings& settings, OperationLog& log, SlipCounter& counter);

    // The serial the source gives now, as it stands (the log is read again, or the counter file).
    qint64 fromSource();
    // fromSource() made free for the day: allocate(db, day, fromSource()).
    int take(const Database& db, const QString& businessDay);
    // After the commit: moves the counter on past the posted serial when the mode does that
    // (SlipCounter::advancesAfter). False with the counter's errorText() when it cannot be written.
    bool advance(int postedSerial, int mode, bool loadedSlip);
    SlipCounter& counter() { return m_counter; }

    // A candidate outside 1..9999 counts as 1. When a slip of the day already carries it, the
    // serial is 1 + the highest one used that day, and after 9999 the lowest free one from 1.
    // Throws SlipSerialExhausted when all 9999 are used, DbError on an engine error, and
    // std::logic_error outside a write transaction.
    static int allocate(const Database& db, const QString& businessDay, qint64 candidate);
    // The serial allocate() gives, without its checks; empty when all 9999 are used.
    static std::optional<int> firstFree(const Database& db, const QString& businessDay, qint64 candidate);
    // The serials used by the day's slips (every kind), ascending.
    static QList<int> usedSerials(const Database& db, const QString& businessDay);
    // True when no slip of the day (order, cancelled, purchase or return) carries the serial: one
    // probe of the slip number index, where usedSerials() walks every slip of the day.
    static bool isFree(const Database& db, const QString& businessDay, int serial);
    static int normalise(qint64 candidate);

private:
    const Settings& m_s;
    OperationLog& m_log;
    SlipCounter& m_counter;
};

} // namespace core
