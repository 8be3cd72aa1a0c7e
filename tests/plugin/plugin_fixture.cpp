/*
 * Runs the plugin inside a simulated host whose seed and boot tick are fixed, and turns each
 * pass's calls into text lines that tests compare against lines built by the helper functions
 * below. The constructor places the character and the horse. Plant, mount and settings calls
 * change the world or what the plugin will load with. RunPasses loads the plugin on its first call
 * only, so settings and the first trip rolls must be set before it. It keeps a trace mark, so each
 * call returns only the calls made since the previous one. Each pass is cut just past its snapshot
 * so tests see only the stage calls.
 */
#include "plugin_fixture.h"

#include "host/plugin_entry.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "sim/trace_text.h"

namespace thornbrake::test {

namespace {

// The cut keeps what follows these many lines, counted from the GetPlayerCharacter line that opens
// a pass's snapshot, that line included.
constexpr std::size_t kSnapshotCalls = 17;

// The low 32 bits of kBootTick give the seed 5 that PainId replays; the seed 7 here is a separate
// host option.
sim::HostOptions FixtureOptions() {
    sim::HostOptions options;
    options.seed = 7;
    options.bootTickMs = kBootTick;
    return options;
}

// The shortest text that reads back to the same float, as the trace writes it.
std::string Float(float value) {
    // Room for any float's shortest form; to_chars writes no terminator, so the string is built
    // from the range [text, end).
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// For kPlayerAt {10, 20, 5} this gives "10, 20, 5", the way the trace prints a position.
std::string At(const sim::Vec3& at) {
    return fmt::format("{}, {}, {}", Float(at.x), Float(at.y), Float(at.z));
}

}  // namespace

// The character has 200 health, 50 stamina and speed 3. The horse has 100 health and stands 50
// units along x from the character.
PluginFixture::PluginFixture() : host_(FixtureOptions()) {
    sim::WorldState& w = World();
    w.character.handle = kCharacter;
    w.character.position = kPlayerAt;
    w.character.speed = 3.0f;
    w.character.vitals.health = 200;
    w.character.vitals.stamina = 50.0f;
    w.horse.handle = kHorse;
    w.horse.position = kHorseAt;
    w.horse.vitals.health = 100;
    w.playerIndex = kPlayer;
}

// Uses the character's current position, so a later Mount moves the character off the plant;
// vetoed is stored with the plant.
void PluginFixture::PlantAtPlayer(ModelHash model, bool vetoed) {
    World().AddPlant({model, World().character.position, vetoed});
}

void PluginFixture::PlantAtHorse(ModelHash model) {
    World().AddPlant({model, World().horse.position, false});
}

// Character and horse share one spot; the character's own speed is left as it was.
void PluginFixture::Mount(float speed) {
    World().character.onMount = true;
    World().character.position = kHorseAt;
    World().horse.position = kHorseAt;
    World().horse.speed = speed;
}

// Detach and attach act on the same plugin_ object, which is not rebuilt between them.
void PluginFixture::DetachPlugin() { plugin_.Unload(host_); }

void PluginFixture::AttachPlugin() { plugin_.Notify(host_, kProcessAttach); }

std::vector<Lines> PluginFixture::RunPasses(int count) {
    sim::WorldState& w = World();
    // Only on the first run: the ten forced rolls are queued and the plugin is built with
    // settings_ as it stands now.
    if (!started_) {
        w.forcedRandom.assign(std::begin(kRolls), std::end(kRolls));
        plugin_ = sim::LinkedPlugin(settings_);
        plugin_.Load(host_);
        started_ = true;
    }
    // Each pass draws its trip roll from the forced queue while it lasts.
    for (std::int32_t roll : tripRolls_) w.forcedRandom.push_back(roll);
    // Cleared so the same rolls are not queued again by the next call.
    tripRolls_.clear();

    host_.RunPasses(count);
    // Only records made after traceMark_ are converted, so earlier passes are not returned twice.
    const Lines lines = sim::ToText(host_.GetTrace().Since(traceMark_));
    traceMark_ = host_.GetTrace().size();

    std::vector<Lines> passes = sim::SplitPasses(lines);
    std::vector<Lines> stages;
    for (Lines& pass : passes) {
        // The first pass also holds the registration calls and the ten rolls.
        auto snapshot = std::find(pass.begin(), pass.end(), "GetPlayerCharacter() = " +
                                                                std::to_string(w.character.handle));
        // Covers a missing snapshot too: find then returns end, which is 0 lines away and so below
        // 17.
        if (pass.end() - snapshot < static_cast<std::ptrdiff_t>(kSnapshotCalls)) {
            ADD_FAILURE() << "a pass without a complete snapshot";
            continue;
        }
        stages.emplace_back(snapshot + kSnapshotCalls, pass.end());
    }
    passesRun_ += count;
    return stages;
}

// Calling srand here resets the process-wide generator. Pass n takes the (n+1)-th rand() after
// seeding with 5, and that value modulo 3 picks one of the three ids.
std::int32_t PainId(int pass) {
    constexpr std::int32_t kPainIds[] = {4, 5, 11};
    std::srand(static_cast<unsigned>(kBootTick & 0xFFFFFFFFu));
    int draw = 0;
    for (int i = 0; i <= pass; ++i) draw = std::rand();
    return kPainIds[draw % 3];
}

// Only probes that answered 0 are dropped; hits and every other call are kept in order.
Lines WithoutMisses(const Lines& pass) {
    Lines kept;
    for (const std::string& line : pass) {
        const bool probe = line.starts_with("IsModelNear(") || line.starts_with("ModelVetoQuery(");
        if (probe && line.ends_with(" = 0")) continue;
        kept.push_back(line);
    }
    return kept;
}

Lines Join(std::initializer_list<Lines> blocks) {
    Lines all;
    for (const Lines& block : blocks) all.insert(all.end(), block.begin(), block.end());
    return all;
}

Lines OnMountCheck(bool onMount) {
    return {fmt::format("GetPlayerCharacter() = {}", kCharacter),
            fmt::format("IsCharacterOnMount({}) = {}", kCharacter, onMount ? 1 : 0)};
}

// When A answers 1, B is never asked, so only one line is expected.
Lines MissionCheck(bool a, bool b) {
    if (a) return {"MissionQueryA() = 1"};
    return {"MissionQueryA() = 0", fmt::format("MissionQueryB() = {}", b ? 1 : 0)};
}

// Each open group repeats the same six lines; the header's default is 5 groups.
Lines BushGates(int openGroups) {
    Lines lines;
    for (int g = 0; g < openGroups; ++g) {
        lines.insert(lines.end(), {"MissionQueryA() = 0", "MissionQueryB() = 0",
                                   fmt::format("GetPlayerCharacter() = {}", kCharacter),
                                   fmt::format("IsCharacterOnMount({}) = 0", kCharacter),
                                   fmt::format("GetPlayerIndex() = {}", kPlayer),
                                   fmt::format("IsPlayerControlOn({}) = 1", kPlayer)});
    }
    return lines;
}

Lines Horse() {
    return {fmt::format("GetPlayerCharacter() = {}", kCharacter),
            fmt::format("GetMount({}) = {}", kCharacter, kHorse)};
}

std::string Near(const sim::Vec3& at, float radius, ModelHash model, bool hit) {
    return fmt::format("IsModelNear({}, {}, {}, 0) = {}", At(at), Float(radius), model, hit ? 1 : 0);
}

std::string Veto(const sim::Vec3& at, ModelHash model, bool hit) {
    // The radius is written as the literal text 0.7, not passed through Float.
    return fmt::format("ModelVetoQuery({}, 0.7, {}, 0) = {}", At(at), model, hit ? 1 : 0);
}

std::string Pain(int pass) {
    return fmt::format("PlayPain({}, {}, 25, 1, 0)", kCharacter, PainId(pass));
}

std::string Damage(std::int32_t target, std::int32_t amount, std::int32_t kind,
                   std::int32_t source) {
    return fmt::format("ApplyDamageToCharacter({}, {}, 0, {}, {})", target, amount, kind, source);
}

std::string Stamina(std::int32_t entity, float change) {
    return fmt::format("ChangeCharacterStamina({}, {})", entity, Float(change));
}

std::string DeadEye(float change) {
    return fmt::format("ChangeDeadEye({}, {}, 0)", kPlayer, Float(change));
}

std::string Wait(std::uint32_t ms) { return fmt::format("scriptWait({})", ms); }

}  // namespace thornbrake::test
