/*
 * Answers control requests on threads of its own: one accepts connections, and a worker for each
 * reads a line, asks the handler and writes the reply. One mutex guards the worker list, the busy
 * count and the stop flag; a finishing worker wakes the acceptor when that waits for a free place.
 * Finished threads are joined after a later connection is taken, the rest at destruction.
 */
#include "tunnel/shell/control_server.h"

#include <nlohmann/json.hpp>

namespace nt {

// acceptor_ starts running here, so it must stay the last member: its thread uses the ones
// declared before it.
ControlServer::ControlServer(std::unique_ptr<ControlListener> listener, Handler handler, ControlLimits limits)
    : listener_(std::move(listener)), handler_(std::move(handler)), limits_(limits), acceptor_([this] { serve(); }) {}

ControlServer::~ControlServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    listener_->stop();
    waits_.stop();
    // The acceptor goes first: once it has ended nobody else adds or removes workers, so the loop
    // below needs no lock.
    acceptor_.join();
    for (Worker& worker : workers_) worker.thread.join();
}

void ControlServer::serve() {
    while (std::unique_ptr<ControlConnection> connection = listener_->accept()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return busy_ < limits_.most_clients || stopping_; });
        if (stopping_) return;
        ++busy_;
        Worker& worker = workers_.emplace_back();
        worker.thread = std::thread([this, &worker, held = std::shared_ptr<ControlConnection>(std::move(connection))] {
            answer(*held);
            std::lock_guard lock(mutex_);
            worker.done = true;
            --busy_;
            changed_.notify_all();
        });
        lock.unlock();
        join_finished();
    }
}

void ControlServer::join_finished() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            auto next = std::next(it);
            // splice moves the list node, not the Worker, so the reference its thread holds stays
            // valid.
            if (it->done) finished.splice(finished.end(), workers_, it);
            it = next;
        }
    }
    for (Worker& worker : finished) worker.thread.join();
}

void ControlServer::answer(ControlConnection& connection) {
    const ControlConnection::Received request = connection.read_line(limits_.request_bytes, limits_.request_time);
    std::string answer;
    if (request.outcome == ControlConnection::Read::TooLong) {
        answer = nlohmann::json{{"error", "the request is longer than " + std::to_string(limits_.request_bytes) + " bytes"}}.dump();
    } else if (request.outcome == ControlConnection::Read::Line) {
        try {
            answer = handler_(request.line, waits_);
        } catch (const std::exception& e) {
            // Replaces bytes that are not UTF-8: a plain dump() would throw on them, and an
            // exception leaving the thread ends the program.
            answer = nlohmann::json{{"error", e.what()}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    } else {
        return;  // nothing asked, or the client went: nobody to answer
    }
    connection.write_all(answer + "\n", limits_.answer_time);
}

}  // namespace nt
