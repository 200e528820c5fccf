#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tunnel/shell/control_channel.h"

namespace nt {

// What the server's threads wait for from other threads (the main thread,
// the end of a reprint), each wait with its limit; stop() ends them all.
class AnswerWaits {
public:
    template <class T>
    using Deliver = std::function<void(T)>;

    AnswerWaits() : state_(std::make_shared<State>()) {}

    // Runs `start` with the function that delivers the value (the first
    // delivery counts; any thread, also once this is gone) and waits up to
    // `limit` for it: none when it did not come in time or at the stop.
    template <class T>
    std::optional<T> wait(std::chrono::milliseconds limit, const std::function<void(Deliver<T>)>& start) {
        auto value = std::make_shared<std::optional<T>>();
        start([state = state_, value](T delivered) {
            std::lock_guard lock(state->mutex);
            if (!*value) *value = std::move(delivered);
            state->changed.notify_all();
        });
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, limit, [&] { return value->has_value() || state_->stopped; });
        return *value;
    }

    void stop() {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
    };
    std::shared_ptr<State> state_;
};

struct ControlLimits {
    size_t request_bytes = 4096;
    std::chrono::milliseconds request_time{5000};  // for the request to arrive whole
    std::chrono::milliseconds answer_time{5000};   // for the client to take the answer
    size_t most_clients = 8;                       // answered at once; the next wait their turn
};

// Serves a control channel on threads of its own: one request line, one
// answer line, per connection. A client that sends nothing, too much, or
// hangs up costs a thread for its limits at most.
class ControlServer {
public:
    // The answer to one request (a JSON text without a line end), on a
    // server thread; what it waits for from elsewhere it waits for through `waits`.
    using Handler = std::function<std::string(const std::string& request, AnswerWaits& waits)>;

    ControlServer(std::unique_ptr<ControlListener> listener, Handler handler, ControlLimits limits = {});
    // Stops listening, ends the waits and the connections, and joins every thread.
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

private:
    struct Worker {
        std::thread thread;
        bool done = false;
    };
    void serve();
    void answer(ControlConnection& connection);
    void join_finished();

    std::unique_ptr<ControlListener> listener_;
    Handler handler_;
    ControlLimits limits_;
    AnswerWaits waits_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<Worker> workers_;
    size_t busy_ = 0;
    bool stopping_ = false;
    std::thread acceptor_;
};

}  // namespace nt
