// What the commands print for people: scenario names, file names and
// settings come from the user's files and command line, so everything is
// escaped on the way to the terminal (a name with an escape sequence in it
// must not recolour or clear the screen).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace thornbrake::cli {

// `text` with control characters and bytes that are not UTF-8 escaped, its
// line breaks kept.
void PrintText(std::FILE* to, std::string_view text);

// "wrote out/run.json", once for every file a command writes.
void NoteWritten(std::FILE* err, std::string_view path);

}  // namespace thornbrake::cli
