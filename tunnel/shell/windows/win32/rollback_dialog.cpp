#include "tunnel/shell/windows/win32/rollback_dialog.h"

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/win32/control_ids.h"

namespace nt {

using namespace win32;

Win32RollbackDialog::Win32RollbackDialog(HWND main_window, StationDevices& devices,
                                         std::function<std::string()> current_printer)
    : ModalDialog(kRollbackTitle, {rollback_dialog_spec().designed.width, rollback_dialog_spec().designed.height}),
      main_window_(main_window),
      current_printer_(std::move(current_printer)),
      prompt_(*this, devices) {}

void Win32RollbackDialog::create_controls() {
    for (const DialogControlSpec& c : rollback_dialog_spec().controls) {
        const Place place{c.designed.left, c.designed.top, c.designed.width, c.designed.height};
        // The button is the only control that takes the focus, and the default one: ENTER presses it.
        const bool button = c.kind == ControlKind::Button;
        add(button ? L"BUTTON" : L"STATIC", to_wide(c.caption).c_str(),
            button ? WS_TABSTOP | BS_DEFPUSHBUTTON : SS_NOPREFIX, c.id, place, Face::Tahoma, c.font.pixels,
            c.font.bold, true);
    }
    prompt_.dialog_shown();
}

void Win32RollbackDialog::on_command(int id, int code) {
    // Buttons send other notifications under the same id, so the code is checked too. The printer
    // name is fetched at each click, so a retry uses the current choice.
    if (id != kRollbackButton1 || code != BN_CLICKED) return;
    // A failing job is told, and the dialog stays for another try.
    guarded([this] { prompt_.roll_back(current_printer_()); });
}

void Win32RollbackDialog::on_timer(UINT_PTR id) {
    if (id == kTimer1) prompt_.close_timer_fired();
}

COLORREF Win32RollbackDialog::text_colour(int id) const {
    return id == kRollbackLabel3 ? RGB(255, 0, 0) : CLR_INVALID;
}

void Win32RollbackDialog::hide_main_window() { ShowWindow(main_window_, SW_HIDE); }

void Win32RollbackDialog::process_pending_events() {
    // Empties this thread's queue without waiting. Handlers of any of its windows may run before
    // this returns.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken WM_QUIT off the queue, so it is posted again with its exit
        // code. Returning at once matters: another peek would fetch it again and loop forever.
        if (msg.message == WM_QUIT) {  // for the loop that owns it
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Win32RollbackDialog::run_dialog() { run(main_window_); }

void Win32RollbackDialog::start_close_timer(std::chrono::milliseconds delay) {
    if (handle()) SetTimer(handle(), kTimer1, static_cast<UINT>(delay.count()), nullptr);
}

void Win32RollbackDialog::stop_close_timer() {
    if (handle()) KillTimer(handle(), kTimer1);
}

void Win32RollbackDialog::start_reopen_timer(std::chrono::milliseconds delay) {
    // A hidden window still receives WM_TIMER. The timer repeats until stop_reopen_timer() kills
    // it, and setting it again under the same id restarts it.
    SetTimer(main_window_, kTimer4, static_cast<UINT>(delay.count()), nullptr);
}

void Win32RollbackDialog::stop_reopen_timer() { KillTimer(main_window_, kTimer4); }

}  // namespace nt
