// The commented settings file for a set of values: the default file with
// each key's line carrying the value asked for.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace thornbrake::web {

// `values`: {"Key": number, ...}; keys left out keep their defaults. Throws
// std::invalid_argument for an unknown key or a value outside 32 bits.
std::string SettingsFileText(const nlohmann::json& values);

}  // namespace thornbrake::web
