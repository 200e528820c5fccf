// Printer and job state told from a real CUPS scheduler: a stopped queue,
// a printer that does not answer, a job canceled, and each told once.
#include "tunnel/devices/cups_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "demo/printer_emulator.h"
#include "demo/private_cupsd.h"
#include "tests/support/run_program.h"
#include "tests/support/spooler_notices.h"
#include "tunnel/devices/cups_spooler.h"
#include "tunnel/devices/spooler_words.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

class CupsWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        cupsd = std::make_unique<test::PrivateCupsd>();
        NT_REQUIRE_CUPSD(*cupsd);
        setenv("CUPS_SERVER", cupsd->socket_path().c_str(), 1);
        cupsd->add_raw_queue("KASIR1", printer.port());
        watch.set_reporter([this](const SpoolerNotice& notice) { notices.add(notice); });
    }
    void TearDown() override { cupsd.reset(); }
    void lp_command(std::vector<std::string> command) {
        const auto result = test::run_program(command, {{"CUPS_SERVER", cupsd->socket_path()}});
        ASSERT_EQ(result.exit_code, 0) << result.err;
    }
    // A receipt of the sale "S-0001", followed as the print queue follows it.
    void print(const std::string& bytes, const std::string& queue = "KASIR1") {
        const std::optional<int> id = spooler.submit({queue, bytes, "S-0001"});
        ASSERT_TRUE(id);
        watch.follow(queue, *id, "S-0001");
    }

    test::ReceiptPrinterEmulator printer;
    std::unique_ptr<test::PrivateCupsd> cupsd;
    test::SpoolerNotices notices;
    CupsWatch watch{200ms, 5000ms, 2000ms};
    CupsSpooler spooler{5000ms};
};

TEST_F(CupsWatchTest, AJobThatPrintsIsToldOnceAsPrinted) {
    print("TOKO MAJU\r\n");
    ASSERT_EQ(printer.wait_for_jobs(1).size(), 1u);
    EXPECT_EQ(notices.wait_for(2, 2s), std::vector<std::string>{"the receipt \"S-0001\" printed on KASIR1"});
}

TEST_F(CupsWatchTest, AStoppedQueueIsToldOnceAndAgainWhenItPrintsAgain) {
    lp_command({"cupsdisable", "KASIR1"});
    print("1\r\n");
    print("2\r\n");
    const auto stopped = notices.wait_for(1);
    ASSERT_GE(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].rfind("the queue KASIR1 is stopped: receipts wait in the spooler", 0), 0u) << stopped[0];
    EXPECT_NE(stopped[0].find("; start it again with: cupsenable KASIR1"), std::string::npos) << stopped[0];
    EXPECT_EQ(notices.wait_for(2, 1s).size(), 1u);  // asked again and again, told once

    spooler.resume_queue("KASIR1");  // as the window's "Start the queue again" does
    EXPECT_EQ(printer.wait_for_jobs(2).size(), 2u);
    const auto said = notices.wait_for(4);
    EXPECT_EQ(std::count(said.begin(), said.end(), "KASIR1 is ready again"), 1) << testing::PrintToString(said);
    EXPECT_EQ(std::count(said.begin(), said.end(), "the receipt \"S-0001\" printed on KASIR1"), 2);
    EXPECT_EQ(said.size(), 4u);
}

// The queue goes on trying a printer that is switched off, and says so only in words.
TEST_F(CupsWatchTest, APrinterThatDoesNotAnswerIsToldOnce) {
    auto gone = std::make_unique<test::ReceiptPrinterEmulator>();
    const int port = gone->port();
    gone.reset();  // nothing listens there any more
    cupsd->add_raw_queue("KASIR2", port);
    print("x", "KASIR2");
    const auto said = notices.wait_for(2, 8s);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("KASIR2 does not print (the printer said: \"", 0), 0u) << said[0];
}

// A backend that fails outright (a serial port that is not there): the
// scheduler gives the job up, or under "retry-job" holds it for minutes with
// the queue idle. Either way the receipt is told once, with the printer's words.
TEST_F(CupsWatchTest, AJobTheBackendFailsIsToldOnceWithThePrintersWords) {
    struct Case {
        const char* queue;
        const char* policy;
        std::string said;
    };
    const Case cases[] = {
        {"KASIR3", "abort-job",
         "the receipt \"S-0001\" was not printed on KASIR3: the spooler gave it up (the printer said: \""},
        {"KASIR4", "retry-job",
         "the receipt \"S-0001\" waits on KASIR4: the spooler tries it again later (the printer said: \""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.policy);
        cupsd->add_raw_queue(c.queue, "serial:/dev/no-such-port", {"-o", std::string("printer-error-policy=") + c.policy});
        print("1\r\n", c.queue);
        const auto said = notices.wait_for(i + 2, 8s);
        ASSERT_EQ(said.size(), i + 1) << testing::PrintToString(said);
        EXPECT_EQ(said[i].rfind(c.said, 0), 0u) << said[i];
        EXPECT_NE(said[i].find("serial port"), std::string::npos) << said[i];
    }
}

TEST_F(CupsWatchTest, AJobCanceledInTheSpoolerIsToldWithItsName) {
    lp_command({"cupsdisable", "KASIR1"});
    print("1\r\n");
    ASSERT_EQ(notices.wait_for(1).size(), 1u);
    lp_command({"cancel", "-a", "KASIR1"});
    const auto said = notices.wait_for(2);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "the receipt \"S-0001\" was canceled on KASIR1 and not printed; print it again");
}

}  // namespace
}  // namespace nt
