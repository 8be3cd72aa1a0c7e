#include "dll_plugin.h"

#include "settings_swap.h"

namespace thornbrake::winhost {
namespace {

// Where the plugin looks for its settings: the working folder.
const std::filesystem::path kSettingsFile = "Thornbrake.ini";

}  // namespace

// The DLL reaches the host through the bound seam, not through `host`.
void DllPlugin::Load(sim::ScriptHost& /*host*/) {
    std::optional<SettingsSwap> swap;
    if (settingsOnRegister_) swap.emplace(*settingsOnRegister_, kSettingsFile);
    library_.emplace(dll_);
    if (swap) swap->ThrowUnlessSwapped();
}

void DllPlugin::Unload(sim::ScriptHost& /*host*/) {
    if (library_) library_->Unload();
    library_.reset();
}

}  // namespace thornbrake::winhost
