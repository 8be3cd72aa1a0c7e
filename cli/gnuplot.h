// Running gnuplot for our pictures: the terminal chosen by the output file's
// extension, and the picture taken from gnuplot's standard output into an
// output file like any other, so a failed write is ours to notice.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/atomic_file.h"
#include "sim/text/escape.h"

namespace thornbrake::cli {

// Throws InputError for an extension other than .png or .svg, or when
// gnuplot is not installed.
void CheckPlotPath(const std::filesystem::path& file);

// "set terminal ..." for the file's format.
std::string GnuplotTerminal(const std::filesystem::path& output, int width, int height);

// `title` as a gnuplot string that fits a picture `widthPixels` wide at
// `fontSize`: its own line breaks kept, and a line too long for the width
// broken at a space, after a comma or a dash where it can, never cut.
std::string PlotTitle(std::string_view title, int widthPixels, int fontSize);

// Runs `script` (which starts with the terminal line and sets no output),
// writing the picture into `output`; gnuplot's own messages are shown only
// when it fails. Throws InputError when gnuplot is missing or fails; a
// failed write shows when `output` is committed.
void RunGnuplot(const std::string& script, AtomicFile& output);

}  // namespace thornbrake::cli
