#include "tunnel/link/protocol/server_link.h"

#include <algorithm>
#include <exception>

#include "tunnel/link/protocol/messages.h"

namespace nt {
namespace {

// How long after the n-th attempt in a row that failed before the link was
// up the next one starts: one tick after the first, then doubling, capped.
std::chrono::milliseconds retry_delay(int failures_in_a_row) {
    std::chrono::milliseconds delay = kDispatchInterval;
    for (int n = 1; n < failures_in_a_row && delay < kRetryCap; ++n) delay *= 2;
    return std::min(delay, kRetryCap);
}

}  // namespace

ServerLink::ServerLink(EventLoop& loop, Transport& transport, LinkView& view, PrintHandler& printer,
                       LinkIdentity identity)
    : loop_(loop), transport_(transport), view_(view), printer_(printer), identity_(std::move(identity)) {
    dispatch_timer_ = loop_.make_timer(kDispatchInterval, [this] { dispatch_tick(); });
    ping_timer_ = loop_.make_timer(kPingInterval, [this] { ping_tick(); });
    watchdog_ = loop_.make_timer(kWatchdogInterval, [this] { watchdog_tick(); });
}

ServerLink::~ServerLink() {
    dispatch_timer_->stop();
    ping_timer_->stop();
    watchdog_->stop();
    for (auto& link : links_) link->request_stop();
    loop_.shutdown();
    links_.clear();
}

void ServerLink::start() {
    started_ = true;
    dispatch_timer_->start();
    ping_timer_->start();
}

void ServerLink::start_link() {
    retry_at_ = std::chrono::milliseconds(0);
    watchdog_->start();
    connect_ticks_ = 0;
    state_ = LinkState::Connecting;
    view_.show_link_state(state_);
    const uint64_t id = next_link_id_++;
    links_.push_back(
        std::make_unique<TSimpleChat>(id, identity_, loop_, transport_, shared_, static_cast<LinkOwner&>(*this)));
    current_ = links_.back().get();
    shared_.outbox.set_taker(id);
    current_->start();
}

void ServerLink::show_link_state(bool connected) {
    if (connected) {
        state_ = LinkState::Connected;
        failures_in_a_row_ = 0;
        shown_refusal_.clear();
        if (!shown_trouble_.empty()) {
            shown_trouble_.clear();
            view_.show_link_trouble("");
        }
    } else {
        if (state_ == LinkState::Disconnected) return;
        // A server that refuses (a certificate, an HTTP answer, the port) is
        // not hammered; a link that was up and dropped is made again at once.
        if (state_ == LinkState::Connecting) {
            ++failures_in_a_row_;
            if (failures_in_a_row_ > 1) retry_at_ = loop_.now() + retry_delay(failures_in_a_row_);
        } else {
            failures_in_a_row_ = 0;
        }
        state_ = LinkState::Disconnected;
        shared_.pending_pings = 0;
        // The next tick, at most 100 ms away, starts a new link.
        if (started_) dispatch_timer_->start();
    }
    connect_ticks_ = 0;
    watchdog_->stop();
    view_.show_link_state(state_);
}

void ServerLink::link_closed(TSimpleChat& link) {
    // A link that is no longer current has been replaced already; its
    // closing must not turn the new link's state back.
    if (&link != current_) return;
    if (!link.refusal().empty() && link.refusal() != shown_refusal_) {
        // Once, not at every retry. Posted: a message box must not hold the
        // link thread that waits for this handling.
        shown_refusal_ = link.refusal();
        loop_.post([this, message = shown_refusal_] { view_.show_error(message); });
    } else if (link.refusal().empty() && !link.failure().empty() && link.failure() != shown_trouble_) {
        shown_trouble_ = link.failure();
        loop_.post([this, trouble = shown_trouble_] { view_.show_link_trouble(trouble); });
    }
    if (!link.no_reconnect()) show_link_state(false);
}

void ServerLink::receive(std::string text) { inbox_.push_back(std::move(text)); }

void ServerLink::text_received(std::string text, bool receive_thread_waits) {
    ++received_count_;
    receive(std::move(text));
    // Acted on before anything the link posts after it (its closing, above
    // all: a "LINKED#" just before a hang-up still brings the link up). A
    // receive thread that waits for this hand-off must not wait for a print:
    // then it is posted, and several arrivals share one run.
    if (receive_thread_waits) dispatch_soon();
    else dispatch_tick();
}

void ServerLink::dispatch_soon() {
    if (dispatch_posted_) return;
    dispatch_posted_ = true;
    loop_.post([this] {
        dispatch_posted_ = false;
        dispatch_tick();
    });
}

bool ServerLink::queue_exit() {
    if (state_ != LinkState::Connected) return false;
    shared_.outbox.put(std::string(msg::kExit));
    return true;
}

void ServerLink::reap_finished_links() {
    std::erase_if(links_, [this](const std::unique_ptr<TSimpleChat>& link) {
        return link.get() != current_ && link->finished();
    });
}

void ServerLink::dispatch_tick() {
    reap_finished_links();
    if (state_ == LinkState::Disconnected) {
        if (loop_.now() >= retry_at_) start_link();
        return;
    }
    if (shared_.pending_pings > 1) {
        // The server stopped answering; queued texts stay for the next link.
        shared_.pending_pings = 0;
        if (current_) current_->request_stop();
        return;
    }
    // Every waiting text, oldest first. Each leaves the Inbox before it is
    // acted on, so a nested tick (a modal dialog while printing) goes on
    // with the next one and nothing is handled twice.
    while (!inbox_.empty()) {
        std::string text = std::move(inbox_.front());
        inbox_.pop_front();
        if (!handle(text)) return;
    }
    // Linked with nothing to do, the ticks would only wake the program: the
    // timer rests until a ping goes unanswered or the link is lost, and
    // texts from the server are handled as they arrive.
    if (state_ == LinkState::Connected && shared_.pending_pings == 0 && inbox_.empty()) dispatch_timer_->stop();
}

bool ServerLink::handle(const std::string& text) {
    switch (classify_inbox_text(text)) {
    case InboxText::Pairing:
        view_.show_pairing_code(extract_field(text));
        show_link_state(true);
        return true;
    case InboxText::Exit:
        view_.end_program();
        return false;
    case InboxText::Linked:
        view_.show_linked(extract_field(text));
        show_link_state(true);
        return true;
    case InboxText::PrintRequest: {
        if (notification_sound_) {
            try {
                view_.play_notification_sound();
            } catch (const std::exception&) {
                // silence is all a sound fault may cause
            }
        }
        print_payload_ = extract_print_document(text);
        // A copy: a nested tick may take the next request while this one prints.
        const std::string document = print_payload_;
        // The acknowledgement leaves once the receipt is kept safe, which the
        // print path says; it may be put from another thread.
        Outbox& outbox = shared_.outbox;
        try {
            printer_.print_request(extract_request_id(text), document,
                                   [&outbox] { outbox.put(std::string(msg::kPrintAck)); });
        } catch (const std::exception& e) {
            view_.show_error(e.what());
        }
        return true;
    }
    case InboxText::Ignored:
        return true;
    }
    return true;
}

void ServerLink::ping_tick() {
    if (ping_listener_) ping_listener_();
    if (state_ != LinkState::Connected) return;
    // The last ping is still unanswered: the dispatcher ticks again, so the
    // link is dropped within a tick of this second one going out.
    if (shared_.pending_pings > 0) dispatch_timer_->start();
    shared_.outbox.put_if_empty(std::string(msg::kPing));
}

void ServerLink::watchdog_tick() {
    if (state_ != LinkState::Connecting) return;
    if (++connect_ticks_ >= kWatchdogTicks) {
        if (current_) current_->request_stop();
        watchdog_->stop();
    }
}

}  // namespace nt
