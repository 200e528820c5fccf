/*
 * Runs the journal command in-process against a real journal file and compares its exit status,
 * output and error text with what a caller should get. Most tests start from a fixture that writes
 * three receipts through one journal object, then has the command open the same file by its path.
 * A calendar fixed to UTC is passed in, so dates parsed from options and times printed in rows do
 * not depend on the machine. Statuses are 0 for a listing, even an empty one, 1 for a missing
 * journal and 2 for bad arguments.
 */
#include "tunnel/shell/journal_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/journal/journal_fixture.h"

namespace nt {
namespace {

using test::JournalPlace;
using test::receipt;

// Times in UTC, so that the expected lines hold in any zone.
JournalCalendar utc_calendar() {
    using namespace std::chrono;
    return {[](long long ms) {
                // The whole-number division drops the milliseconds, so 1781519400999 prints the
                // same second as 1781519400000.
                const sys_seconds s{seconds{ms / 1000}};
                const sys_days day = floor<days>(s);
                const year_month_day ymd{day};
                const hh_mm_ss hms{s - day};
                char text[32];
                std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()),
                              unsigned(ymd.month()), unsigned(ymd.day()), (long long)hms.hours().count(),
                              (long long)hms.minutes().count(), (long long)hms.seconds().count());
                return std::string(text);
            },
            [](int y, int m, int d) {
                // Converting to sys_days carries a day past the month's end forward: 30 February
                // 2026 becomes 2 March. This calendar therefore reports no error for it, and the
                // refusal tested below has to come from the command.
                const sys_days day{year{y} / month{unsigned(m)} / std::chrono::day{unsigned(d)}};
                return (long long)duration_cast<milliseconds>(day.time_since_epoch()).count();
            }};
}

// 25 h 30 min before 10:30 on the 15th, which puts this receipt on the day before the others, so
// that a filter by day can tell them apart.
constexpr int64_t kJune14At9 = test::kJune15 - (25 * 60 + 30) * 60 * 1000;  // 2026-06-14 09:00:00 UTC

// Three receipts of two days: one printed, one given up, one still kept
// whose sale code holds a tab.
struct Fixture {
    // Must be declared before the journal: members are destroyed in reverse, so the journal closes
    // its file before the folder goes, and its clock reads a field of this object until then.
    JournalPlace place;
    std::unique_ptr<ReceiptJournal> journal = std::make_unique<ReceiptJournal>(place.path, place.options());
    Fixture() {
        const auto kept = journal->keep({receipt("TRX-1", "KASIR", kJune14At9), receipt("TRX-2", "", test::kJune15),
                                         receipt("A\tB", "KASIR", test::kJune15 + 60 * 1000)});
        // Only the second change is waited for. The tests need the receipts and both changes on
        // disk by then, so this relies on earlier commits being finished when a later one is.
        journal->change({kept.ids[0], ReceiptState::Printed, "", std::nullopt});
        journal->change({kept.ids[1], ReceiptState::GivenUp, "the spooler took no jobs for 2 minutes", std::nullopt})
            ->wait();
    }
    // Replaces both strings on each call, so a test can pass the same ones again without clearing
    // them.
    int run(const std::vector<std::string>& args, std::string& out, std::string& err) const {
        std::ostringstream o, e;
        const int status = run_journal_command(args, place.path, o, e, utc_calendar());
        out = o.str();
        err = e.str();
        return status;
    }
};

// A tab inside a value is printed as the four characters \x09, which keeps the seven columns
// apart. The reason is the last column, so an empty one leaves a tab before the newline.
const std::string kKept = "2026-06-15 10:31:00\tREQ-A\\x09B\tA\\x09B\tTEMPLATE 1\tKASIR\tkept\t\n";
const std::string kGivenUp =
    "2026-06-15 10:30:00\tREQ-TRX-2\tTRX-2\tTEMPLATE 1\t\tgiven-up\tthe spooler took no jobs for 2 minutes\n";
const std::string kPrinted = "2026-06-14 09:00:00\tREQ-TRX-1\tTRX-1\tTEMPLATE 1\tKASIR\tprinted\t\n";

TEST(JournalCommand, ListsOneLinePerReceiptNewestFirstWithItsFilters) {
    Fixture fixture;
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // A day given to --since counts from its midnight: the 15th takes in 10:30 and 10:31 but not
    // 09:00 on the 14th. When nothing matches, the output is empty and the status still 0.
    const Case cases[] = {
        {{}, kKept + kGivenUp + kPrinted},
        {{"--since=2026-06-15"}, kKept + kGivenUp},
        {{"--since=2026-06-16"}, ""},
        {{"--state=printed"}, kPrinted},
        {{"--state=given-up", "--since=2026-06-14"}, kGivenUp},
        {{"--last=2"}, kKept + kGivenUp},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(fixture.run(c.args, out, err), 0) << err;
        EXPECT_EQ(out, c.expected) << testing::PrintToString(c.args);
    }
}

TEST(JournalCommand, ReadsTheJournalWhetherOrNotTheStationHasItOpen) {
    Fixture fixture;
    fixture.journal.reset();  // the station ended: its WAL files are gone
    std::string out, err;
    EXPECT_EQ(fixture.run({"--state=kept"}, out, err), 0) << err;
    EXPECT_EQ(out, kKept);
}

TEST(JournalCommand, JsonIsAnArrayWithOneReceiptPerLine) {
    Fixture fixture;
    std::string out, err;
    ASSERT_EQ(fixture.run({"--json"}, out, err), 0) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5);  // "[", three receipts, "]"
    const nlohmann::json receipts = nlohmann::json::parse(out);
    ASSERT_EQ(receipts.size(), 3u);
    const nlohmann::json& given_up = receipts[1];
    EXPECT_EQ(given_up["time"], "2026-06-15 10:30:00");
    EXPECT_EQ(given_up["request_id"], "REQ-TRX-2");
    EXPECT_EQ(given_up["sale_code"], "TRX-2");
    EXPECT_EQ(given_up["printer"], "");
    EXPECT_EQ(given_up["state"], "given-up");
    EXPECT_EQ(given_up["reason"], "the spooler took no jobs for 2 minutes");
    EXPECT_EQ(given_up["received_ms"], test::kJune15);
    // This receipt went from kept straight to given up and was never at the spooler, so it has no
    // sending time.
    EXPECT_TRUE(given_up["sent_ms"].is_null());
    // The fixture never moves its clock, so the end time equals the starting moment.
    EXPECT_EQ(given_up["ended_ms"], test::kJune15);
    // JSON carries the real tab after parsing, unlike the line format with its \x09.
    EXPECT_EQ(receipts[0]["sale_code"], "A\tB");
    EXPECT_EQ(fixture.run({"--json", "--since=2030-01-01"}, out, err), 0);
    EXPECT_EQ(out, "[]\n");
}

TEST(JournalCommand, RefusesWhatItCannotUse) {
    Fixture fixture;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--state=lost"}, "no state \"lost\""},
        {{"--since=2026-02-30"}, "no day 2026-02-30"},
        {{"--since=15-06-2026"}, "YYYY-MM-DD"},
        {{"--last=0"}, "--last"},
        {{"--json=yes"}, "unknown option"},
        {{"receipts"}, "unknown option"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        // Status 2 marks wrong usage, apart from the 1 given for a missing journal.
        EXPECT_EQ(fixture.run(c.args, out, err), 2) << testing::PrintToString(c.args);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
}

TEST(JournalCommand, SaysSoWhenThereIsNoJournal) {
    // Makes the folder only; with no ReceiptJournal built on it, the path names no file.
    JournalPlace place;
    std::ostringstream out, err;
    EXPECT_EQ(run_journal_command({}, place.path, out, err, utc_calendar()), 1);
    EXPECT_NE(err.str().find("no journal at " + place.path), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(place.path)) << "reading makes no journal";
}

}  // namespace
}  // namespace nt
