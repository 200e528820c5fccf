// `status` and `reprint CODE` asked of a station served in this process:
// its main thread is the test's loop, its journal a real one.
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/support/manual_event_loop.h"
#include "tests/support/scratch_dir.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/shell/control_commands.h"
#include "tunnel/shell/control_server.h"
#include "tunnel/shell/station_control.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

// A view that shows nothing. It is only the inner view that StatusKeepingView wraps; the tests
// send their events to the wrapper, whose kept state the status command reports.
class NoView : public StationView {
public:
    void show_link_state(LinkState) override {}
    void show_pairing_code(const std::string&) override {}
    void show_linked(const std::string&) override {}
    void play_notification_sound() override {}
    void show_error(const std::string&) override {}
    void end_program() override {}
    bool auto_rollback() const override { return false; }
    void paper_rollback() override {}
    void show_job_selection(const std::string&, const std::string&) override {}
    void show_receipt(const std::vector<std::string>&, const CodePage&) override {}
};

// Answers each reprint with `outcome`, at once or from a thread of its own.
class FakeReprinter : public Reprinter {
public:
    // Joins the threads started for late answers, since destroying a std::thread that is still
    // joinable ends the program.
    ~FakeReprinter() override {
        for (std::thread& t : threads) t.join();
    }
    // The callback and the outcome are copied into the thread, so a test may set the next outcome
    // without changing an answer already on its way.
    void reprint(const std::string& code, std::function<void(const ReprintOutcome&)> done) override {
        asked.push_back(code);
        if (later) threads.emplace_back([done, outcome = outcome] { done(outcome); });
        else done(outcome);
    }
    ReprintOutcome outcome;
    bool later = false;
    std::vector<std::string> asked;
    std::vector<std::thread> threads;
};

// What one command left behind: its exit status and the text of its two output streams.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Stands in for the clock format in the status output, so that the expected text does not depend
// on the time zone: 2000 becomes "at2000".
std::string at_time(long long ms) { return "at" + std::to_string(ms); }

// The request id follows from the sale code, so TRX-1 gets REQ-TRX-1. received_ms is what the
// status output later shows as the time of the last receipt.
JournalReceipt receipt(const std::string& kode, int64_t received_ms) {
    JournalReceipt r;
    r.request_id = "REQ-" + kode;
    r.kode = kode;
    r.template_name = "TEMPLATE 1";
    r.printer = "KASIR";
    r.job = "\x1b@" + kode;
    r.received_ms = received_ms;
    return r;
}

// Puts a whole station together in one process: view, journal and reprinter behind a
// StationControl, and a ControlServer that listens in a scratch folder. A test calls serve first
// and then runs commands against that folder; without serve, nothing listens there.
class ControlCommands : public ::testing::Test {
protected:
    // Either pointer may be null: no journal means that receipts are not kept, and no reprinter
    // that the station cannot print again. The printers are given as KASIR, DAPUR, while the
    // status lists them in alphabetical order.
    void serve(ReceiptJournal* journal, Reprinter* with_reprinter) {
        control = std::make_unique<StationControl>(loop, view, journal, std::vector<std::string>{"KASIR", "DAPUR"},
                                                   with_reprinter);
        // Built after control, because the handler calls it for each request that the server
        // passes on.
        server = std::make_unique<ControlServer>(ControlListener::open(dir.path()),
                                                 [this](const std::string& request, AnswerWaits& waits) {
                                                     return control->answer(request, waits);
                                                 });
    }

    // A command run on a thread of its own while the station's loop runs here.
    CommandResult run(const std::function<int(std::ostream&, std::ostream&)>& command) {
        std::ostringstream out, err;
        // The command blocks until the station answers, and the station's loop runs on the test's
        // own thread. Run directly here, the command would keep that loop from turning.
        auto done = std::async(std::launch::async, [&] { return command(out, err); });
        // Turns the loop until the command's future is ready, looked at without waiting. After 60
        // seconds the expectation fails, but the get below still waits for the command to end.
        EXPECT_TRUE(loop.run_until([&] { return done.wait_for(0s) == std::future_status::ready; }, 60s));
        // The order matters: a braced list is evaluated from left to right, so get has waited for
        // the command before the two streams are read.
        return {done.get(), out.str(), err.str()};
    }
    CommandResult status(std::vector<std::string> args = {}) {
        return run([&](std::ostream& out, std::ostream& err) { return run_status_command(args, dir.path(), out, err, at_time); });
    }
    CommandResult reprint(const std::string& code) {
        return run([&](std::ostream& out, std::ostream& err) { return run_reprint_command({code}, dir.path(), out, err); });
    }
    // One raw line to the station and its answer.
    std::string raw(const std::string& line) {
        std::string answer;
        // The exit status is of no interest here; run is used only so that the loop turns while
        // the raw request waits for its answer.
        run([&](std::ostream&, std::ostream&) {
            const auto connection = connect_control(dir.path(), 30s);
            connection->write_all(line + "\n", 30s);
            answer = connection->read_line(1 << 20, 30s).line;
            return 0;
        });
        return answer;
    }

    // The order of these members matters, since they are destroyed from last to first: the server
    // goes before the control it calls, the control before the view, journal and reprinter it was
    // given, and the scratch folder after the journal file inside it.
    ScratchDir dir;
    ManualEventLoop loop;
    NoView shown;
    StatusKeepingView view{shown};
    ReceiptJournal journal{dir.file("journal.sqlite")};
    FakeReprinter reprinter;
    std::unique_ptr<StationControl> control;
    std::unique_ptr<ControlServer> server;
};

TEST_F(ControlCommands, StatusSaysTheLinkThePrintersAndTheReceipts) {
    // The first code ends in an escape character, which the status must print as the visible text
    // \x1b and not send raw to the terminal.
    const auto kept = journal.keep({receipt("TRX-1\x1b", 1000), receipt("TRX-2", 2000)});
    // Given up, TRX-2 no longer counts as waiting, yet it is still the last receipt because it
    // came in later. The wait lets the change finish before the station is asked.
    journal.change({kept.ids[1], ReceiptState::GivenUp, "no printer took it", std::nullopt})->wait();
    serve(&journal, &reprinter);

    // The events add up: the view keeps its state from one case to the next, so the cases depend
    // on their order.
    struct Case {
        const char* what;
        std::function<void()> events;
        std::string link_lines;
        std::string dapur;
        int status;
    };
    // The exit status follows the link and the printers: it is 0 in the first case although one
    // receipt is waiting and another was given up.
    const Case cases[] = {
        {"linked and well", [&] { view.show_link_state(LinkState::Connected); }, "link: linked\n", "ready", 0},
        {"a printer at fault",
         [&] { view.show_spooler_notice({"DAPUR", "", "DAPUR: out of paper", false}); },
         "link: linked\n", "DAPUR: out of paper", kStationNotWellStatus},
        {"the fault over, the link lost",
         [&] {
             // A notice with an empty fault text clears the fault, so DAPUR is ready again while
             // the lost link alone keeps the status from being 0.
             view.show_spooler_notice({"DAPUR", "", "", false});
             view.show_link_state(LinkState::Disconnected);
             view.show_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
         },
         "link: not linked\nlink trouble: tunnel server 10.0.0.5:9002: Connection refused\n", "ready",
         kStationNotWellStatus},
        {"linking again", [&] { view.show_link_state(LinkState::Connecting); },
         "link: linking\nlink trouble: tunnel server 10.0.0.5:9002: Connection refused\n", "ready",
         kStationNotWellStatus},
        // A trouble said before the link came up is over once it is up.
        {"linked again", [&] { view.show_link_state(LinkState::Connected); }, "link: linked\n", "ready", 0},
    };
    for (const Case& c : cases) {
        c.events();
        const CommandResult got = status();
        EXPECT_EQ(got.status, c.status) << c.what << "\n" << got.err;
        EXPECT_EQ(got.out, c.link_lines + "printer \"DAPUR\": " + c.dapur +
                               "\n"
                               "printer \"KASIR\": ready\n"
                               "receipts waiting: 1: TRX-1\\x1b\n"
                               "last receipt: at2000 TRX-2 given-up (no printer took it)\n")
            << c.what;
        EXPECT_EQ(got.err, "") << c.what;
    }
}

// A long backlog is counted whole and named only in its first hundred, oldest first.
TEST_F(ControlCommands, StatusNamesTheFirstHundredReceiptsWaiting) {
    std::vector<JournalReceipt> backlog;
    // Received at 1000 to 1104, so S0 is the oldest and S104 the last receipt.
    for (int i = 0; i < 105; ++i) backlog.push_back(receipt("S" + std::to_string(i), 1000 + i));
    const auto kept = journal.keep(std::move(backlog));
    // A receipt handed to the spooler but not yet finished still counts as waiting, so the total
    // stays 105.
    journal.change({kept.ids[0], ReceiptState::AtSpooler, "", 17})->wait();  // still in care
    serve(&journal, &reprinter);
    std::string named;
    // S0 to S99 are expected by name; the other five of the 105 appear only as "and 5 more".
    for (int i = 0; i < 100; ++i) named += " S" + std::to_string(i);
    const CommandResult got = status();
    EXPECT_NE(got.out.find("\nreceipts waiting: 105:" + named + " and 5 more\n"), std::string::npos) << got.out;
    EXPECT_NE(got.out.find("\nlast receipt: at1104 S104 kept\n"), std::string::npos) << got.out;
}

TEST_F(ControlCommands, StatusAsJson) {
    journal.keep({receipt("TRX-1", 1000)}).commit->wait();
    serve(&journal, &reprinter);
    // A notice without a printer name is about the default printer. It gets an entry of its own
    // with an empty name, ahead of the two configured printers.
    view.show_spooler_notice({"", "", "the default printer is off line", false});
    const CommandResult got = status({"--json"});
    EXPECT_EQ(got.status, kStationNotWellStatus) << got.err;
    // The answer must end with the closing brace and one newline.
    ASSERT_TRUE(got.out.ends_with("}\n")) << got.out;
    const nlohmann::json answer = nlohmann::json::parse(got.out);
    // No link event has been sent, so this is also the state a station reports from its start.
    EXPECT_EQ(answer["link"], "not linked");
    EXPECT_EQ(answer["printers"], nlohmann::json::parse(R"([{"printer":"","fault":"the default printer is off line"},
                                                             {"printer":"DAPUR","fault":null},
                                                             {"printer":"KASIR","fault":null}])"));
    EXPECT_EQ(answer["waiting"], nlohmann::json::parse(R"({"count":1,"sale_codes":["TRX-1"]})"));
    EXPECT_EQ(answer["last_receipt"]["sale_code"], "TRX-1");
    EXPECT_EQ(answer["last_receipt"]["request_id"], "REQ-TRX-1");
    EXPECT_EQ(answer["last_receipt"]["state"], "kept");
    EXPECT_EQ(answer["last_receipt"]["time"], "at1000");
    // Null here, where receipts are kept; a station without a journal is covered by the next test.
    EXPECT_EQ(answer["journal"], nullptr);
}

TEST_F(ControlCommands, StatusOfAStationWithoutJournalSaysSo) {
    // Without a journal, one line that says so takes the place of the two lines about receipts,
    // and the status can still be 0.
    serve(nullptr, &reprinter);
    view.show_link_state(LinkState::Connected);
    const CommandResult got = status();
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out,
              "link: linked\n"
              "printer \"DAPUR\": ready\n"
              "printer \"KASIR\": ready\n"
              "journal: receipts are not kept in the journal\n");
}

TEST_F(ControlCommands, ReprintSaysWhatBecameOfTheCopy) {
    serve(&journal, &reprinter);
    struct Case {
        ReprintOutcome outcome;
        bool later;
        int status;
        std::string out, err;
    };
    // Success and failure are each tried with an answer given within the call and with one given
    // later from another thread. The command must wait for the late ones; success goes to the
    // output, failure to the error stream behind "reprint: ".
    const Case cases[] = {
        {{true, "TRX-2 printed again on KASIR"}, false, 0, "TRX-2 printed again on KASIR\n", ""},
        {{true, "TRX-2 printed again on KASIR"}, true, 0, "TRX-2 printed again on KASIR\n", ""},
        {{false, "no receipt TRX-2 in the journal"}, false, kStationNotWellStatus, "",
         "reprint: no receipt TRX-2 in the journal\n"},
        {{false, "the printer KASIR is off line"}, true, kStationNotWellStatus, "",
         "reprint: the printer KASIR is off line\n"},
    };
    for (const Case& c : cases) {
        reprinter.outcome = c.outcome;
        reprinter.later = c.later;
        const CommandResult got = reprint("TRX-2");
        EXPECT_EQ(got.status, c.status) << c.outcome.message;
        EXPECT_EQ(got.out, c.out);
        EXPECT_EQ(got.err, c.err);
    }
    // One entry per case: each command reached the reprinter exactly once, with its code
    // unchanged.
    EXPECT_EQ(reprinter.asked, std::vector<std::string>(4, "TRX-2"));
}

TEST_F(ControlCommands, AStationThatCannotPrintAgainSaysSo) {
    // The null reprinter is a station without the means to print again. The request is still
    // answered, with a reason, and does not fail as a lost connection.
    serve(&journal, nullptr);
    const CommandResult got = reprint("TRX-2");
    EXPECT_EQ(got.status, kStationNotWellStatus);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "reprint: this station cannot print a receipt again\n");
}

TEST_F(ControlCommands, ABadRequestGetsItsErrorAndTheStationAnswersOn) {
    serve(&journal, &reprinter);
    // The cases run from text that is no JSON, through JSON without a usable command, to a known
    // command without its code. The last line is 5000 spaces, so its length has to be noticed
    // before its content, or the answer would be that it is not JSON.
    const struct {
        std::string request;
        std::string error;
    } cases[] = {
        {"status", "the request is not JSON"},
        {"[\"status\"]", "the request names no command"},
        {R"({"command":7})", "the request names no command"},
        {R"({"command":"stop"})", "no command \"stop\""},
        {R"({"command":"reprint"})", "reprint needs a sale code or a request id"},
        {R"({"command":"reprint","code":""})", "reprint needs a sale code or a request id"},
        {std::string(5000, ' '), "the request is longer than 4096 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raw(c.request), nlohmann::json({{"error", c.error}}).dump()) << c.request.substr(0, 40);
    // None of the bad requests may reach the reprinter, including the two that name reprint
    // without a usable code.
    EXPECT_TRUE(reprinter.asked.empty());
    EXPECT_EQ(status().err, "");
}

// Neither a client that sends nothing nor one that leaves before its answer holds the others up.
TEST_F(ControlCommands, SilentAndVanishingClientsDoNotStopTheAnswers) {
    serve(&journal, &reprinter);
    // Stays open and silent for the whole test, so it still holds its connection while the status
    // below is asked.
    const auto silent = connect_control(dir.path(), 30s);
    {
        // Closed at the end of this block without reading its answer, at a time when the test's
        // loop is not turning yet.
        const auto leaving = connect_control(dir.path(), 30s);
        ASSERT_TRUE(leaving->write_all(R"({"command":"status"})" "\n", 30s));
    }
    view.show_link_state(LinkState::Connected);
    const CommandResult got = status();
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_TRUE(got.out.starts_with("link: linked\n")) << got.out;
}

TEST_F(ControlCommands, WithoutAStationBothCommandsSaySo) {
    // Both commands share this text, which names the state folder and the socket address, and each
    // puts its own name in front.
    const std::string none = "no station is running on " + dir.path() + " (nothing listens at " +
                             control_address(dir.path()) + ")\n";
    // serve is never called in this test, so nothing has ever listened in the scratch folder.
    const CommandResult asked = status();
    EXPECT_EQ(asked.status, kNoStationStatus);
    EXPECT_EQ(asked.out, "");
    EXPECT_EQ(asked.err, "status: " + none);
    const CommandResult again = reprint("TRX-1");
    EXPECT_EQ(again.status, kNoStationStatus);
    EXPECT_EQ(again.err, "reprint: " + none);
}

TEST_F(ControlCommands, UsageErrors) {
    // The status field picks the command to run: status takes nothing but --json here, while
    // reprint wants exactly one code and no option.
    const struct {
        std::vector<std::string> args;
        bool status;
    } cases[] = {
        {{"--verbose"}, true}, {{"extra"}, true}, {{}, false}, {{"A", "B"}, false}, {{"--json", "A"}, false},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        // Called on the test's own thread without run, as no station is served. The usage line
        // must come back all the same, so the arguments are judged without a station's help.
        const int got = c.status ? run_status_command(c.args, dir.path(), out, err, at_time)
                                 : run_reprint_command(c.args, dir.path(), out, err);
        EXPECT_EQ(got, 2);
        EXPECT_NE(err.str().find(c.status ? "usage: norvane_tunnel status" : "usage: norvane_tunnel reprint"),
                  std::string::npos)
            << err.str();
    }
}

}  // namespace
}  // namespace nt
