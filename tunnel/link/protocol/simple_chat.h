#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/protocol/outbox.h"
#include "tunnel/link/transport/transport.h"

namespace nt {

class TSimpleChat;

// State every link of the program shares with the main thread.
struct LinkShared {
    Outbox outbox;
    std::atomic<int32_t> pending_pings{0};  // "PING" texts sent since the last "PONG"
    // Bytes of server texts handed to the main thread and not yet taken.
    std::atomic<size_t> handed_bytes{0};
};

// How much of the server's texts may wait for a busy main thread before a
// receive thread waits as well (and further texts wait in the connection).
inline constexpr size_t kHandOffBytes = size_t{16} << 20;

// What the login message is made of; copied into each link at its start.
struct LinkIdentity {
    std::string station_id;
    std::vector<std::string> printers;
    std::vector<std::string> templates;
};

// The owner of the links; both calls arrive on the main thread.
class LinkOwner {
public:
    virtual ~LinkOwner() = default;
    // The link's connection failed or closed; at most once per link.
    virtual void link_closed(TSimpleChat& link) = 0;
    // A server text for the dispatcher. receive_thread_waits: the receive
    // thread waits for this call, so it must not wait for a print as well.
    virtual void text_received(std::string text, bool receive_thread_waits) = 0;
};

// One connection attempt: its thread connects and then runs the send loop
// of that connection. Never reused; a new attempt is a new object.
class TSimpleChat {
public:
    TSimpleChat(uint64_t id, LinkIdentity identity, EventLoop& loop, Transport& transport, LinkShared& shared,
               LinkOwner& owner);
    // Stops the link and waits for its threads. Do not destroy a link on
    // the main thread while its threads may still wait for the main thread
    // (see finished() and EventLoop::shutdown()).
    ~TSimpleChat();
    TSimpleChat(const TSimpleChat&) = delete;
    TSimpleChat& operator=(const TSimpleChat&) = delete;

    void start();
    // The send loop ends at its next turn and closes the connection.
    void request_stop();

    uint64_t id() const { return id_; }
    bool no_reconnect() const { return no_reconnect_; }
    // Why the link cannot be made until the user acts (the server's
    // certificate did not verify); empty otherwise. Set before the link reports its close.
    const std::string& refusal() const { return refusal_; }
    // Why the connection could not be made at all; empty when it was.
    const std::string& failure() const { return failure_; }
    // The link's thread and its connection's receive thread have ended.
    bool finished() const;

private:
    void run();
    void on_text(std::string text);
    void hand_over(std::string text);
    void on_closed();
    void report_closed();  // closed handling on the main thread, waiting for it

    const uint64_t id_;
    const LinkIdentity identity_;
    EventLoop& loop_;
    Transport& transport_;
    LinkShared& shared_;
    LinkOwner& owner_;

    std::atomic<bool> stop_{false};
    std::atomic<bool> no_reconnect_{false};
    std::atomic<bool> run_done_{false};
    bool closed_reported_ = false;  // main thread only
    std::string refusal_;           // written by the link thread before it reports
    std::string failure_;           // likewise
    std::unique_ptr<Connection> connection_;  // written by the link thread before run_done_
    std::thread thread_;
};

}  // namespace nt
