#pragma once
#include <string>
#include <utility>

namespace nt {

// Where the station finds its files. The program's folder holds what ships
// with it (machinetag, TILLKICK, the image library); the settings folder
// holds what the shop sets up (settings files, logo, drawer opener
// scripts). A portable copy in a folder its user can write has one folder
// for both; an installed package keeps settings in the user's place.
struct ProgramFolders {
    // A portable copy: one folder for both (implicit, as most callers mean that).
    ProgramFolders(std::string program_and_settings)
        : program(program_and_settings), settings(std::move(program_and_settings)) {}
    ProgramFolders(std::string program_dir, std::string settings_dir)
        : program(std::move(program_dir)), settings(std::move(settings_dir)) {}

    std::string program;
    std::string settings;
};

}  // namespace nt
