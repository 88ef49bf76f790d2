#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace brix::bench {

// The median, the 95th and 99th percentiles and the largest of a set of figures (the
// nearest rank below), all 0 for none.
struct Summary {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

inline Summary summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return {};
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
    };
    return {at(0.5), at(0.95), at(0.99), values.back()};
}

}  // namespace brix::bench
