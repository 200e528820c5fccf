/*
 * Checks how job files left in a folder are taken into a ReceiptJournal. LeftFolder writes two
 * readable files and one cut short; take_in_left_spool then runs on the folder, and the test
 * compares the journal, the file names left behind and the returned messages. A second run on the
 * same journal and folder must change nothing, and a folder that does not exist must give neither
 * messages nor receipts.
 */
#include "tunnel/devices/spool_takeover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/journal/journal_fixture.h"
#include "tunnel/devices/spool_file.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {
namespace {

using test::JournalPlace;
using test::kodes;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before
// anything reads it. Binary mode keeps the bytes unchanged on every platform.
void write(const std::string& path, const std::string& bytes) {
    std::ofstream(utf8_path(path), std::ios::binary) << bytes;
}

// Directory iteration has no specified order, so the names are sorted to compare reliably.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The files an earlier version leaves: named by its start and the job's number, so name order is queue order.
struct LeftFolder {
    // Must stay declared before folder, whose initializer uses it.
    JournalPlace place;
    std::string folder = place.dir / "spool";
    LeftFolder() {
        std::filesystem::create_directory(folder);
        // Job 2 is written before job 1, so the expected TRX-1, TRX-2 order cannot come from
        // creation order.
        write(folder + "/0000001781519000000-0000000002.job",
              encode_spool_file({"DAPUR", "TRX-2", test::kJune15 + 2000, 2, "ST-1781519000000-2", "\x1b@two"}));
        write(folder + "/0000001781519000000-0000000001.job",
              encode_spool_file({"", "TRX-1", test::kJune15 + 1000, 1, "ST-1781519000000-1", "\x1b@one"}));
        write(folder + "/0000001781519000000-0000000003.job", "norvane-tunnel spool 1\nprinter: KASIR\n");
    }
};

TEST(SpoolTakeOver, TakesEveryReadableJobInOnceAsMaybeAtTheSpooler) {
    LeftFolder left;
    ReceiptJournal journal(left.place.path, left.place.options());
    const std::vector<std::string> said = take_in_left_spool(journal, SpoolFolder(left.folder));

    const auto care = journal.in_care();
    ASSERT_EQ(kodes(care), (std::vector<std::string>{"TRX-1", "TRX-2"}));
    EXPECT_EQ(care[0].printer, "");
    EXPECT_EQ(care[0].job_name, "ST-1781519000000-1");
    EXPECT_EQ(care[0].job, "\x1b@one");
    EXPECT_EQ(care[0].received_ms, test::kJune15 + 1000);
    EXPECT_EQ(care[1].printer, "DAPUR");
    for (const auto& r : care) EXPECT_EQ(r.state, ReceiptState::AtSpooler) << r.kode;

    // Both readable files are gone; the damaged one stays under a new suffix, and the second run
    // below does not report it again.
    EXPECT_EQ(names_in(left.folder), std::vector<std::string>{"0000001781519000000-0000000003.job.damaged"});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("0000001781519000000-0000000003.job"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("ends inside its header"), std::string::npos) << said[0];

    // Once: a second start finds nothing more to take.
    EXPECT_TRUE(take_in_left_spool(journal, SpoolFolder(left.folder)).empty());
    EXPECT_EQ(journal.latest({}).size(), 2u);
}

TEST(SpoolTakeOver, AMissingFolderHoldsNothing) {
    JournalPlace place;
    ReceiptJournal journal(place.path, place.options());
    EXPECT_TRUE(take_in_left_spool(journal, SpoolFolder(place.dir / "spool")).empty());
    EXPECT_TRUE(journal.latest({}).empty());
}

}  // namespace
}  // namespace nt
