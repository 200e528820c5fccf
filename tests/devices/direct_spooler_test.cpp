// The system's spooler joined by direct printers: which printer takes a
// job, the list the login shows, and a receipt held by paper out through
// the print queue.
#include "tunnel/devices/direct_spooler.h"

#include <gtest/gtest.h>

#include "demo/printer_emulator.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/devices/spooler_words.h"

using namespace nt;
using nt::test::ReceiptPrinterEmulator;

namespace {

// A system spooler with two queues that records what it is given.
class RecordingSpooler : public PrinterSpooler {
public:
    std::vector<std::string> printers() override {
        if (down) throw SpoolerUnavailable("the spooler is not running");
        return {"KASIR-CUPS", "DAPUR"};
    }
    std::optional<int> submit(const PrinterJob& job) override {
        jobs.push_back(job);
        return static_cast<int>(jobs.size());
    }
    std::optional<bool> holds_job(const std::string&, const std::string&) override { return true; }
    bool down = false;
    std::vector<PrinterJob> jobs;
};

DirectTimeLimits roomy_limits() {
    DirectTimeLimits limits;
    limits.connect = limits.write = limits.status = limits.printed = limits.first_process_id = std::chrono::seconds(20);
    limits.status_while_printing = std::chrono::milliseconds(200);
    return limits;
}

const std::string kReceipt = std::string("\x1b\x40", 2) + "SABUN MANDI\r\n\r\n\r\n" + std::string("\x1d\x56\x01", 3);
const std::string kKick("\x1b\x70\x00\x30\xfb", 5);

}  // namespace

TEST(DirectSpooler, ListsTheSpoolersPrintersThenTheDirectOnesAndSendsEachJobToItsOwn) {
    ReceiptPrinterEmulator first, second;
    auto system = std::make_unique<RecordingSpooler>();
    RecordingSpooler& cups = *system;
    DirectSpooler spooler(std::move(system),
                          {{"KASIR2", parse_direct_uri(second.uri())}, {"KASIR1", parse_direct_uri(first.uri())}},
                          roomy_limits());
    EXPECT_EQ(spooler.printers(), (std::vector<std::string>{"KASIR-CUPS", "DAPUR", "KASIR2", "KASIR1"}));

    // The spooler's printer gets the receipt and then the kick as a job of its own.
    PrinterJob to_cups{"KASIR-CUPS", kReceipt, "S-0001", JobKind::Receipt, "ST-1"};
    to_cups.drawer_kick = kKick;
    EXPECT_EQ(spooler.submit(to_cups), std::optional<int>(1));
    ASSERT_EQ(cups.jobs.size(), 2u);
    EXPECT_EQ(cups.jobs[0].bytes, kReceipt);
    EXPECT_EQ(cups.jobs[1].bytes, kKick);
    EXPECT_EQ(cups.jobs[1].kind, JobKind::DrawerKick);
    EXPECT_EQ(cups.jobs[1].name, "ST-1-drawer");

    // A direct printer by its name in any case; nothing for a watch to follow.
    PrinterJob to_direct{"kasir1", kReceipt, "S-0002", JobKind::Receipt};
    to_direct.drawer_kick = kKick;
    EXPECT_EQ(spooler.submit(to_direct), std::nullopt);
    EXPECT_EQ(first.wait_for_printed(1).at(0).printed, kReceipt + kKick);
    EXPECT_EQ(cups.jobs.size(), 2u);
    EXPECT_EQ(spooler.holds_job("KASIR1", "ST-2"), std::optional<bool>(false));
    EXPECT_EQ(spooler.holds_job("DAPUR", "ST-2"), std::optional<bool>(true));
    EXPECT_THROW(spooler.resume_queue("KASIR1"), PrinterError);
}

// A spooler that is down holds its own printers' jobs, not the direct ones.
TEST(DirectSpooler, ASpoolerThatIsDownLeavesTheDirectPrintersListed) {
    ReceiptPrinterEmulator emulator;
    auto system = std::make_unique<RecordingSpooler>();
    RecordingSpooler& cups = *system;
    cups.down = true;
    DirectSpooler spooler(std::move(system), {{"KASIR1", parse_direct_uri(emulator.uri())}}, roomy_limits());
    EXPECT_EQ(spooler.printers(), std::vector<std::string>{"KASIR1"});
    cups.down = false;
    EXPECT_EQ(spooler.printers().size(), 3u);
    cups.down = true;
    // The list it gave last, so its jobs wait for it instead of failing as unknown printers.
    EXPECT_EQ(spooler.printers(), (std::vector<std::string>{"KASIR-CUPS", "DAPUR", "KASIR1"}));

    DirectSpooler alone(std::make_unique<RecordingSpooler>(), {});
    dynamic_cast<RecordingSpooler&>(alone.system()).down = true;
    EXPECT_THROW(alone.printers(), SpoolerUnavailable);
}

TEST(DirectSpooler, ANameThatIsAlsoASpoolersPrinterIsRefused) {
    const DirectUri uri = parse_direct_uri("socket://127.0.0.1");
    EXPECT_NO_THROW(check_direct_names({{"KASIR1", uri}}, {"KASIR-CUPS"}));
    try {
        check_direct_names({{"KASIR1", uri}, {"dapur", uri}}, {"KASIR-CUPS", "DAPUR"});
        ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the direct printer \"dapur\" has the name of the spooler's printer \"DAPUR\"; give one of them "
                  "another name");
    }
}

// Through the queue: the receipts wait while the paper is out, however
// long (far past the give-up time of a spooler's fault), asked again and
// again, and print once, in order, when paper is back; the fault is told
// once with the sales that wait, and its end once.
TEST(DirectSpooler, TheQueueKeepsAReceiptWhileThePaperIsOutAndPrintsItAfter) {
    ReceiptPrinterEmulator emulator;
    emulator.change([](auto& s) { s.paper_out = true; });
    DirectSpooler spooler(std::make_unique<RecordingSpooler>(), {{"KASIR1", parse_direct_uri(emulator.uri())}},
                          roomy_limits());
    SpoolRetry retry;
    retry.first_wait = std::chrono::milliseconds(50);
    retry.longest_wait = std::chrono::milliseconds(200);
    retry.give_up_after = std::chrono::milliseconds(1);
    retry.held_wait = std::chrono::milliseconds(50);
    SpoolQueue queue(spooler, retry);
    std::mutex mutex;
    std::vector<std::string> said;
    queue.set_reporter([&](const QueueNotice& notice) {
        std::lock_guard lock(mutex);
        said.push_back(notice.message);
    });
    queue.submit({"KASIR1", kReceipt, "S-0001", JobKind::Receipt});
    queue.submit({"KASIR1", kReceipt + "2", "S-0002", JobKind::Receipt});
    // Asked twice at least: refused, then asked again.
    emulator.wait_for_status_requests(8);
    EXPECT_TRUE(emulator.wait_for_printed(1, std::chrono::seconds(0)).empty());
    emulator.change([](auto& s) { s.paper_out = false; });
    ASSERT_TRUE(queue.wait_until_empty(std::chrono::seconds(60)));
    const auto jobs = emulator.wait_for_printed(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].printed, kReceipt);
    EXPECT_EQ(jobs[1].printed, kReceipt + "2");
    std::lock_guard lock(mutex);
    ASSERT_EQ(said.size(), 2u);
    // The second sale may join the line after the first refusal was told.
    EXPECT_TRUE(said[0] == "KASIR1 is out of paper: 2 receipts wait (S-0001, S-0002)" ||
                said[0] == "KASIR1 is out of paper: 1 receipt waits (S-0001)")
        << said[0];
    EXPECT_EQ(said[1], "KASIR1 is ready again");
}

// Asked at the link's ping while no receipt waits: a fault is told before
// the next sale, once, and once more when it is over.
TEST(DirectSpooler, AnIdlePrintersFaultIsToldOnceAndAgainWhenItIsOver) {
    ReceiptPrinterEmulator emulator;
    DirectSpooler spooler(std::make_unique<RecordingSpooler>(), {{"KASIR1", parse_direct_uri(emulator.uri())}},
                          roomy_limits());
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> said;
    spooler.set_reporter([](const std::string& m) { ADD_FAILURE() << m; },
                         [&](const SpoolerNotice& notice) {
                             std::lock_guard lock(mutex);
                             said.push_back(spooler_notice_text(notice));
                             changed.notify_all();
                         });
    const auto ask_until_said = [&](size_t count) {
        spooler.ask_idle_printers();
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return said.size() >= count; });
        return said;
    };
    // Well, and asked twice: nothing to say, so the fault below is the first word.
    size_t asked = 0;
    for (int i = 0; i < 2; ++i) {
        spooler.ask_idle_printers();
        asked = emulator.wait_for_status_requests(asked + 4);
    }
    emulator.change([](auto& s) { s.paper_out = true; });
    EXPECT_EQ(ask_until_said(1), std::vector<std::string>{"KASIR1 is out of paper"});
    emulator.change([](auto& s) { s.paper_out = false; });
    EXPECT_EQ(ask_until_said(2), (std::vector<std::string>{"KASIR1 is out of paper", "KASIR1 is ready again"}));

    // A fault a refused receipt brought is the queue's to say, not said again.
    emulator.change([](auto& s) { s.cover_open = true; });
    EXPECT_THROW(spooler.submit({"KASIR1", kReceipt, "S-0001", JobKind::Receipt}), DirectPrinterFault);
    emulator.change([](auto& s) { s.cover_open = false, s.offline = true; });
    EXPECT_EQ(ask_until_said(3).back(), "KASIR1 is offline");
}

// The drawer's state is read with every status, the ping's and a job's, and
// told only when it changes; a drawer that opens low is set so.
TEST(DirectSpooler, ADrawersStateIsToldOncePerChange) {
    ReceiptPrinterEmulator emulator;
    DirectSpooler spooler(std::make_unique<RecordingSpooler>(),
                          {{"KASIR1", parse_direct_uri(emulator.uri()), DrawerOpenLevel::Low}}, roomy_limits());
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> said;
    spooler.set_reporter([](const std::string& m) { ADD_FAILURE() << m; }, [](const SpoolerNotice&) {},
                         [&](const DrawerNotice& notice) {
                             std::lock_guard lock(mutex);
                             said.push_back(drawer_sentence(notice.printer, notice.state));
                             changed.notify_all();
                         });
    const auto said_when = [&](size_t count) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return said.size() >= count; });
        return said;
    };
    emulator.change([](auto& s) { s.drawer_signal = true; });
    spooler.ask_idle_printers();
    EXPECT_EQ(said_when(1), std::vector<std::string>{"the cash drawer of KASIR1 is closed"});
    // Asked again and printed on, unchanged: nothing more is said.
    size_t asked = emulator.wait_for_status_requests(4);
    spooler.ask_idle_printers();
    asked = emulator.wait_for_status_requests(asked + 4);
    spooler.submit({"KASIR1", kReceipt, "S-0001", JobKind::Receipt});
    emulator.change([](auto& s) { s.drawer_signal = false; });
    spooler.ask_idle_printers();
    EXPECT_EQ(said_when(2), (std::vector<std::string>{"the cash drawer of KASIR1 is closed",
                                                      "the cash drawer of KASIR1 is open"}));
    // A job's status reading tells it as well, the closing here.
    emulator.change([](auto& s) { s.drawer_signal = true; });
    spooler.submit({"KASIR1", kReceipt, "S-0002", JobKind::Receipt});
    EXPECT_EQ(said_when(3).size(), 3u);
    // A printer that stops answering leaves its drawer unseen.
    emulator.change([](auto& s) { s.answers_status = false; });
    spooler.ask_idle_printers();
    EXPECT_EQ(said_when(4), (std::vector<std::string>{
                                "the cash drawer of KASIR1 is closed", "the cash drawer of KASIR1 is open",
                                "the cash drawer of KASIR1 is closed", "the cash drawer of KASIR1 cannot be seen"}));
}
