// The run report: everything one run of a scenario showed, built once by
// the ReportBuilder while the run happens and only rendered afterwards (the
// terminal text, the JSON of docs/report.md, the plot, the A/B table, the
// browser page). Nothing here knows about files, processes or terminals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sim/scenario/plant_names.h"
#include "sim/scenario/scenario_director.h"
#include "report/missed_contact.h"
#include "sim/vitals.h"
#include "report/summary.h"
#include "report/timeline_event.h"
#include "report/settings_as_read.h"

namespace thornbrake::report {

struct ScenarioFacts {
    std::string file;             // as the scenario was named when it was read
    std::string name;
    std::uint64_t seed = 0;
    double seconds = 0.0;         // the duration asked for
    std::int64_t frameUs = 0;
    std::int64_t passes = 0;      // effect-loop passes the plugin finished
};

// One of the ten damage amounts, drawn once when the effect loop starts.
struct DamageRoll {
    std::string_view name;        // "HealthRollA" ... "HorseStaminaRollB"
    std::string_view modifier;    // the setting that scales it
    std::int32_t raw = 0;         // what RandomIntInRange answered
    std::int32_t applied = 0;     // raw x modifier / 4, as the plugin computes it
};

// The character's and the horse's state at one moment.
struct Sample {
    std::int64_t timeUs = 0;
    sim::Vitals character;
    sim::Vitals horse;
    bool mounted = false;
};

// Where things are, for a map.
struct MapPlant {
    std::uint32_t model = 0;
    scenario::PlantKind kind = scenario::PlantKind::Unknown;
    float x = 0.0f;
    float y = 0.0f;
    bool vetoed = false;
};

struct RoutePoint {
    float x = 0.0f;
    float y = 0.0f;
    scenario::RouteStep::Kind kind = scenario::RouteStep::Kind::Move;  // the step that ends here
};

// A timeline line: a reaction of the plugin (folded with its repeats),
// something the world did on its own, or plants passed untouched.
using TimelineLine = std::variant<Reaction, scenario::WorldEvent, MissedLine>;
std::int64_t StartMsOf(const TimelineLine& line);

struct RunReport {
    ScenarioFacts scenario;
    SettingsAsRead settings;                // as the plugin read them, with their sources
    std::vector<DamageRoll> rolls;          // the ten, in draw order; empty if the loop never started
    std::vector<Reaction> reactions;        // one per reaction, in order, unfolded
    std::vector<scenario::WorldEvent> worldEvents;
    std::vector<MissedContact> missedContacts;  // in time order, one per plant passed
    std::vector<TimelineLine> timeline;     // reactions and missed contacts folded, world events between them
    std::vector<Sample> curves;             // empty unless asked for
    sim::Vitals characterMax;               // from the scenario's actor-start records
    sim::Vitals horseMax;
    BothVitals start;                       // how the character and the horse start
    std::vector<RoutePoint> route;          // the character's start, then where each step ends
    RoutePoint horseStart;
    std::vector<MapPlant> plants;           // every plant of the run, scattered ones included
    Summary summary;
};

}  // namespace thornbrake::report
