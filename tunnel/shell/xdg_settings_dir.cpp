#include "tunnel/shell/settings_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace nt {
namespace {

constexpr const char* kFolderName = "norvane-tunnel";

bool set(const char* value) { return value && *value; }

// The account's home when $HOME is not set (a service started without it).
std::string account_home() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && set(entry->pw_dir) ? entry->pw_dir : std::string();
}

bool portable_copy(const std::string& program_dir) {
    std::error_code ec;
    return ::access(program_dir.c_str(), W_OK) == 0 &&
           !std::filesystem::exists(program_dir + "/" + std::string(kPackagedMarkerFile), ec);
}

}  // namespace

std::string user_settings_dir(const char* xdg_config_home, const char* home) {
    if (set(xdg_config_home) && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/" + kFolderName;
    std::string base = set(home) ? std::string(home) : account_home();
    if (base.empty()) throw std::runtime_error("no home folder for the settings files: set XDG_CONFIG_HOME or HOME");
    return base + "/.config/" + kFolderName;
}

std::string user_state_dir(const char* xdg_state_home, const char* home) {
    if (set(xdg_state_home) && xdg_state_home[0] == '/') return std::string(xdg_state_home) + "/" + kFolderName;
    std::string base = set(home) ? std::string(home) : account_home();
    if (base.empty()) throw std::runtime_error("no home folder for the print spool and the log: set XDG_STATE_HOME or HOME");
    return base + "/.local/state/" + kFolderName;
}

std::string state_dir(const std::string& program_dir) {
    if (portable_copy(program_dir)) return program_dir;
    return user_state_dir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string spool_dir(const std::string& program_dir) { return state_dir(program_dir) + "/spool"; }

std::string log_file(const std::string& program_dir) { return state_dir(program_dir) + "/station.log"; }

std::string settings_dir(const std::string& program_dir) {
    if (portable_copy(program_dir)) return program_dir;
    return user_settings_dir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace nt
