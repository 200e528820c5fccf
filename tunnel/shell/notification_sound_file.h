#pragma once
#include <string>

namespace nt {

// The notification sound to play: "ding-printer.wav" in the current folder
// when there is one there (a shop's own sound), else the one installed
// beside the program; its full path, or empty when neither exists.
std::string notification_sound_file(const std::string& program_dir);

}  // namespace nt
