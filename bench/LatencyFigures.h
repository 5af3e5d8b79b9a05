#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace latency {

// Milliseconds of each wait the user had, and of the floor's same database work.
struct Figures {
    std::vector<double> ours, floor;
};

inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t at = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

// "latency/<what>/<goods>/<engine>: median=…ms p99=…ms floor=…ms", the floor's median.
inline void print(const char* what, long long goods, const char* engine, const Figures& f) {
    std::printf("latency/%s/%lld/%s: median=%.2fms p99=%.2fms floor=%.2fms\n", what, goods, engine,
                percentile(f.ours, 0.5), percentile(f.ours, 0.99), percentile(f.floor, 0.5));
    std::fflush(stdout);
}

} // namespace latency
