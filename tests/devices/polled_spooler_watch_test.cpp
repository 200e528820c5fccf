// The polled watch against a spooler of the test's own: each change told
// once, a printer that keeps saying the same while busy, rounds the spooler
// cannot answer, and no question at all while nothing is followed.
#include "tunnel/devices/polled_spooler_watch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

// What the spooler answers, set by the test while the watch asks.
struct SpoolerState {
    std::mutex mutex;
    std::condition_variable changed;
    bool reachable = true;
    std::map<std::string, std::optional<PrinterReport>> printers;  // not here: idle
    std::map<int, std::optional<JobReport>> jobs;                  // not here: printing
    int rounds = 0;
    int questions = 0;
    std::vector<SpoolerNotice> notices;
};

class ScriptedRound : public SpoolerQuestions::Round {
public:
    explicit ScriptedRound(SpoolerState& state) : state_(state) {}
    ~ScriptedRound() override {
        std::lock_guard lock(state_.mutex);
        ++state_.rounds;
        state_.changed.notify_all();
    }
    std::optional<PrinterReport> printer(const std::string& printer) override {
        std::lock_guard lock(state_.mutex);
        ++state_.questions;
        const auto found = state_.printers.find(printer);
        return found == state_.printers.end() ? std::optional<PrinterReport>(PrinterReport{}) : found->second;
    }
    std::optional<JobReport> job(const std::string&, int job_id) override {
        std::lock_guard lock(state_.mutex);
        ++state_.questions;
        const auto found = state_.jobs.find(job_id);
        return found == state_.jobs.end() ? std::optional<JobReport>(JobReport{5, {"job-printing"}, ""}) : found->second;
    }

private:
    SpoolerState& state_;
};

class ScriptedQuestions : public SpoolerQuestions {
public:
    explicit ScriptedQuestions(SpoolerState& state) : state_(state) {}
    std::unique_ptr<Round> begin_round() override {
        {
            std::lock_guard lock(state_.mutex);
            if (!state_.reachable) {
                ++state_.rounds;
                state_.changed.notify_all();
                throw SpoolerUnavailable("the spooler is not running");
            }
        }
        return std::make_unique<ScriptedRound>(state_);
    }

private:
    SpoolerState& state_;
};

PrinterReport printing(std::vector<std::string> reasons = {}, std::string message = "") {
    return {4, true, std::move(reasons), std::move(message)};
}

class PolledWatch : public ::testing::Test {
protected:
    // Polls a millisecond apart, so that a test waits for rounds, not for time.
    void start(std::chrono::milliseconds stall_after = 1h) {
        watch = std::make_unique<PolledSpoolerWatch>(std::make_unique<ScriptedQuestions>(state), 1ms, stall_after);
        watch->set_reporter([this](const SpoolerNotice& notice) {
            std::lock_guard lock(state.mutex);
            state.notices.push_back(notice);
            state.changed.notify_all();
        });
    }
    void TearDown() override { watch.reset(); }

    // Changes what the spooler answers.
    template <typename Change>
    void set(Change change) {
        std::lock_guard lock(state.mutex);
        change();
    }
    // The notices as said once there are `count` (or after a while; 0: now).
    std::vector<std::string> said(size_t count = 0) {
        std::unique_lock lock(state.mutex);
        state.changed.wait_for(lock, 10s, [&] { return state.notices.size() >= count; });
        std::vector<std::string> texts;
        for (const SpoolerNotice& notice : state.notices) texts.push_back(spooler_notice_text(notice));
        return texts;
    }
    // Lets `count` more rounds pass.
    void rounds(int count) {
        std::unique_lock lock(state.mutex);
        const int until = state.rounds + count;
        ASSERT_TRUE(state.changed.wait_for(lock, 10s, [&] { return state.rounds >= until; }));
    }

    SpoolerState state;
    std::unique_ptr<PolledSpoolerWatch> watch;
};

TEST_F(PolledWatch, EachJobIsToldOnceWhenItEndsPrintedOrNot) {
    start();
    watch->follow("KASIR1", 7, "S-0001");
    watch->follow("KASIR1", 8, "S-0002");
    watch->follow("KASIR1", 7, "S-0001");
    rounds(3);
    EXPECT_EQ(said(), std::vector<std::string>{});  // still printing
    set([&] { state.jobs[7] = JobReport{9, {"job-completed-successfully"}, ""}; });
    EXPECT_EQ(said(1), std::vector<std::string>{"the receipt \"S-0001\" printed on KASIR1"});
    rounds(3);  // while the other prints
    set([&] { state.jobs[8] = JobReport{7, {"job-canceled-by-user"}, ""}; });
    EXPECT_EQ(said(2), (std::vector<std::string>{
                           "the receipt \"S-0001\" printed on KASIR1",
                           "the receipt \"S-0002\" was canceled on KASIR1 and not printed; print it again"}));
}

TEST_F(PolledWatch, AJobHeldToBeTriedAgainIsToldOnceThatItWaitsThenThatItPrinted) {
    start();
    set([&] { state.jobs[7] = JobReport{4, {"resources-are-not-ready"}, "Unable to open serial port"}; });
    watch->follow("KASIR1", 7, "S-0001");
    const std::string waits =
        "the receipt \"S-0001\" waits on KASIR1: the spooler tries it again later (the printer said: \"Unable to open "
        "serial port\")";
    EXPECT_EQ(said(1), std::vector<std::string>{waits});
    rounds(3);
    EXPECT_EQ(said().size(), 1u);  // asked again and again, told once
    set([&] { state.jobs[7] = JobReport{9, {"job-completed-successfully"}, ""}; });
    EXPECT_EQ(said(2), (std::vector<std::string>{waits, "the receipt \"S-0001\" printed on KASIR1"}));
}

TEST_F(PolledWatch, APrintersFaultsAreToldOnceEachAndTheEndOfThem) {
    start();
    set([&] { state.printers["KASIR1"] = printing({"media-empty-error"}); });
    watch->follow("KASIR1", 7, "S-0001");
    ASSERT_EQ(said(1).size(), 1u);
    rounds(3);
    set([&] { state.printers["KASIR1"] = printing({"media-empty-error", "media-jam-error"}); });
    said(2);
    rounds(3);
    // The job is done before the fault: the printer is still asked until it is at ease.
    set([&] { state.jobs[7] = JobReport{9, {}, ""}; });
    said(3);
    rounds(3);
    set([&] { state.printers["KASIR1"] = PrinterReport{}; });
    EXPECT_EQ(said(4), (std::vector<std::string>{
                           "KASIR1 is out of paper",
                           "KASIR1 is out of paper; paper is jammed in KASIR1",
                           "the receipt \"S-0001\" printed on KASIR1",
                           "KASIR1 is ready again",
                       }));
}

TEST_F(PolledWatch, AStoppedQueueIsToldAsStopped) {
    start();
    set([&] { state.printers["KASIR1"] = PrinterReport{5, true, {"paused"}, ""}; });
    watch->follow("KASIR1", 7, "S-0001");
    said(1);
    std::lock_guard lock(state.mutex);
    ASSERT_EQ(state.notices.size(), 1u);
    EXPECT_TRUE(state.notices[0].queue_stopped);
    EXPECT_EQ(state.notices[0].message, "the queue KASIR1 is stopped: receipts wait in the spooler");
}

// Busy and saying the same for long: said not to print, once; new words
// are progress.
TEST_F(PolledWatch, APrinterBusyWithTheSameWordsIsSaidNotToPrint) {
    start(50ms);
    set([&] { state.printers["KASIR1"] = printing({}, "Waiting for printer"); });
    watch->follow("KASIR1", 7, "S-0001");
    EXPECT_EQ(said(1), std::vector<std::string>{"KASIR1 does not print (the printer said: \"Waiting for printer\")"});
    rounds(3);
    EXPECT_EQ(said().size(), 1u);
    set([&] { state.printers["KASIR1"] = printing({}, "Sending data"); });
    EXPECT_EQ(said(2).at(1), "KASIR1 is ready again");
}

// Receipts that end one after another are progress, however alike the
// printer's words: only a printer standing still is said not to print.
TEST_F(PolledWatch, AJobThatEndsIsProgressWhateverThePrinterSays) {
    start(50ms);
    set([&] { state.printers["KASIR1"] = printing({}, "Sending data"); });
    for (int job : {7, 8, 9}) watch->follow("KASIR1", job, "S-000" + std::to_string(job));
    const std::string still = "KASIR1 does not print (the printer said: \"Sending data\")";
    EXPECT_EQ(said(1), std::vector<std::string>{still});
    set([&] { state.jobs[7] = JobReport{9, {}, ""}; });
    EXPECT_EQ(said(3), (std::vector<std::string>{still, "the receipt \"S-0007\" printed on KASIR1",
                                                 "KASIR1 is ready again"}));
    // Standing still again with the same words.
    EXPECT_EQ(said(4).at(3), still);
}

// A round the spooler cannot answer, or a printer it cannot say anything
// about, changes nothing: no fault gone, no job ended.
TEST_F(PolledWatch, WhatTheSpoolerCannotSayChangesNothing) {
    start();
    set([&] { state.printers["KASIR1"] = printing({"offline-report"}); });
    watch->follow("KASIR1", 7, "S-0001");
    said(1);
    set([&] { state.reachable = false; });
    rounds(3);
    set([&] {
        state.reachable = true;
        state.printers["KASIR1"] = std::nullopt;
        state.jobs[7] = std::nullopt;
    });
    rounds(3);
    EXPECT_EQ(said(), std::vector<std::string>{"KASIR1 is offline: switched off or not connected?"});
    set([&] {
        state.printers["KASIR1"] = PrinterReport{};
        state.jobs[7] = JobReport{9, {}, ""};
    });
    EXPECT_EQ(said(3), (std::vector<std::string>{"KASIR1 is offline: switched off or not connected?",
                                                 "the receipt \"S-0001\" printed on KASIR1", "KASIR1 is ready again"}));
}

TEST_F(PolledWatch, NothingIsAskedWhileNothingIsFollowed) {
    start();
    std::this_thread::sleep_for(30ms);  // thirty polls' time
    set([&] { EXPECT_EQ(state.rounds, 0); });
    set([&] { state.jobs[7] = JobReport{9, {}, ""}; });
    watch->follow("KASIR1", 7, "S-0001");
    ASSERT_EQ(said(1).size(), 1u);
    int questions = 0;
    set([&] { questions = state.questions; });
    std::this_thread::sleep_for(30ms);
    set([&] { EXPECT_EQ(state.questions, questions); });  // the printer, idle, is asked no more
}

}  // namespace
}  // namespace nt
