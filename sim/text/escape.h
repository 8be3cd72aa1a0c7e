// The one way text from a user's file, a file name or a command line is made
// safe for where it goes: a terminal (never sent control bytes to act on), a
// JSON string, a gnuplot string, a shell command line. Each place has its
// rules; the reading of the bytes (UTF-8 or not) is the same for all.
#pragma once

#include <string>
#include <string_view>

namespace thornbrake::text {

enum class EscapeFor {
    // Tabs as \t, other control bytes and bytes that are not UTF-8 as \xHH,
    // C1 controls as \u00HH; line breaks escaped too.
    Terminal,
    // The same with its line breaks kept: a whole message.
    TerminalLines,
    // A double-quoted JSON string: " \ \b \f \n \r \t escaped, other control
    // bytes as \u00hh, text that is not UTF-8 replaced by U+FFFD.
    JsonString,
    // A double-quoted gnuplot string: " and \ escaped, control bytes as octal
    // \ooo (a raw line break would end the command and start another).
    GnuplotString,
    // One word a shell reads back: as it is when it holds only plain
    // characters, else in single quotes.
    ShellWord,
};

std::string Escape(std::string_view text, EscapeFor where);
void AppendEscaped(std::string& out, std::string_view text, EscapeFor where);

// For messages: `text` escaped for a terminal and cut after 60 characters
// with its full length noted: "aaaa... (65536 bytes)".
std::string ShownText(std::string_view text);

// ShownText in single quotes: 'TripChance'.
std::string Quoted(std::string_view text);

// A whole message or name made safe to print, its line breaks kept.
std::string Printable(std::string_view text);

}  // namespace thornbrake::text
