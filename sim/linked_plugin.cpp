/*
 * Replays a library load: Map lets the host map the library with the settings text, then redoes
 * the plugin's static initialisers by hand, and Notify passes attach and detach to the plugin's
 * entry handler.
 */
#include "sim/linked_plugin.h"

#include "hazards/cholla.h"
#include "host/plugin_entry.h"
#include "settings/settings.h"
#include "sim/script_host.h"

namespace thornbrake::sim {

void LinkedPlugin::Map(ScriptHost& host) {
    host.MapLibrary(settingsText_);
    // What the library's static initialisers do when it is mapped afresh.
    gSettings = LoadSettings();
    gChollaState = {};
    gKeyStates = {};
    mapped_ = true;
}

std::int32_t LinkedPlugin::Notify(ScriptHost& host, std::uint32_t reason) {
    // Load has already mapped, so its attach does not map a second time.
    if (reason == kProcessAttach && !mapped_) Map(host);
    return HandleLibraryNotification(host.Module(), reason);
}

void LinkedPlugin::Load(ScriptHost& host) {
    Map(host);
    Notify(host, kProcessAttach);
}

void LinkedPlugin::Unload(ScriptHost& host) { Notify(host, kProcessDetach); }

}  // namespace thornbrake::sim
