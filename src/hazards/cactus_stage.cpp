/*
 * Probes each cactus model in kCactusModels order, then offers it to the mounted reaction and then
 * to the on-foot one. Both share the pass's flags, so once reactedThisPass is set, later full hits
 * in the pass are skipped.
 */
#include "hazards/cactus_stage.h"

#include "hazards/bands.h"
#include "hazards/model_catalogue.h"
#include "hazards/plant_probes.h"

namespace thornbrake {

CactusProbe ProbeCactusModel(const PassSnapshot& snapshot, ModelHash model) {
    CactusProbe probe;
    probe.PlayerNear = ModelNearAt(snapshot.playerPosition, kCactusCharacterRadius, model);
    probe.MountNear = ModelNearAt(snapshot.mountPosition, kHorseProbeRadius, model);
    probe.Vetoed = ModelVetoAt(snapshot.playerPosition, model);
    return probe;
}

void RunCactusStage(const PassSnapshot& snapshot, const DamageRolls& rolls, PassFlags& flags) {
    for (const ModelHash model : kCactusModels) {
        const CactusProbe probe = ProbeCactusModel(snapshot, model);
        // The veto blocks only the mounted offer here; ReactOnFoot checks the veto itself.
        if (probe.MountNear && !probe.Vetoed) ReactMounted(snapshot, rolls, flags);
        // Always offered: it turns a rider away by itself.
        ReactOnFoot(probe, snapshot, rolls, flags);
    }
}

}  // namespace thornbrake
