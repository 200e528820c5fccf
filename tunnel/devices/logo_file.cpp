#include "tunnel/devices/logo_file.h"

#include <filesystem>
#include <fstream>

namespace nt {

std::string read_logo_file(const std::filesystem::path& file, const std::string& shown) {
    const std::string path = shown.empty() ? file.string() : shown;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) throw LogoFileError("no bitmap at " + path);
    // A pipe or a device would be waited on or read without end.
    if (!std::filesystem::is_regular_file(status)) throw LogoFileError(path + " is not a bitmap file");
    const std::string too_large = path + " is larger than a logo bitmap can be (" +
                                  std::to_string(kMaxLogoFileBytes / 1024) + " KiB at most)";
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxLogoFileBytes) throw LogoFileError(too_large);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LogoFileError("no bitmap at " + path);
    // One byte past the size it has, or may have: a file that grows past the
    // limit meanwhile is caught too.
    std::string bytes(static_cast<size_t>(ec ? kMaxLogoFileBytes : size) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxLogoFileBytes) throw LogoFileError(too_large);
    return bytes;
}

}  // namespace nt
