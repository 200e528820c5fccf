#pragma once
#include <string>

#include "tunnel/link/link_view.h"

namespace nt {

// The link's trouble as every view says it; "" (the link is back) says so.
std::string link_trouble_text(const std::string& trouble);

// What the station tells at a glance, also with its window hidden: the
// tray icon's colour mark (the connection panel's colour) and its tooltip
// (the link's state and why no link can be made).
class StationGlance {
public:
    void set_link_state(LinkState state) { state_ = state; }
    void set_link_trouble(std::string trouble) { trouble_ = std::move(trouble); }

    unsigned colour() const;  // 0xRRGGBB
    std::string tooltip() const;

private:
    LinkState state_ = LinkState::Disconnected;
    std::string trouble_;
};

}  // namespace nt
