/*
 * Reads a whole file into memory under a size limit, and shortens text for messages. Reading
 * narrows down in steps: the file type is checked before anything is opened, the reported size
 * before a buffer is allocated, and the number of bytes received once more afterwards. A refusal
 * throws a BoundedFileError whose reason callers can tell apart.
 */
#include "tunnel/common/bounded_file.h"

#include <fstream>

namespace nt {
namespace {

// Uses the largest unit that divides the number exactly, so nothing is rounded: 2097152 gives "2
// MiB", 1536 stays "1536 bytes".
std::string size_text(uintmax_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string read_bounded_file(const std::filesystem::path& path, uintmax_t limit, std::string_view what,
                              const std::string& shown) {
    using Reason = BoundedFileError::Reason;
    const std::string named = std::string(what) + " " + shown;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw BoundedFileError(Reason::Missing, "no " + named);
    if (!std::filesystem::is_regular_file(status))
        throw BoundedFileError(Reason::NotRegular,
                               "the " + named + " is not a regular file (a folder, a pipe or a device is not read)");
    const std::string too_large = "the " + named + " is larger than a " + std::string(what) + " can be (" +
                                  size_text(limit) + " at most)";
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query leaves no usable size, so ec is tested first; the buffer below then goes
    // by the limit.
    if (!ec && size > limit) throw BoundedFileError(Reason::TooLarge, too_large);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BoundedFileError(Reason::Unreadable, "the " + named + " cannot be read");
    // One byte past the size it has, or may have: a file that grows past
    // the limit meanwhile is caught too.
    std::string bytes(static_cast<size_t>(ec ? limit : size) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end early sets only the end and fail flags, which is normal here; bad() means a
    // real read error.
    if (in.bad()) throw BoundedFileError(Reason::Unreadable, "the " + named + " cannot be read");
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > limit) throw BoundedFileError(Reason::TooLarge, too_large);
    return bytes;
}

std::string quoted_part(std::string_view text, size_t limit) {
    // Past this line text[limit] exists, so the loop below may look at the first byte cut off.
    if (text.size() <= limit) return std::string(text);
    // Not inside a UTF-8 sequence: the cut text stays UTF-8.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace nt
