#include "tunnel/devices/drawer_state.h"

#include <stdexcept>

#include "tunnel/common/ascii_text.h"

namespace nt {

DrawerOpenLevel parse_drawer_open_level(const std::string& text) {
    if (same_ignoring_case(text, "high")) return DrawerOpenLevel::High;
    if (same_ignoring_case(text, "low")) return DrawerOpenLevel::Low;
    throw std::invalid_argument("\"" + text + "\" is not a drawer level: say high or low");
}

DrawerState drawer_state(const std::optional<EscposStatus>& status, DrawerOpenLevel open_level) {
    if (!status) return DrawerState::Unknown;
    const bool open = status->drawer_signal == (open_level == DrawerOpenLevel::High);
    return open ? DrawerState::Open : DrawerState::Closed;
}

std::string drawer_sentence(const std::string& printer, DrawerState state) {
    switch (state) {
        case DrawerState::Open: return "the cash drawer of " + printer + " is open";
        case DrawerState::Closed: return "the cash drawer of " + printer + " is closed";
        case DrawerState::Unknown: break;
    }
    return "the cash drawer of " + printer + " cannot be seen";
}

}  // namespace nt
