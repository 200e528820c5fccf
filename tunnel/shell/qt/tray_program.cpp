#include "tunnel/shell/qt/tray_program.h"

#include <QApplication>

#include "tunnel/link/loop/qt/qt_event_loop.h"
#include "tunnel/shell/program_main.h"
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
                                 [&window](StationRun& run) {
                                     connect_window_hooks(window.hooks(), run.station());
                                     run.station().set_notification_sound(window.sound_enabled());
                                     window.show();
                                 }});
}

}  // namespace

TrayProgram::TrayProgram(int& argc, char** argv) : argc_(argc), argv_(argv) {}

TrayProgram::~TrayProgram() = default;

QApplication* TrayProgram::application() {
    if (app_ || !display_problem_.empty()) return display_problem_.empty() ? app_.get() : nullptr;
    const QByteArray display = qgetenv("WAYLAND_DISPLAY").isEmpty() ? qgetenv("DISPLAY") : qgetenv("WAYLAND_DISPLAY");
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (display.isEmpty() && chosen.isEmpty()) {
        display_problem_ = "no display to show the window on; start with --headless";
        return nullptr;
    }
    // Qt ends the program when no platform of its list opens: the list it
    // would try, then one that always opens, so a display that cannot be
    // opened is told instead.
    if (chosen.isEmpty()) {
        const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland";
        qputenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb;offscreen" : "xcb;offscreen");
    }
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (chosen.isEmpty()) qunsetenv("QT_QPA_PLATFORM");  // not for the programs the station starts
    QApplication::setQuitOnLastWindowClosed(false);
    if (chosen.isEmpty() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        display_problem_ = "cannot open the display \"" + display.toStdString() +
                           "\" to show the window on: start the program from the desktop session, or with --headless";
    return display_problem_.empty() ? app_.get() : nullptr;
}

int TrayProgram::run(const ProgramOptions& options) {
    QApplication* app = application();
    if (!app) throw UsageError(display_problem_);
    MessageBoxes messages;
    try {
        return run_window_station(options, messages, *app);
    } catch (const StationAlreadyRunning& e) {
        // The running station's window, not a second station.
        if (!e.holder().headless && ask_to_raise_window(e.holder().pid)) return 0;
        messages.information(nullptr, QString::fromStdString(e.holder().headless
                                                                 ? running_without_window_text(e.holder())
                                                                 : std::string(e.what())));
        return kAlreadyRunningStatus;
    }
}

void TrayProgram::report_start_failure(const std::string& message) {
    log_tray_start_failure(message);
    // Nobody sees a box on the offscreen platform.
    if (!application() || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    plain_message_box(nullptr, QMessageBox::Critical,
                      QString::fromStdString(start_failure_text(message)))
        ->exec();
}

}  // namespace nt
