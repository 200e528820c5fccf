#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/protocol/link_view.h"
#include "tunnel/link/protocol/simple_chat.h"
#include "tunnel/link/transport/transport.h"

namespace nt {

inline constexpr std::chrono::milliseconds kDispatchInterval{100};
inline constexpr std::chrono::milliseconds kPingInterval{20000};
inline constexpr std::chrono::milliseconds kWatchdogInterval{1000};
inline constexpr int32_t kWatchdogTicks = 10;
// Attempts that keep failing before the link is up wait twice as long each
// time, from one dispatcher tick up to this.
inline constexpr std::chrono::milliseconds kRetryCap{30000};

// The program's link to the tunnel server: the link state and its display,
// the current link, the Inbox, and the three timers (dispatcher, ping,
// connect watchdog). Lives on the main thread.
class ServerLink : private LinkOwner {
public:
    ServerLink(EventLoop& loop, Transport& transport, LinkView& view, PrintHandler& printer, LinkIdentity identity);
    // Shuts the event loop's hand-offs down (threads waiting on the main
    // thread are released) and waits for every link.
    ~ServerLink() override;
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Starts the dispatcher and ping timers; the first tick starts a link.
    // The dispatcher ticks while the link is not up or a ping went unanswered.
    void start();

    // A new link; the "Connect" button, and the dispatcher when disconnected.
    void start_link();
    void show_link_state(bool connected);

    // One step of each timer; public so a front end or a test can run them.
    void dispatch_tick();
    void ping_tick();
    void watchdog_tick();

    // Appends a text to the Inbox as if the server had sent it; the next
    // tick handles it.
    void receive(std::string text);

    // "EXIT" for the server when connected (program end chosen by the
    // user); true when it was queued.
    bool queue_exit();
    // Waits up to timeout for queued texts to leave.
    bool wait_outbox_sent(std::chrono::milliseconds timeout) { return shared_.outbox.wait_empty(timeout); }

    void set_notification_sound(bool on) { notification_sound_ = on; }
    // Runs at every ping tick, linked or not: what else the station checks
    // that often rides on the one timer instead of waking on its own.
    void set_ping_listener(std::function<void()> listener) { ping_listener_ = std::move(listener); }

    LinkState state() const { return state_; }
    const std::string& print_payload() const { return print_payload_; }
    size_t inbox_size() const { return inbox_.size(); }
    // Texts the links have handed over so far.
    uint64_t received_count() const { return received_count_; }
    int32_t pending_pings() const { return shared_.pending_pings; }
    bool watchdog_active() const { return watchdog_->active(); }
    bool dispatcher_active() const { return dispatch_timer_->active(); }
    size_t link_count() const { return links_.size(); }

private:
    void link_closed(TSimpleChat& link) override;
    // A text from the server is handled at once instead of on the next tick:
    // the acknowledgement leaves milliseconds after the request came.
    void text_received(std::string text, bool receive_thread_waits) override;
    void dispatch_soon();
    // Acts on one Inbox text; false when the tick must end.
    bool handle(const std::string& text);
    void reap_finished_links();

    EventLoop& loop_;
    Transport& transport_;
    LinkView& view_;
    PrintHandler& printer_;
    const LinkIdentity identity_;

    LinkShared shared_;
    std::deque<std::string> inbox_;
    std::string print_payload_;
    LinkState state_ = LinkState::Disconnected;
    int32_t connect_ticks_ = 0;
    // Attempts in a row that ended before the link was up, and the loop time
    // before which the dispatcher starts no new one.
    int failures_in_a_row_ = 0;
    std::chrono::milliseconds retry_at_{0};
    bool notification_sound_ = true;
    std::function<void()> ping_listener_;
    bool dispatch_posted_ = false;
    bool started_ = false;
    uint64_t received_count_ = 0;
    std::string shown_refusal_;  // shown once; cleared when a link gets through
    std::string shown_trouble_;  // likewise

    uint64_t next_link_id_ = 1;
    std::vector<std::unique_ptr<TSimpleChat>> links_;
    TSimpleChat* current_ = nullptr;

    std::unique_ptr<RepeatingTimer> dispatch_timer_;
    std::unique_ptr<RepeatingTimer> ping_timer_;
    std::unique_ptr<RepeatingTimer> watchdog_;
};

}  // namespace nt
