// How the plugin comes into the process and leaves it again. The Linux
// simulator links the plugin (sim/linked_plugin.h); the Windows runner loads
// the real DLL. Everything between is the same scenario run.
#pragma once

namespace thornbrake::sim {

class ScriptHost;

class PluginLoader {
public:
    // Afterwards the plugin has read its settings and registered with `host`.
    virtual void Load(ScriptHost& host) = 0;
    // The plugin unregisters from `host` and is gone.
    virtual void Unload(ScriptHost& host) = 0;

protected:
    ~PluginLoader() = default;
};

}  // namespace thornbrake::sim
