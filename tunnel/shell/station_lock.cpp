#include "tunnel/shell/station_lock.h"

#include <charconv>
#include <chrono>
#include <thread>

namespace nt {

StationAlreadyRunning::StationAlreadyRunning(StationHolder holder)
    : std::runtime_error(holder.pid > 0 ? "the station is already running (pid " + std::to_string(holder.pid) + ")"
                                        : std::string("the station is already running")),
      holder_(holder) {}

std::string running_without_window_text(const StationHolder& holder) {
    const std::string pid = holder.pid > 0 ? " (pid " + std::to_string(holder.pid) + ")" : "";
    return "The station is already running without a window" + pid +
           ", as a service or in a console, and prints the receipts. Only one station runs on these settings: "
           "stop that one first to use the window.";
}

std::string station_holder_text(const StationHolder& holder) {
    return std::to_string(holder.pid) + (holder.headless ? " headless\n" : " tray\n");
}

std::optional<StationHolder> parse_station_holder(std::string_view text) {
    StationHolder holder;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), holder.pid);
    if (error != std::errc() || holder.pid <= 0) return std::nullopt;
    const std::string_view rest(end, static_cast<size_t>(text.data() + text.size() - end));
    if (rest == " headless\n") holder.headless = true;
    else if (rest != " tray\n") return std::nullopt;
    return holder;
}

StationHolder wait_for_station_holder(const std::function<std::string()>& read) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (true) {
        if (const auto holder = parse_station_holder(read())) return *holder;
        if (std::chrono::steady_clock::now() >= until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace nt
