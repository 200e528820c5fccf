#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/control_channel.h"
#include "tunnel/shell/windows/folder_key.h"

namespace nt {
namespace {

using Clock = std::chrono::steady_clock;

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() {
        if (handle_) CloseHandle(handle_);
    }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (handle_) CloseHandle(handle_);
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

Handle manual_event() {
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) throw std::runtime_error("cannot make an event: " + system_error_text(GetLastError()));
    return event;
}

DWORD milliseconds_until(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) return INFINITE;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, 0x7fffffff));
}

enum class Io { Done, TimedOut, Stopped, Failed };

// The end of an overlapped call on `pipe` started with `started`: waits
// for it, for the stop (none: null) or the deadline, and cancels it then.
Io finish(HANDLE pipe, OVERLAPPED& at, BOOL started, DWORD& bytes, HANDLE stop, Clock::time_point deadline) {
    if (!started && GetLastError() != ERROR_IO_PENDING) return Io::Failed;
    const HANDLE events[2] = {at.hEvent, stop};
    const DWORD woke = WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, milliseconds_until(deadline));
    if (woke == WAIT_OBJECT_0) return GetOverlappedResult(pipe, &at, &bytes, FALSE) ? Io::Done : Io::Failed;
    CancelIoEx(pipe, &at);
    // The call owns `at` until it has ended.
    if (GetOverlappedResult(pipe, &at, &bytes, TRUE)) return Io::Done;
    return woke == WAIT_TIMEOUT ? Io::TimedOut : Io::Stopped;
}

class PipeConnection : public ControlConnection {
public:
    // `stop` set means the listener stopped; null for a client's end.
    PipeConnection(Handle pipe, HANDLE stop) : pipe_(std::move(pipe)), event_(manual_event()), stop_(stop) {}

    Received read_line(size_t limit, std::chrono::milliseconds time) override {
        const auto deadline = Clock::now() + time;
        std::string line;
        char buffer[4096];
        for (;;) {
            OVERLAPPED at{};
            at.hEvent = event_.get();
            ResetEvent(event_.get());
            DWORD n = 0;
            const BOOL started = ReadFile(pipe_.get(), buffer, sizeof buffer, &n, &at);
            switch (finish(pipe_.get(), at, started, n, stop_, deadline)) {
                case Io::Done: break;
                case Io::TimedOut: return {Read::TimedOut, std::move(line)};
                case Io::Stopped:
                case Io::Failed: return {Read::Closed, std::move(line)};  // ERROR_BROKEN_PIPE: hung up
            }
            if (n == 0) continue;
            const char* end = static_cast<const char*>(std::memchr(buffer, '\n', n));
            line.append(buffer, end ? static_cast<size_t>(end - buffer) : n);
            if (line.size() > limit) {
                line.resize(limit);
                return {Read::TooLong, std::move(line)};
            }
            if (end) return {Read::Line, std::move(line)};
        }
    }

    bool write_all(std::string_view bytes, std::chrono::milliseconds time) override {
        const auto deadline = Clock::now() + time;
        while (!bytes.empty()) {
            OVERLAPPED at{};
            at.hEvent = event_.get();
            ResetEvent(event_.get());
            DWORD n = 0;
            const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 16));
            const BOOL started = WriteFile(pipe_.get(), bytes.data(), size, &n, &at);
            if (finish(pipe_.get(), at, started, n, stop_, deadline) != Io::Done) return false;
            bytes.remove_prefix(n);
        }
        return true;
    }

private:
    Handle pipe_;
    Handle event_;
    HANDLE stop_;
};

// Only this process's user may open the pipe, with every right; nobody else at all.
class OwnUserOnly {
public:
    OwnUserOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) fail();
        const Handle own_token(token);
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string user(size, '\0');
        if (!GetTokenInformation(token, TokenUser, user.data(), size, &size)) fail();
        wchar_t* sid = nullptr;
        if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) fail();
        const std::wstring sddl = std::wstring(L"D:P(A;;GA;;;") + sid + L")";
        LocalFree(sid);
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
            fail();
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    ~OwnUserOnly() { LocalFree(descriptor_); }
    OwnUserOnly(const OwnUserOnly&) = delete;
    OwnUserOnly& operator=(const OwnUserOnly&) = delete;
    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

private:
    [[noreturn]] static void fail() {
        throw std::runtime_error("cannot make the control pipe this user's alone: " + system_error_text(GetLastError()));
    }
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

class PipeListener : public ControlListener {
public:
    explicit PipeListener(const std::string& state_dir)
        : address_(control_address(state_dir)), name_(to_wide(address_)), stop_(manual_event()), connected_(manual_event()) {
        // The first instance: a pipe of this name made before, by anybody, is
        // refused. Asked first as well, without connecting, where the flag is
        // not kept (Wine).
        if (WaitNamedPipeW(name_.c_str(), NMPWAIT_NOWAIT) || GetLastError() != ERROR_FILE_NOT_FOUND)
            throw std::runtime_error("another station or program holds the pipe " + address_);
        pending_ = instance(FILE_FLAG_FIRST_PIPE_INSTANCE);
        if (!pending_) {
            const DWORD error = GetLastError();
            if (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY)
                throw std::runtime_error("another station or program holds the pipe " + address_);
            throw std::runtime_error("cannot listen at " + address_ + ": " + system_error_text(error));
        }
    }

    std::unique_ptr<ControlConnection> accept() override {
        while (pending_) {
            OVERLAPPED at{};
            at.hEvent = connected_.get();
            ResetEvent(connected_.get());
            DWORD unused = 0;
            const BOOL started = ConnectNamedPipe(pending_.get(), &at);
            Io io = Io::Done;
            if (started || GetLastError() != ERROR_PIPE_CONNECTED)
                io = finish(pending_.get(), at, started, unused, stop_.get(), Clock::time_point::max());
            if (io == Io::Stopped) return nullptr;
            // The next instance before this one is handed on: the name is never free for another to take.
            Handle next = instance(0);
            Handle client = std::exchange(pending_, std::move(next));
            if (io == Io::Done) return std::make_unique<PipeConnection>(std::move(client), stop_.get());
        }
        return nullptr;
    }

    void stop() override { SetEvent(stop_.get()); }

private:
    Handle instance(DWORD first) {
        return Handle(CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | first,
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                       PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, security_.attributes()));
    }

    const std::string address_;
    const std::wstring name_;
    OwnUserOnly security_;
    Handle stop_;
    Handle connected_;
    Handle pending_;
};

}  // namespace

std::string control_address(const std::string& state_dir) {
    return from_wide(L"\\\\.\\pipe\\norvane-tunnel-control-" + folder_key(to_wide(state_dir)));
}

std::unique_ptr<ControlListener> ControlListener::open(const std::string& state_dir) {
    return std::make_unique<PipeListener>(state_dir);
}

std::unique_ptr<ControlConnection> connect_control(const std::string& state_dir, std::chrono::milliseconds time) {
    const std::string address = control_address(state_dir);
    const std::wstring name = to_wide(address);
    const auto deadline = Clock::now() + time;
    for (;;) {
        // Identification only: whoever serves the pipe cannot act as this user.
        Handle pipe(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (pipe) return std::make_unique<PipeConnection>(std::move(pipe), nullptr);
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) throw NoStationListening("nothing listens at " + address);
        if (error != ERROR_PIPE_BUSY) throw std::runtime_error("cannot reach the station at " + address + ": " + system_error_text(error));
        const DWORD left = milliseconds_until(deadline);
        if (left == 0) throw std::runtime_error("the station at " + address + " took no connection in time");
        WaitNamedPipeW(name.c_str(), left);
    }
}

}  // namespace nt
