/*
 * Ties a directory on disk to the lifetime of one object, so paths taken from it must not be used
 * after that object is gone.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nt::test {

// A fresh directory for one test, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& name = "nt-devices") {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        // mkdtemp replaces the X's in place, so pattern then holds the real path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace nt::test
