#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// The exit status of a start that found its station already running, one
// a service manager can be told not to restart for.
inline constexpr int kAlreadyRunningStatus = 3;

// Who holds a station's folder.
struct StationHolder {
    long pid = 0;
    bool headless = false;  // the station without windows, so no window to bring up
};

// Another process runs the station on this folder.
class StationAlreadyRunning : public std::runtime_error {
public:
    explicit StationAlreadyRunning(StationHolder holder);
    const StationHolder& holder() const { return holder_; }

private:
    StationHolder holder_;
};

// One station per folder: two would print each other's spooled receipts and
// kick the drawer twice. The lock is the system's ("station.lock" in the
// folder: flock on POSIX; on Windows a byte-range lock on it and a named
// mutex), so it goes with the process however that ends: nothing is left
// to clean up after a crash or a power cut.
class StationLock {
public:
    // Takes the lock of `folder` (made when missing) and writes this
    // process into the lock file for a second start to read. Throws
    // StationAlreadyRunning when a live process holds it, std::runtime_error
    // (naming the file) when it cannot be taken at all.
    StationLock(const std::string& folder, bool headless);
    ~StationLock();
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// What a tray program started beside a station without windows tells the user.
std::string running_without_window_text(const StationHolder& holder);

// The lock file's text, "<pid> headless" or "<pid> tray" and a line end,
// and back; nothing for a text a holder has not finished writing.
std::string station_holder_text(const StationHolder& holder);
std::optional<StationHolder> parse_station_holder(std::string_view text);

// The holder writes itself in just after it took the lock: a start in that
// moment reads the file (`read`) again for a little while. No pid (0) when
// the text never comes whole.
StationHolder wait_for_station_holder(const std::function<std::string()>& read);

}  // namespace nt
