// What every function of the page's module shares: the answer it leaves
// behind for tb_answer(), its errors turned into answers, and the inputs the
// page hands over (a scenario file, a seed) read as the command line reads
// them.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/input_error.h"
#include "app/scenario_file.h"
#include "app/settings/settings_choice.h"
#include "sim/host_error.h"
#include "sim/scenario/scenario.h"
#include "sim/scenario/scenario_error.h"

namespace thornbrake::web {

// The last answer; valid until the next call.
extern std::string gAnswer;

// Written as the command line writes its JSON, single-precision values in
// their shortest form, so that the page reads the very same numbers.
const char* Answer(nlohmann::json body);

const char* Failure(nlohmann::json error);

// Runs `body`, turning every exception into the error answer the page shows.
template <class Body>
const char* Guarded(Body&& body) {
    try {
        return body();
    } catch (const app::SettingsFileNotScenario& e) {
        return Failure({{"kind", "settings-file"}, {"text", e.what()}});
    } catch (const scenario::ScenarioError& e) {
        return Failure({{"kind", "scenario"}, {"line", e.line()}, {"column", e.column()},
                        {"message", e.message()}, {"text", e.what()}});
    } catch (const sim::HostError& e) {
        return Failure({{"kind", "host"},
                        {"text", std::string("the simulated host stopped the plugin: ") + e.what()}});
    } catch (const std::bad_alloc&) {
        return Failure({{"kind", "memory"}, {"text", "out of memory: the input is too large for the page"}});
    } catch (const std::exception& e) {
        return Failure({{"kind", "input"}, {"text", e.what()}});
    }
}

// The seed field, held to the range the command line and the scenario's
// `seed` key accept.
std::uint64_t ParseSeed(std::string_view text);

// Seeds go past 2^53, beyond what a JavaScript number holds exactly: each
// answer that names one also gives it as text.
std::string SeedText(std::uint64_t seed);

// The scenario as the command line reads it, but for the settings file it
// may name: the page runs every scenario with the settings of its own panel,
// as `run --settings` does, so that file is named to the player, not read.
scenario::Scenario ReadScenario(const char* path);

}  // namespace thornbrake::web
