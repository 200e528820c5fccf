/*
 * Hands each call to another view unchanged, so a wrapper derived from it overrides only the
 * events it cares about. Such an override replaces the forwarding: it has to call the base method
 * or view_ itself if the wrapped view should still get the event.
 */
#pragma once
#include "tunnel/shell/station_view.h"

namespace nt {

// A view that passes every event on to the view it wraps: the base of
// wrappers that also do something with a few of them.
class ForwardingView : public StationView {
public:
    // Keeps a reference only, so the wrapped view must outlive this one.
    explicit ForwardingView(StationView& view) : view_(view) {}

    void show_link_state(LinkState state) override { view_.show_link_state(state); }
    void show_pairing_code(const std::string& code) override { view_.show_pairing_code(code); }
    void show_linked(const std::string& link_text) override { view_.show_linked(link_text); }
    void play_notification_sound() override { view_.play_notification_sound(); }
    void show_error(const std::string& message) override { view_.show_error(message); }
    void end_program() override { view_.end_program(); }
    void show_link_trouble(const std::string& trouble) override { view_.show_link_trouble(trouble); }

    // A question, not an event: the wrapped view's answer goes back to the caller.
    bool auto_rollback() const override { return view_.auto_rollback(); }
    void paper_rollback() override { view_.paper_rollback(); }
    void note(const std::string& message) override { view_.note(message); }
    void show_job_selection(const std::string& template_name, const std::string& printer) override {
        view_.show_job_selection(template_name, printer);
    }
    void show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) override {
        view_.show_receipt(lines, code_page);
    }
    // StationView has a body of its own for this one, so without the forwarding the code would
    // still compile and the notice would not reach the wrapped view.
    void show_spooler_notice(const SpoolerNotice& notice) override { view_.show_spooler_notice(notice); }
    void show_sale_notices(const std::vector<std::string>& notices) override { view_.show_sale_notices(notices); }
    void show_queue_notice(const QueueNotice& notice) override { view_.show_queue_notice(notice); }
    void show_reprint_outcome(const ReprintOutcome& outcome) override { view_.show_reprint_outcome(outcome); }
    void show_drawer_state(const std::string& printer, DrawerState state) override {
        view_.show_drawer_state(printer, state);
    }

protected:
    // Open to derived wrappers, which can reach the wrapped view without passing through their own
    // overrides.
    StationView& view_;
};

}  // namespace nt
