/*
 * Runs a Python script with pipes on its stdin and stdout and turns its output into a list of JSON
 * events. The constructor returns only after the peer has reported its port, so port() and url()
 * are valid from then on. Output is read only inside wait_event and events, on the caller's
 * thread; both collect into the same list, from which wait_event removes its match while events
 * leaves everything. No lock guards that list, so one thread at a time may use an object.
 */
#pragma once
// The websockets-based peer (data/ws_peer.py) as a child process: commands
// go to its stdin, events come back as JSON lines. Every wait is bounded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; it hands the test's environment on to the child.
extern char** environ;

namespace nt::test {

class WsPeerProcess {
public:
    using Json = nlohmann::json;

    explicit WsPeerProcess(std::vector<std::string> options = {}) {
        int in[2], out[2];
        // Close-on-exec keeps the child from inheriting the parent's ends; with its own copy of
        // in[1] it would never see its stdin end. The dup2 copies at 0 and 1 do not carry the flag
        // and survive.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The system interpreter: it is the one the websockets package is installed for.
        std::vector<std::string> args = {"/usr/bin/python3", std::string(NT_TEST_DATA_DIR) + "/ws_peer.py"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change until the spawn is
        // done.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start the WebSocket peer");
        // The parent then drops the child's ends: while it held out[1] open, reading would not
        // report that the peer had exited.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        to_peer_ = in[1];
        from_peer_ = out[0];
        auto listening = wait_event([](const Json& e) { return e["event"] == "listening"; });
        if (!listening) throw std::runtime_error("the WebSocket peer did not start");
        port_ = (*listening)["port"].get<int>();
    }

    // Closing stdin and SIGTERM both tell the peer to stop; waitpid then collects it, so that no
    // zombie is left behind.
    ~WsPeerProcess() {
        ::close(to_peer_);
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(from_peer_);
    }

    int port() const { return port_; }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/"; }

    void command(const Json& c) {
        // dump() without an indent gives one line, with newlines inside strings escaped, so the
        // added one marks the end of the command.
        const std::string line = c.dump() + "\n";
        if (::write(to_peer_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            throw std::runtime_error("the WebSocket peer is gone");
    }

    // The first event (seen earlier or arriving within timeout) that
    // matches; it is taken out of the list.
    std::optional<Json> wait_event(const std::function<bool(const Json&)>& match,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        // One fixed deadline: events that do not match use up the time and do not extend it.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Searched before reading, so an event collected earlier is found even with a timeout
            // of zero.
            for (auto it = events_.begin(); it != events_.end(); ++it) {
                if (match(*it)) {
                    // Copied first, because erase invalidates the iterator.
                    Json e = *it;
                    events_.erase(it);
                    return e;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // read_events also fails when the peer closes its output, so this can return before
            // the deadline.
            if (left.count() <= 0 || !read_events(left)) return std::nullopt;
        }
    }

    std::optional<Json> wait_event(const std::string& kind, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return wait_event([&](const Json& e) { return e["event"] == kind; }, timeout);
    }

    // Every event received so far or within settle, without taking them.
    const std::vector<Json>& events(std::chrono::milliseconds settle = std::chrono::milliseconds(0)) {
        const auto deadline = std::chrono::steady_clock::now() + settle;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_events(left)) break;
        }
        return events_;
    }

private:
    bool read_events(std::chrono::milliseconds timeout) {
        pollfd p{from_peer_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(from_peer_, chunk, sizeof chunk);
        if (n <= 0) return false;
        // A read can end in the middle of a line. From {"a":1}, a newline and {"b" the first
        // becomes an event and {"b" waits here for the rest. A complete line that is not JSON
        // makes parse throw.
        pending_.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            events_.push_back(Json::parse(pending_.substr(0, end)));
            pending_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int to_peer_ = -1;
    int from_peer_ = -1;
    int port_ = 0;
    std::string pending_;
    std::vector<Json> events_;
};

}  // namespace nt::test
