#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace nt {

// One line per event worth keeping (the link, pairing, receipts, errors),
// for whoever set the station up to read later. The tray program keeps
// them in a file of bounded size; headless they go to standard error,
// where a service manager's journal keeps them. Any thread.
class StationLog {
public:
    // Lines to a stream, as "norvane_tunnel: <event>" (the journal adds the time).
    explicit StationLog(std::ostream& console);
    // Lines to `file`, each with the local time. When the file would pass
    // `max_bytes` it becomes `file`.1 (replacing an older one) and a new one
    // is begun. A file that cannot be written is said once on `trouble`.
    StationLog(std::string file, std::uintmax_t max_bytes, std::ostream& trouble);

    // Control characters and bytes that are not UTF-8 are written as
    // visible escapes (visible_text).
    void write(std::string_view event);

private:
    void open_file();

    std::mutex mutex_;
    std::ostream* console_ = nullptr;
    std::string path_;
    std::uintmax_t max_bytes_ = 0;
    std::ostream* trouble_ = nullptr;
    std::ofstream file_;
    std::uintmax_t size_ = 0;
    bool failure_said_ = false;
};

// Where a tray program's log is kept at most, with one older file beside it.
inline constexpr std::uintmax_t kStationLogBytes = 1024 * 1024;

// The tray program's log in the state folder of the program in
// `program_dir`; standard error when there is no such folder.
std::unique_ptr<StationLog> open_tray_log(const std::string& program_dir);

}  // namespace nt
