#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "tunnel/shell/drawer_settings_form.h"
#include "tunnel/shell/windows/win32/modal_dialog.h"

namespace nt {

// "Pengaturan Cash Drawer dan Pole Display" (Tf_atur_cash_drawer): how the
// external drawer opener is chosen and how the pole display is set up.
// Made for each opening and shown modally. The controls show a
// DrawerSettingsForm, which decides what the buttons do.
class Win32DrawerSettingsDialog : public win32::ModalDialog {
public:
    Win32DrawerSettingsDialog(const WindowServices& services, std::function<std::string()> current_printer);

    // The form with the controls' current values, for the tester's OK;
    // show_form() puts what it changed back into the controls.
    DrawerSettingsForm& form_from_controls();
    void show_form();

private:
    void create_controls() override;
    void on_command(int id, int code) override;
    // Runs a form action between copying the controls into the form and back.
    template <class Action>
    void with_form(Action&& action);
    void open_tester();  // Button4Click
    std::string selected_port() const;
    static LRESULT CALLBACK length_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR);

    WindowServices services_;
    std::function<std::string()> current_printer_;
    DrawerSettingsForm form_;
};

}  // namespace nt
