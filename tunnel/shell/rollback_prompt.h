#pragma once
#include <chrono>
#include <string>

#include "tunnel/shell/station_devices.h"

namespace nt {

// What the rollback prompt asks of the window toolkit: the dialog, the main
// window and two single timers, which call back into the prompt when they fire.
class RollbackWindow {
public:
    virtual ~RollbackWindow() = default;
    virtual void hide_main_window() = 0;
    // Lets the window events already waiting run before the dialog blocks.
    virtual void process_pending_events() = 0;
    // Shows the dialog modally; returns when it has closed.
    virtual void run_dialog() = 0;
    virtual void close_dialog() = 0;
    virtual void start_close_timer(std::chrono::milliseconds delay) = 0;
    virtual void stop_close_timer() = 0;
    virtual void start_reopen_timer(std::chrono::milliseconds delay) = 0;
    virtual void stop_reopen_timer() = 0;
};

// The paper rollback dialog's decisions: after a logo form has printed it
// asks the user to tear the paper off; ENTER feeds the form back. A further
// form printed while it is open closes it for a moment, so the user tears
// off the newest form before rolling back.
class RollbackPrompt {
public:
    static constexpr std::chrono::milliseconds kCloseDelay{10};
    static constexpr std::chrono::milliseconds kReopenDelay{1000};

    RollbackPrompt(RollbackWindow& window, StationDevices& devices) : window_(window), devices_(devices) {}

    bool shown() const { return shown_; }
    // The print path, after a logo form when auto rollback is ticked.
    void after_print();
    // ENTER: the reverse feed in one raw job on the printer of the last
    // request; the dialog closes once the spooler has it (the devices say
    // when, on this thread). A failing job leaves it open.
    void roll_back(const std::string& printer);
    void close_timer_fired();
    void reopen_timer_fired();
    // The window reports its dialog appearing and closing, whatever closed it.
    void dialog_shown() { shown_ = true; }
    void dialog_closed() { shown_ = false; }

private:
    RollbackWindow& window_;
    StationDevices& devices_;
    bool shown_ = false;
};

}  // namespace nt
