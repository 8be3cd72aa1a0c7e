#include "hazards/bushes.h"

#include "hazards/amounts.h"
#include "hazards/bands.h"
#include "hazards/plant_probes.h"
#include "settings/settings.h"

namespace thornbrake {

namespace {

constexpr std::int32_t kTripDamageKind = 1;

// Asked afresh before every group, never from the snapshot.
bool GateOpen() {
    if (IsInMission() && !gSettings.ToggleBushInMission) return false;
    if (IsCharacterOnMount(GetPlayerCharacter())) return false;
    if (!IsPlayerControlOn(GetPlayerIndex())) return false;
    return true;
}

void Evaluate(std::int32_t threshold, const PassSnapshot& s) {
    if (threshold > s.tripRoll) TripPlayer(s.character);
}

}  // namespace

void CheckBushes(const PassSnapshot& snapshot, PassFlags& flags) {
    for (const BushGroup& group : kBushGroups) ScanBushGroup(group, snapshot, flags);
}

void ScanBushGroup(const BushGroup& group, const PassSnapshot& s, PassFlags& flags) {
    if (!GateOpen()) return;
    for (const ModelHash model : group.models) {
        if (!ModelNearAt(s.playerPosition, group.radius, model)) continue;
        if (flags.tripLatch) continue;
        const BushBand band = BushBandOf(s.playerSpeed, s.playerStamina);
        if (band == BushBand::None) continue;
        // The latch is set before the wait and whatever the roll gives: a
        // failed roll still uses up the pass's one evaluation.
        flags.tripLatch = true;
        scriptWait(kTripEvaluationWaitMs);
        Evaluate(TripThreshold(group, band, gSettings.TripChance), s);
    }
}

void TripPlayer(EntityHandle character) {
    TripCharacter(character);
    ApplyDamageToCharacter(character, kTripDamage, kTripDamageKind, 0);
    // TripCooldown + 1 waits; counted in 64 bits so the largest setting cannot
    // overflow the counter. A negative setting means no cool-down.
    const std::int64_t cooldown = gSettings.TripCooldown;
    for (std::int64_t waited = 0; waited <= cooldown; ++waited) scriptWait(kTripCooldownStepMs);
}

}  // namespace thornbrake
