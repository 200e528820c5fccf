#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/shell/drawer_settings_form.h"
#include "tunnel/shell/window_services.h"

namespace nt {

// The drawer command tester without its controls: the port and command the
// boxes hold, the lists they offer, the hint, and what its buttons do.
class DrawerTesterForm {
public:
    static constexpr std::array<const char*, 11> kCommandPresets = {
        "27,112,0,48,251",  "27,112,0,50,250", "27,112,1,49,251", "27,112,1,50,250", "27,112,48,55,121",
        "27,112,0,50,250",  "27,112,0,25,250", "27,112,32,55,255", "27,112,32,25",   "27,120,1",
        "27,7,11,55,7"};
    static constexpr const char* kNoHint = "...";  // until the port is first changed
    static std::vector<std::string> port_list();  // "DEFAULT", "Def TMU", LPT1-40, COM1-60
    static std::string hint_for(std::string_view port);

    // `current_printer` names the main window's printer when the command is fired.
    DrawerTesterForm(const WindowServices& services, std::function<std::string()> current_printer);

    std::string port;     // the port box's text
    std::string command;  // the command box's text

    // On creating the dialog: the boxes take the file's port and command; a
    // file that cannot be read is written with its default content and the
    // boxes stay empty.
    void load();
    // "TES BUKA": the boxes' values go into memory only and the command is
    // fired once, whether or not the command kick is switched on.
    void fire();
    // "OK": the command kick becomes the way the drawer opens; the settings
    // dialog's opener is switched off and saved (its fields change).
    void confirm(DrawerSettingsForm& settings_form, const Inform& inform);

private:
    WindowServices services_;
    std::function<std::string()> current_printer_;
};

}  // namespace nt
