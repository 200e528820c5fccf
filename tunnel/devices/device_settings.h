#pragma once
#include <string>

namespace nt {

// The drawer, pole display and logo values held for the whole run. The
// start values are those before the settings files are read; the shell
// fills them from the files and the dialogs change them.
struct DeviceSettings {
    bool drawer_program_enabled = false;
    std::string drawer_program_port;  // names the opener in the program's folder
    bool pole_display_enabled = false;
    std::string pole_display_port;
    std::string pole_display_template;
    std::string pole_display_length;  // digits
    std::string logo_path;
    bool drawer_command_enabled = false;
    std::string drawer_command_port;  // "DEFAULT", "Def TMU" or a device
    std::string drawer_command;       // e.g. "27,112,0,48,251"
};

}  // namespace nt
