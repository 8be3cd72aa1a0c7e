/*
 * Reads a whole file into a string in 64 KiB chunks and stops as soon as more than `limit.most`
 * bytes have come in. An unreadable path, a folder, a read error or an oversized file each throw
 * InputError naming the file and the limit's subject.
 */
#include "app/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/input_error.h"

namespace thornbrake::app {

std::string ReadTextFile(const std::filesystem::path& file, const scenario::InputLimit& limit) {
    const std::string what(limit.subject);
    // A folder is reported as such before any attempt to open it as a stream.
    if (std::filesystem::is_directory(file)) {
        throw InputError(file.string() + ": is a folder, not " + what);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError(file.string() + ": cannot read " + what + " (" + std::strerror(errno) + ")");
    // One byte past the limit tells a file of exactly the limit from a longer one.
    std::string text;
    std::size_t size = 0;
    constexpr std::size_t kChunk = 64 * 1024;
    // With a 1 MiB limit, a file of exactly 1 MiB fills sixteen chunks. The next read returns 0
    // bytes and ends the loop with size equal to the limit, so the file is accepted. One byte more
    // makes size exceed the limit, and the file is refused.
    while (in && size <= limit.most) {
        text.resize(size + kChunk);
        in.read(text.data() + size, static_cast<std::streamsize>(kChunk));
        // gcount gives the bytes actually read. A short read sets eof, which ends the loop.
        size += static_cast<std::size_t>(in.gcount());
    }
    // bad() tells a failed read apart from the eof and fail flags that an ordinary end of file
    // sets.
    if (in.bad()) throw InputError(file.string() + ": cannot read " + what + " (" + std::strerror(errno) + ")");
    if (size > limit.most) {
        std::error_code error;
        // Only a regular file has a size to report. Anything else gets the all-ones sentinel and
        // is described as going on past the limit.
        const std::uintmax_t bytes = std::filesystem::is_regular_file(file, error)
                                         ? std::filesystem::file_size(file, error)
                                         : static_cast<std::uintmax_t>(-1);
        // A size that reads like the limit itself ("1 MiB") is told as more than it.
        const bool known = !error && bytes != static_cast<std::uintmax_t>(-1);
        const std::string length = !known ? "goes on past " + scenario::SizeText(limit.most)
                                   : scenario::SizeText(bytes) == scenario::SizeText(limit.most)
                                       ? "is more than " + scenario::SizeText(limit.most)
                                       : "is " + scenario::SizeText(bytes);
        throw InputError(file.string() + " " + length + "; " + scenario::LimitText(limit));
    }
    // Drops the unread tail of the last chunk.
    text.resize(size);
    return text;
}

}  // namespace thornbrake::app
