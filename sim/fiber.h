// A coroutine with a stack of its own, on which the host runs the plugin's
// script: Resume() runs it until it calls Yield(). fiber.cpp holds what every
// platform shares; each backend is one file (fiber_x86_64.cpp,
// fiber_ucontext.cpp, fiber_windows.cpp, fiber_emscripten.cpp) and
// sim/CMakeLists.txt picks the platform's.
#pragma once

#include <cstddef>
#include <memory>

namespace thornbrake::sim {

class Fiber {
public:
    using Entry = void (*)(void* argument);

    // The fiber does not run until the first Resume().
    Fiber(Entry entry, void* argument, std::size_t stackBytes = kDefaultStackBytes);
    // Frees the stack. A fiber suspended half-way is simply abandoned: no
    // destructor of its frames runs, which suits the plugin's plain data.
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // From outside any fiber: switches to the fiber and returns when it
    // yields or its entry returns. Must not be called once Finished().
    void Resume();

    // From inside this fiber: switches back to the Resume() that ran it.
    void Yield();

    bool Finished() const;

    // The fiber running now, nullptr outside every fiber.
    static Fiber* Current();

    static constexpr std::size_t kDefaultStackBytes = std::size_t{1} << 20;

private:
    struct Impl;
    // The first code on the fiber's stack: runs the entry, then leaves the
    // stack for good.
    static void Run();
    // The backend's part: Resume()'s switch onto the fiber, what the fiber
    // does first after that switch, and its last switch back.
    void SwitchIn();
    void Entered();
    [[noreturn]] void LeaveForGood();

    Entry entry_;
    void* argument_;
    bool finished_ = false;
    std::unique_ptr<Impl> impl_;
};

}  // namespace thornbrake::sim
