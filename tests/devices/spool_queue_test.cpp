// The print queue between an acknowledged request and the spooler: what a
// spooler that is down, full or refusing does to the jobs, and what the
// user is told. A scripted spooler stands in; the real one is in
// cups_spool_queue_test.cpp.
#include "tunnel/devices/spool_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/queued_spooler.h"
#include "tunnel/devices/receipt_output.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

// Takes jobs on "receipt" and "kitchen" unless told it is down; counts
// every attempt. Safe to read from the test while the queue's thread works.
// "kitchen" is its default printer unless told it has none.
class ScriptedSpooler : public PrinterSpooler {
public:
    std::atomic<bool> down{false};
    std::atomic<bool> has_default{true};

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
    void begin_raw_job_on(const std::string& printer) override { open_ = printer + ":"; }
    void write_job_data(std::string_view bytes) override { open_ += bytes; }
    void end_raw_job() override {
        std::lock_guard lock(mutex_);
        printed_.push_back(open_);
    }
    void abort_raw_job() noexcept override { open_.clear(); }

private:
    std::mutex mutex_;
    std::vector<std::string> printed_;
    std::string open_;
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

}  // namespace
}  // namespace nt
