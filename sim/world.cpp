/*
 * Answers each decoded game operation from the WorldState and applies the effects of actions to
 * it. Perform zeroes the result and switches on the op code. Queries write ints zero-extended from
 * 32 bits and floats as their bit patterns; actions go through helpers. Those helpers resolve a
 * handle to the character or the horse and ignore any other handle. Health is clamped to [0, max]
 * and stamina and dead-eye to [0, max]. Random answers come from the forcedRandom queue before the
 * seeded generator.
 */
#include "sim/world.h"

#include <algorithm>

#include "sim/float_bits.h"

namespace thornbrake::sim {
namespace {

// Converting through uint32 keeps a negative value in the low 32 bits with the upper bits zero: -1
// becomes 0x00000000FFFFFFFF.
std::uint64_t IntSlot(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint64_t FloatSlot(float value) { return BitsOfFloat(value); }

// The subtraction is done in 64 bits, so no amount can overflow it. With health 300 and max 300,
// an amount of 500 gives -200, clamped to 0; an amount of -50 gives 350, clamped to 300.
std::int32_t ClampHealth(std::int64_t value, std::int32_t maxHealth) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(value, maxHealth)));
}

// [0, upper]; a NaN result (a NaN change) counts as empty.
float ClampGauge(float value, float upper) {
    // The negated comparison catches zero, negatives and NaN alike, and all of them give 0.
    if (!(value > 0.0f)) return 0.0f;
    // If upper is below zero the result is 0. For example, stamina 80 plus 30 with max 100 gives
    // 100.
    return value > upper ? std::max(upper, 0.0f) : value;
}

}  // namespace

CharacterState* World::Character(std::int32_t handle) {
    return handle == state_.character.handle ? &state_.character : nullptr;
}

HorseState* World::Horse(std::int32_t handle) {
    // The character wins if a scenario ever gives both the same handle.
    if (handle == state_.character.handle) return nullptr;
    return handle == state_.horse.handle ? &state_.horse : nullptr;
}

// An unknown handle is placed at the origin.
Vec3 World::PositionOf(std::int32_t handle) {
    if (const CharacterState* c = Character(handle)) return c->position;
    if (const HorseState* h = Horse(handle)) return h->position;
    return {};
}

float World::SpeedOf(std::int32_t handle) {
    if (const CharacterState* c = Character(handle)) return c->speed;
    if (const HorseState* h = Horse(handle)) return h->speed;
    return 0.0f;
}

World::Body World::BodyOf(std::int32_t handle) {
    // Current values and maxima travel together, so each effect clamps against the maxima of the
    // same body.
    if (CharacterState* c = Character(handle)) return {&c->vitals, &c->max};
    if (HorseState* h = Horse(handle)) return {&h->vitals, &h->max};
    return {};
}

std::int32_t World::HealthOf(std::int32_t handle) {
    const Body body = BodyOf(handle);
    return body.now != nullptr ? body.now->health : 0;
}

float World::StaminaOf(std::int32_t handle) {
    const Body body = BodyOf(handle);
    return body.now != nullptr ? body.now->stamina : 0.0f;
}

std::int32_t World::RandomIntInRange(std::int32_t low, std::int32_t high) {
    // A forced value is returned as it is, even when it lies outside [low, high].
    if (!state_.forcedRandom.empty()) {
        const std::int32_t value = state_.forcedRandom.front();
        state_.forcedRandom.pop_front();
        return value;
    }
    return random_.InRange(low, high);
}

void World::ApplyDamage(std::int32_t target, std::int32_t amount) {
    const Body body = BodyOf(target);
    if (body.now == nullptr) return;
    // A negative amount heals, up to the maximum.
    body.now->health = ClampHealth(static_cast<std::int64_t>(body.now->health) - amount, body.max->health);
    // Only the character's death sets playerDead, never the horse's, and nothing here clears the
    // flag.
    if (body.now == &state_.character.vitals && body.now->health == 0) state_.playerDead = true;
}

void World::ChangeStamina(std::int32_t entity, float change) {
    const Body body = BodyOf(entity);
    if (body.now != nullptr) body.now->stamina = ClampGauge(body.now->stamina + change, body.max->stamina);
}

void World::ChangeDeadEye(std::int32_t index, float change) {
    // Dead-eye is addressed by player index, not by the character handle.
    if (!IsPlayer(index)) return;
    CharacterState& c = state_.character;
    c.vitals.deadEye = ClampGauge(c.vitals.deadEye + change, c.max.deadEye);
}

void World::SetCoreValue(std::int32_t character, std::int32_t core, std::int32_t value) {
    CharacterState* c = Character(character);
    // An out-of-range core index is ignored.
    if (c == nullptr || core < 0 || core >= static_cast<std::int32_t>(std::size(c->cores))) return;
    c->cores[core] = value;
}

void World::PlayPain(std::int32_t character, std::int32_t painId) {
    if (CharacterState* c = Character(character)) {
        ++c->painCries;
        c->lastPainId = painId;
    }
}

void World::SetMood(std::int32_t entity, const char* mood) {
    if (HorseState* h = Horse(entity)) h->mood = mood;
}

void World::ClearMood(std::int32_t entity) {
    if (HorseState* h = Horse(entity)) h->mood.clear();
}

void World::MountHurtResponse(std::int32_t horse, std::int32_t flag) {
    if (HorseState* h = Horse(horse)) {
        ++h->hurtResponses;
        h->lastHurtFlag = flag;
    }
}

void World::MountFinalResponse(std::int32_t horse) {
    if (HorseState* h = Horse(horse)) ++h->finalResponses;
}

void World::TripCharacter(std::int32_t character) {
    if (CharacterState* c = Character(character)) {
        ++c->trips;
        // The time noted is whatever SetNowUs last set, so the caller has to set it before
        // Perform.
        c->trippedAtUs = nowUs_;
    }
}

void World::Perform(const DecodedCall& call, ResultSlots& result) {
    // Zeroing means actions, and the unused slots of queries, hand back 0.
    result = {};
    const DecodedCall& a = call;
    switch (call.op->code) {
        case OpCode::GetPlayerCharacter:
            result[0] = IntSlot(state_.character.handle);
            break;
        case OpCode::GetPlayerIndex:
            result[0] = IntSlot(state_.playerIndex);
            break;
        case OpCode::GetMount:
            // The character's horse, ridden or not, whoever asks.
            result[0] = IntSlot(state_.horse.handle);
            break;
        case OpCode::GetEntityPosition: {
            const Vec3 p = PositionOf(a.Int(0));
            result = {FloatSlot(p.x), FloatSlot(p.y), FloatSlot(p.z)};
            break;
        }
        case OpCode::RandomIntInRange:
            result[0] = IntSlot(RandomIntInRange(a.Int(0), a.Int(1)));
            break;
        case OpCode::GetEntitySpeed:
            result[0] = FloatSlot(SpeedOf(a.Int(0)));
            break;
        case OpCode::GetEntityHealth:
            result[0] = IntSlot(HealthOf(a.Int(0)));
            break;
        case OpCode::GetCharacterStamina:
            result[0] = FloatSlot(StaminaOf(a.Int(0)));
            break;
        case OpCode::IsCharacterOnMount:
            // This is true only for the character's handle, and then only when onMount is set.
            result[0] = Character(a.Int(0)) != nullptr && state_.character.onMount;
            break;
        case OpCode::IsModelNear:
        case OpCode::ModelVetoQuery:
            // The model is argument 4 and the four float arguments are 0 to 3. The last parameter
            // selects the veto form of the query.
            result[0] = plants_.AnyWithin(state_, a.Model(4), a.Float(0), a.Float(1), a.Float(2),
                                          a.Float(3), call.op->code == OpCode::ModelVetoQuery);
            break;
        case OpCode::MissionQueryA:
            // The bool is stored as 0 or 1.
            result[0] = state_.missionA;
            break;
        case OpCode::MissionQueryB:
            result[0] = state_.missionB;
            break;
        case OpCode::IsPlayerDead:
            // Health at 0 counts as dead even if a scenario set it without setting playerDead.
            result[0] = IsPlayer(a.Int(0)) && (state_.playerDead || state_.character.vitals.health == 0);
            break;
        case OpCode::IsPlayerControlOn:
            result[0] = IsPlayer(a.Int(0)) && state_.playerControlOn;
            break;
        case OpCode::ApplyDamageToCharacter:
            ApplyDamage(a.Int(0), a.Int(1));
            break;
        case OpCode::ChangeCharacterStamina:
            ChangeStamina(a.Int(0), a.Float(1));
            break;
        case OpCode::ChangeDeadEye:
            ChangeDeadEye(a.Int(0), a.Float(1));
            break;
        case OpCode::SetCoreValue:
            SetCoreValue(a.Int(0), a.Int(1), a.Int(2));
            break;
        case OpCode::PlayPain:
            PlayPain(a.Int(0), a.Int(1));
            break;
        case OpCode::SetMood:
            SetMood(a.Int(0), a.Text(1));
            break;
        case OpCode::ClearMood:
            ClearMood(a.Int(0));
            break;
        case OpCode::MountHurtResponse:
            MountHurtResponse(a.Int(0), a.Int(1));
            break;
        case OpCode::MountFinalResponse:
            MountFinalResponse(a.Int(0));
            break;
        case OpCode::TripCharacter:
            TripCharacter(a.Int(0));
            break;
    }
}

}  // namespace thornbrake::sim
