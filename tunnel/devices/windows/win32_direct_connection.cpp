#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <stdexcept>

#include "tunnel/devices/direct_connection.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

std::string system_message(DWORD code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = n && text ? std::string(text, n) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

bool winsock_started() {
    static const bool ok = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ok;
}

class SocketConnection : public DirectConnection {
public:
    SocketConnection(SOCKET s, std::string name) : s_(s), name_(std::move(name)) {}
    ~SocketConnection() override { closesocket(s_); }

    void write(std::string_view bytes, milliseconds limit) override {
        const auto until = Clock::now() + limit;
        while (!bytes.empty()) {
            const int n = send(s_, bytes.data(), static_cast<int>(bytes.size()), 0);
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            const int error = WSAGetLastError();
            if (error != WSAEWOULDBLOCK) throw DirectLinkLost(name_ + " stopped taking the job: " + system_message(error));
            WSAPOLLFD p{s_, POLLWRNORM, 0};
            const int wait = direct_time_left(until);
            if (wait == 0 || WSAPoll(&p, 1, wait) == 0)
                throw DirectLinkLost(name_ + " took no data for " + std::to_string(limit.count()) + " ms");
        }
    }

    std::string read_some(milliseconds limit) override {
        WSAPOLLFD p{s_, POLLRDNORM, 0};
        if (WSAPoll(&p, 1, static_cast<int>(limit.count())) <= 0) return {};
        char buffer[512];
        const int n = recv(s_, buffer, sizeof buffer, 0);
        if (n > 0) return std::string(buffer, static_cast<size_t>(n));
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return {};
        throw DirectLinkLost(name_ + " closed the connection" +
                             (n < 0 ? ": " + system_message(WSAGetLastError()) : std::string()));
    }

private:
    SOCKET s_;
    std::string name_;
};

class PortConnection : public DirectConnection {
public:
    PortConnection(HANDLE h, std::string name) : h_(h), name_(std::move(name)) {}
    ~PortConnection() override { CloseHandle(h_); }

    void write(std::string_view bytes, milliseconds limit) override {
        set_timeouts(0, static_cast<DWORD>(limit.count()));
        DWORD written = 0;
        if (!WriteFile(h_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            throw DirectLinkLost(name_ + " stopped taking the job: " + system_message(GetLastError()));
        if (written != bytes.size())
            throw DirectLinkLost(name_ + " took no data for " + std::to_string(limit.count()) + " ms");
    }

    std::string read_some(milliseconds limit) override {
        set_timeouts(static_cast<DWORD>(limit.count()), 0);
        char buffer[512];
        DWORD n = 0;
        if (!ReadFile(h_, buffer, sizeof buffer, &n, nullptr))
            throw DirectLinkLost(name_ + " cannot be read: " + system_message(GetLastError()));
        return std::string(buffer, n);
    }

private:
    // Reads return once a byte came or the limit passed; writes give up at theirs.
    void set_timeouts(DWORD read_ms, DWORD write_ms) {
        COMMTIMEOUTS t{};
        t.ReadIntervalTimeout = MAXDWORD;
        t.ReadTotalTimeoutMultiplier = MAXDWORD;
        t.ReadTotalTimeoutConstant = read_ms ? read_ms : 1;
        t.WriteTotalTimeoutConstant = write_ms ? write_ms : 1;
        SetCommTimeouts(h_, &t);
    }

    HANDLE h_;
    std::string name_;
};

std::unique_ptr<DirectConnection> open_socket(const std::string& name, const DirectUri& uri, milliseconds limit) {
    const std::string where = name + " at " + uri.where();
    if (!winsock_started()) throw SpoolerUnavailable(where + " cannot be reached: the network is not ready");
    const auto until = Clock::now() + limit;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int looked = getaddrinfo(uri.host.c_str(), std::to_string(uri.port).c_str(), &hints, &found);
    if (looked != 0) throw SpoolerUnavailable(where + " cannot be found: " + system_message(looked));
    std::string why = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == INVALID_SOCKET) continue;
        u_long nonblocking = 1;
        ioctlsocket(s, FIONBIO, &nonblocking);
        int error = 0;
        if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0) {
            error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK) {
                WSAPOLLFD p{s, POLLWRNORM, 0};
                const int ready = WSAPoll(&p, 1, direct_time_left(until));
                int size = sizeof error;
                if (ready == 0) error = WSAETIMEDOUT;
                else if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
                    error = WSAGetLastError();
                else if (error == 0 && !(p.revents & POLLWRNORM)) error = WSAECONNREFUSED;
            }
        }
        if (error == 0) {
            freeaddrinfo(found);
            return std::make_unique<SocketConnection>(s, name);
        }
        why = error == WSAETIMEDOUT ? "no answer within " + std::to_string(limit.count()) + " ms" : system_message(error);
        closesocket(s);
    }
    freeaddrinfo(found);
    throw SpoolerUnavailable(where + " cannot be reached: " + why);
}

std::unique_ptr<DirectConnection> open_port(const std::string& name, const DirectUri& uri) {
    const std::string path = uri.device.rfind("\\\\.\\", 0) == 0 ? uri.device : "\\\\.\\" + uri.device;
    const HANDLE h = CreateFileW(utf8_path(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const std::string said = name + " (" + uri.device + ") cannot be opened: " + system_message(error);
        if (error == ERROR_ACCESS_DENIED) throw SpoolerUnavailable(said + " (another program holds the port)");
        throw SpoolerUnavailable(said);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (GetCommState(h, &dcb)) {
        dcb.BaudRate = static_cast<DWORD>(uri.baud);
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        SetCommState(h, &dcb);
    }
    return std::make_unique<PortConnection>(h, name);
}

}  // namespace

std::unique_ptr<DirectConnection> open_direct_connection(const std::string& name, const DirectUri& uri,
                                                         milliseconds limit) {
    if (uri.kind == DirectUri::Kind::Socket) return open_socket(name, uri, limit);
    return open_port(name, uri);
}

void check_direct_uri_here(const DirectUri& uri) {
    if (uri.kind == DirectUri::Kind::Usb)
        throw std::invalid_argument("\"" + uri.text +
                                    "\": usb: printers are driven on Linux; on Windows add the USB printer in the "
                                    "printer settings and print through its queue, or use its serial or network port");
}

}  // namespace nt
