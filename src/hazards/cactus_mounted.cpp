// A horse ridden into a cactus: the horse, not the rider, is agitated and
// loses stamina and, depending on the settings and its health, health.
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
};

// The band's amounts; false when the horse is too fast for any band.
bool ChooseBand(float s, const DamageRolls& r, const Settings& settings, BandAmounts& band) {
    switch (MountedBandOf(s)) {
        case CactusBand::Fast:
            band = {r.HorseHealthRollA, -r.HorseStaminaRollA};
            return true;
        case CactusBand::Slow:
            band = {r.HorseHealthRollB, -r.HorseStaminaRollB};
            return true;
        case CactusBand::Still:
            band = {settings.CactusHorseHealthDamageModifier,
                    -static_cast<float>(settings.CactusHorseStaminaDamageModifier)};
            return true;
        case CactusBand::None:
            break;
    }
    return false;
}

void AgitateOnly() {
    SetMood(CurrentHorse(), kAgitatedMood);
    scriptWait(kMountAgitatedWaitMs);
    ClearMood(CurrentHorse());
}

void MountFullHit(const PassSnapshot& s, const BandAmounts& band, PassFlags& flags) {
    flags.reactedThisPass = true;
    SetMood(CurrentHorse(), kAgitatedMood);
    DamageCurrentHorse(band.health);
    ChangeCharacterStamina(CurrentHorse(), band.stamina);
    scriptWait(kMountHitWaitMs);
    // Reached only with lethal damage switched on.
    if (s.mountHealth <= kWeakHorseHealth) {
        MountHurtResponse(s.mount, 1);
        scriptWait(kMountHitWaitMs);
    }
}

void MountSoftHit(const PassSnapshot& s, const BandAmounts& band) {
    SetMood(CurrentHorse(), kAgitatedMood);
    DamageCurrentHorse(0);
    ChangeCharacterStamina(CurrentHorse(), band.stamina);
    scriptWait(kMountHitWaitMs);
    MountHurtResponse(s.mount, 0);
    scriptWait(kMountHitWaitMs);
    ClearMood(CurrentHorse());
}

}  // namespace

void ReactMounted(const PassSnapshot& s, const DamageRolls& rolls, PassFlags& flags) {
    if (!IsCharacterOnMount(GetPlayerCharacter())) return;
    const Settings& settings = gSettings;
    BandAmounts band;
    if (!ChooseBand(s.mountSpeed, rolls, settings, band)) return;
    if (!flags.reactedThisPass) {
        if (IsInMission() && !settings.ToggleCactusInMission) {
            AgitateOnly();
        } else if (HorseTakesDamage(settings.CactusHorseLethal, s.mountHealth)) {
            MountFullHit(s, band, flags);
        } else {
            MountSoftHit(s, band);
        }
    }
    // Every mounted reaction that found a band ends by calming the horse.
    ClearMood(CurrentHorse());
}

}  // namespace thornbrake
