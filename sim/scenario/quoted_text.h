// Names and values from a user's file, made safe to print in a message:
// control characters escaped (never sent raw to a terminal) and anything long
// cut, so one huge value cannot flood every message that names it.
#pragma once

#include <string>
#include <string_view>

namespace thornbrake::scenario {

// `text` with tabs as \t, other control bytes and bytes that are not UTF-8
// as \xHH and C1 controls as \u00HH, cut after 60 characters with its full
// length noted: "aaaa... (65536 bytes)".
std::string ShownText(std::string_view text);

// ShownText in single quotes: 'TripChance'.
std::string Quoted(std::string_view text);

// A whole message or name made safe to print: escaped as ShownText does,
// but kept whole and with its line breaks.
std::string Printable(std::string_view text);

}  // namespace thornbrake::scenario
