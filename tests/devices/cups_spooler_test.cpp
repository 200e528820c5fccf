// The output stage against a real CUPS scheduler: raw queues to receipt
// printer emulators on loopback, each job's bytes compared with what the
// printer must get, and the scheduler set up and misbehaving as shops have
// it: logins, encryption, client.conf, stopped, silent, hanging up.
#include "tunnel/devices/cups_spooler.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "tests/support/child_processes.h"
#include "demo/printer_emulator.h"
#include "demo/private_cupsd.h"
#include "tests/support/temp_dir.h"
#include "tests/support/run_program.h"
#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/printer_choice.h"
#include "tunnel/devices/receipt_output.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

// An environment variable set, or removed (nullopt), for one scope.
class EnvironmentSetting {
public:
    EnvironmentSetting(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* before = std::getenv(name_.c_str())) before_ = before;
        set(value);
    }
    ~EnvironmentSetting() { set(before_); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> before_;
};

// libcups reads CUPS_USER, CUPS_ENCRYPTION, HOME and CUPS_SERVERROOT once
// a thread, as the station's threads do when they start: a setting under
// test is made before a thread of its own uses the spooler.
template <class Work>
auto on_a_new_thread(Work work) {
    return std::async(std::launch::async, work).get();
}

std::string login_name() { return getpwuid(geteuid())->pw_name; }

void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// Prints `bytes` as one raw job on `printer`.
void print_raw(PrinterSpooler& spooler, const std::string& printer, const std::string& bytes) {
    spooler.submit({printer, bytes});
}

class NoRollbackView : public OutputView {
public:
    bool auto_rollback() const override { return false; }
    void paper_rollback() override {}
};

class CupsSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cupsd = std::make_unique<test::PrivateCupsd>();
        NT_REQUIRE_CUPSD(*cupsd);
        setenv("CUPS_SERVER", cupsd->socket_path().c_str(), 1);
        cupsd->add_raw_queue("receipt", receipt_printer.port());
        cupsd->add_raw_queue("kitchen", kitchen_printer.port());
        // Made once CUPS_SERVER is set: the queue's thread reads it when it starts.
        queue = std::make_unique<SpoolQueue>(spooler);
        choice = std::make_unique<PrinterChoice>(spooler.printers(), [this] { return spooler.printers(); });
        output = std::make_unique<ReceiptOutput>(*queue, *choice, settings, ProgramFolders{"/nonexistent"});
        choice->choose("receipt");  // not the first in the list
    }
    // The kick of the "DEFAULT" port on the printer box's choice, sent at once.
    PrintDrawerKick kick(const std::string& printer) {
        return [this, printer](std::string bytes) { spooler.submit({choice->choose(printer), std::move(bytes)}); };
    }
    void TearDown() override { cupsd.reset(); }

    // As lpstat lists them: one line a job not yet completed.
    int active_jobs() {
        auto result = test::run_program({"lpstat", "-o"}, {{"CUPS_SERVER", cupsd->socket_path()}});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        int count = 0;
        for (char c : result.out) count += c == '\n';
        return count;
    }
    void print(const std::string& template_name, std::vector<std::string> lines, const std::string& printer = "") {
        RenderedJob job{template_name, printer, std::move(lines), {}};
        output->output_receipt(job, view);
    }

    test::ReceiptPrinterEmulator receipt_printer;
    test::ReceiptPrinterEmulator kitchen_printer;
    std::unique_ptr<test::PrivateCupsd> cupsd;
    CupsSpooler spooler;
    DeviceSettings settings;
    NoRollbackView view;
    std::unique_ptr<SpoolQueue> queue;
    std::unique_ptr<PrinterChoice> choice;
    std::unique_ptr<ReceiptOutput> output;
};

TEST_F(CupsSpoolerTest, ReceiptsAndTheDrawerKickReachThePrinterByteForByte) {
    print("STANDART", {"TOKO MAJU"});
    print("STANDART", {});
    print("CONT. FORM 1/2 A4", {"<small>Caf\xE9</small>"});
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,112,0,48,251";
    ASSERT_TRUE(queue->wait_until_empty(30s));
    open_cash_drawer(settings, kick("receipt"));

    auto jobs = receipt_printer.wait_for_jobs(4);
    ASSERT_EQ(jobs.size(), 4u) << cupsd->log_tail();
    EXPECT_EQ(jobs[0], "\x1B\x40TOKO MAJU\r\n\r\n\r\n\x1D\x56\x01");
    EXPECT_EQ(jobs[1], "\x1B\x40\r\n\r\n\x1D\x56\x01");
    EXPECT_EQ(jobs[2], "\x1B\x40<small>Caf\xE9</small>\r\n\r\n\r\n\x1D\x56\x01");
    EXPECT_EQ(jobs[3], std::string("\x1B\x70\x00\x30\xFB", 5));
}

TEST_F(CupsSpoolerTest, PrintsOnTheNamedQueueAndKeepsItForAJobWithoutName) {
    EXPECT_EQ(spooler.printers(), (std::vector<std::string>{"kitchen", "receipt"}));
    print("STANDART", {"1"}, "kitchen");
    print("STANDART", {"2"}, "");
    auto jobs = kitchen_printer.wait_for_jobs(2);
    ASSERT_EQ(jobs.size(), 2u) << cupsd->log_tail();
    EXPECT_EQ(jobs[1], "\x1B\x40" "2\r\n\r\n\r\n\x1D\x56\x01");
}

TEST_F(CupsSpoolerTest, UnknownPrinterFailsBeforeAnythingIsSent) {
    try {
        print("STANDART", {"LOST"}, "Front Desk");
        FAIL() << "no error";
    } catch (const PrinterError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Front Desk\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(choice->current(), "receipt");
    EXPECT_EQ(active_jobs(), 0);
    print("STANDART", {"NEXT"});  // the queue is in order: a lost job would arrive first
    auto jobs = receipt_printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], "\x1B\x40NEXT\r\n\r\n\r\n\x1D\x56\x01");
}

// A kick with nothing to send, and one aborted by a bad value, leave no job
// waiting in the spooler and nothing at the printer.
TEST_F(CupsSpoolerTest, DrawerJobsThatSendNothingLeaveNoJobBehind) {
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,112,0,48,251,";
    EXPECT_NO_THROW(open_cash_drawer(settings, kick("")));
    settings.drawer_command = "27,300";
    EXPECT_THROW(open_cash_drawer(settings, kick("")), DrawerCommandError);
    EXPECT_EQ(active_jobs(), 0);

    settings.drawer_command = "7";
    open_cash_drawer(settings, kick(""));
    auto jobs = receipt_printer.wait_for_jobs(1);
    EXPECT_EQ(jobs, std::vector<std::string>{"\x07"});
}

// A spooler without queues is no error: the list is just empty (the
// program then offers no printer). One that is not there is a passing
// fault, said in words a shop worker knows.
TEST(CupsSpooler, EmptySpoolerListsNothingAndAnUnreachableOneIsNotRunning) {
    test::PrivateCupsd cupsd;
    NT_REQUIRE_CUPSD(cupsd);
    CupsSpooler spooler;
    EnvironmentSetting server("CUPS_SERVER", cupsd.socket_path());
    EXPECT_EQ(spooler.printers(), std::vector<std::string>{});

    EnvironmentSetting elsewhere("CUPS_SERVER", "/nonexistent/cups.sock");
    try {
        spooler.printers();
        FAIL() << "no error";
    } catch (const SpoolerUnavailable& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The printers cannot be listed: the print spooler is not running (/nonexistent/cups.sock)");
    }
}

// The scheduler wants a login on its own socket, as a shop's cupsd.conf
// may ("Require user"): libcups gives the socket's peer credentials, as lp
// does, and the receipt prints unchanged.
TEST(CupsSpooler, PrintsOnASchedulerThatWantsALogin) {
    test::ReceiptPrinterEmulator printer;
    test::PrivateCupsd cupsd("AccessLogLevel all\n", "  AuthType Basic\n  Require user " + login_name() + "\n");
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("receipt", printer.port());
    EnvironmentSetting server("CUPS_SERVER", cupsd.socket_path());
    CupsSpooler spooler;
    SpoolQueue queue{spooler};
    PrinterChoice choice{spooler.printers(), {}};
    DeviceSettings settings;
    NoRollbackView view;
    ReceiptOutput output{queue, choice, settings, ProgramFolders{"/nonexistent"}};
    RenderedJob job{"STANDART", "receipt", {"TOKO MAJU", "<small>Caf\xE9</small>"}, {}};
    output.output_receipt(job, view);

    auto jobs = printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << cupsd.log_tail();
    EXPECT_EQ(jobs[0], "\x1B\x40TOKO MAJU\r\n<small>Caf\xE9</small>\r\n\r\n\r\n\x1D\x56\x01");
    // Asked for the login, and took the job from the user it proved to be.
    const std::string log = cupsd.log("access_log");
    EXPECT_TRUE(std::regex_search(log, std::regex("\" 401 "))) << log;
    const std::regex print_job_as_login(" " + login_name() + " \\[[^\\]]*\\] \"POST /printers/receipt HTTP/1.1\" 200 ");
    EXPECT_TRUE(std::regex_search(log, print_job_as_login)) << log;
}

// Each refusal, met by a job on a queue selected while all was well. "Not
// now" keeps the receipt for another try (SpoolerUnavailable); anything
// else is an error at once that names the printer and says why, in the
// scheduler's words where it gave some.
TEST(CupsSpooler, RefusalsPassOrFailByTheirKind) {
    using Action = std::function<void(test::PrivateCupsd&)>;
    const auto command = [](std::vector<std::string> args) -> Action {
        return [args](test::PrivateCupsd& cupsd) {
            auto result = test::run_program(args, {{"CUPS_SERVER", cupsd.socket_path()}});
            ASSERT_EQ(result.exit_code, 0) << args[0] << ": " << result.err;
        };
    };
    const Action nothing = [](test::PrivateCupsd&) {};
    const std::string printers_need = "<Location /printers>\n  AuthType Basic\n";
    const struct {
        const char* what;
        std::string extra_conf;
        Action before_the_job;
        std::optional<std::string> cups_user;
        bool passing;
        std::string said;
    } cases[] = {
        {"scheduler stopped", "", [](test::PrivateCupsd& c) { c.stop(); }, {}, true,
         "the print spooler is not running ("},
        {"scheduler silent", "", [](test::PrivateCupsd& c) { c.pause(); }, {}, true,
         "the print spooler (%s) did not answer in 2 s"},
        {"queue deleted", "", command({"lpadmin", "-x", "receipt"}), {}, false, "does not exist"},
        {"queue not accepting jobs", "", command({"cupsreject", "receipt"}), {}, false, "not accepting jobs"},
        {"user not let in", printers_need + "  Require user somebody-else\n</Location>\n", nothing, {}, false,
         "does not let user \"" + login_name() + "\" print (HTTP 403)"},
        // No peer credentials for a user that is not the process's own, and
        // nobody to type a password: no prompt, no wait.
        {"login not given", printers_need + "  Require valid-user\n</Location>\n", nothing, "kasir2", false,
         "asks for a login that the station cannot give as user \"kasir2\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ReceiptPrinterEmulator printer;
        test::PrivateCupsd cupsd(c.extra_conf);
        NT_REQUIRE_CUPSD(cupsd);
        cupsd.add_raw_queue("receipt", printer.port());
        EnvironmentSetting server("CUPS_SERVER", cupsd.socket_path());
        EnvironmentSetting user("CUPS_USER", c.cups_user);
        std::string said = c.said;
        if (const size_t at = said.find("%s"); at != std::string::npos) said.replace(at, 2, cupsd.socket_path());
        const auto [passing, message] = on_a_new_thread([&]() -> std::pair<std::optional<bool>, std::string> {
            CupsSpooler spooler(2s);
            c.before_the_job(cupsd);
            try {
                print_raw(spooler, "receipt", "x");
                return {std::nullopt, "no error"};
            } catch (const SpoolerUnavailable& e) {
                return {true, e.what()};
            } catch (const PrinterError& e) {
                return {false, e.what()};
            }
        });
        EXPECT_EQ(passing, c.passing) << message;
        EXPECT_EQ(message.rfind("Cannot print on \"receipt\": ", 0), 0u) << message;
        EXPECT_NE(message.find(said), std::string::npos) << message;
    }
}

// A scheduler stand-in that takes one connection, reads `keep` bytes of the
// request and hangs up; with an `answer`, it says that first and waits for
// the client to finish sending before it closes.
class HangingUpScheduler {
public:
    explicit HangingUpScheduler(size_t keep, std::string answer = {}) {
        path_ = dir_ / "cups.sock";
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 4) != 0) {
            throw std::runtime_error("cannot listen on " + path_);
        }
        server_ = std::thread([this, keep, answer] {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) return;
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) return;
            char chunk[16384];
            for (size_t read_so_far = 0; read_so_far < keep;) {
                pollfd q{connection, POLLIN, 0};
                if (poll(&q, 1, 10000) <= 0) break;
                const ssize_t n = read(connection, chunk, sizeof chunk);
                if (n <= 0) break;
                read_so_far += static_cast<size_t>(n);
            }
            if (!answer.empty()) {
                if (write(connection, answer.data(), answer.size()) < 0) {
                    // Hung up on already: the client says so.
                }
                // Hang up only our side and take the rest of the request:
                // closing with the request unread would reset the
                // connection, and the client would meet the reset instead
                // of the half answer.
                shutdown(connection, SHUT_WR);
                for (;;) {
                    pollfd q{connection, POLLIN, 0};
                    if (poll(&q, 1, 10000) <= 0 || read(connection, chunk, sizeof chunk) <= 0) break;
                }
            }
            close(connection);
        });
    }
    ~HangingUpScheduler() {
        shutdown(listener_, SHUT_RDWR);
        server_.join();
        close(listener_);
    }
    HangingUpScheduler(const HangingUpScheduler&) = delete;
    HangingUpScheduler& operator=(const HangingUpScheduler&) = delete;

    const std::string& socket_path() const { return path_; }

private:
    test::TempDir dir_{"nt-hanging-up"};
    std::string path_;
    int listener_ = -1;
    std::thread server_;
};

// The scheduler hangs up while a long job is still being sent (it stopped,
// say): the receipt is kept for another try, and the program lives on
// (libcups ignores SIGPIPE for the process).
TEST(CupsSpooler, ASchedulerHangingUpMidJobIsAPassingFault) {
    test::ReceiptPrinterEmulator printer;
    test::PrivateCupsd cupsd;
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("receipt", printer.port());
    EnvironmentSetting server("CUPS_SERVER", cupsd.socket_path());
    CupsSpooler spooler(5s);

    // The server is chosen again for each request, so the job meets this one.
    HangingUpScheduler hanging_up(256 * 1024);
    EnvironmentSetting elsewhere("CUPS_SERVER", hanging_up.socket_path());
    try {
        spooler.submit({"receipt", std::string(8 * 1024 * 1024, 'x')});
        FAIL() << "no error";
    } catch (const SpoolerUnavailable& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot print on \"receipt\": the print spooler (" + hanging_up.socket_path() +
                                             ") closed the connection before it answered");
    }
}

// A scheduler restarting drops the connection part-way through its answer:
// the half answer is not understood, and the receipt is kept for another try.
TEST(CupsSpooler, AnAnswerCutShortByARestartIsAPassingFault) {
    CupsSpooler spooler(5s);
    HangingUpScheduler restarting(1, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nConte");
    EnvironmentSetting elsewhere("CUPS_SERVER", restarting.socket_path());
    try {
        spooler.submit({"receipt", "x"});
        FAIL() << "no error";
    } catch (const SpoolerUnavailable& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot print on \"receipt\": the answer of the print spooler (" +
                                             restarting.socket_path() + ") is not understood");
    } catch (const PrinterError& e) {
        FAIL() << "read as a refusal for good: " << e.what();
    }
}

// As lp picks it: LPDEST, else PRINTER unless it is the generic "lp", else
// the Default of ~/.cups/lpoptions, else the scheduler's own default; an
// instance ("queue/instance") names its queue.
TEST(CupsSpooler, TheDefaultPrinterIsTheOneLpPicks) {
    test::PrivateCupsd cupsd;
    NT_REQUIRE_CUPSD(cupsd);
    for (const char* queue : {"receipt", "kitchen", "bar"}) cupsd.add_raw_queue(queue, 9);
    cupsd.set_default("kitchen");
    test::TempDir no_lpoptions;
    test::TempDir with_lpoptions;
    write_file(with_lpoptions / ".cups/lpoptions", "Default bar\n");
    EnvironmentSetting server("CUPS_SERVER", cupsd.socket_path());
    // The machine's own /etc/cups stays out of it.
    EnvironmentSetting server_root("CUPS_SERVERROOT", no_lpoptions.path());

    const struct {
        const char* what;
        std::optional<std::string> lpdest;
        std::optional<std::string> printer;
        const test::TempDir& home;
        std::optional<std::string> chosen;
    } cases[] = {
        {"the scheduler's", {}, {}, no_lpoptions, "kitchen"},
        {"lpoptions over the scheduler's", {}, {}, with_lpoptions, "bar"},
        {"PRINTER over lpoptions", {}, "receipt", with_lpoptions, "receipt"},
        {"PRINTER=lp is no choice", {}, "lp", no_lpoptions, "kitchen"},
        {"LPDEST over PRINTER, its instance dropped", "receipt/copy", "bar", with_lpoptions, "receipt"},
    };
    for (const auto& c : cases) {
        EnvironmentSetting lpdest("LPDEST", c.lpdest);
        EnvironmentSetting printer("PRINTER", c.printer);
        EnvironmentSetting home("HOME", c.home.path());
        EXPECT_EQ(on_a_new_thread([] { return CupsSpooler().default_printer(); }), c.chosen) << c.what;
    }

    // A scheduler that cannot be reached has not said "none": a job for the
    // default printer waits for it.
    EnvironmentSetting elsewhere("CUPS_SERVER", "/nonexistent/cups.sock");
    EXPECT_THROW(on_a_new_thread([] { return CupsSpooler().default_printer(); }), SpoolerUnavailable);
}

// Without CUPS_SERVER the scheduler is client.conf's ServerName, read again
// for every job as every run of lp reads it: a change reaches the running
// station.
TEST(CupsSpooler, FollowsClientConfToTheScheduler) {
    test::ReceiptPrinterEmulator first_printer;
    test::ReceiptPrinterEmulator second_printer;
    test::PrivateCupsd first;
    NT_REQUIRE_CUPSD(first);
    test::PrivateCupsd second;
    NT_REQUIRE_CUPSD(second);
    first.add_raw_queue("receipt", first_printer.port());
    second.add_raw_queue("receipt", second_printer.port());
    test::TempDir home;
    EnvironmentSetting no_server("CUPS_SERVER", std::nullopt);
    EnvironmentSetting server_root("CUPS_SERVERROOT", (home / "etc"));
    EnvironmentSetting user_home("HOME", home.path());

    on_a_new_thread([&] {
        CupsSpooler spooler;
        write_file(home / ".cups/client.conf", "ServerName " + first.socket_path() + "\n");
        print_raw(spooler, "receipt", "1");
        write_file(home / ".cups/client.conf", "# moved\nServerName " + second.socket_path() + "\n");
        print_raw(spooler, "receipt", "2");
    });
    EXPECT_EQ(first_printer.wait_for_jobs(1), std::vector<std::string>{"1"}) << first.log_tail();
    EXPECT_EQ(second_printer.wait_for_jobs(1), std::vector<std::string>{"2"}) << second.log_tail();
}

// CUPS_ENCRYPTION=Required (or client.conf's Encryption): the job goes over
// an encrypted connection. CUPS_USER: the job is that user's.
TEST(CupsSpooler, EncryptsAndNamesTheUserAsLpWould) {
    test::ReceiptPrinterEmulator printer;
    test::PrivateCupsd cupsd("LogLevel debug\n");
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("receipt", printer.port());
    EnvironmentSetting server("CUPS_SERVER", cupsd.socket_path());
    EnvironmentSetting encryption("CUPS_ENCRYPTION", "Required");
    EnvironmentSetting user("CUPS_USER", "kasir1");
    on_a_new_thread([] {
        CupsSpooler spooler;
        print_raw(spooler, "receipt", "\x1B@TOKO\r\n");
    });
    EXPECT_EQ(printer.wait_for_jobs(1), std::vector<std::string>{"\x1B@TOKO\r\n"}) << cupsd.log_tail();
    EXPECT_NE(cupsd.log("error_log").find("Connection now encrypted"), std::string::npos) << cupsd.log_tail();
    auto jobs = test::run_program({"lpstat", "-W", "all", "-o", "receipt"}, {{"CUPS_SERVER", cupsd.socket_path()}});
    EXPECT_TRUE(std::regex_search(jobs.out, std::regex("^receipt-[0-9]+ +kasir1 "))) << jobs.out << jobs.err;
}

}  // namespace
}  // namespace nt
