#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tunnel/link/protocol/link_view.h"
#include "tunnel/shell/main_screen.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/main_window_controls.h"
#include "tunnel/shell/qt/notification_sound.h"
#include "tunnel/shell/qt/shell_context.h"
#include "tunnel/shell/station_view.h"
#include "tunnel/shell/window_hooks.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;

namespace nt {

class CodePage;
class RollbackDialog;

// The program's one permanent window (TForm1): receipt view, connection and
// pairing display, options, the hidden lists the link and the driver read,
// and the tray icon. The dispatcher, ping and watchdog timers belong to the
// server link; the window keeps the rollback dialog's reopening timer.
// Main thread only.
class MainWindow : public QWidget, public StationView {
    Q_OBJECT
public:
    using Hooks = WindowHooks;

    explicit MainWindow(ShellContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    Hooks& hooks() { return hooks_; }
    ShellContext& context() { return context_; }

    // LinkView.
    void show_link_state(LinkState state) override;
    void show_pairing_code(const std::string& code) override;
    void show_linked(const std::string& link_text) override;
    void play_notification_sound() override;
    void show_error(const std::string& message) override;
    void end_program() override;
    // Said at the window's foot and in the tray icon's tooltip.
    void show_link_trouble(const std::string& trouble) override;
    // The state as the window shows it.
    LinkState shown_link_state() const;

    // ReceiptView.
    bool auto_rollback() const override;
    void paper_rollback() override;
    void show_job_selection(const std::string& template_name, const std::string& printer) override;
    void show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) override;
    // A fault in a message box and at the foot until the printer is well again.
    void show_spooler_notice(const SpoolerNotice& notice) override;
    void show_drawer_state(const std::string& printer, DrawerState state) override {
        show_changes(screen_.show_drawer_state(printer, state));
    }
    // At the foot until the next sale.
    void show_sale_notices(const std::vector<std::string>& notices) override;

    // StationView: a box, with the offer to print the sale again where it is made.
    void show_queue_notice(const QueueNotice& notice) override;
    // Beside the latest receipts when they are shown; a failure also in a box.
    void show_reprint_outcome(const ReprintOutcome& outcome) override;

    // What the window shows.
    const MainScreen& screen() const { return screen_; }
    QString station_id() const;
    void set_station_id(const QString& id);
    void set_printers(const std::vector<std::string>& printers);
    std::vector<std::string> printer_names() const;
    std::vector<std::string> template_names() const;
    std::string current_printer() const;
    void clear_receipt();

    // The hidden MemoString; the server link keeps its Inbox itself.
    QString inbox() const;
    void set_inbox(const QString& text);
    bool sound_enabled() const;

    // Loads the picture at LogoPath into the preview; false when it cannot.
    bool load_logo_preview();
    // A start-up problem the user should know of, shown at the window's foot.
    void add_note(const QString& note);
    // Said at the foot in words until a logo picture is loaded.
    void set_logo_missing(bool missing);

    // "load bmp" asks this for a file; by default the file-open dialog.
    void set_logo_chooser(std::function<QString()> chooser) { logo_chooser_ = std::move(chooser); }
    void set_rollback_dialog(RollbackDialog* dialog) { rollback_dialog_ = dialog; }
    RollbackDialog* rollback_dialog() const { return rollback_dialog_; }

    QTimer* reopen_timer() const { return timer4_; }  // Timer4: shows the rollback dialog again

    // Handlers with their own names, public so the print path and tests reach them.
    void restoreFromTray();   // MenuItem2Click
    void closeFromTray();     // MenuItem1Click
    void testPrint();         // Button1Click
    void copyCode();          // Button2Click
    void copyStationId();     // "Copy Station ID", the station identity's menu
    void openDrawerSettings();  // Button5Click
    void showLogoPanel();     // Button7Click
    void loadLogo();          // Button8Click
    QFileDialog& picture_dialog();
    void hideLogoPanel();     // Button9Click
    void showReceiptList();   // "Nota Terakhir"
    void hideReceiptList();   // "Tutup"
    void reprintChosen();     // "Cetak Ulang"

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class Handler>
    void guarded(Handler&& handler);
    void build_controls();
    void place_controls(Size client);
    void build_tray();
    // Puts what changed on the screen onto the widgets.
    void show_changes(MainScreen::Changes changes);
    void show_station_id();
    void show_glance();
    QWidget* widget(MainControlId id) const;
    void reread_receipt_list();
    void start_reprint(const std::string& code);

    ShellContext& context_;
    MainScreen screen_;
    MainWindowActions actions_;
    Hooks hooks_;
    std::function<QString()> logo_chooser_;
    RollbackDialog* rollback_dialog_ = nullptr;

    struct Control {
        QWidget* widget;
        const ControlSpec* spec;
    };
    std::vector<Control> controls_;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo_string_ = nullptr;
    QLabel* image1_ = nullptr;
    QTreeWidget* receipt_list_ = nullptr;
    QFileDialog* open_picture_dialog_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* popup_ = nullptr;
    QTimer* timer4_ = nullptr;
    NotificationSound sound_;
};

}  // namespace nt
