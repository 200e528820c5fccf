/*
 * Checks the log of station events, kept in a file that turns over or sent to a console stream,
 * and the view wrapper that feeds it. Events reach the log by a direct write or through
 * LoggedView, which passes calls on to the view it wraps and adds a line for those worth keeping.
 * The tests read back the file from a scratch folder, or a string stream in the console's place,
 * and look into SilentView's records for what came through the wrapper.
 */
#include "tunnel/shell/station_log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/support/scratch_dir.h"
#include "tunnel/shell/logged_view.h"

namespace nt {
namespace {

TEST(StationLogTest, FileLinesCarryTheTimeAndTheFileTurnsOverOnceFull) {
    ScratchDir dir;
    std::ostringstream trouble;
    const std::string event = "link down";  // 20 + 10 bytes a line with its time
    StationLog log(dir.file("state/station.log"), 100, trouble);  // its folder is made
    // Three lines of 30 bytes make 90, under the limit of 100, so they share one file.
    for (int i = 0; i < 3; ++i) log.write(event);
    EXPECT_TRUE(std::regex_match(dir.read("state/station.log"),
                                 std::regex(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d link down\n){3})")));
    // This line is 28 bytes and 90 + 28 = 118, so the full file becomes station.log.1 before the
    // write and the new file holds this line alone. The substr(20) below drops the time and the
    // space after it.
    log.write("link up");  // would pass 100 bytes
    EXPECT_EQ(dir.read("state/station.log").substr(20), "link up\n");
    EXPECT_EQ(dir.read("state/station.log.1").size(), 90u);
    // From 28 bytes the file grows to 58 and 88; the third write turns it over, and so does the
    // sixth after 30, 60 and 90. The older file is thus replaced twice, where a numbering scheme
    // would have made a station.log.2.
    for (int i = 0; i < 6; ++i) log.write(event);  // one older file only, never more
    EXPECT_LE(dir.read("state/station.log").size(), 100u);
    EXPECT_FALSE(dir.exists("state/station.log.2"));
    EXPECT_EQ(trouble.str(), "");

    StationLog again(dir.file("state/station.log"), 100, trouble);  // a new run adds to the file
    // The file holds one line of 30 bytes here, and the 22 of the next one fit without a turnover.
    // A write that began the file anew would leave 22, fewer than before.
    const auto before = dir.read("state/station.log").size();
    again.write("x");
    EXPECT_GT(dir.read("state/station.log").size(), before);
}

// A text from the server or a sale cannot forge a line or reach a terminal
// as a sequence, in the file or on the console.
TEST(StationLogTest, AnEventIsOneLineWithItsControlsEscaped) {
    ScratchDir dir;
    std::ostringstream trouble, console;
    // The line break is followed by a made-up time, which would pass for an entry of its own, and
    // the end is a sequence that sets a terminal's title. The quotation marks are no controls and
    // stay as they are.
    const std::string event = "paired: linked as \"TOKO\r\n2026-01-01 00:00:00 printed\x1b]0;x\x07\"";
    const std::string shown = "paired: linked as \"TOKO\\r\\n2026-01-01 00:00:00 printed\\x1b]0;x\\x07\"";
    StationLog file_log(dir.file("station.log"), 1000, trouble);
    file_log.write(event);
    EXPECT_EQ(dir.read("station.log").substr(20), shown + "\n");
    // On the console a line starts with the program's name where the file has the time.
    StationLog console_log(console);
    console_log.write(event);
    EXPECT_EQ(console.str(), "norvane_tunnel: " + shown + "\n");
}

TEST(StationLogTest, AFileThatCannotBeWrittenIsSaidOnceAndNothingElseFails) {
    ScratchDir dir;
    // A plain file where the folder should be stops the log's folder from being made, even when
    // the tests run as root, whom missing permissions would not stop.
    dir.write("not-a-folder", "");
    std::ostringstream trouble;
    StationLog log(dir.file("not-a-folder/station.log"), 100, trouble);
    log.write("link up");
    log.write("link down");
    EXPECT_EQ(trouble.str(), "norvane_tunnel: the log " + dir.file("not-a-folder/station.log") +
                                 " cannot be written; events are not kept\n");
}

// The view behind LoggedView: it records the calls the tests ask about and ignores the rest, so a
// record here proves that the wrapper passed the call on.
class SilentView : public StationView {
public:
    void show_link_state(LinkState) override {}
    void show_pairing_code(const std::string& code) override { shown_code = code; }
    void show_linked(const std::string&) override {}
    void play_notification_sound() override {}
    void show_error(const std::string& message) override { errors.push_back(message); }
    void end_program() override {}
    bool auto_rollback() const override { return false; }
    void paper_rollback() override {}
    void show_job_selection(const std::string&, const std::string&) override {}
    void show_receipt(const std::vector<std::string>&, const CodePage&) override {}
    void show_sale_notices(const std::vector<std::string>& notices) override { sale_notices.push_back(notices); }
    // Only the sale's code is kept; the notice's words are checked in the log.
    void show_queue_notice(const QueueNotice& notice) override { queue_notices.push_back(notice.kode); }
    void show_reprint_outcome(const ReprintOutcome& outcome) override { outcomes.push_back(outcome.printed); }
    std::string shown_code;
    std::vector<std::string> queue_notices;
    std::vector<bool> outcomes;
    std::vector<std::vector<std::string>> sale_notices;
    std::vector<std::string> errors;
};

TEST(LoggedViewTest, KeepsALineForEachEventAndTheViewStillShowsIt) {
    std::ostringstream console;
    StationLog log(console);
    SilentView silent;
    LoggedView view(silent, log);
    // Connecting leaves no line of its own; the trouble after it does, with "; trying again"
    // added.
    view.show_link_state(LinkState::Connecting);
    view.show_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
    view.show_link_state(LinkState::Disconnected);  // never up: nothing went down
    view.show_link_state(LinkState::Connecting);
    view.show_pairing_code("482913");
    // An empty trouble means the last one is over. It is logged here because a trouble had been
    // said before.
    view.show_link_trouble("");
    view.show_link_state(LinkState::Connected);
    view.show_linked("TOKO DEMO");
    // The same state again: "link up" must stand in the log once, not twice.
    view.show_link_state(LinkState::Connected);
    view.show_error("Printer \"KASIR 9\" is not installed");
    // The link was up this time, so this Disconnected is logged, unlike the earlier one.
    view.show_link_state(LinkState::Disconnected);
    EXPECT_EQ(console.str(),
              "norvane_tunnel: tunnel server 10.0.0.5:9002: Connection refused; trying again\n"
              "norvane_tunnel: pairing: the authorization code is shown, waiting for the shop to enter it\n"
              "norvane_tunnel: the tunnel server can be reached again\n"
              "norvane_tunnel: link up\n"
              "norvane_tunnel: paired: linked as \"TOKO DEMO\"\n"
              "norvane_tunnel: Printer \"KASIR 9\" is not installed\n"
              "norvane_tunnel: link down\n");
    EXPECT_EQ(console.str().find("482913"), std::string::npos);  // whoever reads the log cannot pair with it
    EXPECT_EQ(silent.shown_code, "482913");
    EXPECT_EQ(silent.errors, std::vector<std::string>{"Printer \"KASIR 9\" is not installed"});
}

TEST(LoggedViewTest, KeepsASaleNoticeAndTheViewStillShowsIt) {
    std::ostringstream console;
    StationLog log(console);
    SilentView silent;
    LoggedView view(silent, log);
    view.show_sale_notices({"sale \"PJ-0001\": check the amounts"});
    // An empty list adds no line to the log but must still reach the view, which would otherwise
    // not learn that there is nothing more to say.
    view.show_sale_notices({});
    EXPECT_EQ(console.str(), "norvane_tunnel: sale \"PJ-0001\": check the amounts\n");
    EXPECT_EQ(silent.sale_notices,
              (std::vector<std::vector<std::string>>{{"sale \"PJ-0001\": check the amounts"}, {}}));
}

// The window's own handling (the offer, the words beside the list) needs
// them as they are, not as errors.
TEST(LoggedViewTest, KeepsAQueueNoticeAndAReprintsOutcomeAndPassesThemOnAsTheyAre) {
    std::ostringstream console;
    StationLog log(console);
    SilentView silent;
    LoggedView view(silent, log);
    view.show_queue_notice({"the receipt of S-0001 may not have printed", "S-0001", true});
    view.show_reprint_outcome({true, "The copy of the receipt of S-0001 went to the default printer"});
    EXPECT_EQ(console.str(),
              "norvane_tunnel: the receipt of S-0001 may not have printed\n"
              "norvane_tunnel: The copy of the receipt of S-0001 went to the default printer\n");
    EXPECT_EQ(silent.queue_notices, std::vector<std::string>{"S-0001"});
    EXPECT_EQ(silent.outcomes, std::vector<bool>{true});
    EXPECT_TRUE(silent.errors.empty());
}

}  // namespace
}  // namespace nt
