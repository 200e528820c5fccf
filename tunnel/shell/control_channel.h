#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// The running station's local channel for the status and reprint commands,
// open to the station's own user only and never to the network: a Unix
// socket in a private folder of the state folder on Linux, a named pipe
// whose name comes from the state folder on Windows.

// Where the channel of the station on `state_dir` is: the socket's path, or the pipe's name.
std::string control_address(const std::string& state_dir);

// One client's connection, either end. Reads and writes give up after their
// time, at the listener's stop, and when the other end hangs up.
class ControlConnection {
public:
    enum class Read { Line, TooLong, TimedOut, Closed };
    struct Received {
        Read outcome = Read::Closed;
        std::string line;  // without its line end
    };

    virtual ~ControlConnection() = default;
    // Up to the first line end; TooLong once `limit` bytes came without one.
    virtual Received read_line(size_t limit, std::chrono::milliseconds time) = 0;
    // False when the other end went or did not take it all in `time`.
    virtual bool write_all(std::string_view bytes, std::chrono::milliseconds time) = 0;
};

// The station's end: the only one listening on the folder's address.
class ControlListener {
public:
    // Listens at the address of `state_dir`; what a killed station left
    // there is taken over. Throws std::runtime_error naming the address
    // when it cannot (another station answers there).
    static std::unique_ptr<ControlListener> open(const std::string& state_dir);

    virtual ~ControlListener() = default;
    // Waits for the next client of this user (others are turned away
    // unanswered); null once stopped.
    virtual std::unique_ptr<ControlConnection> accept() = 0;
    // Any thread: accept() and every connection it gave return at once from now on.
    virtual void stop() = 0;
};

// Nothing listens at the address: no station runs on that folder.
class NoStationListening : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A client's connection to the station on `state_dir`. Throws
// NoStationListening, or std::runtime_error for any other reason.
std::unique_ptr<ControlConnection> connect_control(const std::string& state_dir, std::chrono::milliseconds time);

}  // namespace nt
