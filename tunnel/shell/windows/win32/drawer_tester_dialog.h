#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "tunnel/shell/drawer_tester_form.h"
#include "tunnel/shell/windows/win32/modal_dialog.h"

namespace nt {

class Win32DrawerSettingsDialog;

// "Tes Buka Laci Kasir" (Tf_buka_laci2): picks where the drawer kick command
// goes and which bytes it holds, fires it, and with OK makes the command
// kick the way the drawer opens after every print. Made for each opening of
// "Advance Mode", modal over the settings dialog. The controls show a
// DrawerTesterForm, which decides what the buttons do.
class Win32DrawerTesterDialog : public win32::ModalDialog {
public:
    Win32DrawerTesterDialog(const WindowServices& services, Win32DrawerSettingsDialog& settings_dialog,
                            std::function<std::string()> current_printer);

private:
    void create_controls() override;
    void on_command(int id, int code) override;
    void form_from_boxes();
    void confirm();  // Button1Click, "OK"

    Win32DrawerSettingsDialog& settings_dialog_;
    DrawerTesterForm form_;
};

}  // namespace nt
