// The bundled scenarios and the shipped settings file, compiled into the
// module so that the page needs no file beside it.
#pragma once

#include <span>
#include <string_view>

namespace thornbrake::web {

struct BundledFile {
    std::string_view name;  // "default.toml"
    std::string_view text;
};

// The scenarios in file-name order; the settings file is not among them.
std::span<const BundledFile> BundledScenarios();

// The settings file the bundled scenarios name (Thornbrake.ini).
BundledFile ShippedSettings();

}  // namespace thornbrake::web
