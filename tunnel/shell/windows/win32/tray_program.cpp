#include "tunnel/shell/windows/win32/tray_program.h"

#include <chrono>

#include "tunnel/link/loop/win32/win32_event_loop.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/logged_view.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/window_hooks.h"
#include "tunnel/shell/windows/win32/main_window.h"

namespace nt {

int run_win32_tray_program(const ProgramOptions& options) {
    Win32EventLoop loop;
    Station station(options);
    const WindowServices services{station.settings_dir(), &station.settings(), station.regional(), &station.devices()};
    Win32MainWindow window(station.app_dir(), services);
    window.set_station_id(station.station_id());
    window.set_printers(station.printers());
    for (const std::string& note : station.notes()) window.add_note(note);
    window.load_logo_preview();

    const std::unique_ptr<StationLog> log = open_tray_log(station.app_dir());
    for (const std::string& note : station.notes()) log->write(note);
    log->write(station_start_line(station));
    LoggedView view(window, *log);
    RunningStation running(station, loop, view);
    connect_window_hooks(window.hooks(), running);
    MainWindowActions actions(services);
    window.hooks().test_print = [&actions, &window] { actions.test_print(window.current_printer()); };
    running.set_notification_sound(window.sound_enabled());

    window.show();
    running.start();
    const int status = loop.run(&Win32MainWindow::pre_translate, &window);
    // Receipts already acknowledged get a moment to reach a spooler that is up.
    running.finish_printing(kPrintQueueDrainTime);
    return status;
}

}  // namespace nt
