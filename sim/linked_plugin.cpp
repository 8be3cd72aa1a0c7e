#include "sim/linked_plugin.h"

#include "sim/script_host.h"

namespace thornbrake::sim {

void LinkedPlugin::Load(ScriptHost& host) {
    host.Load(settingsText_);
    host.Attach();
}

void LinkedPlugin::Unload(ScriptHost& host) { host.Detach(); }

}  // namespace thornbrake::sim
