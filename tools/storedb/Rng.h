#pragma once

#include <QtGlobal>

namespace storedb {

// A small seeded generator (splitmix64): the same seed gives the same numbers on every machine
// and standard library, so demo data is reproducible.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}

    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= n < bound (bound > 0).
    qint64 below(qint64 bound) { return qint64(next() % quint64(bound)); }
    // lo <= n <= hi.
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
    // True with the given chance in percent.
    bool percent(int chance) { return below(100) < chance; }
    template <typename List> const auto& pick(const List& list) { return list[below(qint64(list.size()))]; }

private:
    quint64 m_state;
};

} // namespace storedb
