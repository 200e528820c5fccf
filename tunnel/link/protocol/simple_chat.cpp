#include "tunnel/link/protocol/simple_chat.h"

#include "tunnel/link/protocol/messages.h"

namespace nt {

TSimpleChat::TSimpleChat(uint64_t id, LinkIdentity identity, EventLoop& loop, Transport& transport, LinkShared& shared,
                       LinkOwner& owner)
    : id_(id), identity_(std::move(identity)), loop_(loop), transport_(transport), shared_(shared), owner_(owner) {}

TSimpleChat::~TSimpleChat() {
    request_stop();
    if (thread_.joinable()) thread_.join();
    connection_.reset();  // waits for the receive thread
}

void TSimpleChat::start() { thread_ = std::thread([this] { run(); }); }

void TSimpleChat::request_stop() {
    stop_ = true;
    shared_.outbox.wake();
}

bool TSimpleChat::finished() const { return run_done_ && (!connection_ || !connection_->receiving()); }

void TSimpleChat::report_closed() {
    loop_.post_and_wait([this] {
        if (closed_reported_) return;
        closed_reported_ = true;
        owner_.link_closed(*this);
    });
}

void TSimpleChat::run() {
    try {
        connection_ = transport_.connect(stop_);
        // Reset before any "PONG" can arrive on this connection.
        shared_.pending_pings = 0;
        connection_->start([this](std::string text) { on_text(std::move(text)); }, [this] { on_closed(); });
    } catch (const std::exception& e) {
        // An unreachable or refusing server shows only as the link state; a
        // certificate that does not verify, or TLS missing from the
        // installation, is also worth a word to the user.
        failure_ = e.what();
        if (dynamic_cast<const LinkSetupError*>(&e)) refusal_ = e.what();
        report_closed();
        request_stop();
        connection_.reset();
        run_done_ = true;
        return;
    }

    while (auto text = shared_.outbox.take(id_, stop_)) {
        if (*text == msg::kPing) ++shared_.pending_pings;
        try {
            connection_->send_text(*text);
        } catch (const std::exception&) {
            report_closed();
            request_stop();
        }
    }
    connection_->close();
    run_done_ = true;
}

void TSimpleChat::on_text(std::string text) {
    switch (classify_link_text(text)) {
    case LinkText::Greeting:
        try {
            connection_->send_text(build_login_message(identity_.station_id, identity_.printers, identity_.templates));
        } catch (const std::exception&) {
            connection_->close();
        }
        break;
    case LinkText::NoReconnect:
        no_reconnect_ = true;
        break;
    case LinkText::Pong:
        shared_.pending_pings = 0;
        break;
    case LinkText::ToInbox:
        hand_over(std::move(text));
        break;
    }
}

void TSimpleChat::hand_over(std::string text) {
    // While the main thread renders a large receipt this thread goes on
    // reading, so the server's pings are answered and its "PONG" is taken;
    // the texts wait for the main thread in order. Past kHandOffBytes
    // waiting it waits too, and a flood stays in the connection.
    const size_t size = text.size();
    const size_t waiting = shared_.handed_bytes;
    if (waiting > 0 && waiting + size > kHandOffBytes) {
        loop_.post_and_wait([this, &text] { owner_.text_received(std::move(text), true); });
        return;
    }
    shared_.handed_bytes += size;
    // The owner and the shared state outlive the link; the link may be gone
    // when the task runs.
    loop_.post([&shared = shared_, &owner = owner_, size, text = std::move(text)]() mutable {
        shared.handed_bytes -= size;
        owner.text_received(std::move(text), false);
    });
}

void TSimpleChat::on_closed() {
    // Stop first, so this link takes no further text that could only be lost.
    request_stop();
    report_closed();
}

}  // namespace nt
