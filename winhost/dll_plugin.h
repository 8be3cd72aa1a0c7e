// The real plugin DLL brought into the simulated game as an ASI loader does
// it (see plugin_library.h). For the tests, the settings file can be
// replaced while the plugin registers (see settings_swap.h).
#pragma once

#include <filesystem>
#include <optional>

#include "plugin_library.h"
#include "sim/plugin_loader.h"

namespace thornbrake::winhost {

class DllPlugin final : public sim::PluginLoader {
public:
    // `settingsOnRegister`: copied over .\Thornbrake.ini from inside DllMain.
    DllPlugin(std::filesystem::path dll, std::optional<std::filesystem::path> settingsOnRegister)
        : dll_(std::move(dll)), settingsOnRegister_(std::move(settingsOnRegister)) {}

    // Throw std::runtime_error naming the file when Windows refuses, or when
    // the settings file could not be replaced.
    void Load(sim::ScriptHost& host) override;
    void Unload(sim::ScriptHost& host) override;

private:
    std::filesystem::path dll_;
    std::optional<std::filesystem::path> settingsOnRegister_;
    // Unloads when it goes, if Unload() was not called: the simulated host
    // must still be there then.
    std::optional<PluginLibrary> library_;
};

}  // namespace thornbrake::winhost
