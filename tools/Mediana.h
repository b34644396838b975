#pragma once
// The median the benchmarks report of their rounds: the middle value, the upper of the two middle
// ones for an even count.
#include <algorithm>
#include <vector>

inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
