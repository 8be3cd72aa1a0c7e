// AddressSanitizer keeps its own idea of the current stack, so a fiber
// backend that switches stacks itself announces every switch to it; without
// that it reports false stack errors. Without the sanitizer these do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define THORNBRAKE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THORNBRAKE_ASAN 1
#endif
#endif

#ifdef THORNBRAKE_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace thornbrake::sim::fiber_sanitizer {

inline void StartSwitch([[maybe_unused]] void** fakeStackSave, [[maybe_unused]] const void* bottom,
                        [[maybe_unused]] std::size_t size) {
#ifdef THORNBRAKE_ASAN
    __sanitizer_start_switch_fiber(fakeStackSave, bottom, size);
#endif
}

inline void FinishSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** oldBottom,
                         [[maybe_unused]] std::size_t* oldSize) {
#ifdef THORNBRAKE_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, oldBottom, oldSize);
#endif
}

}  // namespace thornbrake::sim::fiber_sanitizer
