// Direct printers on a device (usb:, serial:), played by a pseudo-terminal
// whose other side answers as a receipt printer.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/scratch_dir.h"
#include "tunnel/devices/direct_printer.h"

using namespace nt;

namespace {

// The printer's side of a pseudo-terminal: takes every byte and answers the
// status requests (all well) and the process-ID requests.
class TerminalPrinter {
public:
    TerminalPrinter() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        device_ = ptsname(master_);
        // Held open so the other side stays there between connections.
        keep_ = open(device_.c_str(), O_RDWR | O_NOCTTY);
        // Bytes as they are, as on a printer's device: no echo, no line ends made.
        termios raw{};
        tcgetattr(keep_, &raw);
        cfmakeraw(&raw);
        tcsetattr(keep_, TCSANOW, &raw);
        thread_ = std::thread([this] { serve(); });
    }
    ~TerminalPrinter() {
        stop_ = true;
        thread_.join();
        close(keep_);
        close(master_);
    }
    const std::string& device() const { return device_; }
    // Everything received once it holds `part`, or what came within the limit.
    std::string wait_for(const std::string& part) {
        std::unique_lock lock(mutex_);
        came_.wait_for(lock, std::chrono::seconds(30), [&] { return received_.find(part) != std::string::npos; });
        return received_;
    }

private:
    void serve() {
        size_t looked = 0;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[512];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            std::string answers;
            {
                std::lock_guard lock(mutex_);
                received_.append(buffer, static_cast<size_t>(n));
                for (size_t at; (at = received_.find("\x10\x04", looked)) != std::string::npos && at + 2 < received_.size();) {
                    answers += '\x12';
                    looked = at + 3;
                }
                const size_t id = received_.find("\x1d(H\x06", 0);
                if (id != std::string::npos && id + 11 <= received_.size() && !answered_) {
                    answers += "\x37\x22" + received_.substr(id + 7, 4) + std::string(1, '\0');
                    answered_ = true;
                }
            }
            came_.notify_all();
            if (!answers.empty()) (void)!write(master_, answers.data(), answers.size());
        }
    }

    int master_ = -1, keep_ = -1;
    std::string device_;
    std::mutex mutex_;
    std::condition_variable came_;
    std::string received_;
    bool answered_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(DirectDevice, AUsbOrSerialPrinterPrintsWithItsStatusAndItsAnswer) {
    const std::string receipt = std::string("\x1b\x40", 2) + "SABUN MANDI\r\n\r\n\r\n" + std::string("\x1d\x56\x01", 3);
    for (const std::string form : {"usb:", "serial:"}) {
        SCOPED_TRACE(form);
        TerminalPrinter terminal;
        DirectTimeLimits limits;
        limits.status = limits.printed = limits.first_process_id = std::chrono::seconds(20);
        const std::string uri = form + terminal.device() + (form == "serial:" ? "?baud=19200" : "");
        DirectPrinter printer("KASIR1", parse_direct_uri(uri), limits);
        ASSERT_NO_THROW(printer.print({"KASIR1", receipt, "S-0001", JobKind::Receipt}, {}));
        const std::string sent = status_requests() + receipt + process_id_request(0);
        EXPECT_EQ(terminal.wait_for(sent).substr(0, sent.size()), sent);
        ASSERT_TRUE(printer.last_status());
        EXPECT_EQ(*printer.last_status(), EscposStatus{});
    }
}

// Unplugged, or not the station user's to open: kept while it lasts, and said with the fix.
TEST(DirectDevice, ADeviceThatCannotBeOpenedIsAFaultThatPassesSaidWithTheFix) {
    ScratchDir dir;
    dir.write("lp0", "");
    chmod(dir.file("lp0").c_str(), 0);
    struct Case {
        std::string uri;
        std::string said;
    };
    std::vector<Case> cases = {
        {"usb:/dev/usb/lp-not-there", "KASIR1 (/dev/usb/lp-not-there) cannot be opened: No such file or directory"},
    };
    // The superuser opens whatever it likes.
    if (geteuid() != 0)
        cases.push_back({"serial:" + dir.file("lp0"),
                         "KASIR1 (" + dir.file("lp0") + ") cannot be opened: Permission denied; the station's user "
                         "may not use it: add that user to the group that owns " + dir.file("lp0") +
                         " (on Debian the group lp: sudo adduser $USER lp), then log in again"});
    for (const Case& c : cases) {
        DirectPrinter printer("KASIR1", parse_direct_uri(c.uri));
        try {
            printer.print({"KASIR1", "x", "S-0001", JobKind::Receipt}, {});
            ADD_FAILURE() << "printed";
        } catch (const SpoolerUnavailable& e) {
            EXPECT_EQ(std::string(e.what()), c.said);
        }
    }
}
