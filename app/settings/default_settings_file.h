// The commented settings file holding every default, made from the settings
// table. The shipped file and the scenarios' copy are exactly this text
// (thornbrake-sim check-settings --write-default FILE writes it).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace thornbrake::app {

std::string DefaultSettingsFile();

// The same layout and notes with other values, in table order (thirteen);
// the notes still name each default.
std::string CommentedSettingsFile(std::span<const std::int32_t> values);

}  // namespace thornbrake::app
