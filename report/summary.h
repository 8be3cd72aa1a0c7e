// The figures a run is judged by: counts of reactions, what they cost the
// character and the horse, and how long the plant effects were held. The same
// list, in the same order, for every run, so runs can be compared and
// gathered into statistics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "report/missed_contact.h"
#include "report/timeline_event.h"

namespace thornbrake::report {

// Which way a figure is good for the player, when either is: less health
// lost is better, more health at the end is better; a count of what the
// plugin did (chances to trip, time it was busy) is neither.
enum class Better : std::uint8_t { Neither, Lower, Higher };

struct Figure {
    std::string_view key;    // for JSON: "trips_per_minute"
    std::string_view label;  // for modders, as the terminal and the CSV print it: "trips per minute"
    Who who;
    int decimals;            // how many to print
    double value;
    // A sum of single-precision amounts: it carries no more digits than a
    // float, and is written as one.
    bool singlePrecision = false;
    std::string_view plain{};    // for players: "Trips per minute"
    std::string_view explain{};  // one line for players on what it counts
    Better better = Better::Neither;
    int firstGlance = 0;       // 1, 2, ...: the few a player asks about first, in that order; 0: the rest
};

using Summary = std::vector<Figure>;

// The index of the figure with JSON name `key`, if any.
std::optional<std::size_t> FigureIndex(const Summary& summary, std::string_view key);

// `value` as it is printed with `decimals` decimals ("{:.1f}": 34.15, held
// as 34.1499..., is 34.1). Differences people read are of these.
double Shown(double value, int decimals);

// How the run ended, for the figures about the end.
struct RunEnd {
    BothVitals vitals;
    bool died = false;
};

// `reactions` as collected, before repeats are folded.
Summary Summarize(const std::vector<Reaction>& reactions, const std::vector<MissedContact>& missed, double seconds,
                  const RunEnd& end);

// The figure names in order, for a summary that is only numbers.
Summary EmptySummary();

}  // namespace thornbrake::report
