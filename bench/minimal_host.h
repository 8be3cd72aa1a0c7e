// A script host that does nothing but store what the plugin pushes and answer
// from a fixed table, so that timing a pass measures the plugin and the bare
// cost of calling a host, nothing of a simulated world.
//
// Its eight functions carry names of their own (below). The library
// `thornbrake_minimal_host` also gives them the script host's names and
// defines the platform seam, so the plugin runs against it: that one must
// never be linked together with the simulator, which defines them too.
// `thornbrake_minimal_host_apart` keeps only its own names, so a program
// that runs the simulator can issue calls to the minimal host beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/game_operations.h"
#include "host/script_host_api.h"

namespace thornbrake::bench {

// What the host answers. Every operation not listed here answers 0, and so
// does every proximity probe except the one configured below (the veto query
// included).
struct HostAnswers {
    EntityHandle character = 1001;
    PlayerIndex playerIndex = 0;
    EntityHandle mount = 2002;
    // One answer per identifier, whatever the handle: the horse is asked its
    // position, speed and health and gets the character's.
    WorldPosition position{10.5f, -3.25f, 41.0f};
    float speed = 0.0f;
    float stamina = 100.0f;
    std::int32_t health = 200;
    std::int32_t randomInt = 50;
    bool onMount = false;
    bool inMission = false;  // MissionQueryA
    bool playerControlOn = false;
    // IsModelNear answers 1 only for this model at this radius (0: never).
    ModelHash nearModel = 0;
    float nearRadius = 0.0f;
};

// Replaces the answer table. Not meant to be called while a pass runs.
void SetHostAnswers(const HostAnswers& answers);

// One host call as the plugin issued it. Registration calls are not kept.
struct HostCall {
    enum class Kind : std::uint8_t { Init, Push, Call, Wait };
    Kind kind;
    std::uint64_t value;  // the identifier, the slot or the milliseconds; 0 for Call
};

// While set, every nativeInit, nativePush64, nativeCall and scriptWait is
// appended to `calls`. Pass nullptr to stop recording.
void RecordHostCallsInto(std::vector<HostCall>* calls);

// Called by every scriptWait after it has been recorded; lets a test stop a
// script that never returns. nullptr (the default) makes scriptWait return at once.
using WaitHook = void (*)(std::uint32_t milliseconds);
void SetWaitHook(WaitHook hook);

// The routine the plugin handed to scriptRegister, or nullptr.
ScriptRoutine RegisteredScript();

}  // namespace thornbrake::bench

extern "C" {
void thornbrake_minimal_scriptRegister(thornbrake::ModuleHandle module, thornbrake::ScriptRoutine script);
void thornbrake_minimal_scriptUnregister(thornbrake::ModuleHandle module);
void thornbrake_minimal_keyboardHandlerRegister(thornbrake::KeyboardHandler handler);
void thornbrake_minimal_keyboardHandlerUnregister(thornbrake::KeyboardHandler handler);
void thornbrake_minimal_scriptWait(std::uint32_t milliseconds);
void thornbrake_minimal_nativeInit(std::uint64_t operation);
void thornbrake_minimal_nativePush64(std::uint64_t slot);
std::uint64_t* thornbrake_minimal_nativeCall();
}
