// A cactus touched on foot: a cry, a health hit and stamina and dead-eye
// drains sized by the character's speed; softened for a weak character unless
// lethal; a cry alone during a mission unless missions are allowed.
#include "hazards/amounts.h"
#include "hazards/bands.h"
#include "hazards/cactus_stage.h"
#include "hazards/plant_probes.h"
#include "settings/settings.h"

namespace thornbrake {

namespace {

struct BandAmounts {
    std::int32_t health;
    float stamina;
    float deadEye;
    std::uint32_t waitMs;
};

// The band's amounts; false when the speed is in no band.
bool ChooseBand(float s, const DamageRolls& r, const Settings& settings, BandAmounts& band) {
    switch (OnFootBandOf(s)) {
        case CactusBand::Fast:
            band = {r.HealthRollA, -r.StaminaRollA, -r.DeadEyeRollA, kOnFootFastWaitMs};
            return true;
        case CactusBand::Slow:
            band = {r.HealthRollB, -r.StaminaRollB, -r.DeadEyeRollB, kOnFootSlowWaitMs};
            return true;
        case CactusBand::Still:
            // The slowest band uses the raw modifiers, negated as floats.
            band = {settings.CactusHealthDamageModifier,
                    -static_cast<float>(settings.CactusStaminaDamageModifier),
                    -static_cast<float>(settings.CactusDeadEyeDamageModifier), kOnFootStillWaitMs};
            return true;
        case CactusBand::None:
            break;
    }
    return false;
}

void Hit(const PassSnapshot& s, std::int32_t health, const BandAmounts& band) {
    PlayPainOn(s.character, s.painId);
    ApplyDamageToCharacter(s.character, health, kPlantDamageKind, s.character);
    ChangeCharacterStamina(s.character, band.stamina);
    ChangeDeadEye(s.player, band.deadEye);
}

}  // namespace

void ReactOnFoot(const CactusProbe& probe, const PassSnapshot& s, const DamageRolls& rolls,
                 PassFlags& flags) {
    if (!probe.PlayerNear || probe.Vetoed) return;
    if (IsCharacterOnMount(GetPlayerCharacter())) return;
    const Settings& settings = gSettings;
    BandAmounts band;
    if (!ChooseBand(s.playerSpeed, rolls, settings, band)) return;
    if (flags.reactedThisPass) return;
    if (IsInMission() && !settings.ToggleCactusInMission) {
        PlayPainOn(s.character, s.painId);
        return;
    }
    if (CharacterTakesDamage(settings.CactusLethal, s.playerHealth)) {
        // Full hit: only one per pass, and it holds the loop for its band's wait.
        flags.reactedThisPass = true;
        Hit(s, band.health, band);
        scriptWait(band.waitMs);
    } else {
        // Soft hit: no health damage, the same drains, no wait.
        Hit(s, 0, band);
    }
}

}  // namespace thornbrake
