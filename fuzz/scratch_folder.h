#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace nt::fuzz {

// A folder for the files a target reads, memory-backed when there is one
// (the loaders sync what they write), removed when the run ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / (name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace nt::fuzz
