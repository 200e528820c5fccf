#pragma once
#include <filesystem>
#include <string>

// What the image library asks of the system it runs on; the printing
// itself goes through the system's spooler (make_system_spooler).
namespace nt::logo {

// The folder this library was loaded from, where its settings file lives.
std::filesystem::path library_folder();

// A file path as the program passes it (8-bit text) in the file system's
// own terms.
std::filesystem::path file_path(const std::string& program_text);

}  // namespace nt::logo
