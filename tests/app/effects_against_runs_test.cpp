// What the effects function says a reaction costs, held to what the plugin
// does in whole runs: every reaction of the bundled default scenario, under
// the defaults and under stronger settings, asks the game for an amount
// inside the range the effects give for its band, and waits as long.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/run_scenario.h"
#include "app/scenario_file.h"
#include "app/settings/setting_effects.h"
#include "app/settings/settings_choice.h"
#include "app/settings/settings_text.h"
#include "hazards/bands.h"

namespace thornbrake::app {
namespace {

using report::Reaction;
using report::ReactionKind;

// The effect that describes one reaction of the report, by its kind and band.
const char* EffectKeyOf(const Reaction& r) {
    switch (r.kind) {
        case ReactionKind::CactusHit:
            switch (OnFootBandOf(r.speed)) {
                case CactusBand::Fast: return "cactus_fast";
                case CactusBand::Slow: return "cactus_slow";
                default: return "cactus_still";
            }
        case ReactionKind::HorseCactusHit:
            switch (MountedBandOf(r.speed)) {
                case CactusBand::Fast: return "horse_cactus_fast";
                case CactusBand::Slow: return "horse_cactus_slow";
                default: return "horse_cactus_still";
            }
        case ReactionKind::ChollaHit: return "cholla_contact";
        case ReactionKind::ChollaTick: return "cholla_tick";
        case ReactionKind::HorseChollaHit: return "horse_cholla";
        case ReactionKind::Trip: return "trip";
        default: return nullptr;
    }
}

TEST(EffectsAgainstRuns, EveryReactionAsksForAnAmountInItsRangeAndWaitsAsLong) {
    const scenario::Scenario scenario =
        ReadScenarioFile(std::string(THORNBRAKE_SOURCE_DIR) + "/scenarios/default.toml");
    const std::vector<SettingOverride> stronger = {{"CactusHealthDamageModifier", 2},
                                                   {"CactusHorseHealthDamageModifier", 3},
                                                   {"CactusHorseLethal", 1},
                                                   {"TripCooldown", 1}};
    for (const bool strong : {false, true}) {
        report::SettingsAsRead settings = ChooseSettings(scenario, "");
        if (strong) settings = WithOverrides(settings, stronger);
        const SettingsEffects effects = EffectsOf(settings.values);
        std::set<std::string> seen;
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            const report::RunReport run = RunScenario(scenario, settings, {.seed = seed, .timeline = false});
            for (const Reaction& r : run.reactions) {
                const char* key = EffectKeyOf(r);
                if (key == nullptr || r.onBody || r.cutShort) continue;
                const ReactionEffect* effect = FindEffect(effects, key);
                ASSERT_NE(effect, nullptr) << key;
                SCOPED_TRACE(std::string(key) + " at " + std::to_string(r.startMs) + " ms, seed " +
                             std::to_string(seed) + (strong ? ", stronger settings" : ", defaults"));
                EXPECT_GE(r.damageAsked, effect->health.low);
                EXPECT_LE(r.damageAsked, effect->health.high);
                // A horse the lethal switch lets be hit at 65 or less also
                // answers with its hurt response: a second wait.
                const bool hurtResponse = r.kind == ReactionKind::HorseCactusHit && r.before.health <= 65;
                EXPECT_EQ(r.heldMs, static_cast<std::int64_t>(effect->holdsSeconds * 1000.0 + 0.5) * (hurtResponse ? 2 : 1));
                seen.insert(key);
            }
        }
        // The scenario meets cacti on foot and mounted, a cholla on foot and
        // mounted, and a bush thicket.
        for (const char* key : {"cactus_fast", "cactus_slow", "horse_cholla", "trip"}) {
            EXPECT_TRUE(seen.count(key) == 1) << key << (strong ? ", stronger settings" : ", defaults");
        }
    }
}

}  // namespace
}  // namespace thornbrake::app
