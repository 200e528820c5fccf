#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace nt {

// The widest and highest logo read: 2048 dots are 25 inches at a
// dot-matrix printer's 80 per inch, sixteen times the 128 the panel asks for.
inline constexpr int64_t kMaxLogoSide = 2048;

// The largest logo bitmap file read: the largest picture (32 bits a pixel),
// its headers and colour table, and room to spare. A larger file is not a
// logo (a photograph left under the name, a device such as /dev/zero) and
// is refused before it is read, so it can neither fill memory nor hold the
// caller.
inline constexpr uintmax_t kMaxLogoFileBytes = static_cast<uintmax_t>(kMaxLogoSide * kMaxLogoSide * 4) + 64 * 1024;

// A logo file that cannot be read; the message names it and says why.
class LogoFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the file at `path`: only a regular file of at most
// kMaxLogoFileBytes is opened and read. Messages name it as `shown`
// (the path as the caller has it; `path` when empty).
std::string read_logo_file(const std::filesystem::path& path, const std::string& shown = {});

}  // namespace nt
