#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

// A fresh folder for one test with helpers for the files in it.
class ScratchDir : public nt::test::TempDir {
public:
    ScratchDir() : TempDir("nt-shell") {}
    std::string file(const std::string& name) const { return *this / name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
};

// The program copied into `dir` with its tray sibling, so that its settings
// files land in `dir`, and a machinetag that names the test's station
// (the machine may have no machine id). Returns the copy's path.
inline std::string program_copy(const ScratchDir& dir) {
    for (const char* name : {"norvane_tunnel", "norvane_tunnel_tray"})
        if (std::filesystem::exists(std::string(NT_BIN_DIR "/") + name))
            std::filesystem::copy_file(std::string(NT_BIN_DIR "/") + name, dir.file(name));
    dir.write("machinetag", "#!/bin/sh\nprintf TESTSTATION\n");
    std::filesystem::permissions(dir.file("machinetag"), std::filesystem::perms::owner_all);
    return dir.file("norvane_tunnel");
}
