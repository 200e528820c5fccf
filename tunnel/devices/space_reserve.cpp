#include "tunnel/devices/space_reserve.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "tunnel/platform/utf8_path.h"

namespace nt {

bool SpaceReserve::held() const noexcept {
    std::error_code ec;
    return std::filesystem::file_size(utf8_path(path_), ec) == bytes_ && !ec;
}

bool SpaceReserve::make() const noexcept {
    if (held()) return true;
    try {
        // Written, not sized: a file only sized would hold no blocks.
        std::ofstream out(utf8_path(path_), std::ios::binary | std::ios::trunc);
        const std::vector<char> zeros(64 * 1024, 0);
        for (uint64_t left = bytes_; out && left > 0;) {
            const uint64_t n = std::min<uint64_t>(left, zeros.size());
            out.write(zeros.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        out.close();
        if (out) return true;
    } catch (...) {
    }
    give_back();
    return false;
}

bool SpaceReserve::give_back() const noexcept {
    std::error_code ec;
    return std::filesystem::remove(utf8_path(path_), ec);
}

}  // namespace nt
