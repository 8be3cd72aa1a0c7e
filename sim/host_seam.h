// The link-time seam between the plugin and the simulator: the eight script
// host functions and the platform services, defined in host_seam.cpp,
// forward to whichever HostSeam is bound. With none bound, ReadProfileInt
// answers the fallback (it runs during static initialisation, before any
// host exists) and every other function stops the program with a message.
#pragma once

#include <cstdint>

#include "host/script_host_api.h"
#include "sim/call_decoder.h"

namespace thornbrake::sim {

class HostSeam {
public:
    virtual void ScriptRegister(ModuleHandle module, ScriptRoutine script) = 0;
    virtual void ScriptUnregister(ModuleHandle module) = 0;
    virtual void KeyboardHandlerRegister(KeyboardHandler handler) = 0;
    virtual void KeyboardHandlerUnregister(KeyboardHandler handler) = 0;
    virtual void ScriptWait(std::uint32_t milliseconds) = 0;
    // A game-operation call, step by step. Each answers false (NativeCall:
    // nullptr) when the host refused the step on the script's fiber; the
    // seam then calls LeaveScript(). So the script leaves only from the
    // seam, never from deep inside the host's handling of a call.
    virtual bool NativeInit(std::uint64_t operation) = 0;
    virtual bool NativePush64(std::uint64_t slot) = 0;
    virtual std::uint64_t* NativeCall() = 0;
    // Ends the running script for good after a refused call.
    [[noreturn]] virtual void LeaveScript() = 0;

    virtual std::uint32_t TickCount() = 0;
    virtual std::uint64_t TickCount64() = 0;
    virtual std::int32_t ReadProfileInt(const char* section, const char* key, std::int32_t fallback,
                                        const char* path) = 0;

    // The decoder that takes the steps of a game-operation call, when the
    // seam may hand them to it directly: a pass makes well over a hundred
    // calls of several pushes each, and a virtual call per push would cost
    // more than the push. A step it does not take (a protocol error) goes to
    // NativeInit or NativePush64, which say what is wrong. nullptr: every
    // step goes there.
    CallDecoder* DirectDecoder() const { return directDecoder_; }

protected:
    ~HostSeam() = default;
    void SetDirectDecoder(CallDecoder* decoder) { directDecoder_ = decoder; }

private:
    CallDecoder* directDecoder_ = nullptr;
};

// Binds `seam` (nullptr unbinds) and returns the one bound before.
HostSeam* BindHostSeam(HostSeam* seam);
HostSeam* BoundHostSeam();

}  // namespace thornbrake::sim
