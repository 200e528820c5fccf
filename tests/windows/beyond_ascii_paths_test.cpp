// Files in a folder whose name holds a letter beyond ASCII ("josé", as a
// user profile may): the station's log is written there and a receipt an
// earlier version left in its spool folder is taken into the journal there, with the paths held as
// UTF-8 and opened through wide calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/memory_spooler.h"
#include "tunnel/devices/spool_file.h"
#include "tunnel/devices/spool_folder.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/devices/spool_takeover.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/station_log.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

class BeyondAsciiPaths : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = std::filesystem::path(temp) / (L"nt-jos\u00e9-" + std::to_wstring(std::random_device{}()));
        ASSERT_TRUE(std::filesystem::create_directories(folder_));
        folder = from_wide(folder_.native());
        ASSERT_NE(folder.find("jos\xC3\xA9"), std::string::npos);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The file's bytes, read through its wide name.
    std::string bytes_of(const std::wstring& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
    std::string folder;  // UTF-8, as the program holds it
};

TEST_F(BeyondAsciiPaths, TheLogIsWrittenThere) {
    std::ostringstream trouble;
    {
        StationLog log(folder + "\\station.log", 1024 * 1024, trouble);
        log.write("link up");
    }
    EXPECT_EQ(trouble.str(), "");
    EXPECT_NE(bytes_of(L"station.log").find(" link up\n"), std::string::npos);
}

// The journal there keeps and prints a receipt; a spool file an earlier
// version left there is taken in, and, as it may have printed, never sent
// again by itself.
TEST_F(BeyondAsciiPaths, TheJournalThereKeepsReceiptsAndTakesInTheSpoolFolder) {
    const std::string spool = folder + "\\spool";
    SpoolFolder(spool).make();
    const auto now_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    SpooledJob left{"KASIR", "NOTA-1", now_ms.count(), 1, "RIV-TEST-1-1", "receipt bytes"};
    SpoolFolder(spool).write({{"0000000000000001-0000000001.job", encode_spool_file(left)}});
    MemorySpooler spooler(std::vector<std::string>{"KASIR"});
    {
        ReceiptJournal journal(journal_file(folder));
        EXPECT_EQ(take_in_left_spool(journal, SpoolFolder(spool)), std::vector<std::string>{});
        SpoolQueue queue(spooler, journal, "RIV-TEST");
        queue.submit({"KASIR", "new bytes", "NOTA-2"});
        ASSERT_TRUE(queue.wait_until_empty(30s));
        ASSERT_EQ(spooler.jobs().size(), 1u);
        EXPECT_EQ(spooler.jobs()[0].printer, "KASIR");
        EXPECT_EQ(spooler.jobs()[0].bytes, "new bytes");
        ASSERT_EQ(journal.find("NOTA-1").size(), 1u);
        // Its new state is committed a moment after it left the queue.
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (journal.find("NOTA-1")[0].state != ReceiptState::Unconfirmed && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(journal.find("NOTA-1")[0].state, ReceiptState::Unconfirmed);
        EXPECT_EQ(journal.find("NOTA-2").size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / L"spool"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / L"journal.sqlite"));
}

}  // namespace
}  // namespace nt
