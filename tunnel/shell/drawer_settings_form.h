#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/shell/window_services.h"

namespace nt {

// The cash drawer and pole display settings dialog without its controls:
// the values its controls show, which of them are enabled, and what its
// buttons do. A window copies its controls into the fields before calling
// an action and shows the fields again afterwards.
class DrawerSettingsForm {
public:
    static constexpr std::array<const char*, 12> kPortOptions = {"ECOM1",  "ECOM2",  "ECOM3", "ELPT1",
                                                                 "ELPT2",  "ELPT3",  "EECOM1", "EECOM2",
                                                                 "EECOM3", "RJ11",   "OPEN",   "TILLKICK"};
    static constexpr std::array<const char*, 3> kPoleTemplates = {"Template 1", "Template 2", "Template 3"};
    static std::vector<std::string> pole_ports();  // "COM1" to "COM100"

    explicit DrawerSettingsForm(const WindowServices& services);

    // The controls' values.
    bool drawer_program = false;        // "Menggunakan Cash Drawer"
    std::string drawer_port;            // the selected port option; empty when none is
    bool pole_display = false;          // "Menggunakan Pole Display"
    std::string pole_port;
    std::string pole_template;
    std::string pole_length;
    // Which controls are enabled.
    bool port_options_enabled = true;
    bool pole_port_enabled = true;      // the pole port box and its label
    bool save_enabled = false;

    // On creating the dialog: reloads the command kick settings into memory
    // (a hand-edited file counts from now on) and the dialog's file into the fields.
    void load();
    // On showing the dialog: the template is the one in memory.
    void show();

    // Selects the option with exactly this text; none when no option has it.
    void select_port(const std::string& text);
    // The user's clicks: a port option, the two check boxes.
    void choose_port(const std::string& option);
    void switch_drawer_program(bool on);
    void switch_pole_display(bool on);

    enum class SaveFrom { OwnButton, Tester };
    // Writes the dialog's file and puts the values in memory. From the own
    // button it also tells the user and switches the command kick off; from
    // the tester it does neither. Refuses (telling the user, false) a drawer
    // opener switched on without a port.
    bool save(SaveFrom from, const Inform& inform);
    // "Tes Open Drawer": starts the selected option's opener; a missing one does nothing.
    void test_opener();

    // The length box lets through only digits, Backspace ("\b") and Enter ("\r").
    static bool length_key_allowed(std::string_view typed);

private:
    WindowServices services_;
};

}  // namespace nt
