// How much a run takes in: the largest settings file and scenario file read,
// the plants and the game time a scenario may ask for, the size of a trace
// and the warnings a settings file gets. Without them a mistaken input (a
// device that never ends, a patch count with three zeros too many) takes the
// machine's memory or hours of its time before anything is said. Every front
// end enforces and words them through this one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace thornbrake::scenario {

enum class LimitUnit : std::uint8_t {
    Bytes,
    Plants,
    PlantSeconds,  // seconds of game time times the plants in the world
    Warnings,
};

struct InputLimit {
    std::string_view subject;  // "a settings file"
    std::string_view verb;     // "is read up to", followed by the amount
    std::uint64_t most;
    LimitUnit unit;
};

inline constexpr InputLimit kSettingsFileLimit{"a settings file", "is read up to", 1u << 20, LimitUnit::Bytes};
inline constexpr InputLimit kScenarioFileLimit{"a scenario file", "is read up to", 8u << 20, LimitUnit::Bytes};
inline constexpr InputLimit kPlantLimit{"a scenario", "holds up to", 100'000, LimitUnit::Plants};
inline constexpr InputLimit kPlantTimeLimit{"a run", "lasts up to", 100'000ull * 60 * 60, LimitUnit::PlantSeconds};
inline constexpr InputLimit kTraceLimit{"a trace", "is written up to", 1ull << 30, LimitUnit::Bytes};
inline constexpr InputLimit kSettingsWarningLimit{"a settings file's warnings", "are listed to the first", 100,
                                                  LimitUnit::Warnings};

// Every limit, in the order the documentation lists them.
inline constexpr InputLimit kInputLimits[] = {kSettingsFileLimit, kScenarioFileLimit, kPlantLimit,
                                              kPlantTimeLimit,    kTraceLimit,        kSettingsWarningLimit};

// "1 MiB", "100,000 plants", "1 hour of game time with 100,000 plants, 10
// hours with 10,000 (game time times plants)", "100".
std::string AmountText(std::uint64_t amount, LimitUnit unit);

// The limit as a sentence's end: "a settings file is read up to 1 MiB".
std::string LimitText(const InputLimit& limit);

// "1.2 GiB", "512 KiB", "300 bytes": a size as people read it.
std::string SizeText(std::uint64_t bytes);

// "1,000,000".
std::string GroupedNumber(std::uint64_t value);

// "3 hours 20 minutes", "45 seconds": game time, to the second.
std::string GameTimeText(double seconds);

}  // namespace thornbrake::scenario
