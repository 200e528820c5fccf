#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/link/protocol/link_view.h"
#include "tunnel/shell/main_screen.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/main_window_controls.h"
#include "tunnel/shell/repeated_messages.h"
#include "tunnel/shell/station_view.h"
#include "tunnel/shell/window_services.h"
#include "tunnel/shell/window_hooks.h"

namespace nt {

class CodePage;
class Win32RollbackDialog;

// The program's one permanent window in plain Win32: receipt view,
// connection and pairing display, options, the hidden lists, and the tray
// icon with its menu. Its state lives in this object, reached from the
// window through GWLP_USERDATA. Main thread only.
class Win32MainWindow : public StationView {
public:
    // What the controls set going, filled in when the station is wired. An
    // empty hook does nothing.
    struct Hooks : WindowHooks {
        std::function<void()> test_print;  // hidden "Print" (Button1)
    };

    // app_dir: where "ding-printer.wav" is looked for when the current
    // folder has none; services: what the
    // dialogs and the logo panel work on. Throws std::runtime_error when the
    // window cannot be made.
    Win32MainWindow(std::string app_dir, const WindowServices& services);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    HWND handle() const { return window_; }
    Hooks& hooks() { return hooks_; }
    Win32RollbackDialog& rollback_dialog() { return *rollback_; }

    // "load bmp" asks this for a file (nothing: cancelled); by default the
    // file-open dialog for bitmaps.
    using LogoChooser = std::function<std::optional<std::wstring>(HWND owner)>;
    void set_logo_chooser(LogoChooser chooser) { logo_chooser_ = std::move(chooser); }
    // Loads the picture at LogoPath into the preview; false when it cannot.
    bool load_logo_preview();

    // Centred on the desktop and shown, as at start-up.
    void show();

    // LinkView.
    void show_link_state(LinkState state) override;
    void show_pairing_code(const std::string& code) override;
    void show_linked(const std::string& link_text) override;
    void play_notification_sound() override;
    void show_error(const std::string& message) override;
    // Said at the window's foot and in the tray icon's tooltip.
    void show_link_trouble(const std::string& trouble) override;
    // A fault in a message box and at the foot until the printer is well again.
    void show_spooler_notice(const SpoolerNotice& notice) override;
    void show_drawer_state(const std::string& printer, DrawerState state) override {
        show_changes(screen_.show_drawer_state(printer, state));
    }
    void end_program() override;
    LinkState shown_link_state() const;

    // ReceiptView.
    bool auto_rollback() const override;
    void paper_rollback() override;
    void show_job_selection(const std::string& template_name, const std::string& printer) override;
    void show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) override;
    // At the foot until the next sale.
    void show_sale_notices(const std::vector<std::string>& notices) override;

    // StationView: a box, with the offer to print the sale again where it is made.
    void show_queue_notice(const QueueNotice& notice) override;
    // Beside the latest receipts when they are shown; a failure also in a box.
    void show_reprint_outcome(const ReprintOutcome& outcome) override;

    void set_station_id(const std::string& id);
    void set_printers(const std::vector<std::string>& printers);
    std::string current_printer() const;
    bool sound_enabled() const;
    // A start-up problem the user should know of, shown at the window's foot.
    void add_note(const std::string& note);

    // A message loop's hook: the window's keyboard navigation (Tab, Enter).
    static bool pre_translate(MSG& msg, void* window);

    // What the window shows, for the tests and the tray program.
    const MainScreen& screen() const { return screen_; }

private:
    struct Control {
        HWND hwnd;
        const ControlSpec* spec;
    };

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_command(int id, int code);
    LRESULT on_colour(HDC dc, HWND control);

    void create_controls();
    // Puts what changed on the screen onto the controls.
    void show_changes(MainScreen::Changes changes);
    void show_station_id();
    void make_fonts();
    void layout();
    int scaled(int pixels) const { return nt::scaled(pixels, static_cast<int>(dpi_)); }
    HWND control(int id) const;

    void add_tray_icon();
    // The tray icon, its tooltip and the window's small icon: the link at a glance.
    void show_glance();
    void make_glance_icon();
    // An error box, counted into the one open for the same message; with
    // a `question`, asked below the text with Yes and No. True when this
    // call's own box was answered Yes.
    bool show_counted_error(const std::string& message, const std::string& question);
    void show_tray_menu(int x, int y);
    void restore_from_tray();  // MenuItem2Click
    void close_from_tray();    // MenuItem1Click
    void copy_code();          // Button2Click
    // False when another program holds the clipboard.
    bool copy_text(const std::string& text);
    void open_drawer_settings();  // Button5Click
    void show_logo_panel();    // Button7Click
    void load_logo();          // Button8Click
    void hide_logo_panel();    // Button9Click
    void show_receipt_list();  // "Nota Terakhir"
    void hide_receipt_list();  // "Tutup"
    void reprint_chosen();     // "Cetak Ulang"
    void reread_receipt_list();
    void start_reprint(const std::string& code);
    // Shows `picture` in Image1, which then owns it; false for no picture.
    bool set_preview(HBITMAP picture);
    template <class Handler>
    void guarded(Handler&& handler);

    std::string app_dir_;  // the notification sound's folder when the current one has none
    WindowServices services_;
    MainWindowActions actions_;
    Hooks hooks_;
    LogoChooser logo_chooser_;
    std::unique_ptr<Win32RollbackDialog> rollback_;
    HWND window_ = nullptr;
    UINT dpi_ = 96;
    UINT taskbar_created_ = 0;
    bool tray_added_ = false;
    MainScreen screen_;
    HICON glance_icon_ = nullptr;  // owned
    HWND station_tip_ = nullptr;   // the tooltip over edtMachine, the window's
    RepeatedMessages repeated_;
    std::vector<Control> controls_;
    HFONT fonts_[6] = {};  // by ControlFont
    HBRUSH white_ = nullptr;
    bool filling_list_ = false;  // the window changes the list's rows or choice itself
};

}  // namespace nt
