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
#include <set>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/job_store.h"
#include "tunnel/devices/spool_file.h"
#include "tunnel/devices/spool_folder.h"

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/printer_choice.h"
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
    // Refuses each job once, as a busy spooler at its job limit does.
    std::atomic<bool> busy{false};
    // Holds a job being sent until let go; `sending` while it does.
    std::atomic<bool> held{false};
    std::atomic<bool> sending{false};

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

    std::optional<int> submit(const PrinterJob& job) override {
        if (down) throw SpoolerUnavailable("the print spooler is not running (test)");
        sending = true;
        while (held) std::this_thread::sleep_for(1ms);
        sending = false;
        std::lock_guard lock(mutex_);
        if (busy && refused_.insert(job.name + job.bytes).second)
            throw SpoolerUnavailable("Cannot print on \"" + job.printer + "\": Too many active jobs (test)");
        printed_.push_back(job.printer + ":" + job.bytes);
        names_.push_back(job.printer + ":" + job.name);
        if (answers_to_lose > 0) {
            --answers_to_lose;
            throw SpoolerUnavailable("the print spooler (test) closed the connection before it answered");
        }
        return static_cast<int>(printed_.size());
    }

private:
    std::mutex mutex_;
    std::vector<std::string> printed_;
    std::vector<std::string> names_;
    std::set<std::string> refused_;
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
        queue = std::make_unique<SpoolQueue>(*spooler, SpoolRetry{5ms, 20ms, give_up()});
        queue->set_reporter([this](const std::string& m) { messages.add(m); });
    }
    virtual std::chrono::milliseconds give_up() const { return 5s; }

    std::unique_ptr<ScriptedSpooler> owned = std::make_unique<ScriptedSpooler>();
    ScriptedSpooler* spooler = owned.get();
    Messages messages;
    std::unique_ptr<SpoolQueue> queue;
};

TEST_F(SpoolQueueTest, JobsWaitForASpoolerThatIsDownAndPrintOnceInOrderWhenItIsBack) {
    spooler->down = true;
    for (const char* bytes : {"1", "2", "3"}) queue->submit({"receipt", bytes});
    queue->submit({"kitchen", "4"});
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
    queue->submit({"receipt", "5"});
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
    queue->submit({"receipt", "late"});
    ASSERT_TRUE(queue->wait_until_empty(5s));
    spooler->down = false;
    queue->submit({"receipt", "next"});
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:next"});
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("A receipt for \"receipt\" was not printed"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("not running"), std::string::npos) << said[1];
    EXPECT_NE(said[1].find("tried for 150 ms"), std::string::npos) << said[1];
}

// A spooler at its job limit that takes each job at the second try is one
// fault while the queue works through the burst, said once.
TEST_F(SpoolQueueTest, APassingFaultIsSaidOnceWhileItLasts) {
    spooler->busy = true;
    for (const char* bytes : {"1", "2", "3", "4", "5"}) queue->submit({"receipt", bytes});
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:1", "receipt:2", "receipt:3", "receipt:4",
                                                            "receipt:5"}));
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("Too many active jobs"), std::string::npos) << said[0];
}

class SpoolQueueGivingUpAfterASecond : public SpoolQueueTest {
protected:
    std::chrono::milliseconds give_up() const override { return 1s; }
};

// A job that waited in line longer than the give-up time, behind one the
// spooler was slow to take, is not given up at its first refusal: the
// time counts from there.
TEST_F(SpoolQueueGivingUpAfterASecond, TheTimeToGiveUpCountsFromTheFirstRefusal) {
    spooler->held = true;
    const auto queued = std::chrono::steady_clock::now();
    queue->submit({"receipt", "slow"});
    queue->submit({"receipt", "behind"});
    ASSERT_TRUE(eventually([&] { return spooler->sending.load(); }));
    // Longer in line than the give-up time before the spooler is asked for it.
    std::this_thread::sleep_until(queued + give_up() + 200ms);
    spooler->down = true;
    spooler->held = false;
    ASSERT_TRUE(eventually([&] { return !messages.all().empty(); }));
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:slow", "receipt:behind"}));
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("kept"), std::string::npos) << said[0];
}

// Records what it is given to follow.
class RecordingWatch : public SpoolerWatch {
public:
    void set_reporter(Reporter) override {}
    void follow(const std::string& printer, int, const std::string& receipt) override {
        std::lock_guard lock(mutex_);
        followed_.push_back(printer + ":" + receipt);
    }
    std::vector<std::string> followed() {
        std::lock_guard lock(mutex_);
        return followed_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> followed_;
};

// A sale's drawer kick is no second receipt: only the receipt is followed
// to the paper, and a sale whose jobs both fail is told once.
TEST_F(SpoolQueueTest, ASaleIsOneReceiptToFollowAndOneFaultToTell) {
    RecordingWatch watch;
    queue->set_watch(&watch);
    queue->submit({"receipt", "R1", "TRX-1", JobKind::Receipt});
    queue->submit({"receipt", "\x07", "TRX-1", JobKind::DrawerKick});
    queue->submit({"Front Desk", "R2", "TRX-2", JobKind::Receipt});
    queue->submit({"Front Desk", "\x07", "TRX-2", JobKind::DrawerKick});
    queue->submit({"kitchen", "\x07", "TRX-3", JobKind::DrawerKick});
    ASSERT_TRUE(queue->wait_until_empty(5s));
    queue->set_watch(nullptr);
    EXPECT_EQ(watch.followed(), std::vector<std::string>{"receipt:TRX-1"});
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:R1", "receipt:\x07", "kitchen:\x07"}));
    const auto said = messages.all();
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("Printer \"Front Desk\" is not installed"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("sale \"TRX-2\""), std::string::npos) << said[0];
}

TEST_F(SpoolQueueTest, AFailureThatWillNotPassIsSaidAtOnceWithoutRetrying) {
    queue->submit({"Front Desk", "lost"});
    queue->submit({"receipt", "next"});
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:next"});
    EXPECT_EQ(spooler->attempts(), 2);
    EXPECT_EQ(messages.all(), std::vector<std::string>{
                                  "Printer \"Front Desk\" is not installed; the installed printers are \"receipt\", "
                                  "\"kitchen\""});
}

// What a print request hands over: the receipt and the printer's drawer
// kick in that order, each a job of its own kind with the sale's code; a
// name not in the start-up list refused at once, and any name taken when
// the list could not be had.
TEST_F(SpoolQueueTest, AReceiptAndItsDrawerKickAreQueuedInOrder) {
    PrinterChoice listed(std::vector<std::string>{"receipt", "kitchen"}, {});
    DeviceSettings settings;
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "7";
    ReceiptOutput output(*queue, listed, settings, std::string("/nonexistent"));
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

    PrinterChoice unlisted(std::nullopt, [] () -> std::vector<std::string> {
        throw SpoolerUnavailable("the print spooler is not running (test)");
    });
    EXPECT_EQ(unlisted.choose("Front Desk"), "Front Desk");
    EXPECT_EQ(unlisted.current(), "Front Desk");
}

// Any store will do: one held in memory, as a journal would hold the jobs.
class MemoryJobStore : public JobStore {
public:
    std::string where() const override { return "memory"; }
    void open() override {}
    std::string key_of(long long run_ms, uint64_t sequence) const override {
        return std::to_string(run_ms) + "/" + std::to_string(sequence);
    }
    void keep(const std::vector<StoredJob>& jobs) override {
        std::lock_guard lock(mutex_);
        for (const StoredJob& job : jobs) kept_.push_back(job);
    }
    void forget(const std::string& key) noexcept override {
        std::lock_guard lock(mutex_);
        std::erase_if(kept_, [&](const StoredJob& job) { return job.key == key; });
    }
    Earlier left_earlier(long long run_ms) override {
        std::lock_guard lock(mutex_);
        Earlier earlier;
        for (const StoredJob& job : kept_)
            if (!job.key.starts_with(std::to_string(run_ms) + "/")) earlier.jobs.push_back(job);
        return earlier;
    }
    std::vector<std::string> keys() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> keys;
        for (const StoredJob& job : kept_) keys.push_back(job.key);
        return keys;
    }

private:
    std::mutex mutex_;
    std::vector<StoredJob> kept_;
};

TEST(SpoolQueueStore, JobsLeftInTheStorePrintFirstAndEachIsForgottenOncePrinted) {
    ScriptedSpooler spooler;
    spooler.down = true;
    auto owned = std::make_unique<MemoryJobStore>();
    MemoryJobStore& store = *owned;
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    store.keep({{PrinterJob{"receipt", "left", "TRX-0", JobKind::Receipt, "earlier-1"}, now, 1, "earlier/1"}});
    SpoolQueue queue(spooler, std::move(owned), "RIV-TEST", SpoolRetry{5ms, 20ms, 5s});
    queue.submit({"kitchen", "new", "TRX-1"});
    std::atomic<bool> kept{false};
    queue.after_kept([&] { kept = true; });
    ASSERT_TRUE(eventually([&] { return kept.load(); }));
    EXPECT_EQ(store.keys().size(), 2u);
    spooler.down = false;
    ASSERT_TRUE(queue.wait_until_empty(5s));
    EXPECT_EQ(spooler.printed(), (std::vector<std::string>{"receipt:left", "kitchen:new"}));
    EXPECT_TRUE(eventually([&] { return store.keys().empty(); })) << ::testing::PrintToString(store.keys());
}

// The same queue keeping its jobs in a spool folder.
class SpoolQueueOnDisk : public ::testing::Test {
protected:
    void start(const std::string& folder, std::chrono::milliseconds give_up = 5s) {
        queue = std::make_unique<SpoolQueue>(*spooler, SpoolDisk{folder, "RIV-TEST"},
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
    std::unique_ptr<ScriptedSpooler> spooler_owned = std::make_unique<ScriptedSpooler>();
    ScriptedSpooler* spooler = spooler_owned.get();
    Messages messages;
    std::unique_ptr<SpoolQueue> queue;
};

TEST_F(SpoolQueueOnDisk, AJobIsOnDiskBeforeItIsAcknowledgedAndGoneOncePrinted) {
    spooler->down = true;
    start(spool);
    queue->submit({"receipt", "R1", "TRX-1"});
    queue->submit({"receipt", "K1", "TRX-1"});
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
        queue->submit({"receipt", "job " + std::to_string(i), "TRX-" + std::to_string(i)});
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
    queue->submit({"receipt", "now", "NOW-1"});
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
    queue->submit({"receipt", "once", "TRX-9"});
    queue->submit({"receipt", "next", "TRX-10"});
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
        queue->submit({"receipt", job, "TRX"});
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
    queue->submit({"receipt", "1"});
    queue->submit({"", "2"});
    queue->call_in_turn([this] { spooler->mark("call"); });
    queue->submit({"receipt", "3"});
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (spooler->attempts() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:1", "kitchen:2", "call", "receipt:3"}));
    EXPECT_EQ(messages.all().size(), 1u);  // the outage, once
}

TEST_F(SpoolQueueTest, NoDefaultPrinterOrACallThatFailsIsSaidAndTheNextJobPrints) {
    spooler->has_default = false;
    queue->submit({"", "lost"});
    queue->call_in_turn([] { throw std::runtime_error("The image library failed"); });
    queue->submit({"receipt", "next"});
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
    queue->submit({"receipt", "after"});
    ASSERT_TRUE(eventually([&] { return sending.load(); }));
    EXPECT_TRUE(queue->wait_while_printing(20ms, 30s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:after"});

    spooler->down = true;
    queue->submit({"receipt", "kept"});
    EXPECT_FALSE(queue->wait_while_printing(20ms, 30s));
    EXPECT_EQ(spooler->printed().size(), 1u);
}

}  // namespace
}  // namespace nt
