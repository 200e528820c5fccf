#pragma once
#include <string>
#include <string_view>

namespace nt {

// A file the package puts beside the installed program: that folder is the
// system's, never the place for a user's settings, even for root (who could
// write it).
inline constexpr std::string_view kPackagedMarkerFile = "installed-by-package";

// Linux: the user's settings folder below the configuration home:
// $XDG_CONFIG_HOME/norvane-tunnel, or ~/.config/norvane-tunnel when it is
// unset, empty or not absolute (relative values are to be ignored). Null
// for a variable that is not set. Throws when there is no home either.
std::string user_settings_dir(const char* xdg_config_home, const char* home);

// Linux: the user's state folder, $XDG_STATE_HOME/norvane-tunnel, or
// ~/.local/state/norvane-tunnel when it is unset, empty or not absolute.
// Throws when there is no home either.
std::string user_state_dir(const char* xdg_state_home, const char* home);

// What the station keeps from run to run (the print spool, the log): the
// program's folder for a portable copy, else the user's state folder
// (Windows: %LOCALAPPDATA%\norvane-tunnel).
std::string state_dir(const std::string& program_dir);

// Where receipts wait on disk until the spooler has them: "spool" in the state folder.
std::string spool_dir(const std::string& program_dir);

// The tray program's log: "station.log" in the state folder.
std::string log_file(const std::string& program_dir);

// Where the settings files and the logo live: beside the program when it
// is a portable copy (a folder this user can write, without the package's
// marker), else the user's settings folder for this process's environment
// (Windows: %APPDATA%\norvane-tunnel).
std::string settings_dir(const std::string& program_dir);

// Windows: the station runs as the machine's service, whatever account
// that is: its settings and state folder is %ProgramData%\norvane-tunnel
// from now on. Called at the start, before any folder is asked for.
void use_machine_folders();

// Makes the folder (and its parents) when missing. Throws with the folder
// and the reason when it cannot.
void make_settings_dir(const std::string& dir);

}  // namespace nt
