// The print queue against a real CUPS scheduler that stops, starts again,
// and refuses jobs at its job limit: every job still reaches the printer
// emulator once, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "cutting_proxy.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_dir.h"
#include "demo/printer_emulator.h"
#include "demo/private_cupsd.h"
#include "tests/support/run_program.h"
#include "tunnel/devices/cups_spooler.h"
#include "tunnel/devices/cups_watch.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/spool_queue.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

class CupsSpoolQueue : public ::testing::Test {
protected:
    void start(const std::string& extra_conf = "") {
        cupsd = std::make_unique<test::PrivateCupsd>(extra_conf);
        if (!cupsd->failure().empty()) return;
        setenv("CUPS_SERVER", cupsd->socket_path().c_str(), 1);
        cupsd->add_raw_queue("receipt", printer.port());
        // A thread of its own reads CUPS_SERVER afresh.
        queue = std::make_unique<SpoolQueue>(spooler, SpoolRetry{50ms, 200ms, 60s});
        listen(*queue);
    }
    void listen(SpoolQueue& listened) {
        listened.set_reporter([this](const QueueNotice& notice) {
            std::lock_guard lock(mutex);
            messages.push_back(notice.message);
        });
    }
    void TearDown() override {
        queue.reset();
        cupsd.reset();
    }
    bool said(const std::string& part) {
        return test::eventually([&] {
            std::lock_guard lock(mutex);
            for (const auto& m : messages)
                if (m.find(part) != std::string::npos) return true;
            return false;
        });
    }
    std::vector<std::string> said_all() {
        std::lock_guard lock(mutex);
        return messages;
    }
    void lp_command(const std::string& program) {
        auto result = test::run_program({program, "receipt"}, {{"CUPS_SERVER", cupsd->socket_path()}});
        ASSERT_EQ(result.exit_code, 0) << program << ": " << result.err;
    }

    test::ReceiptPrinterEmulator printer;
    std::unique_ptr<test::PrivateCupsd> cupsd;
    CupsSpooler spooler;
    std::unique_ptr<SpoolQueue> queue;
    std::mutex mutex;
    std::vector<std::string> messages;
};

TEST_F(CupsSpoolQueue, JobsQueuedWhileTheSchedulerIsStoppedPrintOnceInOrderWhenItIsBack) {
    start();
    NT_REQUIRE_CUPSD(*cupsd);
    queue->submit({"receipt", "1"});
    queue->submit({"receipt", "2"});
    // Printed before the stop: a job cut off at the printer is the scheduler's to print again.
    ASSERT_EQ(printer.wait_for_jobs(2).size(), 2u) << cupsd->log_tail();
    cupsd->stop();
    for (const char* job : {"3", "4", "5"}) queue->submit({"receipt", job});
    // Said in words a shop worker knows, not as a bare system error.
    ASSERT_TRUE(said("the print spooler is not running")) << ::testing::PrintToString(said_all());
    ASSERT_NO_THROW(cupsd->start());
    queue->submit({"receipt", "6"});
    ASSERT_TRUE(queue->wait_until_empty(30s)) << cupsd->log_tail();
    // One more would show a job printed twice.
    auto jobs = printer.wait_for_jobs(7, 3s);
    EXPECT_EQ(jobs, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"})) << cupsd->log_tail();
    EXPECT_EQ(said_all().size(), 1u) << ::testing::PrintToString(said_all());
}

// A burst meets the scheduler's job limit while the queue is held: the
// refused job waits its turn instead of being lost.
TEST_F(CupsSpoolQueue, AJobRefusedAtTheJobLimitIsSentAgainWhenThereIsRoom) {
    start("MaxJobs 2\n");
    NT_REQUIRE_CUPSD(*cupsd);
    lp_command("cupsdisable");
    for (const char* job : {"a", "b", "c", "d"}) queue->submit({"receipt", job});
    ASSERT_TRUE(said("Too many active jobs")) << ::testing::PrintToString(said_all()) << cupsd->log_tail();
    lp_command("cupsenable");
    ASSERT_TRUE(queue->wait_until_empty(30s)) << cupsd->log_tail();
    auto jobs = printer.wait_for_jobs(5, 3s);
    EXPECT_EQ(jobs, (std::vector<std::string>{"a", "b", "c", "d"})) << cupsd->log_tail();
}

TEST_F(CupsSpoolQueue, APrinterTheSchedulerDoesNotKnowIsOneErrorAtOnce) {
    start();
    NT_REQUIRE_CUPSD(*cupsd);
    queue->submit({"Front Desk", "lost"});
    queue->submit({"receipt", "next"});
    ASSERT_TRUE(queue->wait_until_empty(30s));
    EXPECT_EQ(said_all(), std::vector<std::string>{
                              "Printer \"Front Desk\" is not installed; the installed printers are \"receipt\""});
    EXPECT_EQ(printer.wait_for_jobs(1), std::vector<std::string>{"next"});
}

// The connection is cut after the scheduler took a step of the job and
// before its answer came: Create-Job's (a job without its bytes, which never
// prints) or Send-Document's (asked for by its number, it is there). Either
// way the receipt prints once.
TEST_F(CupsSpoolQueue, AJobWhoseAnswerIsCutAfterTheSchedulerTookItPrintsOnce) {
    for (const int step : {0, 1}) {
        SCOPED_TRACE(step == 0 ? "Create-Job" : "Send-Document");
        test::ReceiptPrinterEmulator step_printer;
        cupsd = std::make_unique<test::PrivateCupsd>();
        NT_REQUIRE_CUPSD(*cupsd);
        cupsd->add_raw_queue("receipt", step_printer.port());
        test::CuttingProxy proxy(cupsd->socket_path());
        ASSERT_GT(proxy.port(), 0);
        setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
        test::TempDir state;
        ReceiptJournal journal(state / "journal.sqlite");
        SpoolQueue queue(spooler, journal, "RIV-TEST", SpoolRetry{50ms, 200ms, 60s});
        {
            std::lock_guard lock(mutex);
            messages.clear();
        }
        listen(queue);
        proxy.cut_next_print_answer(step);
        queue.submit({"receipt", "once", "TRX-1"});
        ASSERT_TRUE(queue.wait_until_empty(30s)) << cupsd->log_tail();
        EXPECT_EQ(proxy.cuts(), 1);
        queue.submit({"receipt", "next", "TRX-2"});
        ASSERT_TRUE(queue.wait_until_empty(30s)) << cupsd->log_tail();
        // One more would show a job printed twice.
        EXPECT_EQ(step_printer.wait_for_jobs(3, 3s), (std::vector<std::string>{"once", "next"})) << cupsd->log_tail();
        const auto said = said_all();
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_NE(said[0].find("closed the connection before it answered"), std::string::npos) << said[0];
        EXPECT_EQ(journal.find("TRX-1").at(0).state, ReceiptState::AtSpooler);
    }
}

// The scheduler is killed in the middle of a burst, losing what it had not
// saved: every receipt still reaches the paper, and each row ends printed.
TEST_F(CupsSpoolQueue, ASchedulerKilledMidBurstLosesNoReceipt) {
    cupsd = std::make_unique<test::PrivateCupsd>();
    NT_REQUIRE_CUPSD(*cupsd);
    setenv("CUPS_SERVER", cupsd->socket_path().c_str(), 1);
    cupsd->add_raw_queue("receipt", printer.port());
    // Stopped once in order, so that the queue itself is on disk before the crash.
    cupsd->stop();
    ASSERT_NO_THROW(cupsd->start());
    test::TempDir state;
    ReceiptJournal journal(state / "journal.sqlite");
    CupsWatch watch{100ms, 5000ms, 60s};
    SpoolQueue queue(spooler, journal, "RIV-TEST", SpoolRetry{50ms, 200ms, 60s});
    queue.set_watch(&watch);
    listen(queue);
    constexpr int kReceipts = 40;
    for (int i = 0; i < kReceipts; ++i) queue.submit({"receipt", "receipt " + std::to_string(i), "TRX-" + std::to_string(i)});
    ASSERT_GE(printer.wait_for_jobs(5).size(), 5u) << cupsd->log_tail();
    cupsd->crash();
    ASSERT_NO_THROW(cupsd->start());
    ASSERT_TRUE(queue.wait_until_empty(60s)) << cupsd->log_tail();
    ASSERT_TRUE(test::eventually([&] { return journal.in_care().empty(); }, 60s))
        << [&] {
               std::string left;
               for (const auto& r : journal.in_care())
                   left += r.kode + " job " + std::to_string(r.spooler_job_id.value_or(0)) + "; ";
               return left;
           }() << " still in care\n" << cupsd->log_tail();
    // A job cut off at the printer by the crash is the scheduler's to print again: at least once each.
    const auto missing = [&] {
        const auto jobs = printer.wait_for_jobs(0, 0s);
        std::vector<std::string> lost;
        for (int i = 0; i < kReceipts; ++i) {
            const std::string bytes = "receipt " + std::to_string(i);
            if (std::find(jobs.begin(), jobs.end(), bytes) == jobs.end()) lost.push_back(bytes);
        }
        return lost;
    };
    EXPECT_TRUE(test::eventually([&] { return missing().empty(); }, 30s))
        << ::testing::PrintToString(missing()) << "\n" << cupsd->log_tail();
    for (int i = 0; i < kReceipts; ++i) {
        const JournalReceipt row = journal.find("TRX-" + std::to_string(i)).at(0);
        EXPECT_EQ(row.state, ReceiptState::Printed) << row.kode << ": " << row.reason;
    }
}

}  // namespace
}  // namespace nt
