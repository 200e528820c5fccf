#pragma once
#include <optional>
#include <string>

#include "tunnel/devices/escpos_status.h"

namespace nt {

// Whether the cash drawer on a printer's drawer connector stands open; Unknown
// while the printer gives no status or cannot be reached.
enum class DrawerState { Unknown, Closed, Open };

// The connector level a drawer's switch gives while it is open: most pull
// pin 3 high, some low.
enum class DrawerOpenLevel { High, Low };

// "high" or "low", in any case; std::invalid_argument naming both otherwise.
DrawerOpenLevel parse_drawer_open_level(const std::string& text);

// The drawer's state by the status read last (none: it gave none).
DrawerState drawer_state(const std::optional<EscposStatus>& status, DrawerOpenLevel open_level);

// "the cash drawer of KASIR1 is open", "... is closed", "the cash drawer of
// KASIR1 cannot be seen".
std::string drawer_sentence(const std::string& printer, DrawerState state);

// A change of a printer's drawer as the station tells it.
struct DrawerNotice {
    std::string printer;
    DrawerState state = DrawerState::Unknown;
};

}  // namespace nt
