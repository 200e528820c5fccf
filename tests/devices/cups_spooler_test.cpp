// The output stage against a real CUPS scheduler: raw queues to receipt
// printer emulators on loopback, each job's bytes compared with what the
// printer must get.
#include "tunnel/devices/cups_spooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/devices/printer_emulator.h"
#include "tests/devices/private_cupsd.h"
#include "tests/support/run_program.h"
#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/receipt_output.h"

namespace nt {
namespace {

class NoRollbackView : public OutputView {
public:
    bool auto_rollback() const override { return false; }
    void paper_rollback() override {}
};

class CupsSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cupsd = std::make_unique<test::PrivateCupsd>();
        NT_REQUIRE_CUPSD(*cupsd);
        setenv("CUPS_SERVER", cupsd->socket_path().c_str(), 1);
        cupsd->add_raw_queue("receipt", receipt_printer.port());
        cupsd->add_raw_queue("kitchen", kitchen_printer.port());
        spooler.select("receipt");
    }
    void TearDown() override { cupsd.reset(); }

    // As lpstat lists them: one line a job not yet completed.
    int active_jobs() {
        auto result = test::run_program({"lpstat", "-o"}, {{"CUPS_SERVER", cupsd->socket_path()}});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        int count = 0;
        for (char c : result.out) count += c == '\n';
        return count;
    }
    void print(const std::string& template_name, std::vector<std::string> lines, const std::string& printer = "") {
        RenderedJob job{template_name, printer, std::move(lines), {}};
        output.output_receipt(job, view);
    }

    test::ReceiptPrinterEmulator receipt_printer;
    test::ReceiptPrinterEmulator kitchen_printer;
    std::unique_ptr<test::PrivateCupsd> cupsd;
    CupsSpooler spooler;
    DeviceSettings settings;
    NoRollbackView view;
    ReceiptOutput output{spooler, settings, ProgramFolders{"/nonexistent"}};
};

TEST_F(CupsSpoolerTest, ReceiptsAndTheDrawerKickReachThePrinterByteForByte) {
    print("STANDART", {"TOKO MAJU"});
    print("STANDART", {});
    print("CONT. FORM 1/2 A4", {"<small>Caf\xE9</small>"});
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,112,0,48,251";
    open_cash_drawer(settings, spooler, "receipt");

    auto jobs = receipt_printer.wait_for_jobs(4);
    ASSERT_EQ(jobs.size(), 4u) << cupsd->log_tail();
    EXPECT_EQ(jobs[0], "\x1B\x40TOKO MAJU\r\n\r\n\r\n\x1D\x56\x01");
    EXPECT_EQ(jobs[1], "\x1B\x40\r\n\r\n\x1D\x56\x01");
    EXPECT_EQ(jobs[2], "\x1B\x40<small>Caf\xE9</small>\r\n\r\n\r\n\x1D\x56\x01");
    EXPECT_EQ(jobs[3], std::string("\x1B\x70\x00\x30\xFB", 5));
}

TEST_F(CupsSpoolerTest, PrintsOnTheNamedQueueAndKeepsItForAJobWithoutName) {
    EXPECT_EQ(spooler.printers(), (std::vector<std::string>{"kitchen", "receipt"}));
    print("STANDART", {"1"}, "kitchen");
    print("STANDART", {"2"}, "");
    auto jobs = kitchen_printer.wait_for_jobs(2);
    ASSERT_EQ(jobs.size(), 2u) << cupsd->log_tail();
    EXPECT_EQ(jobs[1], "\x1B\x40" "2\r\n\r\n\r\n\x1D\x56\x01");
}

TEST_F(CupsSpoolerTest, UnknownPrinterFailsBeforeAnythingIsSent) {
    try {
        print("STANDART", {"LOST"}, "Front Desk");
        FAIL() << "no error";
    } catch (const PrinterError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Front Desk\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(spooler.current(), "receipt");
    EXPECT_EQ(active_jobs(), 0);
    print("STANDART", {"NEXT"});  // the queue is in order: a lost job would arrive first
    auto jobs = receipt_printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], "\x1B\x40NEXT\r\n\r\n\r\n\x1D\x56\x01");
}

// A kick with nothing to send, and one aborted by a bad value, leave no job
// waiting in the spooler and nothing at the printer.
TEST_F(CupsSpoolerTest, DrawerJobsThatSendNothingLeaveNoJobBehind) {
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,112,0,48,251,";
    EXPECT_NO_THROW(open_cash_drawer(settings, spooler, ""));
    settings.drawer_command = "27,300";
    EXPECT_THROW(open_cash_drawer(settings, spooler, ""), DrawerCommandError);
    EXPECT_EQ(active_jobs(), 0);

    settings.drawer_command = "7";
    open_cash_drawer(settings, spooler, "");
    auto jobs = receipt_printer.wait_for_jobs(1);
    EXPECT_EQ(jobs, std::vector<std::string>{"\x07"});
}

// A spooler without queues is no error: the list is just empty (the
// program then offers no printer). One that does not answer is.
TEST(CupsSpooler, EmptySpoolerListsNothingAndAnUnreachableOneIsAnError) {
    test::PrivateCupsd cupsd;
    NT_REQUIRE_CUPSD(cupsd);
    CupsSpooler spooler;
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    EXPECT_EQ(spooler.printers(), std::vector<std::string>{});

    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    EXPECT_THROW(spooler.printers(), PrinterError);
}

}  // namespace
}  // namespace nt
