// The plugin linked into the simulator, brought into the simulated process
// the way a freshly mapped library comes in: its static initialisers (the
// thirteen settings reads, the plugin's state at its initial values), then
// its entry point's process attach (registration). Unloading delivers the
// process detach (unregistration).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/plugin_loader.h"

namespace thornbrake::sim {

class LinkedPlugin final : public PluginLoader {
public:
    // The settings file's text as the plugin will read it; nullopt: no file.
    explicit LinkedPlugin(std::optional<std::string> settingsText = std::nullopt)
        : settingsText_(std::move(settingsText)) {}

    void Load(ScriptHost& host) override;
    void Unload(ScriptHost& host) override;

    // The two steps of a load apart, for tests of the library's life.
    // Mapping afresh: the settings reads, the plugin's process-wide state
    // reset. Throws HostError while the plugin is attached.
    void Map(ScriptHost& host);
    // Delivers a library notification (1 attach, 0 detach, 2/3 thread
    // attach/detach, ...) and returns the plugin's answer. An attach maps the
    // library first if this loader has not mapped it yet.
    std::int32_t Notify(ScriptHost& host, std::uint32_t reason);

private:
    std::optional<std::string> settingsText_;
    bool mapped_ = false;
};

}  // namespace thornbrake::sim
