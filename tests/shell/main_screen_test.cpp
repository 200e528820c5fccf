/*
 * Drives a MainScreen through the events of the main window and reads its state back, with no real
 * window involved. Most events return a mask of the parts they changed, and the accessors then
 * give the text, index or look that belongs to those parts. Several tests depend on the order of
 * calls, because one screen carries its notices, printers, chosen receipt and running reprint from
 * event to event. Notices and reprint outcomes also return what to say in a box. The last test
 * covers elide_middle, a free function that shortens text until a given check accepts it.
 */
#include "tunnel/shell/main_screen.h"

#include <gtest/gtest.h>

#include "tests/support/listed_receipt.h"
#include "tunnel/receipt/codepage.h"

namespace nt {
namespace {

using Changes = MainScreen::Changes;

TEST(MainScreenTest, StartsAsTheWindowOpens) {
    const MainScreen screen;
    EXPECT_EQ(screen.link_state(), LinkState::Disconnected);
    EXPECT_STREQ(screen.link_look().caption, "Connect");
    EXPECT_TRUE(screen.link_look().button_enabled);
    EXPECT_FALSE(screen.receipt_shown());
    EXPECT_FALSE(screen.pairing_shown());
    EXPECT_FALSE(screen.logo_panel_shown());
    EXPECT_TRUE(screen.sound_enabled());
    EXPECT_TRUE(screen.auto_rollback());
    // Indexes count from zero, so 20 is the 21st of the 52 templates. Index and name are checked
    // together, so reordering the list fails here even if its size stays the same.
    EXPECT_EQ(screen.templates().size(), 52u);
    EXPECT_EQ(screen.template_index(), 20);
    EXPECT_EQ(screen.templates()[20], "FAKTUR");
    // With no printers known, the index is -1 and the name is empty, so callers get a plain string
    // and need no check of their own before reading it.
    EXPECT_EQ(screen.printer_index(), -1);
    EXPECT_EQ(screen.current_printer(), "");
    EXPECT_TRUE(screen.foot_lines().empty());
}

// Each event says the parts it changed, and only those.
TEST(MainScreenTest, EachEventSaysWhatItChanged) {
    MainScreen screen;
    const CodePage cp1252("CP1252");
    struct Case {
        const char* event;
        Changes changes;
    };
    // A braced list is evaluated from left to right, so building this array runs the events on the
    // one screen in the order written. Later rows rest on earlier ones: "KASIR" is a known printer
    // in the job rows because the printers row has already set it. Moving a row can change the
    // mask it returns.
    const Case cases[] = {
        {"link state", screen.set_link_state(LinkState::Connecting)},
        {"trouble", screen.set_link_trouble("refused")},
        {"pairing", screen.show_pairing_code("482913")},
        {"linked", screen.show_linked("TOKO MAJU")},
        {"station", screen.set_station_id("RIV-1")},
        {"receipt", screen.show_receipt({"A"}, cp1252)},
        {"cleared", screen.clear_receipt()},
        {"printers", screen.set_printers({"KASIR"})},
        {"job, printer known", screen.show_job_selection("SMALL", "KASIR")},
        {"job, printer kept", screen.show_job_selection("SMALL", "")},
        {"job, printer unknown", screen.show_job_selection("SMALL", "kasir")},
        {"note", screen.add_note("No printer is installed")},
        {"logo missing", screen.set_logo_missing(true)},
        {"sale notices", screen.set_sale_notices({"check the amount in words"})},
        {"logo panel", screen.show_logo_panel()},
        {"logo panel OK", screen.hide_logo_panel()},
        {"sound", screen.set_sound_enabled(false)},
        {"rollback", screen.set_auto_rollback(false)},
        {"notice", screen.take_spooler_notice({"KASIR", "", "KASIR is offline", false}).changes},
        {"receipt list", screen.show_receipt_list()},
        {"receipt list closed", screen.hide_receipt_list()},
        {"latest receipts", screen.set_latest_receipts({}, [](long long) { return std::string(); })},
        {"receipt chosen", screen.choose_receipt(0)},
        {"offered reprint", screen.start_offered_reprint("S-0001")},
        {"reprint outcome", screen.take_reprint_outcome({true, "printed"}).changes},
    };
    // Matched to the cases by position. The three job rows differ because kPrinters is reported
    // when the job moves to a known printer; an empty name or "kasir" in small letters leaves the
    // printer as it was, so kTemplate stands alone.
    const Changes expected[] = {
        MainScreen::kLink | MainScreen::kGlance,
        MainScreen::kFoot | MainScreen::kGlance,
        MainScreen::kPairing | MainScreen::kPanels,
        MainScreen::kLinkText | MainScreen::kPanels,
        MainScreen::kStationId,
        MainScreen::kReceipt,
        MainScreen::kReceipt,
        MainScreen::kPrinters,
        MainScreen::kTemplate | MainScreen::kPrinters,
        MainScreen::kTemplate,
        MainScreen::kTemplate,
        MainScreen::kFoot,
        MainScreen::kFoot,
        MainScreen::kFoot,
        MainScreen::kPanels,
        MainScreen::kPanels,
        MainScreen::kChecks,
        MainScreen::kChecks,
        MainScreen::kFoot | MainScreen::kGlance,
        MainScreen::kPanels,
        MainScreen::kPanels,
        MainScreen::kReceiptRows | MainScreen::kReceiptChoice,
        MainScreen::kReceiptChoice,
        MainScreen::kReceiptChoice,
        MainScreen::kReceiptChoice,
    };
    // An event added without its mask, or the reverse, stops the build instead of reading past the
    // shorter array.
    static_assert(std::size(cases) == std::size(expected));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].changes, expected[i]) << cases[i].event;
    EXPECT_FALSE(screen.sound_enabled());
    EXPECT_FALSE(screen.auto_rollback());
}

// The state is the model's, read back from it and never from a button;
// the button and the tray icon show it in its look.
TEST(MainScreenTest, TheLinkStateReadsBackFromTheModel) {
    MainScreen screen;
    // Disconnected comes last although it is also the starting state, so the loop checks the way
    // back from Connected as well.
    for (const LinkState state : {LinkState::Connecting, LinkState::Connected, LinkState::Disconnected}) {
        screen.set_link_state(state);
        EXPECT_EQ(screen.link_state(), state);
        EXPECT_STREQ(screen.link_look().caption, link_state_look(state).caption);
        EXPECT_EQ(screen.link_look().button_enabled, link_state_look(state).button_enabled);
        EXPECT_EQ(screen.glance().colour(), link_state_look(state).colour);
    }
}

// Pairing, the receipt view and the logo panel take turns; the code stays
// in its box when the link comes.
TEST(MainScreenTest, PairingReceiptViewAndLogoPanelTakeTurns) {
    MainScreen screen;
    screen.show_pairing_code("482913");
    EXPECT_TRUE(screen.pairing_shown());
    EXPECT_FALSE(screen.receipt_shown());
    EXPECT_EQ(screen.pairing_code(), "482913");
    screen.show_linked("TOKO MAJU");
    EXPECT_FALSE(screen.pairing_shown());
    EXPECT_TRUE(screen.receipt_shown());
    EXPECT_EQ(screen.link_text(), "TOKO MAJU");
    // Hiding the pairing panel does not wipe the code: pairing_shown() and pairing_code() are
    // separate state.
    EXPECT_EQ(screen.pairing_code(), "482913");
    screen.show_logo_panel();
    EXPECT_TRUE(screen.logo_panel_shown());
    EXPECT_FALSE(screen.receipt_shown());
    // Closing the logo panel brings back the receipt view and not the pairing panel, since the
    // link has come in the meantime.
    screen.hide_logo_panel();
    EXPECT_FALSE(screen.logo_panel_shown());
    EXPECT_TRUE(screen.receipt_shown());
}

// The link's trouble first, then the printers' faults (the last printer
// first), the start-up notes, the last sale's notices, and the missing logo
// last; each passes on its own.
TEST(MainScreenTest, TheFootSaysItsLinesInOneOrderUntilEachPasses) {
    // The events arrive in a different order from the one the foot shows, the link trouble last of
    // all, so the expected list holds only if lines are placed by kind and not by arrival.
    MainScreen screen;
    screen.add_note("No printer is installed");
    screen.set_logo_missing(true);
    screen.set_sale_notices({"check the amount in words"});
    screen.take_spooler_notice({"GUDANG", "", "GUDANG is out of paper", false});
    screen.take_spooler_notice({"KASIR", "", "KASIR is offline", false});
    // The screen is given the bare reason; "; trying again" is added by the model when it makes
    // the foot line.
    screen.set_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
    EXPECT_EQ(screen.foot_lines(), (std::vector<std::string>{
                                       "tunnel server 10.0.0.5:9002: Connection refused; trying again",
                                       "KASIR is offline",
                                       "GUDANG is out of paper",
                                       "No printer is installed",
                                       "check the amount in words",
                                       "No logo picture yet: choose one under \"Logo\".",
                                   }));
    // The separator goes between lines and not after the last, so the text ends with the logo line
    // itself.
    EXPECT_EQ(screen.foot_text("\r\n"),
              "tunnel server 10.0.0.5:9002: Connection refused; trying again\r\nKASIR is offline\r\n"
              "GUDANG is out of paper\r\nNo printer is installed\r\ncheck the amount in words\r\n"
              "No logo picture yet: choose one under \"Logo\".");

    screen.set_link_trouble("");
    screen.set_sale_notices({});  // the next sale had none
    // The second field decides what an empty message means. With a receipt code it speaks of that
    // receipt, and the printer's fault stays; with no code it speaks of the printer and removes
    // its fault. That is why KASIR's line survives here and GUDANG's goes on the next.
    screen.take_spooler_notice({"KASIR", "S-0002", "", false});  // a receipt printed: the fault stays
    screen.take_spooler_notice({"GUDANG", "", "", false});       // well again
    screen.set_logo_missing(false);
    // Of the six lines, four have passed: link trouble, sale notice, GUDANG's fault and the logo.
    // The note has no event here that ends it.
    EXPECT_EQ(screen.foot_text("\n"), "KASIR is offline\nNo printer is installed");
}

// An open drawer is a foot line after the printers' faults, and in the
// tooltip; a state that shows nothing new changes nothing.
TEST(MainScreenTest, AnOpenDrawerIsInTheFootAndTheGlanceOncePerChange) {
    MainScreen screen;
    screen.add_note("No printer is installed");
    screen.take_spooler_notice({"KASIR", "", "KASIR is offline", false});
    const MainScreen::Changes shown = MainScreen::kFoot | MainScreen::kGlance;
    // A drawer not heard of before counts as closed, so a first report of Closed returns an empty
    // mask and nothing needs redrawing.
    EXPECT_EQ(screen.show_drawer_state("KASIR1", DrawerState::Closed), 0u);
    EXPECT_EQ(screen.show_drawer_state("KASIR1", DrawerState::Open), shown);
    EXPECT_EQ(screen.show_drawer_state("KASIR1", DrawerState::Open), 0u);
    EXPECT_EQ(screen.foot_text("\n"), "KASIR is offline\nthe cash drawer of KASIR1 is open\nNo printer is installed");
    // The leading line break in the searched text shows that the drawer starts a line of its own
    // in the tooltip.
    EXPECT_NE(screen.glance().tooltip().find("\nthe cash drawer of KASIR1 is open"), std::string::npos);
    EXPECT_EQ(screen.show_drawer_state("KASIR1", DrawerState::Closed), shown);
    EXPECT_EQ(screen.foot_text("\n"), "KASIR is offline\nNo printer is installed");
}

TEST(MainScreenTest, ANoticeSaysWhetherAndWhatToAskInABox) {
    struct Case {
        SpoolerNotice notice;
        std::optional<std::string> box;
        bool offer_restart;
        bool at_foot;
    };
    const std::string stopped = "the queue KASIR1 is stopped: receipts wait in the spooler";
    // A message without a receipt code is a fault of the printer: it goes in the box and stays at
    // the foot. One with a code concerns a single receipt and is said in the box alone. An empty
    // message gives no box in either case. The notice's last field becomes offer_restart.
    const Case cases[] = {
        {{"KASIR1", "", stopped, true}, stopped, true, true},
        {{"KASIR1", "S-0001", "the receipt \"S-0001\" was canceled on KASIR1 and not printed", false},
         "the receipt \"S-0001\" was canceled on KASIR1 and not printed", false, false},
        {{"KASIR1", "S-0002", "", false}, std::nullopt, false, false},
        {{"KASIR1", "", "", false}, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        // A new screen for each case, since a fault left by the first would keep the foot filled
        // for those after it.
        MainScreen screen;
        const MainScreen::NoticeBox box = screen.take_spooler_notice(c.notice);
        EXPECT_EQ(box.text, c.box) << c.notice.message;
        EXPECT_EQ(box.offer_restart, c.offer_restart) << c.notice.message;
        EXPECT_EQ(!screen.foot_lines().empty(), c.at_foot) << c.notice.message;
        // The fault colour and the foot line appear together; a canceled receipt sets neither.
        EXPECT_EQ(screen.glance().fault_colour().has_value(), c.at_foot) << c.notice.message;
    }
}


// Stands in for the window's time format with a fixed text free of clock and time zone. The
// division drops the milliseconds, so 7000 gives "7s".
std::string seconds_text(long long unix_ms) { return std::to_string(unix_ms / 1000) + "s"; }

// Newest first as the journal gives them, in the window's words; a copy
// says so, the default printer is named as such; at most the latest 50.
TEST(MainScreenTest, TheLatestReceiptsAreListedInTheWindowsWords) {
    MainScreen screen;
    EXPECT_EQ(screen.show_receipt_list(), MainScreen::kPanels);
    EXPECT_TRUE(screen.receipt_list_shown());
    EXPECT_FALSE(screen.receipt_shown());
    JournalReceipt copy = test::listed_receipt(7, "S-0002", ReceiptState::AtSpooler);
    // Being a copy is told by reprint_of, not by the state: the state gives "di spooler" and the
    // link to receipt 5 adds "(salinan)".
    copy.reprint_of = 5;
    JournalReceipt on_default = test::listed_receipt(6, "", ReceiptState::GivenUp);
    // An empty printer name means the default printer, which the list shows as "(bawaan)" so that
    // the cell is not blank.
    on_default.printer = "";
    screen.set_latest_receipts({copy, on_default, test::listed_receipt(5, "S-0002", ReceiptState::Printed),
                                test::listed_receipt(4, "S-0001", ReceiptState::Kept), test::listed_receipt(3, "S-0000", ReceiptState::Failed),
                                test::listed_receipt(2, "S-00", ReceiptState::Unconfirmed)},
                               seconds_text);
    using Cells = std::vector<std::string>;
    const std::vector<Cells> expected = {
        {"7s", "S-0002", "SMALL", "KASIR", "di spooler (salinan)"},
        {"6s", "", "SMALL", "(bawaan)", "tidak dicetak"},
        {"5s", "S-0002", "SMALL", "KASIR", "tercetak"},
        {"4s", "S-0001", "SMALL", "KASIR", "menunggu"},
        {"3s", "S-0000", "SMALL", "KASIR", "gagal"},
        {"2s", "S-00", "SMALL", "KASIR", "belum pasti"},
    };
    ASSERT_EQ(screen.receipt_rows().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(screen.receipt_rows()[i].cells, expected[i]) << i;
        // The expected code is built from the first character of the time text: "7s" gives
        // "REQ-7". This works because the ids in this list have one digit. The row's code differs
        // from the sale code in its second cell, which two rows share here.
        EXPECT_EQ(screen.receipt_rows()[i].code, "REQ-" + expected[i][0].substr(0, 1)) << i;  // the request, exactly
    }
    EXPECT_EQ(MainScreen::receipt_columns().size(), expected[0].size());
    EXPECT_EQ(screen.receipt_list_text(), "");

    std::vector<JournalReceipt> many;
    // Ids run from 80 down to 1. The first 50 are 80 to 31, so the last row kept reads "31s";
    // keeping the tail instead would end at "1s".
    for (int64_t id = 80; id > 0; --id) many.push_back(test::listed_receipt(id, "S", ReceiptState::Printed));
    screen.set_latest_receipts(many, seconds_text);
    EXPECT_EQ(screen.receipt_rows().size(), 50u);
    EXPECT_EQ(screen.receipt_rows().back().cells[0], "31s");

    screen.set_latest_receipts({}, seconds_text);
    EXPECT_EQ(screen.receipt_list_text(), "Belum ada nota di jurnal.");
    EXPECT_EQ(screen.hide_receipt_list(), MainScreen::kPanels);
    EXPECT_TRUE(screen.receipt_shown());
}

// A chosen receipt is printed again once until its outcome comes; it stays
// chosen when the list is read again with the copy on top.
TEST(MainScreenTest, TheChosenReceiptIsPrintedAgainOnceUntilItsOutcomeComes) {
    MainScreen screen;
    screen.show_receipt_list();
    screen.set_latest_receipts({test::listed_receipt(2, "S-0002", ReceiptState::Printed), test::listed_receipt(1, "S-0001", ReceiptState::Printed)},
                               seconds_text);
    EXPECT_FALSE(screen.reprint_enabled());
    EXPECT_EQ(screen.start_reprint(), std::nullopt);  // nothing chosen
    // The argument is a row, not a receipt id: row 1 is the second in the list, whose id also
    // happens to be 1.
    screen.choose_receipt(1);
    EXPECT_TRUE(screen.reprint_enabled());
    // The caller gets the request code to print by, while the text beside the list names the sale,
    // S-0001.
    EXPECT_EQ(screen.start_reprint(), "REQ-1");
    EXPECT_EQ(screen.receipt_list_text(), "Mencetak ulang S-0001\xE2\x80\xA6");
    EXPECT_FALSE(screen.reprint_enabled());
    EXPECT_EQ(screen.start_reprint(), std::nullopt);  // a second click while it prints

    const MainScreen::ReprintShown shown = screen.take_reprint_outcome({true, "The copy of the receipt of S-0001 went to the printer \"KASIR\""});
    EXPECT_TRUE(shown.reread_list);
    EXPECT_EQ(shown.box, std::nullopt);  // said beside the list
    EXPECT_EQ(screen.receipt_list_text(), "The copy of the receipt of S-0001 went to the printer \"KASIR\"");
    // The choice outlives the outcome, so the same receipt can be printed once more without
    // choosing it again.
    EXPECT_TRUE(screen.reprint_enabled());

    JournalReceipt copy = test::listed_receipt(3, "S-0001", ReceiptState::AtSpooler);
    copy.reprint_of = 1;
    screen.set_latest_receipts({copy, test::listed_receipt(2, "S-0002", ReceiptState::Printed),
                                test::listed_receipt(1, "S-0001", ReceiptState::Printed)},
                               seconds_text);
    // The choice follows the receipt and not the row: the copy on top pushes it from row 1 to row
    // 2. The copy carries the same sale code, so finding the receipt by S-0001 would have landed
    // on row 0.
    EXPECT_EQ(screen.chosen_receipt(), 2);
    screen.set_latest_receipts({copy}, seconds_text);  // pruned meanwhile
    EXPECT_EQ(screen.chosen_receipt(), -1);
    // A row outside the list leaves nothing chosen, yet the call still reports kReceiptChoice,
    // even though the choice was already -1.
    EXPECT_EQ(screen.choose_receipt(5), MainScreen::kReceiptChoice);
    EXPECT_EQ(screen.chosen_receipt(), -1);
}

// A failure is also said in a box; with the list closed (an offer taken
// from a message) the outcome comes in a box either way.
TEST(MainScreenTest, AReprintsOutcomeComesInABoxWhenFailedOrWithTheListClosed) {
    struct Case {
        bool list_shown;
        bool printed;
        bool box;
        bool box_is_error;
    };
    // A box appears when printing failed or the list is closed, which leaves one quiet case:
    // printed with the list open. Whether the box is an error depends on printed alone.
    const Case cases[] = {
        {true, true, false, false},
        {true, false, true, true},
        {false, true, true, false},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        MainScreen screen;
        if (c.list_shown) screen.show_receipt_list();
        // No row is chosen and no list is loaded here; an offered reprint needs just the code it
        // was offered with.
        screen.start_offered_reprint("S-0001");
        const MainScreen::ReprintShown shown = screen.take_reprint_outcome({c.printed, "what became of it"});
        EXPECT_EQ(shown.box.has_value(), c.box) << c.list_shown << c.printed;
        if (shown.box) {
            EXPECT_EQ(*shown.box, "what became of it");
        }
        EXPECT_EQ(shown.box_is_error, c.box_is_error) << c.list_shown << c.printed;
        // With the list closed there is nothing on show to refresh, so the caller is not asked to
        // read the journal again.
        EXPECT_EQ(shown.reread_list, c.list_shown);
    }
}

TEST(MainScreenTest, AQueueNoticeOffersToPrintItsSaleAgainOnlyWhereItSaysSo) {
    // The screen is const: taking a queue notice works out the box and leaves nothing behind at
    // the foot or in the glance.
    const MainScreen screen;
    const std::string unconfirmed = "the receipt of S-0001 may not have printed";
    const MainScreen::QueueNoticeBox offered = screen.take_queue_notice({unconfirmed, "S-0001", true});
    EXPECT_EQ(offered.text, unconfirmed);
    EXPECT_EQ(offered.reprint_code, "S-0001");
    EXPECT_EQ(offered.action, "Cetak Ulang");
    EXPECT_EQ(offered.question, "Cetak ulang nota S-0001?");
    // The offer needs both the flag and a sale code. The first notice lacks the flag, the second
    // the code; each still gets its text but no reprint code.
    for (const QueueNotice& plain : {QueueNotice{"the queue is full", "S-0001", false}, QueueNotice{unconfirmed, "", true}}) {
        const MainScreen::QueueNoticeBox box = screen.take_queue_notice(plain);
        EXPECT_EQ(box.text, plain.message);
        EXPECT_EQ(box.reprint_code, std::nullopt) << plain.message;
    }
}

TEST(MainScreenTest, TheJobSelectsTemplateAndPrinterByExactName) {
    MainScreen screen;
    screen.set_printers({"KASIR", "GUDANG"});
    // Setting the printers selects the first one when none was selected before.
    EXPECT_EQ(screen.current_printer(), "KASIR");
    screen.show_job_selection("SMALL", "GUDANG");
    EXPECT_EQ(screen.current_printer(), "GUDANG");
    EXPECT_EQ(screen.template_index(), 2);
    screen.show_job_selection("FAKTUR2", "");  // the printer stays
    EXPECT_EQ(screen.current_printer(), "GUDANG");
    // An unknown template and an unknown printer are treated differently: the template index falls
    // to -1, while the printer stays on GUDANG.
    screen.show_job_selection("no such template", "kasir");  // names are exact
    EXPECT_EQ(screen.current_printer(), "GUDANG");
    EXPECT_EQ(screen.template_index(), -1);
    screen.set_printers({});
    EXPECT_EQ(screen.printer_index(), -1);
    EXPECT_EQ(screen.current_printer(), "");
}

TEST(MainScreenTest, TheReceiptIsShownDecodedFromItsCodePage) {
    MainScreen screen;
    const CodePage cp1252("CP1252");
    // Byte C9 becomes the two bytes C3 89 in UTF-8, and 80, the euro sign in this code page,
    // becomes E2 82 AC. The empty third line explains the line break at the end of the expected
    // text: it is a separator, not a terminator.
    screen.show_receipt({"CAF\xC9 NO\xCBL", "\x80 5", ""}, cp1252);
    EXPECT_EQ(screen.receipt_text("\r\n"), "CAF\xC3\x89 NO\xC3\x8BL\r\n\xE2\x82\xAC 5\r\n");
    screen.clear_receipt();
    EXPECT_EQ(screen.receipt_text("\n"), "");
}

// Cut in the middle to fit, never inside a character; whole when it fits.
TEST(ElideMiddleTest, KeepsTheStartAndTheEndOfWhatDoesNotFit) {
    // Builds the check that elide_middle puts to its candidates. It counts bytes, not characters,
    // so the three-byte mark takes three of the room.
    const auto at_most = [](size_t bytes) { return [bytes](const std::string& s) { return s.size() <= bytes; }; };
    struct Case {
        std::string text;
        size_t room;
        std::string shown;
    };
    // With room for 10, four characters, the mark and three characters make 4 + 3 + 3 = 10; the
    // odd character goes to the start. With 3 the mark stands alone, and with 2 not even that
    // fits. In the last row one two-byte character and the mark take 5, and a second would need 7
    // of the 6. The literal before "678" is split because a hex escape would otherwise swallow
    // those digits.
    const Case cases[] = {
        {"RIV-12345678", 12, "RIV-12345678"},
        {"RIV-12345678", 10, "RIV-\xE2\x80\xA6" "678"},  // 7 characters and the 3-byte mark
        {"RIV-12345678", 3, "\xE2\x80\xA6"},
        {"RIV-12345678", 2, ""},
        {"\xC3\x89\xC3\x89\xC3\x89\xC3\x89", 6, "\xC3\x89\xE2\x80\xA6"},  // É… : no half É
    };
    for (const Case& c : cases) EXPECT_EQ(elide_middle(c.text, at_most(c.room)), c.shown) << c.text << " in " << c.room;
}

}  // namespace
}  // namespace nt
