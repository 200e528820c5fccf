#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace nt {

// A file of zeros that holds room on a disk for a moment of need: given
// back when the disk is full, so that what must still be written finds
// room, and made again once there is room. Paths are UTF-8.
class SpaceReserve {
public:
    SpaceReserve(std::string path, uint64_t bytes) : path_(std::move(path)), bytes_(bytes) {}

    // Makes the file when it is not whole; false when the disk has no room
    // for it (nothing of it is left then).
    bool make() const noexcept;
    // Removes the file; false when there was none to give back.
    bool give_back() const noexcept;
    bool held() const noexcept;
    const std::string& path() const { return path_; }
    uint64_t bytes() const { return bytes_; }

private:
    std::string path_;
    uint64_t bytes_;
};

}  // namespace nt
