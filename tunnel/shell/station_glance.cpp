#include "tunnel/shell/station_glance.h"

#include "tunnel/shell/main_window_actions.h"

namespace nt {

std::string link_trouble_text(const std::string& trouble) {
    if (trouble.empty()) return "the tunnel server can be reached again";
    return trouble + "; trying again";
}

bool StationGlance::take_spooler_notice(const SpoolerNotice& notice) {
    if (notice.message.empty()) {
        if (notice.receipt.empty()) printer_faults_.erase(notice.printer);
        return false;  // printed, or well again: the log keeps it
    }
    // A receipt that did not print is the box's alone; a printer's fault stays.
    if (notice.receipt.empty()) printer_faults_[notice.printer] = notice.message;
    return true;
}

bool StationGlance::take_drawer_state(const std::string& printer, DrawerState state) {
    if (state == DrawerState::Open) return open_drawers_.insert(printer).second;
    return open_drawers_.erase(printer) > 0;
}

std::vector<std::string> StationGlance::open_drawer_lines() const {
    std::vector<std::string> lines;
    for (const std::string& printer : open_drawers_) lines.push_back(drawer_sentence(printer, DrawerState::Open));
    return lines;
}

unsigned StationGlance::colour() const { return link_state_look(state_).colour; }

std::optional<unsigned> StationGlance::fault_colour() const {
    if (printer_faults_.empty()) return std::nullopt;
    return 0xFFA000;  // amber: the station works, a printer needs a hand
}

std::string StationGlance::tooltip() const {
    std::string tip = "Norvane Retail Printer Tunnel\n";
    switch (state_) {
        case LinkState::Connected: tip += "linked to the tunnel server"; break;
        case LinkState::Connecting: tip += "linking to the tunnel server"; break;
        case LinkState::Disconnected: tip += "not linked to the tunnel server"; break;
    }
    if (const std::string trouble = link_trouble(); !trouble.empty()) tip += "\n" + link_trouble_text(trouble);
    for (const auto& [printer, fault] : printer_faults_) tip += "\n" + fault;
    for (const std::string& line : open_drawer_lines()) tip += "\n" + line;
    return tip;
}

}  // namespace nt
