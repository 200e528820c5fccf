/*
 * Writes an event's line to the log first and then hands the event to the wrapped view, so the
 * line is there even if the view fails. Link states differ: each one is passed on, but only a
 * change between Connected and Disconnected is logged, judged against the last state kept in
 * state_.
 */
#include "tunnel/shell/logged_view.h"

#include "tunnel/devices/spooler_words.h"
#include "tunnel/shell/station_glance.h"

namespace nt {

void LoggedView::show_link_state(LinkState state) {
    // A repeated Connected writes nothing, and neither does a Disconnected that follows a try
    // which never reached Connected.
    if (state == LinkState::Connected && state_ != LinkState::Connected) log_.write("link up");
    if (state == LinkState::Disconnected && state_ == LinkState::Connected) log_.write("link down");
    state_ = state;
    view_.show_link_state(state);
}

// The code itself is not kept: whoever reads the log could pair with it.
void LoggedView::show_pairing_code(const std::string& code) {
    log_.write("pairing: the authorization code is shown, waiting for the shop to enter it");
    view_.show_pairing_code(code);
}

void LoggedView::show_linked(const std::string& link_text) {
    log_.write("paired: linked as \"" + link_text + "\"");
    view_.show_linked(link_text);
}

void LoggedView::show_error(const std::string& message) {
    log_.write(message);
    view_.show_error(message);
}

void LoggedView::end_program() {
    log_.write("the tunnel server ended the station");
    view_.end_program();
}

void LoggedView::show_link_trouble(const std::string& trouble) {
    // The log gets the finished sentence, while the view gets the bare trouble and words it
    // itself.
    log_.write(link_trouble_text(trouble));
    view_.show_link_trouble(trouble);
}

void LoggedView::show_sale_notices(const std::vector<std::string>& notices) {
    // An empty list writes no line but still reaches the view, which may have older notices to
    // replace.
    for (const std::string& notice : notices) log_.write(notice);
    view_.show_sale_notices(notices);
}

void LoggedView::show_spooler_notice(const SpoolerNotice& notice) {
    log_.write(spooler_notice_text(notice));
    view_.show_spooler_notice(notice);
}

void LoggedView::show_queue_notice(const QueueNotice& notice) {
    log_.write(notice.message);
    view_.show_queue_notice(notice);
}

void LoggedView::show_reprint_outcome(const ReprintOutcome& outcome) {
    log_.write(outcome.message);
    view_.show_reprint_outcome(outcome);
}

}  // namespace nt
