#pragma once
// An in-memory server side for link tests on the virtual clock. Each
// accepted connection has a receive thread, as the real one does, so the
// hand-off to the main thread is exercised the same way.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/link/transport/transport.h"

namespace nt::test {

// The server's end of one fake connection.
class FakePeer {
public:
    void server_send(std::string text) {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(text));
        changed_.notify_all();
    }
    void server_close() {
        std::lock_guard lock(mutex_);
        server_closed_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    size_t count_sent(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count(sent_.begin(), sent_.end(), text));
    }
    // n is the total since the connection was made, not a number of further texts. The timeout
    // runs in real time, and false means it passed first.
    bool wait_sent(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return sent_.size() >= n; });
    }
    bool client_closed() const {
        std::lock_guard lock(mutex_);
        return client_closed_;
    }
    // The receive thread has ended (after its close handler returned).
    bool receive_ended() const {
        std::lock_guard lock(mutex_);
        return receive_ended_;
    }
    // Sends fail from now on, as on a connection that broke silently.
    void break_sending() {
        std::lock_guard lock(mutex_);
        sending_broken_ = true;
    }

private:
    friend class FakeConnection;
    mutable std::mutex mutex_;
    // Shared by the receive thread and wait_sent, hence notify_all: waking a single waiter could
    // pick the one whose condition has not changed.
    mutable std::condition_variable changed_;
    std::deque<std::string> incoming_;
    std::vector<std::string> sent_;
    bool server_closed_ = false;
    bool client_closed_ = false;
    bool receive_ended_ = false;
    bool sending_broken_ = false;
};

class FakeConnection : public Connection {
public:
    explicit FakeConnection(std::shared_ptr<FakePeer> peer) : peer_(std::move(peer)) {}
    ~FakeConnection() override {
        // Closing first wakes the receive loop so that the join can finish. A connection that was
        // never started has no thread to join. The last owner must not let go on the receive
        // thread, which would then join itself.
        close();
        if (receiver_.joinable()) receiver_.join();
    }
    void start(TextHandler on_text, CloseHandler on_close) override {
        on_text_ = std::move(on_text);
        on_close_ = std::move(on_close);
        // Set before the thread exists; set afterwards, it could overwrite the false that a
        // quickly ending loop has already stored.
        receiving_ = true;
        receiver_ = std::thread([this] { receive_loop(); });
    }
    void send_text(std::string_view text) override {
        std::lock_guard lock(peer_->mutex_);
        // A server close counts here at once, even while the receive thread is still delivering
        // queued texts.
        if (peer_->client_closed_ || peer_->server_closed_ || peer_->sending_broken_) throw std::runtime_error("closed");
        peer_->sent_.emplace_back(text);
        peer_->changed_.notify_all();
    }
    void close() override {
        {
            std::lock_guard lock(peer_->mutex_);
            // The first close wins, so the close handler runs at most once even when both sides
            // hang up.
            if (peer_->client_closed_) return;
            peer_->client_closed_ = true;
            peer_->changed_.notify_all();
        }
        // Called outside the lock, since the handler may use the peer, whose mutex is not
        // recursive. It runs on whichever thread closed: the caller's, or the receive thread after
        // a server close.
        if (on_close_) on_close_();
    }
    bool receiving() const override { return receiving_; }

private:
    void receive_loop() {
        for (;;) {
            std::unique_lock lock(peer_->mutex_);
            peer_->changed_.wait(lock, [&] {
                return peer_->client_closed_ || peer_->server_closed_ || !peer_->incoming_.empty();
            });
            // Checked before the queue, so texts still waiting are dropped once the client has
            // closed. A server close is acted on only when the queue is empty: after two queued
            // texts and server_close(), two passes deliver and the third closes.
            if (peer_->client_closed_) break;
            if (!peer_->incoming_.empty()) {
                std::string text = std::move(peer_->incoming_.front());
                peer_->incoming_.pop_front();
                // The handler may answer with send_text, which takes this same mutex.
                lock.unlock();
                on_text_(std::move(text));
                continue;
            }
            lock.unlock();
            close();  // the server hung up
            break;
        }
        receiving_ = false;
        std::lock_guard lock(peer_->mutex_);
        peer_->receive_ended_ = true;
    }

    std::shared_ptr<FakePeer> peer_;
    TextHandler on_text_;
    CloseHandler on_close_;
    std::atomic<bool> receiving_{false};
    std::thread receiver_;
};

class FakeTransport : public Transport {
public:
    std::unique_ptr<Connection> connect(const std::atomic<bool>&) override {
        std::lock_guard lock(mutex_);
        ++attempts_;
        if (refuse_ && !untrusted_.empty()) throw ServerTrustError(untrusted_);
        if (refuse_) throw std::runtime_error(refused_);
        peers_.push_back(std::make_shared<FakePeer>());
        return std::make_unique<FakeConnection>(peers_.back());
    }
    // untrusted: refused as a server whose certificate does not verify, with
    // this message; else an ordinary failure saying `refused`.
    void refuse(bool on, std::string untrusted = "", std::string refused = "connection refused") {
        std::lock_guard lock(mutex_);
        refuse_ = on;
        untrusted_ = std::move(untrusted);
        refused_ = std::move(refused);
    }
    int attempts() const {
        std::lock_guard lock(mutex_);
        return attempts_;
    }
    size_t peer_count() const {
        std::lock_guard lock(mutex_);
        return peers_.size();
    }
    std::shared_ptr<FakePeer> peer(size_t i) const {
        std::lock_guard lock(mutex_);
        return i < peers_.size() ? peers_[i] : nullptr;
    }

private:
    mutable std::mutex mutex_;
    int attempts_ = 0;
    bool refuse_ = false;
    std::string untrusted_;
    std::string refused_;
    // Kept in order of connection and never removed, so peer(1) stays the second accepted
    // connection and can be inspected after its FakeConnection is gone.
    std::vector<std::shared_ptr<FakePeer>> peers_;
};

}  // namespace nt::test
