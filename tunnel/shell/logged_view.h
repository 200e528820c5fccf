#pragma once
#include "tunnel/shell/station_log.h"
#include "tunnel/shell/station_view.h"

namespace nt {

// A view that also keeps a line in the log for each event worth keeping,
// then lets the view it wraps show it.
class LoggedView : public StationView {
public:
    LoggedView(StationView& view, StationLog& log) : view_(view), log_(log) {}

    void show_link_state(LinkState state) override;
    void show_pairing_code(const std::string& code) override;
    void show_linked(const std::string& link_text) override;
    void play_notification_sound() override { view_.play_notification_sound(); }
    void show_error(const std::string& message) override;
    void end_program() override;
    void show_link_trouble(const std::string& trouble) override;

    bool auto_rollback() const override { return view_.auto_rollback(); }
    void paper_rollback() override { view_.paper_rollback(); }
    void note(const std::string& message) override {
        log_.write(message);
        view_.note(message);
    }
    void show_job_selection(const std::string& template_name, const std::string& printer) override {
        view_.show_job_selection(template_name, printer);
    }
    void show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) override {
        view_.show_receipt(lines, code_page);
    }
    void show_spooler_notice(const SpoolerNotice& notice) override;
    void show_sale_notices(const std::vector<std::string>& notices) override;
    // Passed on as they are, so the window can offer and show a copy.
    void show_queue_notice(const QueueNotice& notice) override;
    void show_reprint_outcome(const ReprintOutcome& outcome) override;

private:
    StationView& view_;
    StationLog& log_;
    LinkState state_ = LinkState::Disconnected;
};

}  // namespace nt
