#include "tunnel/shell/qt/tray_program.h"

#include <QApplication>

#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/rollback_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/startup.h"

namespace nt {
namespace {

class UnwiredDevices : public StationDevices {
public:
    void print_raw(const std::string&, std::string_view) override { throw std::runtime_error("printing is not available"); }
    void open_cash_drawer(const StationSettings&, const std::string&) override {
        throw std::runtime_error("the cash drawer is not available");
    }
    void run_drawer_program(const std::string&) override {}
};

}  // namespace

int run_tray_program(const ProgramOptions& options, int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    MessageBoxes messages;
    UnwiredDevices devices;
    ShellContext context;
    context.app_dir = app_dir();
    context.regional = regional_from_options(options);
    context.devices = &devices;
    context.messages = &messages;

    MainWindow window(context);
    StartupNotes notes;
    window.set_station_id(QString::fromStdString(read_station_id(context.app_dir, notes)));
    load_settings_files(context.app_dir, context.settings, context.regional, notes);
    if (!window.load_logo_preview()) notes.push_back("no logo picture at " + context.settings.logo_path);
    window.clear_receipt();
    for (const std::string& note : notes) window.add_note(QString::fromStdString(note));

    RollbackDialog rollback(window);
    window.set_rollback_dialog(&rollback);
    window.show();
    return app.exec();
}

}  // namespace nt
