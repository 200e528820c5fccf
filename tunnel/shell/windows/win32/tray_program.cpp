#include "tunnel/shell/windows/win32/tray_program.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/link/loop/win32/win32_event_loop.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/station_run.h"
#include "tunnel/shell/window_hooks.h"
#include "tunnel/shell/windows/win32/control_helpers.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/main_window.h"

namespace nt {
namespace {

struct StationWindow {
    HWND window;
    DWORD pid;
};

// The tray programs' main windows on this desktop (their class), with their processes.
std::vector<StationWindow> station_windows() {
    std::vector<StationWindow> found;
    EnumWindows(
        [](HWND hwnd, LPARAM context) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            if (GetClassNameW(hwnd, name, 64) && wcscmp(name, win32::kMainWindowClass) == 0)
                reinterpret_cast<std::vector<StationWindow>*>(context)->push_back({hwnd, owner});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The main window of the tray program `pid`.
HWND running_main_window(long pid) {
    for (const StationWindow& w : station_windows())
        if (w.pid == static_cast<DWORD>(pid)) return w.window;
    return nullptr;
}

// Shown, restored and in front, as the tray's "Show Form" does; false when
// the running station has no window (yet).
bool bring_to_front(long pid) {
    HWND window = running_main_window(pid);
    if (!window) return false;
    // This process was just started by the user, so it may hand the front on.
    AllowSetForegroundWindow(static_cast<DWORD>(pid));
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return true;
}

// The session ends (log-off, shutdown, an installer closing the program):
// the process may be ended as soon as WM_ENDSESSION is answered, so the
// station ends inside it, as it would at the loop's end. A subclass of the
// main window, which the system tells (its loop's window is message-only).
class SessionEnd {
public:
    SessionEnd(HWND window, StationRun& run, Win32EventLoop& loop) : window_(window), run_(run), loop_(loop) {
        SetWindowSubclass(window_, &SessionEnd::proc, kId, reinterpret_cast<DWORD_PTR>(this));
    }
    ~SessionEnd() { RemoveWindowSubclass(window_, &SessionEnd::proc, kId); }
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    static constexpr UINT_PTR kId = 1;
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR self) {
        if (message == WM_ENDSESSION && wparam) {
            auto& end = *reinterpret_cast<SessionEnd*>(self);
            end.run_.end(0);
            end.loop_.quit(0);
            return 0;
        }
        return DefSubclassProc(hwnd, message, wparam, lparam);
    }

    HWND window_;
    StationRun& run_;
    Win32EventLoop& loop_;
};

// The arguments of this process's command line, after the program's name.
std::wstring own_arguments() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

int run_station_window(const ProgramOptions& options) {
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
    // An installer that closes the program for an upgrade starts it again
    // with the same arguments (not after a crash or a hang: that is for a person to see).
    RegisterApplicationRestart(own_arguments().c_str(), RESTART_NO_CRASH | RESTART_NO_HANG);
    std::optional<SessionEnd> session_end;
    return run_station(station, {loop, window, *log,
                                 [&loop, &window] { return loop.run(&Win32MainWindow::pre_translate, &window); },
                                 [&window, &actions, &session_end, &loop](StationRun& run) {
                                     session_end.emplace(window.handle(), run, loop);
                                     connect_window_hooks(window.hooks(), run.station());
                                     window.hooks().test_print = [&actions, &window] {
                                         actions.test_print(window.current_printer());
                                     };
                                     run.station().set_notification_sound(window.sound_enabled());
                                     window.show();
                                 }});
}

}  // namespace

int close_running_tray_programs() {
    std::vector<HANDLE> processes;
    for (const StationWindow& w : station_windows()) {
        if (w.pid == GetCurrentProcessId()) continue;
        if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, w.pid)) processes.push_back(process);
        // What the Restart Manager sends a program it closes: asked, then told.
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(w.window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000, &answer);
        PostMessageW(w.window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
    }
    // Each drains its queue: as long as a slow spooler may take, and a little more.
    const DWORD limit = static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kPrintQueueLongestDrain + std::chrono::seconds(10)).count());
    int status = 0;
    for (HANDLE process : processes) {
        if (WaitForSingleObject(process, limit) != WAIT_OBJECT_0) status = 1;
        CloseHandle(process);
    }
    return status;
}

int run_win32_tray_program(const ProgramOptions& options) {
    try {
        return run_station_window(options);
    } catch (const StationAlreadyRunning& e) {
        // The running station's window, not a second station.
        if (!e.holder().headless && bring_to_front(e.holder().pid)) return 0;
        win32::show_information_box(
            nullptr, e.holder().headless ? running_without_window_text(e.holder()) : std::string(e.what()));
        return kAlreadyRunningStatus;
    }
}

}  // namespace nt
