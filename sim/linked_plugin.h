// The plugin linked into the simulator: loading reads its settings as a
// freshly mapped library would, then attaches it (registration); unloading
// detaches it.
#pragma once

#include <optional>
#include <string>

#include "sim/plugin_loader.h"

namespace thornbrake::sim {

class LinkedPlugin final : public PluginLoader {
public:
    // The settings file's text as the plugin will read it; nullopt: no file.
    explicit LinkedPlugin(std::optional<std::string> settingsText) : settingsText_(std::move(settingsText)) {}

    void Load(ScriptHost& host) override;
    void Unload(ScriptHost& host) override;

private:
    std::optional<std::string> settingsText_;
};

}  // namespace thornbrake::sim
