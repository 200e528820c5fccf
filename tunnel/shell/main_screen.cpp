/*
 * Keeps the main window's state and turns events and clicks into new state plus a mask of the
 * parts to redraw; the window then reads the getters. A reprint starts in start_reprint or
 * start_offered_reprint, which disable the button, and ends in take_reprint_outcome, which enables
 * it again and may ask for the list to be reread through set_latest_receipts. Selections are
 * indexes into the lists held here, so whatever replaces a list also resets its index. Nothing
 * here locks, so the caller must keep calls from overlapping.
 */
#include "tunnel/shell/main_screen.h"

#include <algorithm>

#include "tunnel/devices/spooler_words.h"
#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/template_names.h"

namespace nt {
namespace {

// A position in templates(), so it depends on the order of kTemplateNames.
constexpr int kDefaultTemplateIndex = 20;  // "FAKTUR"
constexpr const char* kLogoMissingNote = "No logo picture yet: choose one under \"Logo\".";
constexpr const char* kNoReceiptsText = "Belum ada nota di jurnal.";

// A receipt's state in the window's words.
std::string receipt_state_text(ReceiptState state) {
    // There is no default label, so a compiler can warn when a new state has no words here.
    switch (state) {
        case ReceiptState::Kept: return "menunggu";
        case ReceiptState::AtSpooler: return "di spooler";
        case ReceiptState::Printed: return "tercetak";
        case ReceiptState::GivenUp: return "tidak dicetak";
        case ReceiptState::Failed: return "gagal";
        case ReceiptState::Unconfirmed: return "belum pasti";
    }
    return "";
}

std::string joined(const std::vector<std::string>& lines, std::string_view line_break) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The break goes between lines only: two lines get one break, and an empty list gives an
        // empty text.
        if (i) text += line_break;
        text += lines[i];
    }
    return text;
}

int index_of(const std::vector<std::string>& names, const std::string& name) {
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

}  // namespace

MainScreen::MainScreen() : template_index_(kDefaultTemplateIndex) {}

MainScreen::Changes MainScreen::set_link_state(LinkState state) {
    glance_state_ = state;
    glance_.set_link_state(state);
    return kLink | kGlance;
}

MainScreen::Changes MainScreen::set_link_trouble(const std::string& trouble) {
    link_trouble_ = trouble;
    glance_.set_link_trouble(trouble);
    return kFoot | kGlance;
}

MainScreen::Changes MainScreen::show_pairing_code(const std::string& code) {
    pairing_code_ = code;
    pairing_shown_ = true;
    receipt_shown_ = false;
    return kPairing | kPanels;
}

MainScreen::Changes MainScreen::show_linked(const std::string& link_text) {
    link_text_ = link_text;
    receipt_shown_ = true;
    pairing_shown_ = false;
    return kLinkText | kPanels;
}

MainScreen::NoticeBox MainScreen::take_spooler_notice(const SpoolerNotice& notice) {
    NoticeBox box;
    box.changes = kFoot | kGlance;
    // Even without a box the foot and the glance are redrawn, as the changes were set above.
    if (!glance_.take_spooler_notice(notice)) return box;
    // A stopped queue's box asks whether to start it again instead of saying how.
    box.offer_restart = notice.queue_stopped;
    box.text = notice.queue_stopped ? notice.message : spooler_notice_text(notice);
    return box;
}

MainScreen::Changes MainScreen::show_job_selection(const std::string& template_name, const std::string& printer) {
    Changes changes = kTemplate;
    // An unknown template gives -1, which leaves none selected rather than the previous job's.
    template_index_ = index_of(templates(), template_name);
    if (printer.empty()) return changes;  // the printer of the previous job stays
    // A printer that is not installed leaves the selection alone; only the template is then
    // reported as changed.
    if (const int p = index_of(printers_, printer); p >= 0) {
        printer_index_ = p;
        changes |= kPrinters;
    }
    return changes;
}

MainScreen::Changes MainScreen::show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) {
    receipt_.clear();
    // Converted once on arrival, so receipt_text can join the lines without knowing the code page.
    for (const std::string& line : lines) receipt_.push_back(code_page.to_utf8(line));
    return kReceipt;
}

MainScreen::Changes MainScreen::clear_receipt() {
    receipt_.clear();
    return kReceipt;
}

MainScreen::Changes MainScreen::set_station_id(const std::string& id) {
    station_id_ = id;
    return kStationId;
}

MainScreen::Changes MainScreen::set_printers(const std::vector<std::string>& printers) {
    printers_ = printers;
    // The old index could point past the end of the new list, so it is always set anew.
    printer_index_ = printers_.empty() ? -1 : 0;
    return kPrinters;
}

MainScreen::Changes MainScreen::add_note(const std::string& note) {
    notes_.push_back(note);
    return kFoot;
}

MainScreen::Changes MainScreen::set_sale_notices(const std::vector<std::string>& notices) {
    sale_notices_ = notices;
    return kFoot;
}

MainScreen::Changes MainScreen::set_logo_missing(bool missing) {
    logo_missing_ = missing;
    return kFoot;
}

MainScreen::Changes MainScreen::show_logo_panel() {
    logo_panel_shown_ = true;
    // The logo panel and the receipt list take the same place, so showing one closes the other and
    // the receipt view.
    receipt_list_shown_ = false;
    receipt_shown_ = false;
    return kPanels;
}

MainScreen::Changes MainScreen::hide_logo_panel() {
    logo_panel_shown_ = false;
    receipt_shown_ = true;
    return kPanels;
}

MainScreen::Changes MainScreen::set_sound_enabled(bool on) {
    sound_enabled_ = on;
    return kChecks;
}

MainScreen::Changes MainScreen::set_auto_rollback(bool on) {
    auto_rollback_ = on;
    return kChecks;
}

MainScreen::Changes MainScreen::show_receipt_list() {
    receipt_list_shown_ = true;
    logo_panel_shown_ = false;
    receipt_shown_ = false;
    return kPanels;
}

MainScreen::Changes MainScreen::hide_receipt_list() {
    receipt_list_shown_ = false;
    receipt_shown_ = true;
    return kPanels;
}

const std::vector<MainScreen::ReceiptColumn>& MainScreen::receipt_columns() {
    static const std::vector<ReceiptColumn> columns = {
        {"Waktu", 146}, {"Kode", 136}, {"Template", 150}, {"Printer", 110}, {"Status", 130},
    };
    return columns;
}

MainScreen::Changes MainScreen::set_latest_receipts(const std::vector<JournalReceipt>& newest_first,
                                                    std::string (*time_text)(long long unix_ms)) {
    // The chosen receipt stays chosen while it is still in the list.
    const int64_t chosen = chosen_receipt_ >= 0 ? receipt_rows_[static_cast<size_t>(chosen_receipt_)].id : 0;
    // The chosen id had to be read before this, since the index means nothing once the rows are
    // gone. An id of 0 stands for no choice.
    receipt_rows_.clear();
    chosen_receipt_ = -1;
    for (const JournalReceipt& r : newest_first) {
        // A chosen receipt that has moved beyond the first 50 is no longer chosen.
        if (receipt_rows_.size() == kLatestReceipts) break;
        std::string state = receipt_state_text(r.state);
        if (r.reprint_of) state += " (salinan)";
        // The row is not added yet, so the present size is the index it will get: with two rows in
        // the list it becomes row 2.
        if (chosen && r.id == chosen) chosen_receipt_ = static_cast<int>(receipt_rows_.size());
        receipt_rows_.push_back({{time_text(r.received_ms), r.kode, r.template_name,
                                  r.printer.empty() ? "(bawaan)" : r.printer, state},
                                 r.request_id.empty() ? r.kode : r.request_id,
                                 r.id});
    }
    // The empty-list words are removed only if they are still the ones shown, so a refill does not
    // wipe the words about a reprint.
    if (receipt_rows_.empty()) receipt_list_text_ = kNoReceiptsText;
    else if (receipt_list_text_ == kNoReceiptsText) receipt_list_text_.clear();
    return kReceiptRows | kReceiptChoice;
}

MainScreen::Changes MainScreen::choose_receipt(int row) {
    // With three rows, 0 to 2 are kept, while 3 or -1 becomes -1. Code that indexes receipt_rows_
    // by the choice relies on this range.
    chosen_receipt_ = row >= 0 && static_cast<size_t>(row) < receipt_rows_.size() ? row : -1;
    return kReceiptChoice;
}

std::optional<std::string> MainScreen::start_reprint() {
    // This also guarantees a valid row index for the next line.
    if (!reprint_enabled()) return std::nullopt;
    const ReceiptRow& row = receipt_rows_[static_cast<size_t>(chosen_receipt_)];
    // The words name the sale code the cashier knows, while the returned code prefers the request
    // id, which the journal is asked for.
    start_offered_reprint(row.cells[1].empty() ? row.code : row.cells[1]);
    return row.code;
}

MainScreen::Changes MainScreen::start_offered_reprint(const std::string& code) {
    // Turns reprint_enabled off until an outcome arrives, also when the reprint came from a
    // message and not from the list.
    reprinting_ = true;
    receipt_list_text_ = "Mencetak ulang " + code + "\xE2\x80\xA6";  // …
    return kReceiptChoice;
}

MainScreen::ReprintShown MainScreen::take_reprint_outcome(const ReprintOutcome& outcome) {
    ReprintShown shown;
    // Each started reprint must end here, even a failed one, or the button stays disabled.
    reprinting_ = false;
    receipt_list_text_ = outcome.message;
    shown.changes = kReceiptChoice;
    shown.reread_list = receipt_list_shown_;
    // Beside the list the words are enough; a failure, or an outcome with
    // the list closed, also comes in a box.
    if (!outcome.printed || !receipt_list_shown_) {
        shown.box = outcome.message;
        shown.box_is_error = !outcome.printed;
    }
    return shown;
}

MainScreen::QueueNoticeBox MainScreen::take_queue_notice(const QueueNotice& notice) const {
    QueueNoticeBox box;
    box.text = notice.message;
    // Without a sale code there is nothing to ask for again, so the box only tells the message.
    if (!notice.offer_reprint || notice.kode.empty()) return box;
    box.reprint_code = notice.kode;
    box.action = kReprintAction;
    box.question = "Cetak ulang nota " + notice.kode + "?";
    return box;
}

MainScreen::Changes MainScreen::show_drawer_state(const std::string& printer, DrawerState state) {
    // An empty mask tells the window to redraw nothing.
    return glance_.take_drawer_state(printer, state) ? kFoot | kGlance : 0;
}

std::string MainScreen::receipt_text(std::string_view line_break) const { return joined(receipt_, line_break); }

std::vector<std::string> MainScreen::foot_lines() const {
    std::vector<std::string> lines;
    if (!link_trouble_.empty()) lines.push_back(link_trouble_text(link_trouble_));
    // The printer last in the list first, as the foot has always said them.
    const auto& faults = glance_.printer_faults();
    for (auto f = faults.rbegin(); f != faults.rend(); ++f) lines.push_back(f->second);
    for (std::string& line : glance_.open_drawer_lines()) lines.push_back(std::move(line));
    lines.insert(lines.end(), notes_.begin(), notes_.end());
    lines.insert(lines.end(), sale_notices_.begin(), sale_notices_.end());
    if (logo_missing_) lines.emplace_back(kLogoMissingNote);
    return lines;
}

std::string MainScreen::foot_text(std::string_view line_break) const { return joined(foot_lines(), line_break); }

std::string MainScreen::current_printer() const {
    // An index of 0 or more is always valid here, because set_printers resets it together with the
    // list.
    return printer_index_ < 0 ? std::string() : printers_[static_cast<size_t>(printer_index_)];
}

const std::vector<std::string>& MainScreen::templates() {
    static const std::vector<std::string> names(kTemplateNames.begin(), kTemplateNames.end());
    return names;
}

// Tries ever shorter cuts and returns the first that fits, so the longest one wins; fits may be
// called once per character and more.
std::string elide_middle(const std::string& text, const std::function<bool(const std::string&)>& fits) {
    if (fits(text)) return text;
    // Cut between characters, never inside one.
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character: C3 A9 is taken as one piece of
        // two bytes.
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    // Runs from one character fewer than the text down to none, where only the ellipsis is left.
    for (size_t kept = chars.size(); kept-- > 0;) {
        // An odd character goes to the start. For "ABCDE" with room for four, keeping 4 gives
        // "AB…DE", which is too long; keeping 3 gives head 2 and "AB…E", which fits.
        const size_t head = (kept + 1) / 2;
        std::string cut;
        for (size_t i = 0; i < head; ++i) cut += chars[i];
        cut += "\xE2\x80\xA6";  // …
        for (size_t i = chars.size() - (kept - head); i < chars.size(); ++i) cut += chars[i];
        if (fits(cut)) return cut;
    }
    // Not even the ellipsis fits, so nothing is shown.
    return "";
}

}  // namespace nt
