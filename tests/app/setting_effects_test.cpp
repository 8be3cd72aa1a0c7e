// What a settings record does, worked out from the plugin's rules: the
// ranges each reaction costs, and the facts players ask about.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "app/settings/effects_text.h"
#include "app/settings/setting_effects.h"

namespace thornbrake::app {
namespace {

// Returns the default settings with one change applied. Every case starts from defaults, so no
// change carries into the next case.
Settings With(const std::function<void(Settings&)>& change) {
    Settings s = DefaultSettings();
    change(s);
    return s;
}

// Looks up a reaction's effect by key, and records a test failure naming the key when none is
// found.
const ReactionEffect& Reaction(const SettingsEffects& e, std::string_view key) {
    const ReactionEffect* r = FindEffect(e, key);
    EXPECT_NE(r, nullptr) << key;
    return *r;
}

// Each row: a record, a reaction, and what one reaction of it costs.
TEST(SettingEffects, EachReactionCostsItsRollsScaledAsThePluginScalesThem) {
    // The largest 32-bit value, used to show that scaling saturates instead of wrapping.
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    const struct Case {
        const char* what;
        std::function<void(Settings&)> change;
        const char* key;
        // Each AmountRange is compared whole, low end and high end together.
        AmountRange health, stamina, deadEye;
    } cases[] = {
        {"defaults, walking", [](Settings&) {}, "cactus_fast", {30, 45}, {16, 23}, {11, 18}},
        {"defaults, creeping", [](Settings&) {}, "cactus_slow", {20, 30}, {8, 13}, {6, 11}},
        {"defaults, standing", [](Settings&) {}, "cactus_still", {1, 1}, {1, 1}, {1, 1}},
        {"modifier 5", [](Settings& s) { s.CactusHealthDamageModifier = 5; }, "cactus_fast", {150, 225}, {16, 23}, {11, 18}},
        {"modifier 3: 363 / 4 truncates", [](Settings& s) { s.CactusHealthDamageModifier = 3; }, "cactus_slow", {60, 90}, {8, 13}, {6, 11}},
        {"negative: smallest first", [](Settings& s) { s.CactusHealthDamageModifier = -1; }, "cactus_fast", {-45, -30}, {16, 23}, {11, 18}},
        {"saturates", [](Settings& s) { s.CactusHealthDamageModifier = kMost; }, "cactus_fast", {536870911, 536870911}, {16, 23}, {11, 18}},
        {"0 scales only the contact's health", [](Settings& s) { s.CactusHealthDamageModifier = 0; s.CactusStaminaDamageModifier = 0; s.CactusDeadEyeDamageModifier = 0; },
         "cholla_contact", {0, 0}, {300, 300}, {300, 300}},
        {"a tick is fixed", [](Settings& s) { s.CactusHealthDamageModifier = 0; }, "cholla_tick", {8, 8}, {300, 300}, {0, 0}},
        {"the lingering effect, 30 ticks", [](Settings&) {}, "cholla_lingering", {240, 240}, {9000, 9000}, {0, 0}},
        {"weak: drains only", [](Settings&) {}, "cactus_weak", {0, 0}, {16, 23}, {11, 18}},
        {"horse at a gallop", [](Settings&) {}, "horse_cactus_fast", {13, 21}, {18, 31}, {0, 0}},
        {"horse at a trot", [](Settings&) {}, "horse_cactus_slow", {8, 13}, {8, 18}, {0, 0}},
        {"horse cholla, spared", [](Settings&) {}, "horse_cholla", {0, 0}, {1500, 1500}, {0, 0}},
        {"horse cholla, lethal: A then B", [](Settings& s) { s.CactusHorseLethal = true; }, "horse_cholla", {21, 34}, {1000, 1000}, {0, 0}},
        {"trip", [](Settings&) {}, "trip", {1, 1}, {0, 0}, {0, 0}},
    };
    // Effects are worked out afresh for each case from its own settings.
    for (const Case& c : cases) {
        const SettingsEffects effects = EffectsOf(With(c.change));
        const ReactionEffect& r = Reaction(effects, c.key);
        EXPECT_EQ(r.health, c.health) << c.what;
        EXPECT_EQ(r.stamina, c.stamina) << c.what;
        EXPECT_EQ(r.deadEye, c.deadEye) << c.what;
    }
}

// Whether the largest single hit, or the largest sum landing at once, can kill while the lethal
// switch is off. At modifier 1 the moment is 45 + 45 + 8 = 98, still short. With the switch on, no
// kill is flagged at any modifier.
TEST(SettingEffects, WhatOneHitOrOneMomentCanKillWithTheLethalSwitchOff) {
    const struct Case {
        std::int32_t modifier;
        bool lethal;
        bool hitKills;
        bool momentKills;
    } cases[] = {
        {1, false, false, false},  // 45 a hit, 45 + 45 + 8 at once
        {2, false, false, true},   // 90 a hit; 90 + 90 + 8 = 188 at once
        {3, false, false, true},   // 135: one short of taking 137 to 1
        {4, false, true, true},    // 180
        {4, true, false, false},   // lethal on: damage at any health, nothing to warn of
        {137, false, true, true},  // even the standing hit, 137 itself
    };
    for (const Case& c : cases) {
        const SettingsEffects e = EffectsOf(With([&](Settings& s) {
            s.CactusHealthDamageModifier = c.modifier;
            s.CactusLethal = c.lethal;
        }));
        // The computed largest amounts are streamed so a failure shows the number it was judged
        // on.
        EXPECT_EQ(e.characterHitCanKill, c.hitKills) << c.modifier << " largest " << e.largestCharacterHit;
        EXPECT_EQ(e.characterMomentCanKill, c.momentKills) << c.modifier << " at once " << e.largestCharacterMoment;
    }
    // The horse: from 66, with its lethal switch off.
    for (const auto& [modifier, kills] : {std::pair{3, false}, std::pair{4, true}}) {
        const SettingsEffects e = EffectsOf(With([&](Settings& s) { s.CactusHorseHealthDamageModifier = modifier; }));
        EXPECT_EQ(e.horseHitCanKill, kills) << modifier << " largest " << e.largestHorseHit;
    }
}

// Each band's trip count is the number of rolls below its threshold. At a chance of 15, thresholds
// 15, 10, 7 and 30 give 14, 9, 6 and 29 tripping rolls. Counts stay within 0 to 100. The exhausted
// walk reaches 100 at a chance of 100, while the run bands reach 100 only at the largest chance.
// Zero and negative chances trip never.
TEST(SettingEffects, TripChancesCountTheRollsBelowEachThreshold) {
    const struct Case {
        std::int32_t tripChance;
        int run, runC, runD, walk;
    } cases[] = {
        {15, 14, 9, 6, 29},   // thresholds 15, 10, 7, 30
        {1, 0, 0, 0, 1},      // no upper band trips at all; an exhausted walk on a roll of 1
        {3, 2, 1, 0, 5},      // group D (3 / 2 = 1) can never trip
        {100, 99, 65, 49, 100},
        {0, 0, 0, 0, 0},
        {-3, 0, 0, 0, 0},
        {std::numeric_limits<std::int32_t>::max(), 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        const SettingsEffects e = EffectsOf(With([&](Settings& s) { s.TripChance = c.tripChance; }));
        // Exactly four bands, in a fixed order: run, the two run groups, then the exhausted walk.
        ASSERT_EQ(e.trips.size(), 4u);
        EXPECT_EQ(e.trips[0].rollsThatTrip, c.run) << c.tripChance;
        EXPECT_EQ(e.trips[1].rollsThatTrip, c.runC) << c.tripChance;
        EXPECT_EQ(e.trips[2].rollsThatTrip, c.runD) << c.tripChance;
        EXPECT_EQ(e.trips[3].rollsThatTrip, c.walk) << c.tripChance;
    }
}

// Ticks go to 0 when the effect is off or its duration is negative. The rows give 0.5 s per tick
// (1 tick is 0.5 s, 30 ticks 15 s). The trip hold comes out as cooldown + 1.1 s: 0 gives 1.1 and
// -1 gives 0.1. At the largest cooldown it is 2147483648.1, so the sum does not overflow 32 bits.
TEST(SettingEffects, HowLongTheLingeringEffectAndACooldownHold) {
    const struct Case {
        std::function<void(Settings&)> change;
        std::int64_t ticks;
        double lingering;
        double tripHolds;
    } cases[] = {
        {[](Settings&) {}, 30, 15.0, 5.1},
        {[](Settings& s) { s.CactusChollaEffect = false; }, 0, 0.0, 5.1},
        {[](Settings& s) { s.CactusChollaEffectDuration = -5; }, 0, 0.0, 5.1},
        {[](Settings& s) { s.CactusChollaEffectDuration = 1; s.TripCooldown = 0; }, 1, 0.5, 1.1},
        {[](Settings& s) { s.TripCooldown = -1; }, 30, 15.0, 0.1},
        {[](Settings& s) { s.TripCooldown = std::numeric_limits<std::int32_t>::max(); }, 30, 15.0, 2147483648.1},
    };
    for (const Case& c : cases) {
        const SettingsEffects e = EffectsOf(With(c.change));
        EXPECT_EQ(e.lingeringTicks, c.ticks);
        EXPECT_DOUBLE_EQ(e.lingeringAtLeastSeconds, c.lingering);
        EXPECT_DOUBLE_EQ(e.tripHoldsSeconds, c.tripHolds);
        // The tick reaction is marked as happening only when there is at least one tick.
        EXPECT_EQ(FindEffect(e, "cholla_tick")->happens, c.ticks > 0);
    }
}

// A changed amount is told with its default in parentheses. Modifier 5 also raises the
// character_can_die warning. Comparing the defaults with themselves must give no line marked
// changed or warned.
TEST(SettingEffects, SentencesNameTheDefaultBesideAChange) {
    const SettingsEffects mine = EffectsOf(With([](Settings& s) { s.CactusHealthDamageModifier = 5; }));
    const std::vector<EffectLine> lines = EffectLines(mine, DefaultEffects());
    ASSERT_FALSE(lines.empty());
    // The first line is the cactus at a walk or run. Only its health differs from the default, yet
    // all three parts are repeated in the parentheses.
    EXPECT_EQ(lines[0].text,
              "A cactus at a walk or run: 150-225 health, 16-23 stamina, 11-18 dead-eye "
              "(default 30-45 health, 16-23 stamina, 11-18 dead-eye).");
    EXPECT_TRUE(lines[0].changed);
    bool warned = false;
    for (const EffectLine& line : lines) warned = warned || (line.key == "character_can_die" && line.warning);
    EXPECT_TRUE(warned);
    for (const EffectLine& line : EffectLines(DefaultEffects(), DefaultEffects())) {
        EXPECT_FALSE(line.changed) << line.text;
        EXPECT_FALSE(line.warning) << line.text;
    }
}

// A switch turned from its default gets one sentence saying what it now does;
// the other switches, left alone, get none.
TEST(SettingEffects, ASwitchTurnedFromItsDefaultIsSaidInASentence) {
    // Each case turns exactly one of four switches away from its default.
    const struct Case {
        const char* key;
        std::function<void(Settings&)> turn;
        const char* says;
    } cases[] = {
        {"lethal", [](Settings& s) { s.CactusLethal = true; }, "a cactus can kill you"},
        {"horse_lethal", [](Settings& s) { s.CactusHorseLethal = true; }, "a cactus can kill it"},
        {"cactus_in_missions", [](Settings& s) { s.ToggleCactusInMission = true; }, "as they do outside them"},
        {"bushes_in_missions", [](Settings& s) { s.ToggleBushInMission = true; }, "can trip you"},
    };
    // Every case checks all four switch keys, the untouched ones included.
    const char* switches[] = {"lethal", "horse_lethal", "cactus_in_missions", "bushes_in_missions"};
    for (const Case& c : cases) {
        const std::vector<EffectLine> lines = EffectLines(EffectsOf(With(c.turn)), DefaultEffects());
        for (const char* key : switches) {
            int found = 0;
            for (const EffectLine& line : lines) {
                if (line.key != key) continue;
                ++found;
                EXPECT_TRUE(line.changed) << key;
                EXPECT_NE(line.text.find(c.says), std::string::npos) << line.text;
            }
            // Exactly one line for the switch that was turned, and none for the three left alone.
            EXPECT_EQ(found, std::string_view(key) == c.key ? 1 : 0) << c.key << " turned, " << key << " said";
        }
    }
}

// The names the tools ask amounts by ("cactus_fast.health"): a reaction's
// part, or a trip chance; a reaction that cannot happen costs nothing.
TEST(SettingEffects, AmountsByName) {
    // A name is "reaction.part" or "band.chance", and a chance comes back as a one-number range. A
    // missing part, a misspelled part, a part a band does not have, or an unknown reaction each
    // give nullopt. With the lingering effect off, the tick still resolves but costs 0.
    const SettingsEffects five = EffectsOf(With([](Settings& s) { s.CactusHealthDamageModifier = 5; }));
    const SettingsEffects noLingering = EffectsOf(With([](Settings& s) { s.CactusChollaEffect = false; }));
    const struct Case {
        const SettingsEffects& effects;
        const char* name;
        std::optional<AmountRange> amount;
    } cases[] = {
        {five, "cactus_fast.health", AmountRange{150, 225}},
        {five, "cactus_slow.dead_eye", AmountRange{6, 11}},
        {DefaultEffects(), "trip_run.chance", AmountRange{14, 14}},
        {DefaultEffects(), "trip_walk_exhausted.chance", AmountRange{29, 29}},
        {DefaultEffects(), "cholla_tick.stamina", AmountRange{300, 300}},
        {noLingering, "cholla_tick.stamina", AmountRange{0, 0}},
        {DefaultEffects(), "cactus_fast", std::nullopt},
        {DefaultEffects(), "cactus_fast.heath", std::nullopt},
        {DefaultEffects(), "trip_run.health", std::nullopt},
        {DefaultEffects(), "cactus.health", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NamedAmount(c.effects, c.name), c.amount) << c.name;
    // Every name AmountNames offers must resolve against the defaults.
    for (const std::string& name : AmountNames()) EXPECT_TRUE(NamedAmount(DefaultEffects(), name)) << name;
}

TEST(SettingEffects, DurationsInPlayersUnits) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.1, "0.1 s"}, {5.1, "5.1 s"}, {15, "15 s"}, {61, "1 min 1 s"}, {120, "2 min"},
                 {7200, "2.0 hours"}, {1000001.1, "11.6 days"}};
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text);
}

}  // namespace
}  // namespace thornbrake::app
