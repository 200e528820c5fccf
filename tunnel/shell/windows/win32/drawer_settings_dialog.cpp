/*
 * Shows the cash drawer and pole display settings as a Win32 dialog over a DrawerSettingsForm,
 * which holds the values and decides what is enabled. Controls are made once, then filled from the
 * form. After that a handled click on an option, a check box, save or the opener test goes through
 * with_form: controls are read into the form, the form acts, and the controls are set from it
 * again. The tester button alone bypasses that round and opens a second dialog.
 */
#include "tunnel/shell/windows/win32/drawer_settings_dialog.h"

#include <commctrl.h>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/win32/control_helpers.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/drawer_tester_dialog.h"

namespace nt {

using namespace win32;

namespace {
constexpr int kOptionCount = static_cast<int>(DrawerSettingsForm::kPortOptions.size());
constexpr UINT_PTR kLengthFilter = 1;
}  // namespace

Win32DrawerSettingsDialog::Win32DrawerSettingsDialog(const WindowServices& services,
                                                     std::function<std::string()> current_printer)
    : ModalDialog(kDrawerSettingsTitle, {640, 418}),
      services_(services),
      current_printer_(std::move(current_printer)),
      form_(services) {}

void Win32DrawerSettingsDialog::create_controls() {
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    constexpr DWORD label = SS_NOPREFIX | SS_CENTERIMAGE;
    constexpr DWORD box = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    // The group boxes only frame; the controls in them are the dialog's own,
    // so their notifications come here.
    add(L"BUTTON", L"Pengaturan Cash Drawer (Laci Uang)", BS_GROUPBOX, kSettingsGroupBox2, {8, 8, 624, 204});
    add(L"BUTTON", L"Menggunakan Cash Drawer (Laci Uang)", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kSettingsCheckBox1,
        {24, 32, 400, 22});
    add(L"BUTTON", L"Port yang digunakan", BS_GROUPBOX, kSettingsRadioGroup1, {24, 58, 592, 108});
    // WS_GROUP on the first option only makes all options one group for the arrow keys, entered by
    // a single tab stop. Option 5 lands in column 5 % 4 = 1 and row 5 / 4 = 1, so at x = 40 + 144
    // = 184 and y = 80 + 26 = 106.
    for (int i = 0; i < kOptionCount; ++i) {
        // Four columns, as the options read across.
        const DWORD first = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        // BS_RADIOBUTTON, not the auto kind: a click does not move the mark by itself, show_form
        // does so from the form's port.
        add(L"BUTTON", to_wide(DrawerSettingsForm::kPortOptions[static_cast<size_t>(i)]).c_str(),
            first | BS_RADIOBUTTON, kDrawerPortOption + i, {40 + (i % 4) * 144, 80 + (i / 4) * 26, 136, 22});
    }
    // WS_GROUP here ends the radio group; without it the arrow keys would count the controls that
    // follow as part of it.
    add(L"STATIC", L"Execute File : ", WS_GROUP | label, kSettingsLabel1, {24, 174, 90, 30});
    add(L"BUTTON", L"Tes Open Drawer", button, kSettingsButton3, {118, 174, 140, 30});
    add(L"BUTTON", L"Jika tidak bisa klik Advance Mode", button, kSettingsButton4, {268, 174, 250, 30});

    add(L"BUTTON", L"Pengaturan Pole Display", BS_GROUPBOX, kSettingsGroupBox1, {8, 218, 624, 150});
    add(L"BUTTON", L"Menggunakan Pole Display", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kSettingsCheckBox2,
        {24, 242, 300, 22});
    add(L"STATIC", L"PORT", label, kSettingsLabel2, {24, 272, 240, 24});
    add_items(add(L"COMBOBOX", L"", box, kSettingsComboBox1, {268, 272, 140, 24}), DrawerSettingsForm::pole_ports());
    add(L"STATIC", L"Template", label, kSettingsLabel3, {24, 302, 240, 24});
    add_items(add(L"COMBOBOX", L"", box, kSettingsComboBox2, {268, 302, 140, 24}), DrawerSettingsForm::kPoleTemplates);
    add(L"STATIC", L"Tipe Pole Display (Panjang Karakter)", label, kSettingsLabel4, {24, 332, 240, 24});
    HWND length = add(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kSettingsEdit1, {268, 332, 80, 24});
    SetWindowSubclass(length, length_box_proc, kLengthFilter, 0);

    add(L"BUTTON", L"Simpan Pengaturan", button, kSettingsButton1, {376, 378, 140, 32});
    add(L"BUTTON", L"Keluar", button, kSettingsButton2, {524, 378, 108, 32});

    // Has to come after the last add, since show_form looks up the controls by identifier.
    form_.load();
    form_.show();  // FormShow: the template in memory
    show_form();
}

// Edit1KeyPress: only digits, Backspace and Enter get through.
LRESULT CALLBACK Win32DrawerSettingsDialog::length_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                                             UINT_PTR, DWORD_PTR) {
    // Returning 0 swallows the character before the edit control sees it; other messages go on to
    // the control's own procedure.
    if (message == WM_CHAR) {
        const wchar_t typed[2] = {static_cast<wchar_t>(wparam), 0};
        if (!DrawerSettingsForm::length_key_allowed(from_wide(typed))) return 0;
    }
    // The subclass has to be removed before the window is gone, and WM_NCDESTROY is the last
    // message it gets.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, length_box_proc, kLengthFilter);
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

void Win32DrawerSettingsDialog::on_command(int id, int code) {
    // BN_CLICKED is 0, so selection and typing notifications of the combo boxes and the edit end
    // here. Their text is picked up by form_from_controls at the next handled click.
    if (code != BN_CLICKED) return;
    // The option's own caption is the port's name, so the identifier only has to fall in the
    // range, not be turned into an index.
    if (id >= kDrawerPortOption && id < kDrawerPortOption + kOptionCount) {
        const std::string option = from_wide(window_text(item(id)));
        with_form([&] { form_.choose_port(option); });
        return;
    }
    switch (id) {
    // An auto check box has already changed when its click arrives, so checked() gives the new
    // state, and with_form has stored it in the form before the switch method runs.
    case kSettingsCheckBox1: with_form([this] { form_.switch_drawer_program(checked(item(kSettingsCheckBox1))); }); break;
    case kSettingsCheckBox2: with_form([this] { form_.switch_pole_display(checked(item(kSettingsCheckBox2))); }); break;
    case kSettingsButton1:
        guarded([this] {
            with_form([this] {
                // The information box returns once closed, so show_form updates the controls after
                // the user has dismissed the message.
                form_.save(DrawerSettingsForm::SaveFrom::OwnButton,
                           [this](const std::string& text) { show_information_box(handle(), text); });
            });
        });
        break;
    case kSettingsButton3: guarded([this] { with_form([this] { form_.test_opener(); }); }); break;
    case kSettingsButton4: guarded([this] { open_tester(); }); break;
    default: break;
    }
}

// Reading first keeps text typed since the last click, which show_form would otherwise overwrite
// with the form's older values. If the action throws, the controls are not refreshed.
template <class Action>
void Win32DrawerSettingsDialog::with_form(Action&& action) {
    form_from_controls();
    action();
    show_form();
}

DrawerSettingsForm& Win32DrawerSettingsDialog::form_from_controls() {
    form_.drawer_program = checked(item(kSettingsCheckBox1));
    form_.drawer_port = selected_port();
    form_.pole_display = checked(item(kSettingsCheckBox2));
    // The boxes are CBS_DROPDOWN and accept typed text, so the window text is read rather than the
    // index of a list item.
    form_.pole_port = from_wide(window_text(item(kSettingsComboBox1)));
    form_.pole_template = from_wide(window_text(item(kSettingsComboBox2)));
    form_.pole_length = from_wide(window_text(item(kSettingsEdit1)));
    return form_;
}

void Win32DrawerSettingsDialog::show_form() {
    set_checked(item(kSettingsCheckBox1), form_.drawer_program);
    for (int i = 0; i < kOptionCount; ++i) {
        HWND option = item(kDrawerPortOption + i);
        // Exactly the option equal to the form's port is marked and the others are cleared, which
        // does the work the non-auto radio buttons leave undone.
        set_checked(option, form_.drawer_port == DrawerSettingsForm::kPortOptions[static_cast<size_t>(i)]);
        EnableWindow(option, form_.port_options_enabled);
    }
    set_checked(item(kSettingsCheckBox2), form_.pole_display);
    EnableWindow(item(kSettingsComboBox1), form_.pole_port_enabled);
    EnableWindow(item(kSettingsLabel2), form_.pole_port_enabled);
    auto show_text = [this](int id, const std::string& text) {
        // Written only when different, because setting an edit's text again would move the caret
        // while the user works in it.
        if (from_wide(window_text(item(id))) != text) SetWindowTextW(item(id), to_wide(text).c_str());
    };
    show_text(kSettingsComboBox1, form_.pole_port);
    show_text(kSettingsComboBox2, form_.pole_template);
    show_text(kSettingsEdit1, form_.pole_length);
    EnableWindow(item(kSettingsButton1), form_.save_enabled);
}

// Empty when no option is marked, as happens when the form's port is not among kPortOptions.
std::string Win32DrawerSettingsDialog::selected_port() const {
    for (int i = 0; i < kOptionCount; ++i)
        if (checked(item(kDrawerPortOption + i))) return DrawerSettingsForm::kPortOptions[static_cast<size_t>(i)];
    return {};
}

// The tester is a local that ends with this call, so this dialog, which it is given, outlives it.
void Win32DrawerSettingsDialog::open_tester() {
    Win32DrawerTesterDialog tester(services_, *this, current_printer_);
    tester.run(handle());
}

}  // namespace nt
