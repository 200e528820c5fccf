// Jobs and printers of the Windows spooler followed for real: a Wine
// printer whose port is a file. Wine's spooler sends a job to the port as
// it ends and forgets it then: the watch finds it gone and says it printed.
#include "tunnel/devices/windows/winspool_watch.h"

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "tests/support/spooler_notices.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/file_printer.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/devices/windows/winspool_spooler.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

class WinspoolWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        watch.set_reporter([this](const SpoolerNotice& notice) { notices.add(notice); });
    }
    // A receipt of the sale "S-0001", followed as the print queue follows it.
    void print(const std::string& bytes) {
        const std::optional<int> id = spooler.submit({printer.name(), bytes, "S-0001"});
        ASSERT_TRUE(id);
        watch.follow(printer.name(), *id, "S-0001");
    }

    test::TempDir dir;
    std::string port_file = dir.path() + "\\printer.prn";
    test::FilePrinter printer{port_file};
    test::SpoolerNotices notices;
    WinspoolWatch watch{50ms, 5000ms};
    WinspoolSpooler spooler;
};

TEST_F(WinspoolWatchTest, AJobThatReachedThePrinterIsToldOnceAsPrinted) {
    print("\x1B@TOKO MAJU\r\n");
    ASSERT_TRUE(test::wait_for_file(port_file));
    const std::string printed = "the receipt \"S-0001\" printed on " + printer.name();
    EXPECT_EQ(notices.wait_for(1, 20s), std::vector<std::string>{printed});
    EXPECT_EQ(notices.wait_for(2, 500ms), std::vector<std::string>{printed});  // and nothing more
}

// Wine 8 cannot pause or resume a printer (SetPrinter level 0 answers
// "invalid level"): only the refusal is seen here.
TEST_F(WinspoolWatchTest, AQueueThatIsNotInstalledCannotBeStartedAgain) {
    try {
        spooler.resume_queue("NT-TEST-NOT-INSTALLED");
        ADD_FAILURE() << "a printer that is not installed was started";
    } catch (const PrinterError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot start the queue \"NT-TEST-NOT-INSTALLED\" again: ", 0), 0u)
            << e.what();
    }
}

}  // namespace
}  // namespace nt
