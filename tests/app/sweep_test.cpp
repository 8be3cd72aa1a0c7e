// Which figures a sweep shows when none is named: those the swept setting
// moves, then others that vary, never one that does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sweep.h"
#include "report/summary.h"
#include "settings/settings_table.h"

namespace thornbrake::app {
namespace {

// A sweep of `key` over two values, one seed each, in which exactly the
// figures named in `varying` differ between the two values.
SweepResult SweepWhereVary(const std::vector<std::string>& keys, const std::vector<std::string>& varying,
                           const std::vector<std::string>& chosen = {}) {
    const report::Summary names = report::EmptySummary();
    std::vector<SweepAxis> axes;
    for (const std::string& key : keys) axes.push_back({key, {0, 1}});
    std::vector<SweepPoint> points;
    SeedBatch batch{1, 1, {}};
    for (int p = 0; p < 2; ++p) {
        points.push_back({std::vector<std::int32_t>(keys.size(), p), {}});
        std::vector<double> run(names.size(), 7.0);
        for (const std::string& figure : varying) run[*report::FigureIndex(names, figure)] += p;
        batch.figures.push_back({run});
    }
    return SummarizeSweep({}, "s.toml", {}, axes, points, batch, FigureIndices(names, chosen, "--figure"));
}

std::vector<std::string> Shown(const SweepResult& sweep) {
    const report::Summary names = report::EmptySummary();
    std::vector<std::string> keys;
    for (const SweepFigure& f : sweep.figures) keys.emplace_back(names[f.index].key);
    return keys;
}

TEST(SweepFigures, EverySettingNamesFiguresThatExist) {
    for (const SettingSpec& setting : kSettingTable) {
        EXPECT_FALSE(FiguresMovedBy(setting.key).empty()) << setting.key;
    }
    EXPECT_THROW(FiguresMovedBy("TripChanse"), std::logic_error);
}

TEST(SweepFigures, WithoutFigureTheSweptSettingsOwnComeFirst) {
    const std::vector<std::string> everything = [] {
        std::vector<std::string> all;
        for (const report::Figure& f : report::EmptySummary()) all.emplace_back(f.key);
        return all;
    }();
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> varying;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"TripChance"}, everything, {"trips_per_minute", "trips", "trip_evaluations", "cool_down_seconds"}},
        // Fewer than four of its own: others that vary fill up, in summary order.
        {{"CactusHorseHealthDamageModifier"}, everything,
         {"horse_health_lost", "horse_final_health", "horse_cactus_hits", "cactus_hits"}},
        // Its own that do not vary are left out.
        {{"TripCooldown"}, {"trips", "health_lost"}, {"trips", "health_lost"}},
        {{"CactusStaminaDamageModifier"}, {"held_seconds", "stamina_drained"}, {"stamina_drained", "held_seconds"}},
        // Two settings: the first one's figures lead.
        {{"CactusDeadEyeDamageModifier", "TripChance"}, everything,
         {"dead_eye_drained", "trips_per_minute", "trips", "trip_evaluations"}},
        {{"TripChance"}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(SweepWhereVary(c.settings, c.varying)), c.shown) << c.settings.front();
    }
}

TEST(SweepFigures, FiguresAskedForComeInTheirOrderOnce) {
    EXPECT_EQ(Shown(SweepWhereVary({"TripChance"}, {}, {"died", "trips", "died"})),
              (std::vector<std::string>{"died", "trips"}));
}

}  // namespace
}  // namespace thornbrake::app
