// What a path the user gave stands for: the file at the end of its links,
// and whether it is one of this process's standard streams (/dev/stdout, a
// /dev/fd/N, the very file a stream is redirected to).
#pragma once

#include <filesystem>

namespace thornbrake::cli {

// The path a chain of links ends at; `path` itself when it is no link. A
// loop, or a chain longer than the system follows, ends where it was cut.
std::filesystem::path FollowLinks(std::filesystem::path path);

// Standard input, output or error (0, 1, 2) when `path` is one of them by
// any name; -1 otherwise.
int StandardStreamOf(const std::filesystem::path& path);

}  // namespace thornbrake::cli
