/*
 * Gives a test its own directory under the system's temporary folder and removes it when the
 * object goes out of scope.
 */
#pragma once
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace nt::test {

// A fresh directory for one test, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& name = "nt-devices") {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random()));
            std::error_code ec;
            // Returns false when the name is already taken, so an existing directory is never
            // adopted; another random number is tried, up to 100 times.
            if (std::filesystem::create_directory(candidate, ec)) {
                path_ = candidate.string();
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary directory");
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which in a destructor would end
        // the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace nt::test
