#include "tunnel/shell/windows/service_program.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "tunnel/link/loop/poll_event_loop.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/headless_program.h"
#include "tunnel/shell/program_main.h"
#include "tunnel/shell/settings_dir.h"
#include "tunnel/shell/station.h"
#include "tunnel/shell/station_log.h"

namespace nt {
namespace {

// What the service control manager's calls share: they come on threads of
// its own, the station runs on the service's main thread.
class Service {
public:
    explicit Service(std::vector<std::string> args) : args_(std::move(args)) {}

    // The service's main thread, from the dispatcher.
    void run() {
        handle_ = RegisterServiceCtrlHandlerExW(kServiceName, &Service::on_control, this);
        if (!handle_) return;
        report(SERVICE_START_PENDING, 0, kStartHint);
        const int status = run_program(
            args_, {},
            [this](const ProgramOptions& given, const std::string&) {
                ProgramOptions options = given;
                options.flags.insert("headless");  // the kind of station the folders' lock names
                std::unique_ptr<StationLog> log = open_tray_log(app_dir());
                PollEventLoop loop;
                return run_headless_station(options, loop, *log, [&] { running(loop); });
            },
            log_tray_start_failure);
        stopped(status);
    }

private:
    static constexpr DWORD kStartHint = 30000;
    // A pending stop is told again this often, each time a step further,
    // while the queue drains (up to kPrintQueueLongestDrain for a slow spooler).
    static constexpr std::chrono::seconds kStopStep{1};
    static constexpr DWORD kStopHint = 3000;

    void running(PollEventLoop& loop) {
        std::lock_guard lock(mutex_);
        loop_ = &loop;
        // Told to stop while it was being built: it ends as soon as it runs.
        if (stopping_) loop.post([&loop] { loop.quit(0); });
        else report_locked(SERVICE_RUNNING, 0, 0);
    }

    void stopped(int status) {
        {
            std::lock_guard lock(mutex_);
            loop_ = nullptr;
            ended_ = true;
        }
        changed_.notify_all();
        if (ticker_.joinable()) ticker_.join();
        std::lock_guard lock(mutex_);
        report_locked(SERVICE_STOPPED, static_cast<DWORD>(status), 0);
    }

    static DWORD WINAPI on_control(DWORD control, DWORD, LPVOID, LPVOID context) {
        auto* self = static_cast<Service*>(context);
        switch (control) {
        case SERVICE_CONTROL_STOP:
        case SERVICE_CONTROL_SHUTDOWN:
            self->stop();
            return NO_ERROR;
        case SERVICE_CONTROL_INTERROGATE:
            return NO_ERROR;
        default:
            return ERROR_CALL_NOT_IMPLEMENTED;
        }
    }

    // The loop ends and the station drains its queue; meanwhile the manager
    // hears that the stop goes on, so it waits instead of ending the process.
    void stop() {
        std::lock_guard lock(mutex_);
        if (stopping_ || ended_) return;
        stopping_ = true;
        report_locked(SERVICE_STOP_PENDING, 0, kStopHint);
        if (loop_) loop_->post([loop = loop_] { loop->quit(0); });
        ticker_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!changed_.wait_for(lock, kStopStep, [this] { return ended_; }))
                report_locked(SERVICE_STOP_PENDING, 0, kStopHint);
        });
    }

    void report(DWORD state, DWORD exit_status, DWORD wait_hint) {
        std::lock_guard lock(mutex_);
        report_locked(state, exit_status, wait_hint);
    }

    void report_locked(DWORD state, DWORD exit_status, DWORD wait_hint) {
        SERVICE_STATUS status{};
        status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
        status.dwCurrentState = state;
        status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
        if (exit_status != 0) {
            status.dwWin32ExitCode = ERROR_SERVICE_SPECIFIC_ERROR;
            status.dwServiceSpecificExitCode = exit_status;
        }
        const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
        status.dwCheckPoint = pending ? ++check_point_ : 0;
        status.dwWaitHint = wait_hint;
        SetServiceStatus(handle_, &status);
    }

    std::vector<std::string> args_;
    SERVICE_STATUS_HANDLE handle_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    PollEventLoop* loop_ = nullptr;
    bool stopping_ = false;
    bool ended_ = false;
    DWORD check_point_ = 0;
    std::thread ticker_;
};

// The dispatcher's entry carries no context: the one service of this process.
Service* g_service = nullptr;

void WINAPI service_main(DWORD, LPWSTR*) { g_service->run(); }

}  // namespace

int run_service_program(const std::vector<std::string>& args) {
    use_machine_folders();
    // Asked from a console: the version, or the settings and the service's folder.
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "--version"; }))
        return run_program(args, {}, [](const ProgramOptions&, const std::string&) { return 0; });
    Service service(args);
    g_service = &service;
    wchar_t name[] = L"NorvaneTunnel";
    const SERVICE_TABLE_ENTRYW table[] = {{name, service_main}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(table)) {
        const DWORD error = GetLastError();
        g_service = nullptr;
        if (error == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT)
            std::cerr << "norvane_tunnel_service: this is the station as a Windows service; the service control "
                         "manager starts it (net start NorvaneTunnel). Run norvane_tunnel --headless for a console.\n";
        else
            std::cerr << "norvane_tunnel_service: cannot reach the service control manager (error " << error << ")\n";
        return 1;
    }
    g_service = nullptr;
    return 0;
}

}  // namespace nt
