#include "tunnel/shell/station_glance.h"

#include "tunnel/shell/main_window_actions.h"

namespace nt {

std::string link_trouble_text(const std::string& trouble) {
    if (trouble.empty()) return "the tunnel server can be reached again";
    return trouble + "; trying again";
}

unsigned StationGlance::colour() const { return link_state_look(state_).colour; }

std::string StationGlance::tooltip() const {
    std::string tip = "Norvane Retail Printer Tunnel\n";
    switch (state_) {
        case LinkState::Connected: return tip + "linked to the tunnel server";
        case LinkState::Connecting: tip += "linking to the tunnel server"; break;
        case LinkState::Disconnected: tip += "not linked to the tunnel server"; break;
    }
    if (!trouble_.empty()) tip += "\n" + link_trouble_text(trouble_);
    return tip;
}

}  // namespace nt
