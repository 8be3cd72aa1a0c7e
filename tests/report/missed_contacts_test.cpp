// Plants passed within a probe's reach that the plugin never saw in a band:
// small scenarios run with the plugin's real code, each line checked against
// the trace (what the plugin actually probed) as well as against what the
// case expects.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hazards/bands.h"
#include "hazards/model_catalogue.h"
#include "sim/plant_index.h"
#include "sim/scenario/plant_names.h"
#include "sim/scenario/scenario_parser.h"
#include "sim/trace_sink.h"
#include "app/run_scenario.h"
#include "app/settings/settings_choice.h"
#include "report/report_json.h"
#include "report/report_text.h"
#include "report/timeline_merge.h"

namespace thornbrake::report {
namespace {

// Every IsModelNear the plugin asked, with the time of its pass's snapshot:
// a probe asked after a wait in the same pass still probes the world as the
// snapshot saw it.
class ProbeLog final : public sim::TraceSink {
public:
    // One IsModelNear call: arguments 0 to 2 are the centre, 3 is the radius, 4 is the model, and
    // near means a nonzero result.
    struct Probe {
        std::int64_t passMs;
        std::uint32_t model;
        float x, y, z, radius;
        bool near;
    };
    // Waits and records without an operation carry no probe or snapshot.
    void Write(const sim::CallRecord& r) override {
        if (r.kind != sim::CallKind::Operation || r.op == nullptr) return;
        // A position read at a new time marks a new pass. A second read at the same tMs adds no
        // snapshot.
        if (r.op->code == sim::OpCode::GetEntityPosition && passMs_ != r.tMs) {
            passMs_ = r.tMs;
            snapshots.push_back(r.tMs);
        }
        if (r.op->code != sim::OpCode::IsModelNear) return;
        // Each argument slot holds a float's 32 bits in its low half.
        auto f = [&r](std::size_t i) { return std::bit_cast<float>(static_cast<std::uint32_t>(r.args[i])); };
        probes.push_back({passMs_, static_cast<std::uint32_t>(r.args[4]), f(0), f(1), f(2), f(3), r.result[0] != 0});
    }
    std::vector<std::int64_t> snapshots;
    std::vector<Probe> probes;

private:
    // Probes asked before any snapshot carry -1.
    std::int64_t passMs_ = -1;
};

// Runs are held behind unique_ptr so the ProbeLog whose address Build hands to the run keeps one
// place.
struct Run {
    scenario::Scenario scenario;
    ProbeLog probes;
    RunReport report;
};

// The given seed overrides the scenario's; each call replaces run.report.
void Build(Run& run, std::uint64_t seed, const report::SettingsAsRead& settings) {
    run.report = app::RunScenario(run.scenario, settings, {.seed = seed, .trace = &run.probes});
}

// Uses the scenario's own seed and settings made from the scenario with no settings text.
std::unique_ptr<Run> RunText(std::string_view toml) {
    auto run = std::make_unique<Run>(Run{scenario::ParseScenario(toml, "test.toml"), {}, {}});
    Build(*run, run->scenario.seed, app::SettingsFromText(run->scenario, std::nullopt, ""));
    return run;
}

// Bundled files are read from the source tree; the caller's seed replaces the file's.
std::unique_ptr<Run> RunBundled(const std::string& name, std::uint64_t seed) {
    auto run = std::make_unique<Run>(
        Run{scenario::LoadScenario(std::string(THORNBRAKE_SOURCE_DIR) + "/scenarios/" + name), {}, {}});
    Build(*run, seed, app::ChooseSettings(run->scenario, ""));
    return run;
}

// The radius of the plugin's probe for this plant around whoever passed.
float ProbeRadius(const MissedContact& m) {
    // The horse's radius wins over the plant kind. Bushes take their group's radius. With no
    // match, -1 equals no probe radius, so the check below fails for that line.
    const scenario::PlantInfo info = scenario::InfoOfModel(m.model);
    if (m.who == Who::Horse) return kHorseProbeRadius;
    if (info.kind == scenario::PlantKind::Cactus) return kCactusCharacterRadius;
    if (info.kind == scenario::PlantKind::Cholla) return kChollaCharacterRadius;
    for (const BushGroup& group : kBushGroups) {
        if (group.name == info.bushGroup) return group.radius;
    }
    return -1.0f;
}

// What the trace says about each missed line, independently of how the line
// was found: no reaction to the plant during the pass-by; for a miss while
// waiting, no pass began during it; for one out of band, a probe of whoever
// passed found the plant in a pass that began during it.
void ExpectTheTraceAgrees(const Run& run) {
    // These checks use only the trace and the reactions, not the reasoning that produced the
    // missed line.
    for (const MissedContact& m : run.report.missedContacts) {
        const std::string what = Describe(TimelineLine(MissedLine(m)));
        // Both ends of the pass-by count as during it.
        auto during = [&m](std::int64_t ms) { return ms >= m.startMs && ms <= m.endMs; };
        for (const Reaction& r : run.report.reactions) {
            // Same plant means the same model at exactly the same float x and y.
            const bool samePlant = r.hasPlant && r.model == m.model && r.plantX == m.plantX && r.plantY == m.plantY;
            EXPECT_FALSE(samePlant && during(r.startMs)) << what;
        }
        // A wait-time miss holds only if no pass snapshot falls inside the pass-by.
        if (m.reason == MissReason::Waiting) {
            for (const std::int64_t ms : run.probes.snapshots) EXPECT_FALSE(during(ms)) << what << " at " << ms;
            continue;
        }
        // An out-of-band miss needs a probe of that model, with whoever passed's radius, in a pass
        // begun during it, that hit and has the plant inside its radius.
        const float radius = ProbeRadius(m);
        bool found = false;
        for (const ProbeLog::Probe& p : run.probes.probes) {
            if (p.model != m.model || p.radius != radius || !during(p.passMs)) continue;
            // The plant's z is taken as 0; one matching probe is enough.
            found = found || (p.near && sim::WithinRadius({m.plantX, m.plantY, 0.0f}, p.x, p.y, p.z, p.radius));
        }
        EXPECT_TRUE(found) << what;
    }
}

struct Expected {
    const char* plant;
    Who who;
    MissReason reason;
    // Only compared when reason is Waiting.
    WaitReason waitingFor = WaitReason::TripCoolDown;  // for MissReason::Waiting
};

struct Case {
    const char* name;
    std::string toml;
    std::vector<Expected> missed;
    // nullptr skips the reaction check.
    const char* touched = nullptr;  // a plant that must have drawn a reaction
};

// A straight walk (or ride, after `mount`) along y = 0 at one speed.
std::string Walk(double speed, const std::string& plants, const std::string& more = "") {
    return "duration = 5\n[horse]\nstart = [0, 0]\n" + more + "[[route]]\nto = [40, 0]\nspeed = " +
           std::to_string(speed) + "\n" + plants;
}

// The first route step mounts, the second rides to x 80 at the given speed.
std::string Ride(double speed, const std::string& plants) {
    return "duration = 5\n[horse]\nstart = [0, 0]\n[[route]]\nmount = true\n[[route]]\nto = [80, 0]\nspeed = " +
           std::to_string(speed) + "\n" + plants;
}

// `more` adds extra keys to the plant, such as vetoed.
std::string Plant(const char* model, double x, double y, const char* more = "") {
    return "[[plant]]\nmodel = \"" + std::string(model) + "\"\nat = [" + std::to_string(x) + ", " +
           std::to_string(y) + "]\n" + more;
}

TEST(MissedContacts, EachCaseGivesItsLinesAndTheTraceAgrees) {
    // Each expected list is in the order the report lists its missed contacts, since they are
    // compared index by index.
    const std::vector<Case> cases = {
        {"a sure trip, then a cholla during the cool-down",
         "duration = 6\n[overrides]\nTripChance = 100\n[reactions]\ntrip_stun = 0\n"
         "[[route]]\nto = [20, 0]\nspeed = 6\n" +
             Plant("bush-A-1", 2, 0) + Plant("cholla", 8, 0.3),
         {{"cholla", Who::Character, MissReason::Waiting, WaitReason::TripCoolDown}},
         "bush-A-1"},
        {"a cactus while the cholla's lingering ticks run",
         "duration = 6\n[[route]]\nto = [3, 0]\nspeed = 2\n[[route]]\nto = [40, 0]\nspeed = 8\n" +
             Plant("cholla", 1, 0.3) + Plant("cactus-1", 12, 0.5),
         {{"cactus-1", Who::Character, MissReason::Waiting, WaitReason::ChollaTick}}},
        {"on foot above the top speed", Walk(9, Plant("cactus-1", 5, 0.3) + Plant("cholla", 10, 0.3)),
         {{"cactus-1", Who::Character, MissReason::TooFast}, {"cholla", Who::Character, MissReason::TooFast}}},
        {"ridden above the mounted top speed", Ride(22, Plant("cactus-1", 20, 0.3) + Plant("cholla", 40, 0.3)),
         {{"cactus-1", Who::Horse, MissReason::TooFast}, {"cholla", Who::Horse, MissReason::TooFast}}},
        {"a bush at a walk, not tired", Walk(3, Plant("bush-A-1", 5, 0.3)),
         {{"bush-A-1", Who::Character, MissReason::NoTripBand}}},
        {"a bush at a run above every band", Walk(9, Plant("bush-A-1", 5, 0.3)),
         {{"bush-A-1", Who::Character, MissReason::TooFast}}},
        {"touched normally: a cactus at a walk", Walk(3, Plant("cactus-1", 5, 0.3)), {}, "cactus-1"},
        {"outside the character's reach", Walk(9, Plant("cactus-1", 5, 0.61)), {}},
        // The horse's probe reaches further than the rider's.
        {"inside the horse's reach", Ride(22, Plant("cactus-1", 20, 0.65)),
         {{"cactus-1", Who::Horse, MissReason::TooFast}}},
        {"a vetoed cactus", Walk(9, Plant("cactus-1", 5, 0.3, "vetoed = true\n")), {}},
        // The bush scan is closed: no probe would be asked.
        {"a bush while riding", Ride(3, Plant("bush-A-1", 20, 0.3)), {}},
        {"a bush in a mission", Walk(3, Plant("bush-A-1", 5, 0.3), "[[mission]]\nfrom = 0\nto = 5\nquery = \"A\"\n"), {}},
        // Mounting in reach ends the rider's pass-by and starts the horse's.
        {"mounting beside a cactus",
         "duration = 4\n[horse]\nstart = [5, 0]\n[[route]]\nto = [5, 0]\nspeed = 9\n[[route]]\nmount = true\n"
         "[[route]]\nto = [60, 0]\nspeed = 22\n" +
             Plant("cactus-1", 5.3, 0.3),
         {{"cactus-1", Who::Character, MissReason::TooFast}, {"cactus-1", Who::Horse, MissReason::TooFast}}},
        // One line per pass-by, not per frame: out and back is two.
        {"past a cactus and back",
         "duration = 6\n[[route]]\nto = [10, 0]\nspeed = 9\n[[route]]\nto = [0, 0]\nspeed = 9\n" +
             Plant("cactus-1", 5, 0.3),
         {{"cactus-1", Who::Character, MissReason::TooFast}, {"cactus-1", Who::Character, MissReason::TooFast}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = RunText(c.toml);
        const std::vector<MissedContact>& missed = run->report.missedContacts;
        // A count mismatch stops this case before indexing past either list.
        ASSERT_EQ(missed.size(), c.missed.size());
        for (std::size_t i = 0; i < missed.size(); ++i) {
            const std::string what = Describe(TimelineLine(MissedLine(missed[i])));
            EXPECT_EQ(scenario::NameOfModel(missed[i].model), c.missed[i].plant) << what;
            EXPECT_EQ(missed[i].who, c.missed[i].who) << what;
            EXPECT_EQ(missed[i].reason, c.missed[i].reason) << what;
            if (c.missed[i].reason == MissReason::Waiting) {
                EXPECT_EQ(missed[i].waitingFor, c.missed[i].waitingFor) << what;
            }
            // A pass-by may be a single instant but never ends before it starts.
            EXPECT_LE(missed[i].startMs, missed[i].endMs) << what;
        }
        // Any reaction tied to a plant of that model name counts as touched.
        if (c.touched != nullptr) {
            bool touched = false;
            for (const Reaction& r : run->report.reactions) {
                touched = touched || (r.hasPlant && scenario::NameOfModel(r.model) == c.touched);
            }
            EXPECT_TRUE(touched) << c.touched;
        }
        ExpectTheTraceAgrees(*run);
    }
}

// Standing beside a bush exactly at its group's probe radius is within reach
// (the world's rule includes the boundary); a centimetre further is not.
TEST(MissedContacts, TheReachIsTheProbesRadiusBoundaryIncluded) {
    // Walking at 3 and pausing at x 5, the character stands exactly 0.55 from the bush: one miss.
    // At 0.56 it is out of reach: none.
    for (const auto& [y, lines] : {std::pair{0.55, 1u}, std::pair{0.56, 0u}}) {
        const auto run = RunText("duration = 2\n[[route]]\nto = [5, 0]\nspeed = 3\npause = 1\n" +
                                 Plant("bush-A-1", 5, y));
        EXPECT_EQ(run->report.missedContacts.size(), lines) << "y " << y;
        ExpectTheTraceAgrees(*run);
    }
}

// The default scenario's seed 469 trips in the thicket's last bush; the
// cool-down that follows covers the walk past the cholla, which is why that
// run never touches it.
TEST(MissedContacts, DefaultSeed469PassesTheChollaDuringTheTripCoolDown) {
    // Seed 469 replaces the scenario's own seed.
    const auto run = RunBundled("default.toml", 469);
    const RunReport& report = run->report;
    for (const Reaction& r : report.reactions) {
        EXPECT_NE(r.kind, ReactionKind::ChollaHit);
        EXPECT_NE(r.kind, ReactionKind::ChollaWeakHit);
    }
    const MissedContact* cholla = nullptr;
    for (const MissedContact& m : report.missedContacts) {
        // The cholla is picked out by its exact x of 75.
        if (m.model == kChollaModel && m.plantX == 75.0f) cholla = &m;
    }
    ASSERT_NE(cholla, nullptr);
    EXPECT_EQ(cholla->reason, MissReason::Waiting);
    EXPECT_EQ(cholla->waitingFor, WaitReason::TripCoolDown);
    EXPECT_EQ(Describe(TimelineLine(MissedLine(*cholla))), "passed cholla at (75.0, 0.3) during the trip cool-down: not touched");
    ExpectTheTraceAgrees(*run);

    // In the text report the line shows 29.90 seconds and the actor as char.
    const std::string text = FormatRun(report);
    EXPECT_NE(text.find("   29.90  char   passed cholla at (75.0, 0.3) during the trip cool-down: not touched\n"),
              std::string::npos)
        << text;

    const nlohmann::json json = ReportToJson(report);
    const nlohmann::json* line = nullptr;
    for (const auto& l : json["timeline"]) {
        if (l["event"] == "missed_contact" && l["plants"][0]["name"] == "cholla") line = &l;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)["who"], "character");
    EXPECT_EQ((*line)["reason"], "waiting");
    EXPECT_EQ((*line)["waiting_for"], "trip_cool_down");
    EXPECT_EQ((*line)["count"], 1);
    ASSERT_EQ((*line)["plants"].size(), 1u);
    const nlohmann::json& plant = (*line)["plants"][0];
    EXPECT_EQ(plant["kind"], "cholla");
    EXPECT_EQ(plant["at"], nlohmann::json::array({75.0, 0.3}));
    EXPECT_EQ(plant["speed"], 2.0);
    // JSON times are in seconds, so 29.9 here matches the 29.90 in the text.
    EXPECT_NEAR((*line)["t"].get<double>(), 29.9, 0.005);
    EXPECT_EQ(plant["t"], (*line)["t"]);
    EXPECT_EQ((*line)["text"], "passed cholla at (75.0, 0.3) during the trip cool-down: not touched");

    // Each waiting miss adds true, that is 1.
    std::int64_t waiting = 0;
    for (const MissedContact& m : report.missedContacts) waiting += m.reason == MissReason::Waiting;
    EXPECT_EQ(json["summary"]["missed_contacts"], static_cast<double>(report.missedContacts.size()));
    EXPECT_EQ(json["summary"]["missed_while_waiting"], static_cast<double>(waiting));
    // Out of band is everything that was not missed while waiting.
    EXPECT_EQ(json["summary"]["missed_out_of_band"], static_cast<double>(report.missedContacts.size() - waiting));
}

// A sure trip, then a cactus and three bushes in a row during its
// cool-down: one line counting them by kind, the JSON listing each plant.
TEST(MissedContacts, PlantsPassedInOneCoolDownFoldIntoOneLine) {
    // TripChance 100 makes bush-A-1 at x 2 trip for sure. With trip_stun 0, the four plants from x
    // 3.5 to 6.5 fall within the cool-down.
    const auto run = RunText("duration = 6\n[overrides]\nTripChance = 100\n[reactions]\ntrip_stun = 0\n"
                             "[[route]]\nto = [20, 0]\nspeed = 6\n" +
                             Plant("bush-A-1", 2, 0) + Plant("bush-B-1", 3.5, 0.3) + Plant("cactus-1", 4.5, 0.4) +
                             Plant("bush-C-1", 5.5, 0.3) + Plant("bush-D-1", 6.5, -0.3));
    const RunReport& report = run->report;
    ExpectTheTraceAgrees(*run);
    // bush-A-1 drew the trip, so only the other four are missed.
    ASSERT_EQ(report.missedContacts.size(), 4u);
    std::vector<const MissedLine*> lines;
    // Only the MissedLine alternatives of the timeline are collected.
    for (const TimelineLine& line : report.timeline) {
        if (const auto* missed = std::get_if<MissedLine>(&line)) lines.push_back(missed);
    }
    ASSERT_EQ(lines.size(), 1u);
    const MissedLine& line = *lines.front();
    ASSERT_EQ(line.plants.size(), 4u);
    // The line runs from the first plant's start to the latest end among all four.
    EXPECT_EQ(line.startMs, report.missedContacts.front().startMs);
    std::int64_t end = 0;
    for (const MissedContact& m : report.missedContacts) end = std::max(end, m.endMs);
    EXPECT_EQ(line.endMs, end);
    // The span is printed in seconds with two decimals, for example 1.00-1.50.
    EXPECT_EQ(Describe(TimelineLine(line)),
              fmt::format("passed 1 cactus and 3 bushes during the trip cool-down ({:.2f}-{:.2f} s): not touched",
                          static_cast<double>(line.startMs) / 1000.0, static_cast<double>(line.endMs) / 1000.0));

    const nlohmann::json json = ReportToJson(report);
    const nlohmann::json* missed = nullptr;
    for (const auto& l : json["timeline"]) {
        if (l["event"] == "missed_contact") missed = &l;
    }
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ((*missed)["count"], 4);
    EXPECT_EQ((*missed)["waiting_for"], "trip_cool_down");
    ASSERT_EQ((*missed)["plants"].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const MissedContact& m = report.missedContacts[i];
        const nlohmann::json& p = (*missed)["plants"][i];
        EXPECT_EQ(p["name"], scenario::NameOfModel(m.model));
        EXPECT_FLOAT_EQ(p["at"][0].get<float>(), m.plantX);
        EXPECT_FLOAT_EQ(p["at"][1].get<float>(), m.plantY);
    }
    // Plants keep the report's order, so the cactus at x 4.5 comes second.
    EXPECT_EQ((*missed)["plants"][1]["kind"], "cactus");
    EXPECT_EQ(json["summary"]["missed_contacts"], 4.0);
}

// The fold on its own: which missed plants share a line, given the
// reactions between them.
TEST(MissedContacts, AFoldKeepsToOneActorsWaitOrStretchOutOfBand) {
    // plantX is set to startMs so each plant can be told apart in the output; each pass-by lasts
    // 100 ms.
    auto miss = [](Who who, MissReason reason, std::int64_t startMs, WaitReason waitingFor = WaitReason::TripCoolDown) {
        MissedContact m;
        m.who = who;
        m.reason = reason;
        m.waitingFor = waitingFor;
        m.model = kChollaModel;
        m.plantX = static_cast<float>(startMs);
        m.startMs = startMs;
        m.endMs = startMs + 100;
        return m;
    };
    // Every reaction uses the first cactus model; its kind decides whose reaction it is.
    auto react = [](ReactionKind kind, std::int64_t startMs) {
        Reaction r;
        r.kind = kind;
        r.hasPlant = true;
        r.model = kCactusModels[0];
        r.startMs = startMs;
        r.endMs = startMs + 50;
        return r;
    };
    constexpr Who kChar = Who::Character;
    constexpr Who kHorse = Who::Horse;
    constexpr MissReason kWait = MissReason::Waiting;
    constexpr MissReason kFast = MissReason::TooFast;
    struct FoldCase {
        const char* name;
        std::vector<Reaction> reactions;
        std::vector<MissedContact> missed;
        std::vector<std::size_t> plantsPerLine;  // the missed lines in timeline order
    };
    // With the first miss ending at 1100, a second starting at 1100 + kMergeGapMs still folds into
    // the same line, while 1101 + kMergeGapMs starts a new one.
    const std::vector<FoldCase> cases = {
        {"one wait", {}, {miss(kChar, kWait, 1000), miss(kChar, kWait, 1050), miss(kChar, kWait, 4000)}, {3}},
        {"the actor's reaction between", {react(ReactionKind::Trip, 1100)},
         {miss(kChar, kWait, 1000), miss(kChar, kWait, 1200)}, {1, 1}},
        // The second hit joins the first hit's line, before both plants.
        {"the actor's reaction folded into an earlier line",
         {react(ReactionKind::CactusHit, 500), react(ReactionKind::CactusHit, 1100)},
         {miss(kChar, kFast, 800), miss(kChar, kFast, 1200)}, {1, 1}},
        {"the other actor's reaction out of band", {react(ReactionKind::HorseCactusHit, 1100)},
         {miss(kChar, kFast, 1000), miss(kChar, kFast, 1300)}, {2}},
        // Any reaction means the plugin probed again: a new wait.
        {"the other actor's reaction in a wait", {react(ReactionKind::HorseCactusHit, 1100)},
         {miss(kChar, kWait, 1000), miss(kChar, kWait, 1300)}, {1, 1}},
        {"the actor's other missed line between", {},
         {miss(kChar, kFast, 1000), miss(kChar, MissReason::NoTripBand, 1100), miss(kChar, kFast, 1200)},
         {1, 1, 1}},
        {"the other actor's missed line between", {},
         {miss(kChar, kFast, 1000), miss(kHorse, kFast, 1050), miss(kChar, kFast, 1200)}, {2, 1}},
        {"another wait's reason", {},
         {miss(kChar, kWait, 1000, WaitReason::TripEvaluation), miss(kChar, kWait, 1100)}, {1, 1}},
        {"out of band at the merge gap", {}, {miss(kChar, kFast, 1000), miss(kChar, kFast, 1100 + kMergeGapMs)}, {2}},
        {"out of band beyond the merge gap", {},
         {miss(kChar, kFast, 1000), miss(kChar, kFast, 1101 + kMergeGapMs)}, {1, 1}},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No other lines are passed in the middle argument, so only reactions and misses shape the
        // folds.
        const std::vector<TimelineLine> timeline = BuildTimeline(c.reactions, {}, c.missed);
        std::vector<std::size_t> plantsPerLine;
        std::vector<float> plants;
        for (const TimelineLine& line : timeline) {
            const auto* missed = std::get_if<MissedLine>(&line);
            if (missed == nullptr) continue;
            plantsPerLine.push_back(missed->plants.size());
            for (const MissedContact& m : missed->plants) plants.push_back(m.plantX);
        }
        EXPECT_EQ(plantsPerLine, c.plantsPerLine);
        // Folding must neither drop nor repeat a plant.
        EXPECT_EQ(plants.size(), c.missed.size());  // each plant once
    }
}

// A fold's text by reason: counted by kind, speeds and stamina as a range
// when they differ, the time it spans.
TEST(MissedContacts, AFoldedLineCountsItsPlantsByKind) {
    // Each pass-by lasts 300 ms, so a fold ending with a start at 2000 ends at 2.30 s.
    auto plant = [](const char* name, MissReason reason, float speed, float stamina, std::int64_t startMs) {
        MissedContact m;
        m.reason = reason;
        m.model = *scenario::ModelByName(name);
        m.speed = speed;
        m.stamina = stamina;
        m.startMs = startMs;
        m.endMs = startMs + 300;
        return m;
    };
    auto fold = [](const std::vector<MissedContact>& plants) {
        // The line takes its other fields from the first plant, then its end from the last.
        MissedLine line(plants.front());
        line.plants = plants;
        line.endMs = plants.back().endMs;
        return Describe(TimelineLine(line));
    };
    const MissReason fast = MissReason::TooFast, band = MissReason::NoTripBand;
    // Speeds 9.0 and 9.5 differ, so they print as the range 9.00-9.50.
    EXPECT_EQ(fold({plant("cactus-1", fast, 9.0f, 100.0f, 1000), plant("cholla", fast, 9.5f, 100.0f, 1500),
                    plant("cactus-2", fast, 9.0f, 100.0f, 2000)}),
              "passed 2 cacti and 1 cholla at 9.00-9.50 m/s: too fast on foot (1.00-2.30 s): not touched");
    // Equal stamina prints once as 100. The next case prints 72.5-80, lowest first.
    EXPECT_EQ(fold({plant("bush-A-1", band, 3.0f, 100.0f, 1000), plant("bush-B-2", band, 3.0f, 100.0f, 1200)}),
              "passed 2 bushes at 3.00 m/s, stamina 100: in no trip band (1.00-1.50 s): not touched");
    EXPECT_EQ(fold({plant("bush-A-1", band, 3.0f, 80.0f, 1000), plant("bush-B-2", band, 3.0f, 72.5f, 1200)}),
              "passed 2 bushes at 3.00 m/s, stamina 72.5-80: in no trip band (1.00-1.50 s): not touched");
}

// Every bundled scenario: each line it reports agrees with what the plugin
// probed.
TEST(MissedContacts, BundledScenariosAgreeWithTheirTraces) {
    for (const char* name :
         {"default.toml", "bush-thicket.toml", "cholla-linger.toml", "dense.toml", "horse-ride.toml", "lethal.toml"}) {
        SCOPED_TRACE(name);
        // Each bundled scenario is run with seed 1.
        const auto run = RunBundled(name, 1);
        ExpectTheTraceAgrees(*run);
    }
}

}  // namespace
}  // namespace thornbrake::report
