/*
 * Implements the simulated host. The plugin's calls arrive through the HostSeam overrides, which
 * the constructor binds process-wide and the destructor unbinds. The Run* methods drive StepFrame,
 * which calls the hook, starts or resumes the script's fiber when it is due, and then advances the
 * clock by one frame. A failure raised on the script's fiber is stored in status_ and failure_ and
 * thrown as HostError by StepFrame's next ThrowIfFailed; a failure raised off the fiber throws at
 * once.
 */
#include "sim/script_host.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>

#include "settings/profile_reader.h"
#include "settings/settings.h"

namespace thornbrake::sim {
namespace {

// Stands in for the library's instance handle: any stable, distinct address.
constinit char gModuleTag = 0;

// One draw of a generator seeded with `value`: the world's seed and the boot tick both come from
// the run seed this way.
std::uint64_t Mix(std::uint64_t value) { return DeterministicRandom(value).Next(); }

constexpr std::uint64_t kHourMs = 3'600'000;

// kKeepSlots[n] keeps the first n of a call's slots and zeroes the rest.
constexpr std::array<std::array<std::uint64_t, kMaxOperationArgs>, kMaxOperationArgs + 1> kKeepSlots = [] {
    std::array<std::array<std::uint64_t, kMaxOperationArgs>, kMaxOperationArgs + 1> keep{};
    for (std::size_t n = 0; n <= kMaxOperationArgs; ++n) {
        for (std::size_t i = 0; i < n; ++i) keep[n][i] = ~std::uint64_t{0};
    }
    return keep;
}();
// 30 × 24 × 3'600'000 = 2'592'000'000 ms.
constexpr std::uint64_t kThirtyDaysMs = 30 * 24 * kHourMs;

}  // namespace

std::uint64_t BootTickForSeed(std::uint64_t seed) {
    // Salted, so the boot tick does not repeat the world's first random draw.
    constexpr std::uint64_t kSalt = 0x7469636B636F756EULL;
    // The result lies from 3'600'000 up to just under 2'595'600'000 ms.
    return kHourMs + Mix(seed ^ kSalt) % kThirtyDaysMs;
}

ScriptHost::ScriptHost(const HostOptions& options)
    : world_(Mix(options.seed)),
      frameUs_(options.frameUs),
      bootTickMs_(options.bootTickMs.value_or(BootTickForSeed(options.seed))) {
    if (frameUs_ <= 0) throw HostError(fmt::format("frame time must be positive, got {} us", frameUs_));
    // A constructor that throws runs no destructor, so a second host refused here leaves the first
    // host's binding in place.
    if (BoundHostSeam() != nullptr) {
        throw HostError("another simulated host is active; only one can run the plugin at a time");
    }
    trace_.SetRecording(options.recordTrace);
    SetDirectDecoder(&decoder_);
    // Binding comes last, so an earlier throw leaves nothing bound.
    BindHostSeam(this);
}

ScriptHost::~ScriptHost() { BindHostSeam(nullptr); }

ModuleHandle ScriptHost::Module() const { return &gModuleTag; }

void ScriptHost::MapLibrary(std::optional<std::string> settingsText) {
    // A remap is refused while a script is registered or running, or while a keyboard handler is
    // still registered.
    if (ScriptLive() || keyboard_ != nullptr) {
        throw HostError("a library loaded while the plugin is still attached: detach it first");
    }
    settingsText_ = std::move(settingsText);
    profileReads_.clear();
}

// --- Running ---

bool ScriptHost::ScriptLive() const {
    return status_ == ScriptStatus::Registered || status_ == ScriptStatus::Running;
}

void ScriptHost::ThrowIfFailed() const {
    if (status_ == ScriptStatus::Failed) throw HostError(failure_);
}

void ScriptHost::RunScript(void* host) { static_cast<ScriptHost*>(host)->script_(); }

void ScriptHost::ResumeScriptIfDue() {
    if (!ScriptLive()) return;
    if (status_ == ScriptStatus::Registered) {
        // The first due frame after registration creates the fiber and runs the script from its
        // start; wakeUs_ is not consulted.
        fiber_ = std::make_unique<Fiber>(&ScriptHost::RunScript, this);
        status_ = ScriptStatus::Running;
    } else if (nowUs_ < wakeUs_) {
        return;
    }
    // One resumption per frame: a wait, even of 0 ms, returns here and the
    // script goes on no earlier than the next frame.
    fiber_->Resume();
    // fiber_ can be null here because the script may have unregistered or re-registered during the
    // resume, which retires the fiber. The status check keeps a Failed or Unregistered status from
    // being overwritten.
    if (fiber_ && fiber_->Finished() && status_ == ScriptStatus::Running) status_ = ScriptStatus::Returned;
}

void ScriptHost::StepFrame() {
    ThrowIfFailed();
    // The hook runs before the script, so the script sees the world as it was moved for this
    // frame's time.
    if (hook_) hook_(world_.State(), nowUs_);
    ResumeScriptIfDue();
    ++frames_;
    nowUs_ += frameUs_;
    // This second check reports a failure that the script stored during this frame.
    ThrowIfFailed();
}

void ScriptHost::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) StepFrame();
}

void ScriptHost::RunForMs(std::int64_t ms) {
    // Example: with 33'333 us frames and ms = 100, four frames run, ending at 133'332 us, because
    // three frames reach only 99'999.
    const std::int64_t end = nowUs_ + ms * 1000;
    while (nowUs_ < end) StepFrame();
}

void ScriptHost::RunPasses(std::int64_t count) {
    const std::int64_t target = passes_ + count;
    while (passes_ < target) {
        ThrowIfFailed();
        if (!ScriptLive()) {
            // count - (target - passes_) is the number of passes done so far; e.g. with count 5
            // and 2 passes done, the message says "after 2 of 5".
            throw HostError(fmt::format(
                "RunPasses: no script is running (after {} of {} passes); Attach the plugin first",
                count - (target - passes_), count));
        }
        StepFrame();
    }
}

bool ScriptHost::SendKeyboardMessage(std::uint32_t key, std::uint16_t repeats, std::uint8_t scanCode,
                                     std::int32_t extended, std::int32_t altHeld,
                                     std::int32_t previouslyDown, std::int32_t released) {
    if (keyboard_ == nullptr) return false;
    keyboard_(key, repeats, scanCode, extended, altHeld, previouslyDown, released);
    return true;
}

std::uint64_t ScriptHost::TickCount64Now() const {
    // Integer division truncates: at nowUs_ 33'333 the tick is bootTickMs_ + 33.
    return bootTickMs_ + static_cast<std::uint64_t>(nowUs_ / 1000);
}

// --- Errors ---

bool ScriptHost::Refuse(const std::string& message) {
    // Off the fiber there is no host loop to return to, so the error is thrown directly.
    if (Fiber::Current() == nullptr) throw HostError(message);
    failure_ = message;
    status_ = ScriptStatus::Failed;
    return false;
}

void ScriptHost::LeaveScript() {
    // Nothing may be thrown through the plugin's frames: go back to the
    // host for good, and let the host's Run* call report the failure.
    Fiber* running = Fiber::Current();
    if (running == nullptr) throw HostError(failure_);
    // Control goes back to the Resume call in ResumeScriptIfDue, and then to StepFrame's
    // ThrowIfFailed, which throws failure_.
    running->Yield();
    std::abort();  // a failed script is never resumed
}

void ScriptHost::Fail(const std::string& message) {
    // Off the fiber, Refuse throws, so LeaveScript runs only on the fiber.
    Refuse(message);
    LeaveScript();
}

// --- HostSeam ---

void ScriptHost::RecordHostCall(CallKind kind, std::uint64_t arg, std::uint8_t argCount) {
    if (!trace_.Wanted()) return;
    CallRecord record;
    record.tMs = NowMs();
    record.kind = kind;
    record.argCount = argCount;
    record.args[0] = arg;
    trace_.Add(record);
}

void ScriptHost::RetireFiber() {
    if (fiber_) retired_.push_back(std::move(fiber_));
}

void ScriptHost::ScriptRegister(ModuleHandle module, ScriptRoutine script) {
    // The call is recorded before it is checked, so a refused registration still shows in the
    // trace.
    RecordHostCall(CallKind::ScriptRegister);
    if (script == nullptr) Fail("scriptRegister with a null script routine");
    // The fiber is retired rather than destroyed, because this call can come from the script's own
    // fiber, whose stack must stay valid until it yields.
    RetireFiber();
    script_ = script;
    scriptModule_ = module;
    status_ = ScriptStatus::Registered;
}

void ScriptHost::ScriptUnregister(ModuleHandle module) {
    RecordHostCall(CallKind::ScriptUnregister);
    // The call is ignored for another module's handle or when no script is live, e.g. for a second
    // unregistration.
    if (module != scriptModule_ || !ScriptLive()) return;
    RetireFiber();
    script_ = nullptr;
    status_ = ScriptStatus::Unregistered;
}

void ScriptHost::KeyboardHandlerRegister(KeyboardHandler handler) {
    RecordHostCall(CallKind::KeyboardHandlerRegister);
    keyboard_ = handler;
}

void ScriptHost::KeyboardHandlerUnregister(KeyboardHandler handler) {
    RecordHostCall(CallKind::KeyboardHandlerUnregister);
    // Only the handler currently registered is removed; passing any other pointer leaves it
    // registered.
    if (handler == keyboard_) keyboard_ = nullptr;
}

void ScriptHost::ScriptWait(std::uint32_t milliseconds) {
    Fiber* running = Fiber::Current();
    if (running == nullptr) {
        Fail(fmt::format("scriptWait({}) called outside the running script", milliseconds));
    }
    RecordHostCall(CallKind::Wait, milliseconds, 1);
    // Only scriptWait(0) ends a pass, and RunPasses counts these.
    if (milliseconds == 0) ++passes_;
    // Example: a 50 ms wait at 99'999 us sets wakeUs_ to 149'999; with 33'333 us frames, the frame
    // at 133'332 skips the script and the one at 166'665 resumes it.
    wakeUs_ = nowUs_ + static_cast<std::int64_t>(milliseconds) * 1000;
    // A script unregistered while it ran is not the current one any more:
    // it yields like any other and is never resumed.
    running->Yield();
}

bool ScriptHost::NativeInit(std::uint64_t operation) {
    // The || passes on Refuse's answer when decoding fails: off the fiber it throws, and on the
    // fiber it returns false with the failure reported later.
    return decoder_.Begin(operation, decodeError_) || Refuse(decodeError_);
}

bool ScriptHost::NativePush64(std::uint64_t slot) {
    return decoder_.Push(slot, decodeError_) || Refuse(decodeError_);
}

std::uint64_t* ScriptHost::NativeCall() {
    DecodedCall call;
    if (!decoder_.Finish(call, decodeError_)) {
        Refuse(decodeError_);
        return nullptr;
    }
    // The world gets the frame's time before it performs the call, so operations that depend on
    // time see the current frame.
    world_.SetNowUs(nowUs_);
    world_.Perform(call, result_);
    if (trace_.Wanted()) {
        // Every field set once, with a fixed number of moves through a mask
        // rather than a copy of a variable length: the slots past the
        // operation's arguments are zero.
        const auto count = static_cast<std::uint8_t>(call.op->args.size());
        const std::array<std::uint64_t, kMaxOperationArgs>& keep = kKeepSlots[count];
        std::array<std::uint64_t, kMaxOperationArgs> args;
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kMaxOperationArgs; ++i) args[i] = call.slots[i] & keep[i];
        trace_.Add({.tMs = NowMs(), .kind = CallKind::Operation, .argCount = count, .op = call.op, .args = args,
                    .result = result_});
    }
    // The pointer is to result_, which the next NativeCall overwrites.
    return result_.data();
}

std::uint32_t ScriptHost::TickCount() {
    ++tickCountReads_;
    // The value is truncated to 32 bits, so it wraps to 0 once the 64-bit count passes
    // 4'294'967'295 ms.
    return static_cast<std::uint32_t>(TickCount64Now());
}

std::uint64_t ScriptHost::TickCount64() {
    ++tickCount64Reads_;
    return TickCount64Now();
}

std::int32_t ScriptHost::ReadProfileInt(const char* section, const char* key, std::int32_t fallback,
                                        const char* path) {
    // Only the plugin's own settings file exists in the simulated process.
    std::int32_t value = fallback;
    // Any other path, or no mapped settings text, gets the fallback.
    if (settingsText_ && std::string_view(path) == kSettingsPath) {
        value = ProfileIntFromText(*settingsText_, section, key, fallback);
    }
    // Every read is logged, including those answered with the fallback.
    profileReads_.push_back({section, key, fallback, path, value});
    return value;
}

}  // namespace thornbrake::sim
