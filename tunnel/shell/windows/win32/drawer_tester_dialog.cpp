/*
 * Lets the user try a drawer command and adopt it, over a DrawerTesterForm that holds the port and
 * the command. The form is loaded once into two editable boxes, and their texts are copied back
 * into it before it fires or confirms. Picking or typing a port changes the hint beside the box
 * and leaves the form alone. OK also needs the settings dialog below: its form is refreshed from
 * its controls, confirmed into, shown again, and then both dialogs end.
 */
#include "tunnel/shell/windows/win32/drawer_tester_dialog.h"

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/win32/control_helpers.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/drawer_settings_dialog.h"

namespace nt {

using namespace win32;

Win32DrawerTesterDialog::Win32DrawerTesterDialog(const WindowServices& services,
                                                 Win32DrawerSettingsDialog& settings_dialog,
                                                 std::function<std::string()> current_printer)
    : ModalDialog(kDrawerTesterTitle, {636, 213}),
      settings_dialog_(settings_dialog),
      form_(services, std::move(current_printer)) {}

void Win32DrawerTesterDialog::create_controls() {
    constexpr DWORD box = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    add(L"STATIC", L"Port", SS_CENTERIMAGE, kTesterLabel1, {16, 18, 80, 24});
    HWND ports = add(L"COMBOBOX", L"", box, kTesterComboBox1, {100, 18, 160, 24});
    add(L"STATIC", to_wide(DrawerTesterForm::kNoHint).c_str(), SS_NOPREFIX, kTesterLabel4, {272, 14, 350, 36});
    add(L"STATIC", L"Perintah", SS_CENTERIMAGE, kTesterLabel2, {16, 58, 80, 24});
    HWND commands = add(L"COMBOBOX", L"", box, kTesterComboBox2, {100, 58, 160, 24});
    add(L"STATIC",
        L"JIka tidak ada didalam list, bisa di ketik sendiri, kode perintah biasanya ada didalam manual book cash drawer",
        SS_NOPREFIX, kTesterLabel3, {272, 54, 350, 52});
    add(L"BUTTON", L"TES BUKA", button, kTesterButton3, {100, 110, 160, 36});
    add(L"BUTTON", L"OK", button, kTesterButton1, {380, 166, 116, 32});
    add(L"BUTTON", L"BATAL", button, kTesterButton2, {504, 166, 116, 32});

    // The file first, then the lists, as the form lays down; the boxes keep
    // the file's texts (a text set on an editable box is not an item choice).
    form_.load();
    add_items(ports, DrawerTesterForm::port_list());
    add_items(commands, DrawerTesterForm::kCommandPresets);
    SetWindowTextW(ports, to_wide(form_.port).c_str());
    SetWindowTextW(commands, to_wide(form_.command).c_str());
}

void Win32DrawerTesterDialog::on_command(int id, int code) {
    if (id == kTesterComboBox1 && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        // On a choice from the list the box's text is not changed yet: the chosen item counts.
        HWND ports = item(kTesterComboBox1);
        const auto chosen = static_cast<int>(SendMessageW(ports, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives -1 when no item is chosen; then, as after typing, the box's own text
        // is taken.
        const std::wstring port = code == CBN_SELCHANGE && chosen >= 0 ? combo_item(ports, chosen) : window_text(ports);
        SetWindowTextW(item(kTesterLabel4), to_wide(DrawerTesterForm::hint_for(from_wide(port))).c_str());
        return;
    }
    if (code != BN_CLICKED) return;
    if (id == kTesterButton3) {
        guarded([this] {
            // The boxes are read at each press, so a test uses what stands in them now and not
            // what was loaded.
            form_from_boxes();
            form_.fire();
        });
    } else if (id == kTesterButton1) {
        guarded([this] { confirm(); });
    }
}

void Win32DrawerTesterDialog::form_from_boxes() {
    form_.port = from_wide(window_text(item(kTesterComboBox1)));
    form_.command = from_wide(window_text(item(kTesterComboBox2)));
}

void Win32DrawerTesterDialog::confirm() {
    form_from_boxes();
    // The settings form takes over its controls' values first, because show_form() later writes
    // the form back and would otherwise undo edits not yet copied.
    DrawerSettingsForm& settings_form = settings_dialog_.form_from_controls();
    form_.confirm(settings_form, [this](const std::string& text) {
        // The settings dialog shows what its save did before the message.
        settings_dialog_.show_form();
        show_information_box(handle(), text);
    });
    // Shown once more for changes made without or after a message. An exception from the form's
    // confirm skips these lines, so both dialogs stay open.
    settings_dialog_.show_form();
    settings_dialog_.end(IDCANCEL);
    end(IDOK);
}

}  // namespace nt
