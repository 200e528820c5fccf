#pragma once
#include "tunnel/shell/forwarding_view.h"
#include "tunnel/shell/station_glance.h"

namespace nt {

// A view that keeps what the status command tells of the running station
// (the link's state and trouble, the printers' faults) as the station says
// it, whatever front end shows it. Main thread only, like every view.
class StatusKeepingView : public ForwardingView {
public:
    using ForwardingView::ForwardingView;

    void show_link_state(LinkState state) override {
        glance_.set_link_state(state);
        view_.show_link_state(state);
    }
    void show_link_trouble(const std::string& trouble) override {
        glance_.set_link_trouble(trouble);
        view_.show_link_trouble(trouble);
    }
    void show_spooler_notice(const SpoolerNotice& notice) override {
        glance_.take_spooler_notice(notice);
        view_.show_spooler_notice(notice);
    }

    void show_drawer_state(const std::string& printer, DrawerState state) override {
        glance_.take_drawer_state(printer, state);
        view_.show_drawer_state(printer, state);
    }

    const StationGlance& glance() const { return glance_; }

private:
    StationGlance glance_;
};

}  // namespace nt
