#pragma once
#include "tunnel/shell/forwarding_view.h"
#include "tunnel/shell/station_log.h"

namespace nt {

// A view that also keeps a line in the log for each event worth keeping,
// then lets the view it wraps show it.
class LoggedView : public ForwardingView {
public:
    LoggedView(StationView& view, StationLog& log) : ForwardingView(view), log_(log) {}

    void show_link_state(LinkState state) override;
    void show_pairing_code(const std::string& code) override;
    void show_linked(const std::string& link_text) override;
    void show_error(const std::string& message) override;
    void end_program() override;
    void show_link_trouble(const std::string& trouble) override;
    void note(const std::string& message) override {
        log_.write(message);
        view_.note(message);
    }
    void show_spooler_notice(const SpoolerNotice& notice) override;
    void show_sale_notices(const std::vector<std::string>& notices) override;
    // Passed on as they are, so the window can offer and show a copy.
    void show_queue_notice(const QueueNotice& notice) override;
    void show_reprint_outcome(const ReprintOutcome& outcome) override;
    void show_drawer_state(const std::string& printer, DrawerState state) override {
        log_.write(drawer_sentence(printer, state));
        view_.show_drawer_state(printer, state);
    }

private:
    StationLog& log_;
    LinkState state_ = LinkState::Disconnected;
};

}  // namespace nt
