/*
 * Handles cholla contact on foot and its lingering effect, which share only gChollaState.
 * ChollaContact hits once and may arm that state. Each later ChollaLinger call then runs one tick
 * (a cry, ChollaTick damage and a wait) until TickCount reaches CactusChollaEffectDuration or the
 * player dies.
 */
#include "hazards/cholla.h"

#include "hazards/amounts.h"
#include "hazards/bands.h"
#include "hazards/model_catalogue.h"
#include "hazards/plant_probes.h"
#include "settings/settings.h"

namespace thornbrake {

ChollaState gChollaState{};

namespace {

// Re-arming while the effect is active resets the count, so a fresh contact restarts a full
// duration.
void Arm() {
    gChollaState.Active = true;
    gChollaState.TickCount = 0;
}

void ContactHit(const PassSnapshot& s, std::int32_t health) {
    PlayPainOn(s.character, s.painId);
    ApplyDamageToCharacter(s.character, health, kPlantDamageKind, s.character);
    ChangeCharacterStamina(s.character, -kChollaContactDrain);
    ChangeDeadEye(s.player, -kChollaContactDrain);
}

}  // namespace

void ChollaContact(const PassSnapshot& s, const DamageRolls& rolls) {
    if (!ModelNearAt(s.playerPosition, kChollaCharacterRadius, kChollaModel)) return;
    if (IsCharacterOnMount(GetPlayerCharacter())) return;
    if (!ChollaActsOnFootAt(s.playerSpeed)) return;
    // No cry either: cholla contact never acts during a mission.
    if (IsInMission()) return;

    const Settings& settings = gSettings;
    // Lethal skips the health check, so a character at 136 or below still takes HealthRollA.
    // Arming comes before the wait.
    if (settings.CactusLethal) {
        ContactHit(s, rolls.HealthRollA);
        if (settings.CactusChollaEffect) Arm();
        scriptWait(kChollaContactWaitMs);
    } else if (s.playerHealth > kWeakCharacterHealth) {
        ContactHit(s, rolls.HealthRollA);
        scriptWait(kChollaContactWaitMs);
        PlayPainOn(s.character, s.painId);
        if (settings.CactusChollaEffect) Arm();
    } else {
        // A weak character is spared the damage and the lingering effect.
        ContactHit(s, 0);
        scriptWait(kChollaContactWaitMs);
    }
}

void ChollaLinger(const PassSnapshot& s) {
    if (!gChollaState.Active) return;
    // This is checked first, so with a duration of 0 or less the first call only disarms, with no
    // cry or tick.
    if (gChollaState.TickCount >= gSettings.CactusChollaEffectDuration) {
        gChollaState.Active = false;
        return;
    }
    if (IsPlayerDead(GetPlayerIndex())) {
        gChollaState.Active = false;
        return;
    }
    PlayPainOn(s.character, s.painId);
    // The cry and the wait happen on every tick. Only the damage is withheld from a weak character
    // unless lethal is on.
    if (CharacterTakesDamage(gSettings.CactusLethal, s.playerHealth)) ChollaTick(GetPlayerCharacter());
    scriptWait(kChollaTickWaitMs);
    // Below the duration here, so the increment cannot overflow.
    ++gChollaState.TickCount;
}

void ChollaTick(EntityHandle character) {
    SetCoreValue(character, 0, 0);
    SetCoreValue(character, 1, 0);
    SetCoreValue(character, 2, 0);
    ApplyDamageToCharacter(character, kChollaTickDamage, kPlantDamageKind, character);
    ChangeCharacterStamina(character, -kChollaTickDrain);
}

}  // namespace thornbrake
