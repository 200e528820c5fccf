#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tunnel/devices/drawer_state.h"
#include "tunnel/devices/spooler_watch.h"
#include "tunnel/link/protocol/link_view.h"

namespace nt {

// The link's trouble as every view says it; "" (the link is back) says so.
std::string link_trouble_text(const std::string& trouble);

// What the station tells at a glance, also with its window hidden: the
// tray icon's colour mark (the connection panel's colour), a second mark
// while a printer is at fault, and its tooltip (the link's state, why no
// link can be made, and the printers' faults).
class StationGlance {
public:
    void set_link_state(LinkState state) { state_ = state; }
    void set_link_trouble(std::string trouble) { trouble_ = std::move(trouble); }
    // Keeps a printer's fault until the notice that it is well again;
    // whether the notice is one for a message box (a receipt that printed
    // and a printer well again are not).
    bool take_spooler_notice(const SpoolerNotice& notice);
    // Keeps which printers' cash drawers stand open; whether that changed.
    bool take_drawer_state(const std::string& printer, DrawerState state);

    unsigned colour() const;  // 0xRRGGBB
    // The fault mark's colour; none while every printer is well.
    std::optional<unsigned> fault_colour() const;
    std::string tooltip() const;
    const std::map<std::string, std::string>& printer_faults() const { return printer_faults_; }
    // "the cash drawer of KASIR1 is open", one for each open drawer.
    std::vector<std::string> open_drawer_lines() const;
    LinkState link_state() const { return state_; }
    // Why no link could be made; a trouble said before the link came up is over once it is up.
    std::string link_trouble() const { return state_ == LinkState::Connected ? std::string() : trouble_; }

private:
    LinkState state_ = LinkState::Disconnected;
    std::string trouble_;
    std::map<std::string, std::string> printer_faults_;  // printer -> its fault as said
    std::set<std::string> open_drawers_;                 // printers whose drawer is open
};

}  // namespace nt
