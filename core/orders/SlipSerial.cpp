/*
 * Picks the serial of a new slip: a candidate from the operation log or the counter is tested
 * against the day's rows in Hattyu and replaced when taken. The candidate is only a hint; the
 * stored rows decide. The source can be read before the write transaction, but allocation must run
 * inside it, and the counter advances after the commit.
 */
#include "SlipSerial.h"

#include <core/SlipNumber.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace core {

SlipSerialExhausted::SlipSerialExhausted(const QString& day)
    : StoreError(u"伝票番号がありません！\n営業日 %1 の伝票番号 0001～9999 はすべて使用済みです"_s.arg(day)) {
}

SlipSerial::SlipSerial(const Settings& settings, OperationLog& log, SlipCounter& counter)
    : m_s(settings), m_log(log), m_counter(counter) {}

qint64 SlipSerial::fromSource() {
    if (m_s.stocking())
        return m_log.open();
    return m_counter.read();
}

// The source is read inside the caller's transaction here; SlipPoster calls the two halves apart
// so that a message box from the log never stands under the write lock.
int SlipSerial::take(const Database& db, const QString& businessDay) {
    return allocate(db, businessDay, fromSource());
}

bool SlipSerial::advance(int postedSerial, int mode, bool loadedSlip) {
    // A posting that does not move the counter counts as success, since the caller takes false for
    // a counter file error.
    if (!SlipCounter::advancesAfter(mode, loadedSlip))
        return true;
    return m_counter.advance(postedSerial);
}

int SlipSerial::normalise(qint64 candidate) {
    return (candidate >= 1 && candidate <= SlipCounter::MaxSerial) ? static_cast<int>(candidate) : 1;
}

QList<int> SlipSerial::usedSerials(const Database& db, const QString& businessDay) {
    // The day's slip numbers walked one distinct value at a time on the index of 発注番号 (each step
    // the next number above the last), so the cost follows the day's slips, not its rows; the
    // substr test keeps the day exact.
    const QString upper = QString::number(businessDay.toLongLong() + 1);
    // Kept prepared on the connection.
    core::FastStatement& q = db.fastStatement(
        u"WITH RECURSIVE n(no) AS ("
        u"SELECT (SELECT 発注番号 FROM Hattyu WHERE 発注番号 >= ? AND 発注番号 < ? "
        u"ORDER BY 発注番号 LIMIT 1) "
        u"UNION ALL SELECT (SELECT 発注番号 FROM Hattyu WHERE 発注番号 > n.no AND 発注番号 < ? "
        u"ORDER BY 発注番号 LIMIT 1) FROM n WHERE n.no IS NOT NULL) "
        u"SELECT DISTINCT substr(no, 10, 4) AS serial FROM n WHERE no IS NOT NULL AND substr(no, 1, 8) = ?"_s);
    q.bind(1, businessDay);
    // A text bound, not a calendar date: 20240131 gives 20240132, which sorts above every slip
    // number of the 31st.
    q.bind(2, upper);
    q.bind(3, upper);
    q.bind(4, businessDay);
    q.exec();
    QList<int> used;
    while (q.next()) {
        bool ok = false;
        const int s = q.text(0).toInt(&ok);
        if (ok && s >= 1 && s <= SlipCounter::MaxSerial)
            used << s;
    }
    q.finish();
    // firstFree() needs ascending order for its binary search, last() and the gap walk.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

bool SlipSerial::isFree(const Database& db, const QString& businessDay, int serial) {
    core::FastStatement& q =
        db.fastStatement(u"SELECT 1 FROM Hattyu WHERE 発注番号 IN (?, ?, ?, ?) LIMIT 1"_s);
    int k = 1;
    // The four kinds share one serial range, so a serial used by any of them is taken.
    for (const SlipKind kind : {SlipKind::Order, SlipKind::Cancelled, SlipKind::Purchase, SlipKind::Return})
        q.bind(k++, slipNumber(businessDay, kind, serial));
    q.exec();
    const bool taken = q.next();
    q.finish();
    return !taken;
}

std::optional<int> SlipSerial::firstFree(const Database& db, const QString& businessDay, qint64 candidate) {
    const int wanted = normalise(candidate);
    // The usual case, the counter's serial still free, takes one index probe.
    if (isFree(db, businessDay, wanted))
        return wanted;
    const QList<int> used = usedSerials(db, businessDay);
    if (!std::binary_search(used.begin(), used.end(), wanted))
        return wanted;
    // Gaps are left alone while the top is free: with 1, 2 and 7 used and 2 wanted, the result is
    // 8.
    if (used.last() < SlipCounter::MaxSerial)
        return used.last() + 1;
    // 9999 is taken: the lowest free serial from 1.
    int expect = 1;
    // With 1, 2, 4 and 9999 used, expect is 3 when s is 4, so 3 is returned.
    for (int s : used) {
        if (s != expect)
            return expect;
        ++expect;
    }
    if (expect <= SlipCounter::MaxSerial)
        return expect;
    return std::nullopt;
}

int SlipSerial::allocate(const Database& db, const QString& businessDay, qint64 candidate) {
    // Without the write lock held until commit, another station could take the same serial after
    // the check.
    if (!db.inTransaction())
        throw std::logic_error("a slip serial is taken inside the posting's write transaction");
    if (const std::optional<int> serial = firstFree(db, businessDay, candidate))
        return *serial;
    throw SlipSerialExhausted(businessDay);
}

} // namespace core
