/*
 * Wrappers over the game operations that supply the fixed veto radius, the plant damage kind and
 * the current-horse lookup.
 */
#include "hazards/plant_probes.h"

#include "hazards/bands.h"

namespace thornbrake {

bool ModelNearAt(const WorldPosition& at, float radius, ModelHash model) {
    return IsModelNear(at.x, at.y, at.z, radius, model);
}

bool ModelVetoAt(const WorldPosition& at, ModelHash model) {
    return ModelVetoQuery(at.x, at.y, at.z, kVetoRadius, model);
}

void PlayPainOn(EntityHandle character, std::int32_t painId) { PlayPain(character, painId); }

bool IsInMission() { return MissionQueryA() || MissionQueryB(); }

EntityHandle CurrentHorse() { return GetMount(GetPlayerCharacter()); }

// The horse is looked up afresh on each call, so no handle is kept between steps.
void DamageCurrentHorse(std::int32_t amount) {
    ApplyDamageToCharacter(CurrentHorse(), amount, kPlantDamageKind, 0);
}

}  // namespace thornbrake
