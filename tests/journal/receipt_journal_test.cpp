/*
 * Tests the receipt journal on real SQLite files: what it stores, how it groups writes into
 * commits, what its queries return, and what it does with a file it cannot use. Keeping or
 * changing a receipt returns a commit that can be waited on or given a callback; an empty outcome
 * means success, and a text says why it failed. Tests wait on that commit before they rely on the
 * file, and move a hand-set clock to get exact times. A second SQLite connection is used where the
 * file itself has to be inspected, altered or locked.
 */
#include "tunnel/devices/receipt_journal.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>

#include "tests/journal/journal_fixture.h"
#include "tunnel/devices/sqlite_db.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {
namespace {

using test::JournalPlace;
using test::kJune15;
using test::kodes;
using test::receipt;

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kDay = 24 * 60 * kMinute;

TEST(ReceiptJournal, KeepsEveryFieldAndItsBytesAcrossARestart) {
    JournalPlace place;
    JournalReceipt sent = receipt("TRX-1");
    // The length is passed because a string built from the literal alone would end at its NUL.
    sent.job = std::string("\x1b@caf\xe9\0\r\n", 8);  // code-page bytes and a NUL, byte for byte
    sent.drawer_kick = std::string("\x1bp\0\x30\xfb", 5);
    // No receipt with this id was kept by the test, so the number has to be stored as given,
    // without a matching row.
    sent.reprint_of = 7;
    int64_t id = 0;
    {
        ReceiptJournal journal(place.path, place.options());
        // Sets the time of keeping 5 ms after the time of receipt, so that mixing up the two
        // fields would show.
        place.now += 5;
        const auto kept = journal.keep({sent});
        EXPECT_EQ(kept.commit->wait(), std::nullopt);
        id = kept.ids.at(0);
    }
    // The first journal was closed at the end of the block above, so what is read here comes from
    // the file and not from memory.
    ReceiptJournal journal(place.path, place.options());
    const auto rows = journal.find("TRX-1");
    ASSERT_EQ(rows.size(), 1u);
    const JournalReceipt& r = rows[0];
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.request_id, "REQ-TRX-1");
    EXPECT_EQ(r.template_name, "TEMPLATE 1");
    EXPECT_EQ(r.printer, "KASIR");
    EXPECT_EQ(r.job_name, "STATION-1-TRX-1");
    EXPECT_EQ(r.job, sent.job);
    EXPECT_EQ(r.drawer_kick, sent.drawer_kick);
    EXPECT_EQ(r.received_ms, kJune15);
    EXPECT_EQ(r.kept_ms, kJune15 + 5);
    EXPECT_EQ(r.sent_ms, std::nullopt);
    EXPECT_EQ(r.ended_ms, std::nullopt);
    EXPECT_EQ(r.state, ReceiptState::Kept);
    EXPECT_EQ(r.reprint_of, std::optional<int64_t>(7));
    // Ids go on after a restart: a new receipt never takes an old one's id.
    EXPECT_EQ(journal.keep({receipt("TRX-2")}).ids.at(0), id + 1);
}

TEST(ReceiptJournal, TheFileIsInWalMode) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    SqliteDb db(place.path, SqliteDb::Mode::ReadOnly);
    SqliteStatement mode(db, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), "wal");
}

// Receipts that arrive while a commit runs share the next one.
TEST(ReceiptJournal, ReceiptsArrivingDuringACommitShareTheNextOne) {
    JournalPlace place;
    // The hook below refers to these locals, so they are declared before the journal and outlive
    // it.
    std::mutex mutex;
    std::condition_variable changed;
    bool first_commit_started = false, release = false;
    JournalOptions options = place.options();
    options.before_commit = [&] {
        std::unique_lock lock(mutex);
        // Only the first commit is held up; the second passes straight through.
        if (first_commit_started) return;
        first_commit_started = true;
        changed.notify_all();
        // Waiting lets go of the mutex, so the test thread can take it to see the flag and later
        // to set release.
        changed.wait(lock, [&] { return release; });
    };
    ReceiptJournal journal(place.path, options);
    const auto first = journal.keep({receipt("A")});
    {
        // Without this wait B could be queued before the first commit starts and join A in it, and
        // the count of two would not hold.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return first_commit_started; });
    }
    std::vector<std::shared_ptr<JournalCommit>> later;
    for (const char* kode : {"B", "C", "D", "E"}) later.push_back(journal.keep({receipt(kode)}).commit);
    // A change of state shares the batch with new receipts, even when its receipt A is still in
    // the commit being held.
    later.push_back(journal.change({first.ids[0], ReceiptState::AtSpooler, "", std::nullopt}));
    // Compares pointers: the five calls must have returned the very same commit object.
    for (const auto& commit : later) EXPECT_EQ(commit, later[0]);
    EXPECT_NE(later[0], first.commit);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_EQ(later.back()->wait(), std::nullopt);
    EXPECT_EQ(first.commit->wait(), std::nullopt);
    // Five receipts and one change made six calls but two commits: A alone, then the rest
    // together.
    EXPECT_EQ(journal.commit_count(), 2u);
    // The receipts have the same received time, so the order among equals is the latest kept
    // first.
    EXPECT_EQ(kodes(journal.latest({})), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
}

TEST(ReceiptJournal, ThenRunsOnceTheRowIsCommittedOrAtOnceWhenItIs) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    const auto kept = journal.keep({receipt("A")});
    std::promise<std::vector<std::string>> seen;
    // The callback may run on the journal's thread, and it reads the journal from there, so
    // callbacks must not be called while holding a lock that a query needs.
    kept.commit->then([&](const JournalCommit::Outcome& outcome) {
        EXPECT_EQ(outcome, std::nullopt);
        // Called after the commit: a reader sees the row.
        seen.set_value(kodes(journal.latest({})));
    });
    // Blocks until the callback has delivered, which keeps the captured locals alive for it and
    // proves the commit is done before the next part.
    EXPECT_EQ(seen.get_future().get(), std::vector<std::string>{"A"});
    bool ran = false;
    // The commit has finished, so the callback runs inside this call and a plain bool is enough.
    kept.commit->then([&](const JournalCommit::Outcome&) { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(ReceiptJournal, StatesCarryTheirReasonsAndTimes) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    const int64_t id = journal.keep({receipt("A")}).ids[0];
    struct Step {
        JournalChange change;
        // The values expected after the step. They build on the steps before it: a change without
        // a spooler number leaves 41 in place, and a later final state moves the end time from +3
        // to +4 min but not the sending time.
        std::optional<int64_t> sent, ended, spooler_job_id;
    };
    const Step steps[] = {
        // Handed over at +1 min; the second step of a two-step hand-over, with the spooler's number, at +2.
        {{id, ReceiptState::AtSpooler, "", std::nullopt}, kJune15 + kMinute, std::nullopt, std::nullopt},
        {{id, ReceiptState::AtSpooler, "", 41}, kJune15 + 2 * kMinute, std::nullopt, 41},
        {{id, ReceiptState::Unconfirmed, "the station stopped while the spooler held it", std::nullopt},
         kJune15 + 2 * kMinute, kJune15 + 3 * kMinute, 41},
        {{id, ReceiptState::Printed, "", std::nullopt}, kJune15 + 2 * kMinute, kJune15 + 4 * kMinute, 41},
    };
    for (const Step& step : steps) {
        // The clock moves before each change and the change is waited for, so step n is stamped at
        // n minutes past the start.
        place.now += kMinute;
        ASSERT_EQ(journal.change(step.change)->wait(), std::nullopt);
        const JournalReceipt r = journal.find("A").at(0);
        EXPECT_EQ(r.state, step.change.state);
        EXPECT_EQ(r.reason, step.change.reason);
        EXPECT_EQ(r.sent_ms, step.sent) << state_word(r.state);
        EXPECT_EQ(r.ended_ms, step.ended) << state_word(r.state);
        EXPECT_EQ(r.spooler_job_id, step.spooler_job_id) << state_word(r.state);
    }
}

TEST(ReceiptJournal, InCareListsKeptAndAtTheSpoolerOldestFirstWithBytes) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    const auto kept = journal.keep({receipt("A"), receipt("B"), receipt("C"), receipt("D"), receipt("E")});
    // Indexes into the kept ids. D, index 3, gets no change and stays kept, while B is at the
    // spooler; A, C and E have ended, so B and D are what remains in care.
    const std::pair<size_t, ReceiptState> changes[] = {
        {0, ReceiptState::Printed}, {1, ReceiptState::AtSpooler}, {2, ReceiptState::GivenUp},
        {4, ReceiptState::Unconfirmed}};
    std::shared_ptr<JournalCommit> last;
    // Holds on to the newest commit only; waiting for it has to cover the changes queued before
    // it.
    for (const auto& [index, state] : changes) last = journal.change({kept.ids[index], state, "", std::nullopt});
    ASSERT_EQ(last->wait(), std::nullopt);
    const auto care = journal.in_care();
    EXPECT_EQ(kodes(care), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(care.at(1).job, receipt("D").job);
}

TEST(ReceiptJournal, LatestFiltersBySinceAndStateNewestFirst) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    // WED2 comes 1 ms after WED1, enough to order them and to test the edge of a since filter.
    const auto kept = journal.keep({receipt("MON", "KASIR", kJune15 - 2 * kDay), receipt("TUE", "KASIR", kJune15 - kDay),
                                    receipt("WED1", "KASIR", kJune15), receipt("WED2", "KASIR", kJune15 + 1)});
    ASSERT_EQ(journal.change({kept.ids[1], ReceiptState::Printed, "", std::nullopt})->wait(), std::nullopt);
    ASSERT_EQ(journal.change({kept.ids[3], ReceiptState::Printed, "", std::nullopt})->wait(), std::nullopt);
    struct Case {
        JournalQuery query;
        std::vector<std::string> expected;
    };
    // A query holds the limit, the earliest received time, the state and whether to read the
    // bytes. The earliest time is inclusive: TUE lies exactly on kJune15 - kDay and is listed. The
    // limit counts after the filters: with 1 and Kept, WED2 is passed over as printed and WED1 is
    // returned, where limiting first would leave nothing.
    const Case cases[] = {
        {{}, {"WED2", "WED1", "TUE", "MON"}},
        {{2, {}, {}, false}, {"WED2", "WED1"}},
        {{{}, kJune15 - kDay, {}, false}, {"WED2", "WED1", "TUE"}},
        {{{}, {}, ReceiptState::Printed, false}, {"WED2", "TUE"}},
        {{1, kJune15 - 2 * kDay, ReceiptState::Kept, false}, {"WED1"}},
        {{{}, kJune15 + 2, {}, false}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(kodes(journal.latest(c.query)), c.expected);
    EXPECT_TRUE(journal.latest({}).at(0).job.empty()) << "a listing without bytes reads none";
    EXPECT_EQ(journal.latest({1, {}, {}, true}).at(0).job, receipt("WED2").job);
}

TEST(ReceiptJournal, FindsBySaleCodeOrRequestIdNewestFirst) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    // A second receipt with the same sale code but its own request id, so that one code finds two
    // rows and the order between them can be checked.
    JournalReceipt reprint = receipt("TRX-1");
    reprint.request_id = "REQ-9";
    ASSERT_EQ(journal.keep({receipt("TRX-1"), receipt("TRX-2"), reprint}).commit->wait(), std::nullopt);
    EXPECT_EQ(journal.find("TRX-1").size(), 2u);
    EXPECT_EQ(journal.find("TRX-1").at(0).request_id, "REQ-9");
    EXPECT_EQ(kodes(journal.find("REQ-TRX-2")), std::vector<std::string>{"TRX-2"});
    EXPECT_TRUE(journal.find("TRX-3").empty());
}

TEST(ReceiptJournal, PruneRemovesOldEndedRowsButNeverOnesInCare) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    // Three receipts of the same age, of which only the first will have ended; the other two show
    // that age alone does not remove a row.
    const auto old = journal.keep({receipt("OLD-PRINTED"), receipt("OLD-KEPT"), receipt("OLD-AT-SPOOLER")});
    journal.change({old.ids[0], ReceiptState::Printed, "", std::nullopt});
    journal.change({old.ids[2], ReceiptState::AtSpooler, "", std::nullopt});
    place.now += kDay;
    const auto recent = journal.keep({receipt("RECENT", "KASIR", place.now)});
    journal.change({recent.ids[0], ReceiptState::Printed, "", std::nullopt});
    place.now += 30 * kDay - kDay / 2;  // the old rows are 30.5 days old, the recent one 29.5
    // The changes above were not waited for, so a count of 1 also needs prune to take account of
    // what was queued before it.
    EXPECT_EQ(journal.prune(std::chrono::days(30)), 1u);
    EXPECT_EQ(kodes(journal.latest({})), (std::vector<std::string>{"RECENT", "OLD-AT-SPOOLER", "OLD-KEPT"}));
    // The pruned receipt's bytes go with it.
    SqliteDb db(place.path, SqliteDb::Mode::ReadOnly);
    SqliteStatement bytes(db, "SELECT count(*) FROM receipt_bytes");
    ASSERT_TRUE(bytes.step());
    // Four receipts were kept and one pruned, which leaves three rows of bytes.
    EXPECT_EQ(bytes.integer(0), 3);
}

void write_file(const std::string& path, const std::string& bytes) {
    // Binary mode keeps newlines as they are on Windows. The temporary stream closes at the end of
    // the statement, so the bytes are in the file when the function returns.
    std::ofstream(utf8_path(path), std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(utf8_path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a file holds before the journal opens it; each is set aside, whole.
TEST(ReceiptJournal, AFileThatIsNoJournalIsSetAsideAndANewOneBegun) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"text", [](const std::string& path) { write_file(path, "receipts of last week\n"); }},
        {"a journal with a damaged header",
         [](const std::string& path) {
             { ReceiptJournal(path, {}).keep({receipt("A")}).commit->wait(); }
             // The braces above close the journal first, so the bytes read here are those of a
             // finished file that no connection still holds.
             std::string bytes = read_file(path);
             bytes.replace(0, 16, "SQLite format 9");
             write_file(path, bytes);
         }},
        {"another program's database",
         [](const std::string& path) {
             SqliteDb db(path, SqliteDb::Mode::ReadWriteCreate);
             // This is a sound database that SQLite opens without complaint, so the journal has to
             // recognise by its content that it is not its own.
             db.exec("CREATE TABLE sales (kode TEXT)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalPlace place;
        c.make(place.path);
        // Read before the journal opens the path, as afterwards a new file stands there.
        const std::string before = read_file(place.path);
        ReceiptJournal journal(place.path, place.options());
        // The stamp checked below stops at 2026061 because 10:30 UTC on the 15th is 22:30 on the
        // 14th at UTC-12 and 00:30 on the 16th at UTC+14.
        ASSERT_TRUE(journal.set_aside().has_value());
        // Stamped with the local time of the clock's moment; the date alone is the same in every zone here.
        EXPECT_TRUE(journal.set_aside()->moved_to.starts_with(place.path + ".damaged-2026061"))
            << journal.set_aside()->moved_to;
        // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two whole files.
        EXPECT_TRUE(read_file(journal.set_aside()->moved_to) == before) << "the file set aside is as it was";
        const std::string told = set_aside_message(place.path, *journal.set_aside());
        EXPECT_NE(told.find(journal.set_aside()->moved_to), std::string::npos) << told;
        EXPECT_EQ(journal.keep({receipt("B")}).commit->wait(), std::nullopt);
        // Receipt A from the damaged journal is not carried over; the new file holds only what was
        // kept since.
        EXPECT_EQ(kodes(journal.latest({})), std::vector<std::string>{"B"});
    }
}

TEST(ReceiptJournal, AGoodJournalIsNeverSetAside) {
    JournalPlace place;
    { ReceiptJournal(place.path, place.options()).keep({receipt("A")}).commit->wait(); }
    // Opens the file a second time, after the temporary above has closed it, which is the path a
    // normal restart takes.
    ReceiptJournal journal(place.path, place.options());
    EXPECT_FALSE(journal.set_aside().has_value());
    EXPECT_EQ(kodes(journal.latest({})), std::vector<std::string>{"A"});
}

TEST(ReceiptJournal, AJournalOfALaterVersionIsLeftAloneAndRefused) {
    JournalPlace place;
    { ReceiptJournal(place.path, place.options()); }
    {
        SqliteDb db(place.path, SqliteDb::Mode::ReadWriteCreate);
        // Raises the version number stored in the file while its tables stay those of a real
        // journal, so the number alone must cause the refusal.
        db.exec("PRAGMA user_version = 99");
    }
    EXPECT_THROW(ReceiptJournal(place.path, place.options()), SqliteError);
    // Refusing must not rename the file, so no name in the folder may carry the mark of a
    // set-aside copy.
    for (const auto& entry : std::filesystem::directory_iterator(place.dir.path()))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
}

TEST(ReceiptJournal, HoldsItsReserveBesideTheFile) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    // The size is the reserve_bytes that the fixture's options ask for.
    EXPECT_EQ(std::filesystem::file_size(place.path + ".reserve"), 64u * 1024u);
}

}  // namespace
}  // namespace nt

namespace nt {
namespace {

// A shop's folder may be named in any script: the file, its reserve and its set-aside copy land in it.
TEST(ReceiptJournal, WorksInAFolderWithANonAsciiName) {
    JournalPlace place;
    // The bytes are written as escapes, so the name does not depend on the encoding the compiler
    // assumes for the source. The path stays a UTF-8 string and goes through utf8_path wherever
    // the standard library opens it.
    const std::string folder = place.dir / "toko-\xc3\xa9\xe6\xbc\xa2";  // "toko-é漢" in UTF-8
    std::filesystem::create_directory(utf8_path(folder));
    const std::string path = folder + "/journal.sqlite";
    // Puts a file in the way that is no database, so that setting aside is tried in this folder
    // too.
    std::ofstream(utf8_path(path), std::ios::binary) << "not a journal";
    {
        ReceiptJournal journal(path, place.options());
        ASSERT_TRUE(journal.set_aside().has_value());
        EXPECT_TRUE(std::filesystem::exists(utf8_path(journal.set_aside()->moved_to)));
        EXPECT_TRUE(std::filesystem::exists(utf8_path(path + ".reserve")));
        EXPECT_EQ(journal.keep({receipt("A")}).commit->wait(), std::nullopt);
    }
    ReceiptJournal journal(path, place.options());
    // The second opening finds the journal begun by the first and must accept it, which shows that
    // both resolved the name to the same file.
    EXPECT_FALSE(journal.set_aside().has_value());
    EXPECT_EQ(kodes(journal.latest({})), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace nt

namespace nt {
namespace {

// Another writer holding the file (a second station on the same folder)
// makes the commit fail once the journal has waited for it: its waiters
// and the reporter are told why, and the next commit goes through.
TEST(ReceiptJournal, ACommitThatFailsTellsItsWaitersWhy) {
    JournalPlace place;
    // Declared before the journal, as the reporter refers to them and may be called from the
    // journal's thread while the test reads the list.
    std::mutex mutex;
    std::vector<std::string> reported;
    JournalOptions options = place.options();
    options.reporter = [&](const std::string& message) {
        std::lock_guard lock(mutex);
        reported.push_back(message);
    };
    // Opened before the other connection takes its lock, so it is the commit that is blocked and
    // not the opening.
    ReceiptJournal journal(place.path, options);
    {
        SqliteDb other(place.path, SqliteDb::Mode::ReadWriteCreate);
        // Takes SQLite's write lock at once, without writing anything; a plain BEGIN would take
        // none until its first write.
        other.exec("BEGIN IMMEDIATE");
        // Returns only after the journal has given up waiting for the lock, so this test takes at
        // least that long.
        const JournalCommit::Outcome outcome = journal.keep({receipt("A")}).commit->wait();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_NE(outcome->find("locked"), std::string::npos) << *outcome;
        // Frees the lock, without which the commit of B below would fail as well.
        other.exec("ROLLBACK");
    }
    {
        std::lock_guard lock(mutex);
        // One failed commit gives one report, however long the journal waited for the lock.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("receipts cannot be kept in the journal"), std::string::npos) << reported[0];
    }
    EXPECT_EQ(journal.keep({receipt("B")}).commit->wait(), std::nullopt);
    // A is absent: a failed commit is not tried again later, so whoever waited on it has to act on
    // the outcome.
    EXPECT_EQ(kodes(journal.latest({})), std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace nt
