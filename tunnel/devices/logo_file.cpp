/*
 * Reads a logo bitmap through read_bounded_file with the size limit, and turns the reason of a
 * BoundedFileError into a LogoFileError with a message that names the file.
 */
#include "tunnel/devices/logo_file.h"

#include "tunnel/common/bounded_file.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {

std::string read_logo_file(const std::filesystem::path& file, const std::string& shown) {
    const std::string path = shown.empty() ? utf8_text(file) : shown;
    try {
        return read_bounded_file(file, kMaxLogoFileBytes, "logo bitmap", path);
    } catch (const BoundedFileError& e) {
        switch (e.reason()) {
        case BoundedFileError::Reason::NotRegular:
            throw LogoFileError(path + " is not a bitmap file");
        case BoundedFileError::Reason::TooLarge:
            // The limit is 2048 * 2048 * 4 + 65536 = 16842752 bytes, shown as 16448 KiB.
            throw LogoFileError(path + " is larger than a logo bitmap can be (" +
                                std::to_string(kMaxLogoFileBytes / 1024) + " KiB at most)");
        default:
            throw LogoFileError("no bitmap at " + path);
        }
    }
}

}  // namespace nt
