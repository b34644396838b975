#pragma once
// The median the benchmarks report of their rounds: the middle value, the upper of the two middle
// ones for an even count. Beside it the spread of the rounds (the fastest and the slowest), so that
// a reader tells noise of the machine from a cost of the code.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "<median> <unit> (min <fastest>, max <slowest>)", each with `casas` decimals.
inline std::string MedianaEDispersao(const std::vector<double>& v, int casas, const char* unidade) {
    const auto [menor, maior] = std::minmax_element(v.begin(), v.end());
    char texto[128];
    std::snprintf(texto, sizeof texto, "%.*f %s (min %.*f, max %.*f)", casas, Mediana(v), unidade, casas, *menor,
                  casas, *maior);
    return texto;
}
