#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/devices/journal_receipt.h"
#include "tunnel/devices/queue_notice.h"
#include "tunnel/devices/spooler_watch.h"
#include "tunnel/link/protocol/link_view.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/reprinter.h"
#include "tunnel/shell/station_glance.h"

namespace nt {

class CodePage;

// Everything the main window shows, and every text in it, without a
// toolkit: the Qt and the Win32 window put its state on their controls and
// pass their clicks to it. Each change says which parts of the window it
// touched, so that a window redraws only those.
class MainScreen {
public:
    enum Part : unsigned {
        kLink = 1u << 0,        // connect button and connection panel
        kGlance = 1u << 1,      // tray icon, its tooltip, the window's icon
        kFoot = 1u << 2,        // the lines at the window's foot
        kPairing = 1u << 3,     // the pairing code
        kLinkText = 1u << 4,    // beside "Kode Otorisasi"
        kStationId = 1u << 5,   // edtMachine
        kReceipt = 1u << 6,     // the receipt view's text
        kPrinters = 1u << 7,    // the printer list and the selected printer
        kTemplate = 1u << 8,    // the selected template
        kPanels = 1u << 9,      // which of receipt view, pairing and logo panel are shown
        kChecks = 1u << 10,     // both check boxes
        kReceiptRows = 1u << 11,    // the latest receipts' rows
        kReceiptChoice = 1u << 12,  // the chosen one, the print-again button and the words beside it
    };
    using Changes = unsigned;
    static constexpr Changes kEverything = (1u << 13) - 1;

    // A spooler notice taken: what changed, and the box to show, if any.
    struct NoticeBox {
        Changes changes = 0;
        std::optional<std::string> text;  // none: nothing to tell in a box
        bool offer_restart = false;       // the queue stopped: offer to start it again
    };
    static constexpr const char* kRestartQuestion = "Start the queue again";

    // A notice of the print queue taken: its box, and the sale it offers to
    // print again (the answer goes to reprint()).
    struct QueueNoticeBox {
        std::string text;
        std::optional<std::string> reprint_code;  // none: nothing offered
        std::string action;    // the offer as a button ("Cetak Ulang")
        std::string question;  // the offer as a question below the text
    };
    static constexpr const char* kReprintAction = "Cetak Ulang";

    // The latest receipts as the list shows them, newest first.
    static constexpr size_t kLatestReceipts = 50;
    struct ReceiptColumn {
        const char* caption;
        int width;  // pixels at 96 dpi
    };
    static const std::vector<ReceiptColumn>& receipt_columns();
    struct ReceiptRow {
        std::vector<std::string> cells;  // one per column
        std::string code;  // what printing it again asks for: its request id, else its sale code
        int64_t id = 0;    // the journal's
    };
    // A reprint that ended: what changed, and the box to show, if any.
    struct ReprintShown {
        Changes changes = 0;
        std::optional<std::string> box;
        bool box_is_error = false;
        bool reread_list = false;  // the list is open: the copy is a row of it now
    };

    MainScreen();

    // The station's events.
    Changes set_link_state(LinkState state);
    Changes set_link_trouble(const std::string& trouble);
    Changes show_pairing_code(const std::string& code);
    Changes show_linked(const std::string& link_text);
    NoticeBox take_spooler_notice(const SpoolerNotice& notice);
    // Nothing changes when the drawer's state changes nothing shown (only an open one is).
    Changes show_drawer_state(const std::string& printer, DrawerState state);
    // The template and printer of the job in hand; an empty printer keeps the last one.
    Changes show_job_selection(const std::string& template_name, const std::string& printer);
    Changes show_receipt(const std::vector<std::string>& lines, const CodePage& code_page);
    Changes clear_receipt();
    Changes set_station_id(const std::string& id);
    // The installed printers; the first is selected until a job names another.
    Changes set_printers(const std::vector<std::string>& printers);
    Changes add_note(const std::string& note);
    // What the last sale left for the cashier to check; kept until the next sale.
    Changes set_sale_notices(const std::vector<std::string>& notices);
    Changes set_logo_missing(bool missing);

    // The user's actions.
    Changes show_logo_panel();
    Changes hide_logo_panel();
    Changes set_sound_enabled(bool on);
    Changes set_auto_rollback(bool on);

    // The latest receipts: the list comes over the receipt view ("Nota
    // Terakhir"), is filled from the journal, a row is chosen, and the
    // chosen one is printed again ("Cetak Ulang") until its outcome comes.
    Changes show_receipt_list();
    Changes hide_receipt_list();
    // `time_text` writes a time (milliseconds since 1970) as the cashier reads it.
    Changes set_latest_receipts(const std::vector<JournalReceipt>& newest_first,
                                std::string (*time_text)(long long unix_ms));
    Changes choose_receipt(int row);  // -1: none
    // What to print again; none while nothing is chosen or a copy is on its
    // way. The words beside the button then change (kReceiptChoice).
    std::optional<std::string> start_reprint();
    // The code the user agreed to print again from a message's offer.
    Changes start_offered_reprint(const std::string& code);
    ReprintShown take_reprint_outcome(const ReprintOutcome& outcome);
    QueueNoticeBox take_queue_notice(const QueueNotice& notice) const;

    // What is shown.
    LinkState link_state() const { return glance_state_; }
    LinkStateLook link_look() const { return link_state_look(glance_state_); }
    const StationGlance& glance() const { return glance_; }
    const std::string& pairing_code() const { return pairing_code_; }
    const std::string& link_text() const { return link_text_; }
    const std::string& station_id() const { return station_id_; }
    bool receipt_shown() const { return receipt_shown_; }
    bool pairing_shown() const { return pairing_shown_; }
    bool logo_panel_shown() const { return logo_panel_shown_; }
    // The receipt as UTF-8, its lines joined by `line_break`.
    std::string receipt_text(std::string_view line_break) const;
    // The link's trouble, the printers' faults, the open cash drawers, the
    // start-up notes, the last sale's notices and the missing logo, in that order; and them joined by
    // `line_break`.
    std::vector<std::string> foot_lines() const;
    std::string foot_text(std::string_view line_break) const;
    const std::vector<std::string>& printers() const { return printers_; }
    int printer_index() const { return printer_index_; }  // -1: none
    std::string current_printer() const;
    static const std::vector<std::string>& templates();
    int template_index() const { return template_index_; }  // -1: a name not in the list
    bool sound_enabled() const { return sound_enabled_; }
    bool auto_rollback() const { return auto_rollback_; }
    bool receipt_list_shown() const { return receipt_list_shown_; }
    const std::vector<ReceiptRow>& receipt_rows() const { return receipt_rows_; }
    int chosen_receipt() const { return chosen_receipt_; }  // -1: none
    bool reprint_enabled() const { return chosen_receipt_ >= 0 && !reprinting_; }
    // Beside the button: what became of the last copy, or that the list is empty.
    const std::string& receipt_list_text() const { return receipt_list_text_; }

private:
    LinkState glance_state_ = LinkState::Disconnected;
    StationGlance glance_;
    std::string link_trouble_;
    std::string pairing_code_;
    std::string link_text_;
    std::string station_id_;
    std::vector<std::string> receipt_;  // UTF-8
    std::vector<std::string> notes_;
    std::vector<std::string> sale_notices_;
    bool logo_missing_ = false;
    std::vector<std::string> printers_;
    int printer_index_ = -1;
    int template_index_;
    bool receipt_shown_ = false;
    bool pairing_shown_ = false;
    bool logo_panel_shown_ = false;
    bool sound_enabled_ = true;
    bool auto_rollback_ = true;
    bool receipt_list_shown_ = false;
    std::vector<ReceiptRow> receipt_rows_;
    int chosen_receipt_ = -1;
    bool reprinting_ = false;
    std::string receipt_list_text_;
};

// A text cut in the middle, where a cut loses the least: the start and the
// end still tell stations apart. `fits` says whether a text fits its place.
std::string elide_middle(const std::string& text, const std::function<bool(const std::string&)>& fits);

}  // namespace nt
