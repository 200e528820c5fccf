#include "tunnel/shell/windows/win32/tray_program.h"

#include "tunnel/link/windows/win32/win32_event_loop.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/station_run.h"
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
    MainWindowActions actions(services);
    return run_station(station, {loop, window, *log,
                                 [&loop, &window] { return loop.run(&Win32MainWindow::pre_translate, &window); },
                                 [&window, &actions](RunningStation& running) {
                                     connect_window_hooks(window.hooks(), running);
                                     window.hooks().test_print = [&actions, &window] {
                                         actions.test_print(window.current_printer());
                                     };
                                     running.set_notification_sound(window.sound_enabled());
                                     window.show();
                                 }});
}

}  // namespace nt
