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
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/sqlite_db.h"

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
    // What find_job answers, by number; none: cannot tell.
    std::map<int, std::optional<JobLookup>> lookups;
    std::optional<JobLookup> find_job(const std::string&, int job_id) override {
        const auto found = lookups.find(job_id);
        return found == lookups.end() ? std::nullopt : found->second;
    }
    // Two steps: told the job's number before its bytes are taken.
    std::function<void(int)> on_created;
    std::optional<int> submit_in_steps(const PrinterJob& job, const std::function<void(int)>& created) override {
        if (down) throw SpoolerUnavailable("the print spooler is not running (test)");
        int next = 0;
        {
            std::lock_guard lock(mutex_);
            next = static_cast<int>(printed_.size()) + 1;
        }
        created(next);
        if (on_created) on_created(next);
        return submit(job);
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
        queue->set_reporter([this](const QueueNotice& n) { messages.add(n.message); });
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
    void follow_job(FollowedJob job) override {
        follow(job.printer, job.job_id, job.receipt);
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    std::vector<std::string> followed() {
        std::lock_guard lock(mutex_);
        return followed_;
    }
    std::vector<FollowedJob> jobs() {
        std::lock_guard lock(mutex_);
        return jobs_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> followed_;
    std::vector<FollowedJob> jobs_;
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

// The same queue keeping its receipts in a journal.
class SpoolQueueInJournal : public ::testing::Test {
protected:
    void start(std::chrono::milliseconds give_up = 5s) {
        queue = std::make_unique<SpoolQueue>(*spooler, *journal, "RIV-TEST", SpoolRetry{5ms, 20ms, give_up});
        queue->set_watch(&watch);
        queue->set_reporter([this](const QueueNotice& n) {
            std::lock_guard lock(notices_mutex);
            notices.push_back(n);
            messages.add(n.message);
        });
    }
    std::string said() {
        std::string all;
        for (const auto& m : messages.all()) all += m + "\n";
        return all;
    }
    std::vector<QueueNotice> notices_said() {
        std::lock_guard lock(notices_mutex);
        return notices;
    }
    JournalReceipt row(const std::string& kode) {
        const auto rows = journal->find(kode);
        return rows.empty() ? JournalReceipt{} : rows.front();
    }
    bool row_becomes(const std::string& kode, ReceiptState state) {
        return eventually([&] { return row(kode).state == state; });
    }
    static JournalReceipt sale(const std::string& kode, const std::string& bytes, const std::string& kick = "") {
        JournalReceipt r;
        r.request_id = "REQ-" + kode;
        r.kode = kode;
        r.template_name = "STANDART";
        r.printer = "receipt";
        r.job = bytes;
        r.drawer_kick = kick;
        return r;
    }
    static long long now_ms(std::chrono::milliseconds ago = 0ms) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch() - ago).count();
    }

    test::TempDir dir;
    std::unique_ptr<ReceiptJournal> journal = std::make_unique<ReceiptJournal>(dir / "journal.sqlite");
    std::unique_ptr<ScriptedSpooler> spooler_owned = std::make_unique<ScriptedSpooler>();
    ScriptedSpooler* spooler = spooler_owned.get();
    RecordingWatch watch;
    Messages messages;
    std::mutex notices_mutex;
    std::vector<QueueNotice> notices;
    std::unique_ptr<SpoolQueue> queue;
};

// Kept before it is acknowledged, at the spooler with the spooler's number
// (on disk before its bytes went), and printed once the watch says so.
TEST_F(SpoolQueueInJournal, AReceiptLeavesTheJournalsCareOnlyOnPaper) {
    spooler->down = true;
    start();
    std::mutex mutex;
    std::vector<JournalReceipt> settled;
    queue->submit_receipt(sale("TRX-1", "R1", "K1"), [&](const JournalReceipt& r) {
        std::lock_guard lock(mutex);
        settled.push_back(r);
    });
    JournalReceipt kept;
    std::atomic<bool> acknowledged{false};
    queue->after_kept([&] {
        kept = row("TRX-1");
        acknowledged = true;
    });
    ASSERT_TRUE(eventually([&] { return acknowledged.load(); }));
    EXPECT_EQ(kept.state, ReceiptState::Kept);
    EXPECT_EQ(kept.request_id, "REQ-TRX-1");
    EXPECT_EQ(kept.template_name, "STANDART");
    EXPECT_EQ(kept.job, "R1");
    EXPECT_EQ(kept.drawer_kick, "K1");
    EXPECT_EQ(kept.job_name.rfind("RIV-TEST-", 0), 0u) << kept.job_name;

    std::optional<JournalReceipt> when_created;
    spooler->on_created = [&](int) { when_created = row("TRX-1"); };
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:R1", "receipt:K1"}));
    ASSERT_TRUE(when_created);
    EXPECT_EQ(when_created->state, ReceiptState::AtSpooler);
    EXPECT_EQ(when_created->spooler_job_id, std::optional<int64_t>(1));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].state, ReceiptState::AtSpooler);
        EXPECT_EQ(settled[0].spooler_job_id, std::optional<int64_t>(1));
    }
    EXPECT_TRUE(row_becomes("TRX-1", ReceiptState::AtSpooler));
    const auto followed = watch.jobs();
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].job_name, kept.job_name);
    EXPECT_EQ(followed[0].receipt, "TRX-1");
    followed[0].ended({JobEnd::Kind::Printed, ""});
    EXPECT_TRUE(row_becomes("TRX-1", ReceiptState::Printed));
    EXPECT_EQ(messages.all().size(), 1u) << said();  // the wait, said once
}

// Requests that come while a commit runs share the next one, and their
// acknowledgements keep the order of the requests.
TEST_F(SpoolQueueInJournal, ABurstSharesCommitsAndIsAcknowledgedInOrder) {
    spooler->down = true;  // the receipts stay in care meanwhile
    start();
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
    EXPECT_EQ(journal->in_care().size(), size_t{kRequests});
    // Nothing waits for the disk now: at once, on this thread.
    bool at_once = false;
    queue->after_kept([&] { at_once = true; });
    EXPECT_TRUE(at_once);
    // While they wait their bytes are the journal's to hold; each prints whole, in order.
    spooler->down = false;
    ASSERT_TRUE(queue->wait_until_empty(10s));
    std::vector<std::string> expected;
    for (int i = 0; i < kRequests; ++i) expected.push_back("receipt:job " + std::to_string(i));
    EXPECT_EQ(spooler->printed(), expected);
}

// What a crash or a power cut left in care: kept receipts print first
// while young, older ones are given up and told with their sale; one at the
// spooler is asked for by its number and printed, followed, sent again or,
// where the spooler cannot tell, unconfirmed and told, never sent.
TEST_F(SpoolQueueInJournal, WhatAnEarlierRunLeftInCareIsTakenUpFirst) {
    struct Left {
        const char* kode;
        ReceiptState state;
        std::optional<int64_t> job_id;
        std::chrono::milliseconds age;
        std::optional<JobLookup> lookup;
        ReceiptState becomes;
    };
    const JobLookup completed{true, JobReport{kJobCompleted, {}, {}}, "", false};
    const JobLookup pending{true, JobReport{kJobPending, {}, {}}, "", false};
    const JobLookup unknown{false, {}, "", true};
    const JobLookup reused{true, JobReport{kJobPending, {}, {}}, "another-job", true};
    const JobLookup canceled{true, JobReport{kJobCanceled, {}, {}}, "", false};
    const std::vector<Left> left = {
        {"NEW-1", ReceiptState::Kept, {}, 20s, {}, ReceiptState::AtSpooler},
        {"OLD-7", ReceiptState::Kept, {}, 10min, {}, ReceiptState::GivenUp},
        {"DONE-1", ReceiptState::Kept, {}, 9min, {}, ReceiptState::Printed},  // the spooler has it by name
        {"AT-DONE", ReceiptState::AtSpooler, 11, 1min, completed, ReceiptState::Printed},
        {"AT-WAIT", ReceiptState::AtSpooler, 12, 1min, pending, ReceiptState::AtSpooler},
        {"AT-LOST", ReceiptState::AtSpooler, 13, 1min, unknown, ReceiptState::AtSpooler},
        {"AT-REUSED", ReceiptState::AtSpooler, 14, 1min, reused, ReceiptState::AtSpooler},
        {"AT-GONE", ReceiptState::AtSpooler, 15, 1min, canceled, ReceiptState::Failed},
        {"AT-DOUBT", ReceiptState::AtSpooler, 16, 1min, {}, ReceiptState::Unconfirmed},
    };
    std::vector<JournalReceipt> rows;
    for (const Left& l : left) {
        JournalReceipt r = sale(l.kode, std::string("bytes of ") + l.kode, "kick");
        r.job_name = std::string("earlier-") + l.kode;
        r.received_ms = now_ms(l.age);
        r.state = l.state;
        r.spooler_job_id = l.job_id;
        if (l.job_id) spooler->lookups[static_cast<int>(*l.job_id)] = l.lookup;
        rows.push_back(r);
    }
    ASSERT_EQ(journal->keep(rows).commit->wait(), std::nullopt);
    spooler->already_holds("receipt", "earlier-DONE-1");
    start(2min);
    queue->submit_receipt(sale("NOW-1", "now"));
    ASSERT_TRUE(queue->wait_until_empty(5s));

    // The young kept one with its kick; the lost ones without theirs, which went already.
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:bytes of NEW-1", "receipt:kick",
                                                            "receipt:bytes of AT-LOST", "receipt:bytes of AT-REUSED",
                                                            "receipt:now"}));
    for (const Left& l : left) EXPECT_TRUE(row_becomes(l.kode, l.becomes)) << l.kode;
    EXPECT_NE(row("AT-LOST").spooler_job_id, std::optional<int64_t>(13));
    const auto followed = watch.jobs();
    ASSERT_EQ(followed.size(), 5u);  // NEW-1, AT-WAIT, AT-LOST, AT-REUSED, NOW-1
    EXPECT_EQ(followed[1].receipt, "AT-WAIT");
    EXPECT_EQ(followed[1].job_id, 12);

    const std::string text = said();
    EXPECT_EQ(text.find("DONE-1\""), std::string::npos) << text;
    EXPECT_EQ(text.find("AT-WAIT"), std::string::npos) << text;
    EXPECT_EQ(text.find("AT-LOST"), std::string::npos) << text;
    std::vector<std::string> offered;
    for (const QueueNotice& n : notices_said())
        if (n.offer_reprint) offered.push_back(n.kode);
    EXPECT_EQ(offered, (std::vector<std::string>{"OLD-7", "AT-GONE", "AT-DOUBT"})) << text;
    EXPECT_NE(text.find("The receipt of sale \"OLD-7\" ("), std::string::npos) << text;
    EXPECT_NE(text.find("print it again"), std::string::npos) << text;
    EXPECT_NE(text.find("sale \"AT-DOUBT\""), std::string::npos) << text;
    EXPECT_NE(text.find("cannot say whether it printed"), std::string::npos) << text;
    EXPECT_NE(row("OLD-7").reason.find("too old"), std::string::npos) << row("OLD-7").reason;
}

// The spooler took the job but the answer was lost: asked for it by name,
// the spooler has it, so it is not sent again.
TEST_F(SpoolQueueInJournal, AJobWhoseAnswerWasLostIsNotSentTwice) {
    spooler->answers_to_lose = 1;
    start();
    queue->submit({"receipt", "once", "TRX-9"});
    queue->submit({"receipt", "next", "TRX-10"});
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), (std::vector<std::string>{"receipt:once", "receipt:next"}));
    EXPECT_EQ(messages.all().size(), 1u) << said();  // the wait, said once
    EXPECT_TRUE(row_becomes("TRX-9", ReceiptState::AtSpooler));
}

// What the watch learns: a job the spooler lost is sent again, one it gave
// up is failed with the reason.
TEST_F(SpoolQueueInJournal, AJobTheSpoolerLostIsSentAgainAndOneItGaveUpFails) {
    start();
    queue->submit_receipt(sale("TRX-L", "lost once"));
    queue->submit_receipt(sale("TRX-C", "canceled"));
    ASSERT_TRUE(queue->wait_until_empty(5s));
    ASSERT_TRUE(eventually([&] { return watch.jobs().size() == 2; }));
    watch.jobs()[0].ended({JobEnd::Kind::Lost, ""});
    watch.jobs()[1].ended({JobEnd::Kind::NotPrinted, "the receipt \"TRX-C\" was canceled"});
    ASSERT_TRUE(eventually([&] { return watch.jobs().size() == 3; }));
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(),
              (std::vector<std::string>{"receipt:lost once", "receipt:canceled", "receipt:lost once"}));
    EXPECT_EQ(row("TRX-L").spooler_job_id, std::optional<int64_t>(3));
    EXPECT_TRUE(row_becomes("TRX-C", ReceiptState::Failed));
    EXPECT_EQ(row("TRX-C").reason, "the receipt \"TRX-C\" was canceled");
}

// A journal that cannot keep the receipt (another writer holds it): the
// acknowledgement still goes, the receipt prints from memory and is named.
TEST_F(SpoolQueueInJournal, AReceiptTheJournalCannotKeepPrintsFromMemoryAndIsNamed) {
    start();
    std::atomic<bool> acknowledged{false};
    {
        SqliteDb other(dir / "journal.sqlite", SqliteDb::Mode::ReadWriteCreate);
        other.exec("BEGIN IMMEDIATE");
        queue->submit_receipt(sale("TRX-M", "from memory"));
        queue->after_kept([&] { acknowledged = true; });
        ASSERT_TRUE(eventually([&] { return acknowledged.load(); }));
        other.exec("ROLLBACK");
    }
    ASSERT_TRUE(queue->wait_until_empty(5s));
    EXPECT_EQ(spooler->printed(), std::vector<std::string>{"receipt:from memory"});
    ASSERT_TRUE(eventually([&] { return said().find("sale \"TRX-M\"") != std::string::npos; })) << said();
    const std::string text = said();
    EXPECT_NE(text.find("printed from memory only"), std::string::npos) << text;
    EXPECT_NE(text.find("receipts cannot be kept in the journal"), std::string::npos) << text;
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
