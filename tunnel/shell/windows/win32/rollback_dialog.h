#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "tunnel/shell/rollback_prompt.h"
#include "tunnel/shell/windows/win32/modal_dialog.h"

namespace nt {

// "Auto Rollback" (TForm2): after a logo form has printed, asks the user to
// tear the paper off and press ENTER, then feeds the form back. Made at
// start-up and kept for the whole run. The RollbackPrompt decides; this
// lends it the dialog, the main window and the two timers: its own Timer1
// and the main window's Timer4, whose WM_TIMER the main window hands to reopen().
class Win32RollbackDialog : public win32::ModalDialog, private RollbackWindow {
public:
    static constexpr UINT_PTR kTimer1 = 1;  // of the dialog: closes it for the reopening
    static constexpr UINT_PTR kTimer4 = 4;  // of the main window: shows it again

    Win32RollbackDialog(HWND main_window, StationDevices& devices, std::function<std::string()> current_printer);

    bool shown() const { return prompt_.shown(); }
    // The print path, after a logo form when auto rollback is ticked.
    void show_after_print() { prompt_.after_print(); }
    void reopen() { prompt_.reopen_timer_fired(); }  // the main window's Timer4

private:
    void create_controls() override;
    void on_command(int id, int code) override;
    void on_timer(UINT_PTR id) override;
    void on_closed() override { prompt_.dialog_closed(); }
    COLORREF text_colour(int id) const override;

    // RollbackWindow.
    void hide_main_window() override;
    void process_pending_events() override;
    void run_dialog() override;
    void close_dialog() override { end(IDCANCEL); }
    void start_close_timer(std::chrono::milliseconds delay) override;
    void stop_close_timer() override;
    void start_reopen_timer(std::chrono::milliseconds delay) override;
    void stop_reopen_timer() override;

    HWND main_window_;
    std::function<std::string()> current_printer_;
    RollbackPrompt prompt_;
};

}  // namespace nt
