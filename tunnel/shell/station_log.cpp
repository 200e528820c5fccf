#include "tunnel/shell/station_log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <iostream>
#include <stdexcept>

#include "tunnel/common/visible_text.h"
#include "tunnel/platform/utf8_path.h"
#include "tunnel/receipt/date_format.h"
#include "tunnel/shell/settings_dir.h"

namespace nt {
namespace {

std::string time_stamp() {
    const LocalTime t = LocalTime::now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

StationLog::StationLog(std::ostream& console) : console_(&console) {}

StationLog::StationLog(std::string file, std::uintmax_t max_bytes, std::ostream& trouble)
    : path_(std::move(file)), max_bytes_(max_bytes), trouble_(&trouble) {
    open_file();
}

// Falls back to standard error only when finding the folder throws; a log file that cannot be
// opened does not throw and is reported by open_file.
std::unique_ptr<StationLog> open_tray_log(const std::string& program_dir) {
    try {
        return std::make_unique<StationLog>(log_file(program_dir), kStationLogBytes, std::cerr);
    } catch (const std::runtime_error& e) {
        std::cerr << "norvane_tunnel: " << e.what() << std::endl;
        return std::make_unique<StationLog>(std::cerr);
    }
}

void StationLog::open_file() {
    std::error_code ec;
    const std::filesystem::path path = utf8_path(path_);
    std::filesystem::create_directories(path.parent_path(), ec);
    file_.open(path, std::ios::binary | std::ios::app);
    const auto size = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : size;
    if (!file_ && !failure_said_) {
        failure_said_ = true;
        *trouble_ << "norvane_tunnel: the log " << path_ << " cannot be written; events are not kept" << std::endl;
    }
}

void StationLog::write(std::string_view event) {
    // Events quote the server and the sales: one line each, nothing a
    // terminal would obey.
    const std::string shown = visible_text(event);
    std::lock_guard lock(mutex_);
    if (console_) {
        *console_ << "norvane_tunnel: " << shown << std::endl;
        return;
    }
    const std::string line = time_stamp() + " " + shown + "\n";
    if (file_ && size_ > 0 && size_ + line.size() > max_bytes_) {
        file_.close();
        std::error_code ec;
        std::filesystem::remove(utf8_path(path_ + ".1"), ec);  // not every system's rename replaces
        std::filesystem::rename(utf8_path(path_), utf8_path(path_ + ".1"), ec);
        open_file();
    }
    if (!file_) return;
    file_ << line << std::flush;
    size_ += line.size();
}

}  // namespace nt
