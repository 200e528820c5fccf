#include "tunnel/shell/spooler_devices.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "tests/support/manual_event_loop.h"
#include "tests/support/memory_spooler.h"

using namespace nt;
using namespace std::chrono_literals;

namespace {

// A spooler that holds every job until the test lets it go, as an offline
// network printer holds the call; or refuses every job.
class GatedSpooler : public MemorySpooler {
public:
    GatedSpooler() : MemorySpooler({"OFFICE", "FORM"}) {}

    std::optional<int> submit(const PrinterJob& job) override {
        {
            std::unique_lock lock(mutex_);
            ++calls_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            if (!refuse_with_.empty()) throw PrinterError(refuse_with_);
        }
        return MemorySpooler::submit(job);
    }
    void open(std::string refuse_with = "") {
        std::lock_guard lock(mutex_);
        open_ = true;
        refuse_with_ = std::move(refuse_with);
        changed_.notify_all();
    }
    void wait_for_call() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return calls_ > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
    bool open_ = false;
    std::string refuse_with_;
};

class SpoolerDevicesTest : public ::testing::Test {
protected:
    SpoolerDevicesTest() {
        devices.set_main_thread([this](std::function<void()> task) { loop.post(std::move(task)); },
                                [this](const std::string& message) { errors.push_back(message); });
    }
    ~SpoolerDevicesTest() override { spooler.open(); }

    ManualEventLoop loop;
    GatedSpooler spooler;
    PrinterChoice choice{std::vector<std::string>{"OFFICE", "FORM"}, [this] { return spooler.printers(); }};
    std::vector<std::string> errors;
    SpoolerDevices devices{spooler, choice, nullptr, ProgramFolders(".")};
};

}  // namespace

TEST_F(SpoolerDevicesTest, AStuckSpoolerDoesNotHoldTheCallerAndGetsTheJobOnceItAnswers) {
    bool rolled = false;
    devices.print_raw("office", "TEST");  // the installed spelling is chosen on the caller's thread
    devices.roll_paper_back("FORM", "\x1b\x6a\x24", [&] { rolled = true; });
    spooler.wait_for_call();  // the spooler has the first job and does not answer

    // The calls above returned while the spooler holds the first; nothing is done yet.
    loop.run_posted();
    EXPECT_FALSE(rolled);
    EXPECT_TRUE(spooler.jobs().empty());

    spooler.open();
    ASSERT_TRUE(loop.run_until([&] { return rolled; }, 30s));
    const std::vector<PrinterJob> jobs = spooler.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].printer, "OFFICE");
    EXPECT_EQ(jobs[0].bytes, "TEST");
    EXPECT_EQ(jobs[0].kind, JobKind::Receipt);
    EXPECT_EQ(jobs[1].printer, "FORM");
    EXPECT_EQ(jobs[1].kind, JobKind::Rollback);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpoolerDevicesTest, AFailureIsShownOnTheMainThreadAndARollbackThatFailedIsNotDone) {
    bool rolled = false;
    devices.roll_paper_back("FORM", "\x1b\x6a\x24", [&] { rolled = true; });
    spooler.open("The printer FORM is offline");
    ASSERT_TRUE(loop.run_until([&] { return !errors.empty(); }, 30s));
    EXPECT_EQ(errors, std::vector<std::string>{"The printer FORM is offline"});
    EXPECT_FALSE(rolled);
}

TEST_F(SpoolerDevicesTest, APrinterThatIsNotInstalledFailsAtOnceWithoutAJob) {
    // Chosen on the caller's thread, so the dialog's own error report shows it.
    EXPECT_THROW(devices.print_raw("NOWHERE", "TEST"), PrinterError);
    spooler.open();
    loop.run_posted();
    EXPECT_TRUE(spooler.jobs().empty());
}
