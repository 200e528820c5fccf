#include "tunnel/shell/qt/tray_program.h"

#include <QApplication>

#include "tunnel/link/qt/qt_event_loop.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/raise_requests.h"
#include "tunnel/shell/qt/rollback_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/station_run.h"
#include "tunnel/shell/window_hooks.h"

namespace nt {

namespace {

int run_window_station(const ProgramOptions& options, MessageBoxes& messages, QApplication& app) {
    QtEventLoop loop;
    RaiseRequests raise_requests;  // before the lock says a window is there to raise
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
    raise_requests.on_request([&window, &log] {
        window.restoreFromTray();
        log->write("the window was brought to the front for a second start");
    });
    return run_station(station, {loop, window, *log, [&app] { return app.exec(); },
                                 [&window](RunningStation& running) {
                                     connect_window_hooks(window.hooks(), running);
                                     running.set_notification_sound(window.sound_enabled());
                                     window.show();
                                 }});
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
        return run_window_station(options, messages, app);
    } catch (const StationAlreadyRunning& e) {
        // The running station's window, not a second station.
        if (!e.holder().headless && ask_to_raise_window(e.holder().pid)) return 0;
        messages.information(nullptr, QString::fromStdString(e.holder().headless
                                                                 ? running_without_window_text(e.holder())
                                                                 : std::string(e.what())));
        return kAlreadyRunningStatus;
    } catch (const std::exception& e) {
        // A setting the station cannot start with: say so where the user looks.
        messages.error(nullptr, QString::fromStdString(e.what()));
        throw;
    }
}

}  // namespace nt
