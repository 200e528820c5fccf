// Drawer commands written to a named device: COMn and LPTn are the system's
// devices; a pipe (as a port redirector offers) takes the bytes; a file is
// never made or changed.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>

#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/devices/cash_drawer.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {
namespace {

TEST(DevicePort, PortNamesBecomeTheSystemsDeviceNames) {
    struct Case {
        const char* port;
        const char* path;
    };
    for (const Case& c : {Case{"COM1", "\\\\.\\COM1"}, Case{"COM60", "\\\\.\\COM60"}, Case{"com2", "\\\\.\\COM2"},
                          Case{"LPT1", "\\\\.\\LPT1"}, Case{"COM0", "COM0"}, Case{"COM1x", "COM1x"},
                          Case{"\\\\.\\pipe\\drawer", "\\\\.\\pipe\\drawer"}}) {
        EXPECT_EQ(device_port_path(c.port), c.path) << c.port;
    }
}

// A fresh named pipe, listening before anyone writes: a writer that comes
// and goes before the test reads leaves its bytes in the pipe.
class PipeReader {
public:
    PipeReader() {
        name_ = "\\\\.\\pipe\\nt-drawer-" + std::to_string(std::random_device{}());
        pipe_ = CreateNamedPipeW(to_wide(name_).c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 4096, 0, nullptr);
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (pipe_ == INVALID_HANDLE_VALUE || !event_) throw std::runtime_error("cannot make a named pipe");
        connect_.hEvent = event_;
        if (!ConnectNamedPipe(pipe_, &connect_) && GetLastError() == ERROR_PIPE_CONNECTED) SetEvent(event_);
    }
    ~PipeReader() {
        CancelIo(pipe_);
        CloseHandle(pipe_);
        CloseHandle(event_);
    }
    const std::string& name() const { return name_; }

    // What the writer sent before it closed; none when nobody came (within ten seconds).
    std::optional<std::string> received() {
        if (WaitForSingleObject(event_, 10000) != WAIT_OBJECT_0) return std::nullopt;
        std::string bytes;
        for (;;) {
            char chunk[256];
            OVERLAPPED reading{};
            reading.hEvent = event_;
            ResetEvent(event_);
            DWORD n = 0;
            if (!ReadFile(pipe_, chunk, sizeof chunk, &n, &reading)) {
                if (GetLastError() != ERROR_IO_PENDING) return bytes;  // the writer has closed
                if (WaitForSingleObject(event_, 10000) != WAIT_OBJECT_0) return std::nullopt;
                if (!GetOverlappedResult(pipe_, &reading, &n, FALSE)) return bytes;
            }
            bytes.append(chunk, n);
        }
    }

private:
    std::string name_;
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
    HANDLE event_ = nullptr;
    OVERLAPPED connect_{};
};

TEST(DevicePort, APipeTakesTheCommandAndItsLineEnd) {
    struct Case {
        bool with_line_end;
        std::string expected;
    };
    const std::string kick("\x1B\x70\x00\x30\xFB", 5);  // 27,112,0,48,251
    for (const Case& c : {Case{false, kick}, Case{true, kick + "\r\n"}}) {
        PipeReader pipe;
        EXPECT_EQ(write_to_device_port(pipe.name(), kick, c.with_line_end), "");
        EXPECT_EQ(pipe.received(), c.expected) << "line end " << c.with_line_end;
    }
}

TEST(DevicePort, FilesAreNeitherMadeNorChanged) {
    test::TempDir dir;
    // Not named COM1 or LPT9: those names are the devices in every folder.
    const std::string existing = dir.path() + "\\drawer.txt";
    test::write_file(existing, "keep");
    // Each says why the kick went nowhere.
    EXPECT_NE(write_to_device_port(existing, "\x1B\x70", true).find(") is not a device; nothing was sent"),
              std::string::npos);
    EXPECT_EQ(test::file_bytes(existing), "keep");
    const std::string missing = dir.path() + "\\missing.txt";
    EXPECT_NE(write_to_device_port(missing, "\x1B\x70", true).find(") cannot be opened: "), std::string::npos);
    EXPECT_FALSE(test::file_bytes(missing));
}

}  // namespace
}  // namespace nt
