/*
 * Summary statistics over per-seed results, and lookup of figures by name. SpreadOf sorts a copy
 * to get the mean, percentiles, min and max. It also records where the min and max sit in the
 * original order, so SpreadJson can turn those positions into seeds by adding the first seed.
 * FigureIndices maps the figure names given to an option to their indices in a summary, throwing
 * InputError with the known names on a miss.
 */
#include "app/statistics.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/input_error.h"

namespace thornbrake::app {
namespace {

double Percentile(const std::vector<double>& sorted, double p) {
    // Linear interpolation between neighbouring ranks. Example: with 5 values and p=95 the rank is
    // 3.8, giving sorted[3] + 0.8*(sorted[4]-sorted[3]). An empty vector would underflow size()-1;
    // SpreadOf returns before calling this when empty.
    const double rank = p / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    // Keeps the upper index in range when the rank lands exactly on the last element, as with
    // p=100.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

}  // namespace

Spread SpreadOf(std::span<const double> values) {
    Spread spread;
    // Empty input gives a default-constructed Spread.
    if (values.empty()) return spread;
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (const double v : sorted) sum += v;
    spread.mean = sum / static_cast<double>(sorted.size());
    spread.p5 = Percentile(sorted, 5.0);
    spread.median = Percentile(sorted, 50.0);
    spread.p95 = Percentile(sorted, 95.0);
    spread.min = sorted.front();
    spread.max = sorted.back();
    // Positions are taken from the unsorted values, so they follow the order the values were
    // given; on ties the first is taken.
    spread.minAt = static_cast<std::size_t>(std::min_element(values.begin(), values.end()) - values.begin());
    spread.maxAt = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    return spread;
}

nlohmann::json SpreadJson(const Spread& spread, std::uint64_t firstSeed) {
    // The seeds assume that values[i] came from seed firstSeed + i.
    return {{"mean", spread.mean},
            {"p5", spread.p5},
            {"median", spread.median},
            {"p95", spread.p95},
            {"min", spread.min},
            {"max", spread.max},
            {"min_seed", firstSeed + spread.minAt},
            {"max_seed", firstSeed + spread.maxAt}};
}

std::vector<std::size_t> FigureIndices(const report::Summary& summary, const std::vector<std::string>& wanted,
                                       std::string_view option) {
    std::vector<std::size_t> indices;
    for (const std::string& spelled : wanted) {
        // "trips, health_lost" as well as "trips,health_lost".
        const std::size_t start = spelled.find_first_not_of(' ');
        const std::string name =
            start == std::string::npos ? std::string() : spelled.substr(start, spelled.find_last_not_of(' ') - start + 1);
        const std::optional<std::size_t> index = report::FigureIndex(summary, name);
        if (!index) {
            std::string known;
            for (const report::Figure& f : summary) known += (known.empty() ? "" : ", ") + std::string(f.key);
            throw InputError(std::string(option) + " " + name + ": no such figure; the figures are " + known);
        }
        indices.push_back(*index);
    }
    return indices;
}

}  // namespace thornbrake::app
