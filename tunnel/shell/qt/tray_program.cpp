#include "tunnel/shell/qt/tray_program.h"

#include <QApplication>

#include "tunnel/link/loop/qt/qt_event_loop.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/rollback_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/logged_view.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/window_hooks.h"

namespace nt {

namespace {

int run_station(const ProgramOptions& options, MessageBoxes& messages, QApplication& app) {
    QtEventLoop loop;
    Station station(options);
    ShellContext context;
    context.app_dir = station.app_dir();
    context.settings_dir = station.settings_dir();
    context.regional = station.regional();
    context.settings = &station.settings();
    context.devices = &station.devices();
    context.messages = &messages;

    MainWindow window(context);
    window.set_station_id(QString::fromStdString(station.station_id()));
    window.set_printers(station.printers());
    for (const std::string& note : station.notes()) window.add_note(QString::fromStdString(note));
    window.set_logo_missing(!window.load_logo_preview());
    window.clear_receipt();
    RollbackDialog rollback(window);
    window.set_rollback_dialog(&rollback);

    const std::unique_ptr<StationLog> log = open_tray_log(station.app_dir());
    for (const std::string& note : station.notes()) log->write(note);
    log->write(station_start_line(station));
    LoggedView view(window, *log);
    RunningStation running(station, loop, view);
    connect_window_hooks(window.hooks(), running);
    running.set_notification_sound(window.sound_enabled());

    window.show();
    running.start();
    return app.exec();
}

}  // namespace

int run_tray_program(const ProgramOptions& options, int& argc, char** argv) {
    // Qt would abort without a display; a counter without one runs headless.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        throw UsageError("no display to show the window on; start with --headless");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    MessageBoxes messages;
    try {
        return run_station(options, messages, app);
    } catch (const std::exception& e) {
        // A setting the station cannot start with: say so where the user looks.
        messages.error(nullptr, QString::fromStdString(e.what()));
        throw;
    }
}

}  // namespace nt
