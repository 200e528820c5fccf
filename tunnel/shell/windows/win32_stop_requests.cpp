#include "tunnel/shell/stop_requests.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace nt {
namespace {

// The console handler has no context of its own: the one loop it ends,
// and the sign that the station has ended.
std::atomic<PollEventLoop*> g_loop{nullptr};
HANDLE g_ended = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    // Runs on a thread of its own; the loop takes the request as a task.
    if (PollEventLoop* loop = g_loop.load()) loop->post([loop] { loop->quit(0); });
    // Closing the console, log-off and shutdown end the process as soon as
    // this returns: the station ends first, its queue given the usual time.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        if (HANDLE ended = g_ended) WaitForSingleObject(ended, INFINITE);
    return TRUE;
}

}  // namespace

struct StopRequests::State {};

StopRequests::StopRequests(PollEventLoop& loop) : state_(std::make_unique<State>()) {
    g_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_loop = &loop;
    if (!g_ended || !SetConsoleCtrlHandler(on_console_event, TRUE)) {
        g_loop = nullptr;
        if (g_ended) CloseHandle(g_ended);
        g_ended = nullptr;
        throw std::runtime_error("cannot watch for Ctrl-C");
    }
}

StopRequests::~StopRequests() {
    g_loop = nullptr;
    SetEvent(g_ended);  // a handler waiting for the end lets the process go
    SetConsoleCtrlHandler(on_console_event, FALSE);
    // The event stays: a handler may still be waking on it as the process ends.
}

}  // namespace nt
