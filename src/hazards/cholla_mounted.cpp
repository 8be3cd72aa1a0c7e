// A horse ridden into a cholla, outside a mission: with CactusHorseLethal two
// hits of the horse's health rolls and its final response, otherwise three
// hits without health damage; every hit drains 500 stamina.
#include "hazards/amounts.h"
#include "hazards/bands.h"
#include "hazards/cholla.h"
#include "hazards/model_catalogue.h"
#include "hazards/plant_probes.h"
#include "settings/settings.h"

namespace thornbrake {

namespace {

void HorseHit(std::int32_t health) {
    DamageCurrentHorse(health);
    ChangeCharacterStamina(CurrentHorse(), -kHorseChollaDrain);
    scriptWait(kHorseChollaWaitMs);
}

void ChollaMountHits(const DamageRolls& rolls, bool lethal) {
    SetMood(CurrentHorse(), kAgitatedMood);
    if (lethal) {
        HorseHit(rolls.HorseHealthRollA);
        HorseHit(rolls.HorseHealthRollB);
        MountFinalResponse(CurrentHorse());
    } else {
        for (int step = 0; step < kHorseChollaSparedSteps; ++step) HorseHit(0);
    }
    ClearMood(CurrentHorse());
}

}  // namespace

void ChollaMountContact(const PassSnapshot& s, const DamageRolls& rolls) {
    if (!ModelNearAt(s.mountPosition, kHorseProbeRadius, kChollaModel)) return;
    if (!IsCharacterOnMount(GetPlayerCharacter())) return;
    if (!ChollaActsMountedAt(s.mountSpeed)) return;
    // Never during a mission, whatever the mission toggle says.
    if (IsInMission()) return;
    ChollaMountHits(rolls, gSettings.CactusHorseLethal);
}

}  // namespace thornbrake
