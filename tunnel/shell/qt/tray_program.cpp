#include "tunnel/shell/qt/tray_program.h"

#include <QApplication>

#include "tunnel/link/qt/qt_event_loop.h"
#include "tunnel/link/server_link.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/rollback_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/sample_request.h"
#include "tunnel/shell/spooler_devices.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/station_printer.h"

namespace nt {

namespace {

int run_station(const ProgramOptions& options, MessageBoxes& messages, QApplication& app) {
    QtEventLoop loop;
    Station station(options);
    SpoolerDevices devices(station.spooler(), station.folders());
    ShellContext context;
    context.app_dir = station.app_dir();
    context.settings_dir = station.settings_dir();
    context.regional = station.regional();
    context.settings = &station.settings();
    context.devices = &devices;
    context.messages = &messages;

    MainWindow window(context);
    window.set_station_id(QString::fromStdString(station.station_id()));
    window.set_printers(station.printers());
    for (const std::string& note : station.notes()) window.add_note(QString::fromStdString(note));
    if (!window.load_logo_preview()) window.add_note(QString::fromStdString("no logo picture at " + station.settings().logo_path));
    window.clear_receipt();
    RollbackDialog rollback(window);
    window.set_rollback_dialog(&rollback);

    StationPrinter printer(station.output(), window, station.regional(), station.code_page(), station.printers());
    ServerLink link(loop, station.client(), window, printer, station.identity());
    MainWindow::Hooks& hooks = window.hooks();
    hooks.start_link = [&link] { link.start_link(); };
    hooks.render_payload = [&link, &printer] { printer.print(link.print_payload()); };
    // "EXIT" gets a moment to leave, so the server learns the station went away.
    hooks.before_exit = [&link] {
        if (link.queue_exit()) link.wait_outbox_sent(std::chrono::seconds(1));
    };
    hooks.sample_request = [&link] { link.receive(sample_print_request()); };
    hooks.sound_switched = [&link](bool on) { link.set_notification_sound(on); };
    link.set_notification_sound(window.sound_enabled());

    // A job the spooler took late or never is said once, in a message box.
    station.print_queue().set_reporter([&loop, &window](const std::string& message) {
        loop.post([&window, message] { window.show_error(message); });
    });
    window.show();
    link.start();
    const int status = app.exec();
    station.print_queue().set_reporter(nullptr);  // the window goes before the station
    return status;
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
