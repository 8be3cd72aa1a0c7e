// The settings' notes and what a chosen value does: every number in them
// comes from the effects, so none can claim what the plugin does not do.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/settings/setting_effects.h"
#include "app/settings/setting_notes.h"
#include "settings/setting_lookup.h"
#include "settings/settings_table.h"

namespace thornbrake::app {
namespace {

TEST(SettingNotes, EveryNoteAndMeaningFillsWithTheDefaultsAmounts) {
    for (const SettingSpec& setting : kSettingTable) {
        for (const char* text : {setting.comment, setting.meaning}) {
            const std::string filled = FillNote(text);
            EXPECT_EQ(filled.find('{'), std::string::npos) << setting.key << ": " << filled;
            EXPECT_EQ(filled.find('}'), std::string::npos) << setting.key << ": " << filled;
        }
    }
    EXPECT_EQ(FillNote("{cactus_fast.health} at a run, {trip_run.chance}, {trip.holds}, {lingering.seconds}"),
              "30-45 at a run, 14 %, 5.1 s, 15 s");
    EXPECT_EQ(FillNote("{kill.hit_modifier} {kill.moment_modifier} {horse_kill.hit_modifier}"), "4 2 4");
}

TEST(SettingNotes, AnUnknownNameIsRefusedNotLeftInTheText) {
    for (const char* text : {"{cactus_fast.healht}", "{no_such_reaction.health}", "{trip.seconds}", "{unclosed"}) {
        EXPECT_THROW(FillNote(text), std::logic_error) << text;
    }
}

// Each setting at a value other than its default says what that value does,
// with the amounts of the record it belongs to.
TEST(SettingNotes, AChosenValueSaysWhatItDoes) {
    const struct {
        const char* key;
        std::int32_t value;
        const char* note;
    } cases[] = {
        {"CactusHealthDamageModifier", 5,
         "At 5: a cactus costs 150-225 health at a walk or run, 100-150 creeping, 5 standing still, and a cholla "
         "150-225; one hit can kill although CactusLethal is off."},
        {"CactusChollaEffectDuration", 0, "At 0: a cholla leaves no lingering effect."},
        {"CactusChollaEffect", 2, "At on (2): a cholla's lingering effect hurts 30 times, over at least 15 s."},
        {"TripCooldown", -1, "At -1: a trip holds every plant effect for 0.1 s."},
        {"CactusHorseLethal", 1,
         "At on (1): the horse's cactus damage applies at any health, and a cholla costs it 21-34 health."},
    };
    for (const auto& c : cases) {
        const SettingSpec& setting = *FindSetting(c.key);
        std::array<std::int32_t, kSettingTable.size()> raw{};
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = kSettingTable[i].fallback;
        raw[SettingIndex(setting)] = c.value;
        EXPECT_EQ(ValueNote(setting, c.value, EffectsOf(TypedSettings(raw))), c.note);
    }
    // Every setting has its sentence.
    for (const SettingSpec& setting : kSettingTable) {
        EXPECT_NO_THROW(ValueNote(setting, setting.fallback + 1, DefaultEffects())) << setting.key;
    }
}

}  // namespace
}  // namespace thornbrake::app
