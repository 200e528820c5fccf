/*
 * Drives a RollbackPrompt against a fake window and fake devices, with no real dialog or timer.
 * The prompt calls the window to show and close the dialog, and the window reports back through
 * dialog_shown and dialog_closed, from which the prompt's shown() state follows. Timers are only
 * recorded, so a test fires them by calling the prompt itself. The order of the recorded calls is
 * part of what is checked.
 */
#include "tunnel/shell/rollback_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/fake_station_devices.h"

using namespace nt;

namespace {

// Twelve repeats of one three-byte sequence, 36 bytes. None of them is zero, so the string takes
// in the whole literal.
const std::string kRollback =
    "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24"
    "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24";

// Records what the prompt asks of the window; `while_open` plays the user
// while the dialog runs modally, as a real dialog would report it.
struct RecordingWindow : RollbackWindow {
    RollbackPrompt* prompt = nullptr;
    std::vector<std::string> calls;
    std::function<void()> while_open;
    bool open = false;
    bool fail_to_show = false;

    void hide_main_window() override { calls.push_back("hide main"); }
    void process_pending_events() override { calls.push_back("pending events"); }
    // Blocks like a modal dialog: it returns only after the dialog has closed. The failure is
    // thrown before the dialog counts as open, so the prompt never hears dialog_shown in that
    // case. If while_open has already closed the dialog, the last step is skipped and
    // dialog_closed is not reported twice.
    void run_dialog() override {
        calls.push_back("run dialog");
        if (fail_to_show) throw std::runtime_error("cannot show");
        open = true;
        prompt->dialog_shown();
        if (while_open) while_open();
        if (open) close_dialog();  // the title-bar button
    }
    void close_dialog() override {
        calls.push_back("close dialog");
        open = false;
        prompt->dialog_closed();
    }
    void start_close_timer(std::chrono::milliseconds delay) override {
        calls.push_back("close timer " + std::to_string(delay.count()));
    }
    void stop_close_timer() override { calls.push_back("stop close timer"); }
    void start_reopen_timer(std::chrono::milliseconds delay) override {
        calls.push_back("reopen timer " + std::to_string(delay.count()));
    }
    void stop_reopen_timer() override { calls.push_back("stop reopen timer"); }
};

class RollbackPromptTest : public ::testing::Test {
protected:
    // The prompt is declared last because it is built from the other two members. The window gets
    // its pointer back only here, and it must be set before the first run_dialog.
    RollbackPromptTest() : prompt(window, devices) { window.prompt = &prompt; }
    FakeDevices devices;
    RecordingWindow window;
    RollbackPrompt prompt;
};

}  // namespace

TEST_F(RollbackPromptTest, EnterSends36BytesToTheGivenPrinterAndCloses) {
    bool shown_while_open = false;
    window.while_open = [&] {
        shown_while_open = prompt.shown();
        prompt.roll_back("FORM");
    };
    prompt.after_print();
    EXPECT_TRUE(shown_while_open);
    EXPECT_FALSE(prompt.shown());
    EXPECT_EQ(window.calls, (std::vector<std::string>{"hide main", "pending events", "run dialog", "close dialog"}));
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_EQ(devices.jobs[0].printer, "FORM");
    EXPECT_EQ(devices.jobs[0].bytes, kRollback);
}

TEST_F(RollbackPromptTest, ClosingWithoutEnterSendsNothing) {
    prompt.after_print();
    EXPECT_TRUE(devices.jobs.empty());
    EXPECT_FALSE(prompt.shown());
}

TEST_F(RollbackPromptTest, AFailedRollbackKeepsTheDialogOpenForAnotherTry) {
    devices.fail_with = "Printer \"FORM\" is not installed";
    bool still_open = false;
    window.while_open = [&] {
        EXPECT_THROW(prompt.roll_back("FORM"), std::runtime_error);
        still_open = window.open && prompt.shown();
        // Clearing the fault lets the second try through; only that one is counted in the jobs
        // below.
        devices.fail_with.clear();
        prompt.roll_back("FORM");
    };
    prompt.after_print();
    EXPECT_TRUE(still_open);
    EXPECT_EQ(devices.jobs.size(), 1u);
}

TEST_F(RollbackPromptTest, ASecondFormWhileOpenClosesTheDialogAndReopensItASecondLater) {
    window.while_open = [&] {
        window.calls.clear();
        // Called from inside the running dialog, so no second "run dialog" may appear. The prompt
        // only asks for a 10 ms close timer, and the outer run_dialog can then unwind.
        prompt.after_print();  // a further logo form was printed
        EXPECT_EQ(window.calls, (std::vector<std::string>{"hide main", "close timer 10"}));
        window.calls.clear();
        prompt.close_timer_fired();
        EXPECT_EQ(window.calls, (std::vector<std::string>{"stop close timer", "close dialog", "reopen timer 1000"}));
    };
    prompt.after_print();
    EXPECT_FALSE(prompt.shown());

    window.calls.clear();
    // Without this the reopened dialog would run the lambda again, clear the recorded calls and
    // ask for yet another close.
    window.while_open = nullptr;
    prompt.reopen_timer_fired();
    // Reopening neither hides the main window nor processes pending events again.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"stop reopen timer", "run dialog", "close dialog"}));
    EXPECT_TRUE(devices.jobs.empty());
}

TEST_F(RollbackPromptTest, AFailureToShowTheDialogIsIgnored) {
    window.fail_to_show = true;
    EXPECT_NO_THROW(prompt.after_print());
    EXPECT_FALSE(prompt.shown());
    EXPECT_TRUE(devices.jobs.empty());
}
