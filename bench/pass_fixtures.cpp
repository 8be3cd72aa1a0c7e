/*
 * Sets up each benchmarked kind of pass as an answer table for the minimal host, records one pass
 * of the plugin against the current table, and checks that recording against what the kind
 * promises. A caller installs AnswersFor(kind) with SetHostAnswers before calling RecordOnePass,
 * because the calls the plugin makes depend on those answers. ProblemWithPass judges a recording
 * only by its waits, its number of IsModelNear probes and its number of damage calls.
 */
#include "bench/pass_fixtures.h"

#include <algorithm>

#include "hazards/damage_rolls.h"
#include "hazards/effect_loop.h"
#include "hazards/model_catalogue.h"
#include "settings/settings.h"

namespace thornbrake::bench {
namespace {

constexpr float kWalkingSpeed = 3.0f;    // inside the fast on-foot band

// An Init record carries the identifier of the operation being started, so this counts how many
// times the pass began that operation.
std::size_t CountOperation(const std::vector<HostCall>& pass, std::uint64_t operation) {
    return static_cast<std::size_t>(std::count_if(pass.begin(), pass.end(), [&](const HostCall& c) {
        return c.kind == HostCall::Kind::Init && c.value == operation;
    }));
}

std::vector<std::uint64_t> Waits(const std::vector<HostCall>& pass) {
    std::vector<std::uint64_t> waits;
    for (const HostCall& call : pass) {
        if (call.kind == HostCall::Kind::Wait) waits.push_back(call.value);
    }
    return waits;
}

// The check below expects one IsModelNear probe per bush model once the bush gates are open, so
// this sums the models over every group.
std::size_t BushProbeCount() {
    std::size_t count = 0;
    for (const BushGroup& group : kBushGroups) count += group.models.size();
    return count;
}

// Sixteen cactus probes and two cholla probes in every pass.
constexpr std::size_t kPlantProbesWithoutBushes = 2 * kCactusModels.size() + 2;

}  // namespace

const char* NameOf(PassKind kind) {
    switch (kind) {
        case PassKind::NothingNear: return "NothingNear";
        case PassKind::AllBushGatesOpen: return "AllBushGatesOpen";
        case PassKind::OneOnFootFullHit: return "OneOnFootFullHit";
    }
    return "?";
}

HostAnswers AnswersFor(PassKind kind) {
    HostAnswers answers;
    switch (kind) {
        case PassKind::NothingNear:
            break;
        case PassKind::AllBushGatesOpen:
            // This is the only change from NothingNear: turning player control on is what makes
            // the plugin ask every bush probe, and nearModel stays 0, so each probe still answers
            // 0.
            answers.playerControlOn = true;
            break;
        case PassKind::OneOnFootFullHit:
            // A walking speed on foot, plus IsModelNear answering 1 only for the first cactus
            // model at the character radius, leaves exactly one probe that hits.
            answers.speed = kWalkingSpeed;
            answers.nearModel = kCactusModels.front();
            answers.nearRadius = kCactusCharacterRadius;
            break;
    }
    return answers;
}

std::string ProblemWithPass(PassKind kind, const std::vector<HostCall>& pass) {
    const std::vector<std::uint64_t> waits = Waits(pass);
    // pass.back() is reached only when waits is non-empty, so pass is not empty. Checking the last
    // call as well rules out any calls after the closing zero wait.
    if (waits.empty() || waits.back() != 0 || pass.back().kind != HostCall::Kind::Wait) {
        return "the pass does not end with the zero wait";
    }
    const std::size_t probes = CountOperation(pass, op::kIsModelNear);
    const std::size_t hits = CountOperation(pass, op::kApplyDamageToCharacter);
    switch (kind) {
        case PassKind::NothingNear:
            if (probes != kPlantProbesWithoutBushes) return "the bush gates are not all shut";
            // The closing zero wait must be the only wait.
            if (hits != 0 || waits.size() != 1) return "something reacted";
            break;
        case PassKind::AllBushGatesOpen:
            if (probes != kPlantProbesWithoutBushes + BushProbeCount()) {
                return "not every bush probe was asked";
            }
            if (hits != 0 || waits.size() != 1) return "something reacted";
            break;
        case PassKind::OneOnFootFullHit:
            // The waits must be exactly 250 followed by the closing 0, and there must be exactly
            // one damage call.
            if (hits != 1 || waits != std::vector<std::uint64_t>{250, 0}) {
                return "the pass is not one fast on-foot full hit";
            }
            break;
    }
    return {};
}

std::vector<HostCall> RecordOnePass() {
    // Damage is rolled before recording starts, so the recording holds only the calls RunPass
    // makes.
    const DamageRolls rolls = RollDamage(gSettings);
    std::vector<HostCall> recording;
    RecordHostCallsInto(&recording);
    RunPass(rolls);
    // The host keeps a pointer to the local vector, so recording has to stop before the vector
    // goes out of scope.
    RecordHostCallsInto(nullptr);
    return recording;
}

}  // namespace thornbrake::bench
