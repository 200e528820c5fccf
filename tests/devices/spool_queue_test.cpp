// The print queue between an acknowledged request and the spooler: what a
// spooler that is down, full or refusing does to the jobs, and what the
// user is told. A scripted spooler stands in; the real one is in
// cups_spool_queue_test.cpp.
#include "tunnel/devices/spool_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/spool_file.h"

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/queued_spooler.h"
#include "tunnel/devices/receipt_output.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

template <class Predicate>
bool eventually(Predicate done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Takes jobs on "receipt" and "kitchen" unless told it is down; counts
// every attempt. Safe to read from the test while the queue's thread works.
// With answers to lose, it takes a job and then fails as a connection cut
// before the answer does. "kitchen" is its default printer unless told it
// has none.
class ScriptedSpooler : public PrinterSpooler {
public:
    std::atomic<bool> down{false};
    std::atomic<int> answers_to_lose{0};
    std::atomic<bool> has_default{true};

    std::optional<bool> holds_job(const std::string& printer, const std::string& name) override {
        if (down) throw SpoolerUnavailable("the print spooler is not running (test)");
        std::lock_guard lock(mutex_);
        return std::find(names_.begin(), names_.end(), printer + ":" + name) != names_.end();
    }
    void already_holds(const std::string& printer, const std::string& name) {
        std::lock_guard lock(mutex_);
        names_.push_back(printer + ":" + name);
    }
    std::vector<std::string> names() {
        std::lock_guard lock(mutex_);
        return names_;
    }
    std::optional<std::string> default_printer() override {
        if (down) throw SpoolerUnavailable("The default printer cannot be asked for: not running (test)");
        return has_default ? std::optional<std::string>("kitchen") : std::nullopt;
    }
    // Marks the moment a call made in turn runs: what was printed by then.
    void mark(const std::string& what) {
        std::lock_guard lock(mutex_);
        printed_.push_back(what);
    }

    std::vector<std::string> printers() override {
        ++attempts_;
        if (down) throw SpoolerUnavailable("The printers cannot be listed: the print spooler is not running (test)");
        return {"receipt", "kitchen"};
    }
    std::vector<std::string> printed() {
        std::lock_guard lock(mutex_);
        return printed_;
    }
    int attempts() const { return attempts_; }

protected:
    void begin_raw_job_on(const std::string& printer) override {
        open_ = printer + ":";
        name_ = printer + ":" + job_name();
    }
    void write_job_data(std::string_view bytes) override { open_ += bytes; }
    void end_raw_job() override {
        std::lock_guard lock(mutex_);
        printed_.push_back(open_);
        names_.push_back(name_);
        if (answers_to_lose > 0) {
            --answers_to_lose;
            throw SpoolerUnavailable("the print spooler (test) closed the connection before it answered");
        }
    }
    void abort_raw_job() noexcept override { open_.clear(); }

private:
    std::mutex mutex_;
    std::vector<std::string> printed_;
    std::vector<std::string> names_;
    std::string open_;
    std::string name_;
    std::atomic<int> attempts_{0};
};

class Messages {
public:
    void add(const std::string& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    std::vector<std::string> all() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

class SpoolQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedSpooler>();
        spooler = owned.get();
        queue = std::make_unique<SpoolQueue>(std::move(owned), SpoolRetry{5ms, 20ms, give_up()});
        queue->set_reporter([this](const std::string& m) { messages.add(m); });
    }
    virtual std::chrono::milliseconds give_up() const { return 5s; }

    ScriptedSpooler* spooler = nullptr;
    Messages messages;
    std::unique_ptr<SpoolQueue> queue;
};

TEST_F(SpoolQueueTest, JobsWaitForASpoolerThatIsDownAndPrintOnceInOrderWhenItIsBack) {
    spooler->down = true;
    for (const char* bytes : {"1", "2", "3"}) queue->submit("receipt", bytes);
    queue->submit("kitchen", "4");
    // Several attempts fail while it is down, and are said once.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (spooler->attempts() < 4 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(spooler->printed().empty());
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:1", "receipt:2", "receipt:3", "kitchen:4"}));
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("the print spooler is not running"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("kept"), std::string::npos) << said[0];

    // A later outage is said again.
    spooler->down = true;
    queue->submit("receipt", "5");
    const auto again = std::chrono::steady_clock::now() + 5s;
    while (messages.all().size() < 2 && std::chrono::steady_clock::now() < again) std::this_thread::sleep_for(5ms);
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(messages.all().size(), 2u);
    EXPECT_EQ(spooler->printed().back(), "receipt:5");
}

class SpoolQueueGivingUp : public SpoolQueueTest {
protected:
    std::chrono::milliseconds give_up() const override { return 150ms; }
};

TEST_F(SpoolQueueGivingUp, AJobNotTakenInTimeIsDroppedWithOneMessageAndTheNextPrints) {
    spooler->down = true;
    queue->submit("receipt", "late");
    ASSERT_TRUE(queue->wait_until_empty(5s));
    spooler->down = false;
    queue->submit("receipt", "next");
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:next"});
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("A receipt for \"receipt\" was not printed"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("not running"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("tried for 150 ms"), std::string::npos) << said[1];
}

TEST_F(SpoolQueueTest, AFailureThatWillNotPassIsSaidAtOnceWithoutRetrying) {
    queue->submit("Front Desk", "lost");
    queue->submit("receipt", "next");
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:next"});
    EXPECT_EQ(spooler->attempts(), 2);
    EXPECT_EQ(messages.all(), std::vector<std::string>{"Printer \"Front Desk\" is not installed"});
}

// What a print request hands over: the receipt and the printer's drawer
// kick in that order, a name not in the start-up list refused at once, and
// any name taken when the list could not be had.
TEST_F(SpoolQueueTest, QueuedSpoolerHandsReceiptAndDrawerKickOverInOrder) {
    QueuedSpooler front(*queue, std::vector<std::string>{"receipt", "kitchen"});
    DeviceSettings settings;
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "7";
    ReceiptOutput output(front, *queue, settings, std::string("/nonexistent"));
    struct : OutputView {
        bool auto_rollback() const override { return false; }
        void paper_rollback() override {}
    } view;

    RenderedJob job{"STANDART", "KITCHEN", {"A"}, {}};
    output.output_receipt(job, view);
    RenderedJob unknown{"STANDART", "Front Desk", {"B"}, {}};
    EXPECT_THROW(output.output_receipt(unknown, view), PrinterError);
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(),
              (std::vector<std::string>{"kitchen:\x1B\x40" "A\r\n\r\n\r\n\x1D\x56\x01", "kitchen:\x07"}));

    QueuedSpooler unlisted(*queue, std::nullopt);
    EXPECT_NO_THROW(unlisted.select("Front Desk"));
    EXPECT_EQ(unlisted.current(), "Front Desk");
}

// The same queue keeping its jobs in a spool folder.
class SpoolQueueOnDisk : public ::testing::Test {
protected:
    SpoolQueueOnDisk() {
        auto owned = std::make_unique<ScriptedSpooler>();
        spooler = owned.get();
        spooler_owned = std::move(owned);
    }
    void start(const std::string& folder, std::chrono::milliseconds give_up = 5s) {
        queue = std::make_unique<SpoolQueue>(std::move(spooler_owned), SpoolDisk{folder, "RIV-TEST"},
                                             SpoolRetry{5ms, 20ms, give_up});
        queue->set_reporter([this](const std::string& m) { messages.add(m); });
    }
    std::vector<std::string> files() { return SpoolFolder(spool).list(); }
    std::string said() {
        std::string all;
        for (const auto& m : messages.all()) all += m + "\n";
        return all;
    }
    static long long now_ms(std::chrono::milliseconds ago = 0ms) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch() - ago).count();
    }

    test::TempDir dir;
    const std::string spool = dir / "state/spool";
    std::unique_ptr<ScriptedSpooler> spooler_owned;
    ScriptedSpooler* spooler = nullptr;
    Messages messages;
    std::unique_ptr<SpoolQueue> queue;
};

TEST_F(SpoolQueueOnDisk, AJobIsOnDiskBeforeItIsAcknowledgedAndGoneOncePrinted) {
    spooler->down = true;
    start(spool);
    queue->submit("receipt", "R1", "TRX-1");
    queue->submit("receipt", "K1", "TRX-1");
    std::vector<std::string> on_disk;
    std::atomic<bool> kept{false};
    queue->after_kept([&] {
        on_disk = files();
        kept = true;
    });
    ASSERT_TRUE(eventually([&] { return kept.load(); }));
    ASSERT_EQ(on_disk.size(), 2u);
    const SpooledJob first = decode_spool_file(SpoolFolder(spool).read(on_disk[0]));
    EXPECT_EQ(first.printer, "receipt");
    EXPECT_EQ(first.kode, "TRX-1");
    EXPECT_EQ(first.bytes, "R1");
    EXPECT_EQ(first.job_name.rfind("RIV-TEST-", 0), 0u) << first.job_name;
    EXPECT_EQ(decode_spool_file(SpoolFolder(spool).read(on_disk[1])).bytes, "K1");

    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:R1", "receipt:K1"}));
    EXPECT_TRUE(eventually([&] { return files().empty(); })) << ::testing::PrintToString(files());
    // Each under a name of its own in the spooler.
    const auto names = spooler->names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
}

// Requests that come while a flush runs share the next one, and their
// acknowledgements keep the order of the requests.
TEST_F(SpoolQueueOnDisk, ABurstSharesFlushesAndIsAcknowledgedInOrder) {
    spooler->down = true;  // the jobs stay on disk meanwhile
    start(spool);
    std::mutex mutex;
    std::vector<int> acknowledged;
    constexpr int kRequests = 200;
    for (int i = 0; i < kRequests; ++i) {
        queue->submit("receipt", "job " + std::to_string(i), "TRX-" + std::to_string(i));
        queue->after_kept([&, i] {
            std::lock_guard lock(mutex);
            acknowledged.push_back(i);
        });
    }
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return acknowledged.size() == kRequests;
    }));
    std::vector<int> in_order(kRequests);
    for (int i = 0; i < kRequests; ++i) in_order[i] = i;
    EXPECT_EQ(acknowledged, in_order);
    EXPECT_LT(queue->flush_count(), 50u);
    EXPECT_EQ(files().size(), size_t{kRequests});
    // Nothing waits for the disk now: at once, on this thread.
    bool at_once = false;
    queue->after_kept([&] { at_once = true; });
    EXPECT_TRUE(at_once);
}

// What a crash or a power cut left: the recent jobs print first, in their
// order; older ones are said once each with the sale's code and time; one
// the spooler already has (printed just before the stop) is neither; a
// damaged file is set aside and said.
TEST_F(SpoolQueueOnDisk, JobsLeftByAnEarlierRunPrintFirstOrAreReportedWithTheirSale) {
    const SpoolFolder folder(spool);
    folder.make();
    folder.write({
        {"0000000000000001-0000000001.job", encode_spool_file({"receipt", "OLD-7", now_ms(10min), 1, "a-1", "old"})},
        {"0000000000000001-0000000002.job", encode_spool_file({"receipt", "OLD-7", now_ms(10min), 2, "a-2", "kick"})},
        {"0000000000000001-0000000003.job", encode_spool_file({"kitchen", "DONE-1", now_ms(9min), 3, "a-3", "x"})},
        {"0000000000000002-0000000001.job", encode_spool_file({"receipt", "NEW-1", now_ms(20s), 1, "b-1", "left1"})},
        {"0000000000000002-0000000002.job", encode_spool_file({"kitchen", "NEW-2", now_ms(10s), 2, "b-2", "left2"})},
        {"0000000000000002-0000000003.job", "norvane-tunnel spool 1\nprinter: rec"},
    });
    spooler->already_holds("kitchen", "a-3");
    start(spool, 2min);
    queue->submit("receipt", "now", "NOW-1");
    ASSERT_TRUE(queue->wait_until_empty(5s));

    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:left1", "kitchen:left2", "receipt:now"}));
    // A job sent before the stop is asked for first, under the name it had.
    const auto names = spooler->names();
    EXPECT_NE(std::find(names.begin(), names.end(), "receipt:b-1"), names.end());
    const std::string text = said();
    EXPECT_EQ(messages.all().size(), 2u) << text;
    EXPECT_NE(text.find("The receipt of sale \"OLD-7\" ("), std::string::npos) << text;
    EXPECT_EQ(text.find("OLD-7"), text.rfind("OLD-7")) << text;  // once for the receipt and its drawer kick
    EXPECT_NE(text.find("print it again"), std::string::npos) << text;
    EXPECT_EQ(text.find("DONE-1"), std::string::npos) << text;
    EXPECT_NE(text.find("0000000000000002-0000000003.job"), std::string::npos) << text;
    EXPECT_TRUE(eventually([&] { return files().empty(); })) << ::testing::PrintToString(files());
    EXPECT_TRUE(std::filesystem::exists(spool + "/0000000000000002-0000000003.job.damaged"));
}

// The spooler took the job but the answer was lost: asked for it by name,
// the spooler has it, so it is not sent again.
TEST_F(SpoolQueueOnDisk, AJobWhoseAnswerWasLostIsNotSentTwice) {
    spooler->answers_to_lose = 1;
    start(spool);
    queue->submit("receipt", "once", "TRX-9");
    queue->submit("receipt", "next", "TRX-10");
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:once", "receipt:next"}));
    EXPECT_EQ(messages.all().size(), 1u) << said();  // the wait, said once
}

TEST_F(SpoolQueueOnDisk, ADiskThatTakesNothingIsSaidOnceAndJobsPrintFromMemory) {
    std::ofstream(dir / "file") << "not a folder";
    spooler->down = true;
    start(dir / "file/spool");
    std::atomic<int> kept{0};
    for (const char* job : {"1", "2"}) {
        queue->submit("receipt", job, "TRX");
        queue->after_kept([&] { ++kept; });
    }
    ASSERT_TRUE(eventually([&] { return kept == 2; }));
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:1", "receipt:2"}));
    const std::string text = said();
    const std::string disk = "Receipts cannot be kept on disk (";
    EXPECT_NE(text.find(disk + "cannot make the spool folder"), std::string::npos) << text;
    EXPECT_EQ(text.find(disk), text.rfind(disk)) << text;
}

// A job for the default printer learns its printer when it is sent, so an
// outage at queueing time decides nothing; a call made in turn runs once,
// between the jobs around it.
TEST_F(SpoolQueueTest, TheDefaultPrinterIsAskedForAtSendingAndCallsKeepTheirTurn) {
    spooler->down = true;
    queue->submit("receipt", "1");
    queue->submit("", "2");
    queue->call_in_turn([this] { spooler->mark("call"); });
    queue->submit("receipt", "3");
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (spooler->attempts() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:1", "kitchen:2", "call", "receipt:3"}));
    EXPECT_EQ(messages.all().size(), 1u);  // the outage, once
}

TEST_F(SpoolQueueTest, NoDefaultPrinterOrACallThatFailsIsSaidAndTheNextJobPrints) {
    spooler->has_default = false;
    queue->submit("", "lost");
    queue->call_in_turn([] { throw std::runtime_error("The image library failed"); });
    queue->submit("receipt", "next");
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:next"});
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("no default printer"), std::string::npos) << said[0];
    EXPECT_EQ(said[1], "The image library failed");
}

// At the program's end: a receipt the spooler is slow to take is waited for
// past the idle time; one a spooler that is down cannot take is not.
TEST_F(SpoolQueueTest, TheEndWaitsForASlowSpoolerButNotForOneThatIsDown) {
    std::atomic<bool> sending{false};
    queue->call_in_turn([&] {
        sending = true;
        std::this_thread::sleep_for(300ms);  // far longer than the idle time below
    });
    queue->submit("receipt", "after");
    ASSERT_TRUE(eventually([&] { return sending.load(); }));
    EXPECT_TRUE(queue->wait_while_printing(20ms, 30s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:after"});

    spooler->down = true;
    queue->submit("receipt", "kept");
    EXPECT_FALSE(queue->wait_while_printing(20ms, 30s));
    EXPECT_EQ(spooler->printed().size(), 1u);
}

}  // namespace
}  // namespace nt
