#include "tunnel/shell/stop_requests.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace nt {
namespace {

// The console handler has no context of its own: the one loop it ends.
std::atomic<PollEventLoop*> g_loop{nullptr};

BOOL WINAPI on_console_event(DWORD) {
    // Runs on a thread of its own; the loop takes the request as a task.
    if (PollEventLoop* loop = g_loop.load()) loop->post([loop] { loop->quit(0); });
    return TRUE;
}

}  // namespace

struct StopRequests::State {};

StopRequests::StopRequests(PollEventLoop& loop) : state_(std::make_unique<State>()) {
    g_loop = &loop;
    if (!SetConsoleCtrlHandler(on_console_event, TRUE)) {
        g_loop = nullptr;
        throw std::runtime_error("cannot watch for Ctrl-C");
    }
}

StopRequests::~StopRequests() {
    SetConsoleCtrlHandler(on_console_event, FALSE);
    g_loop = nullptr;
}

}  // namespace nt
