// The Windows spooler with a printer whose port is a file, as Wine keeps
// printers: the list, the choice by name, and RAW jobs byte for byte.
#include "tunnel/devices/windows/winspool_spooler.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/spool_queue.h"
#include "tests/windows/file_printer.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {
namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class Winspool : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string port_file = dir.path() + "\\printer.prn";
    test::FilePrinter printer{port_file};
    WinspoolSpooler spooler;
};

TEST_F(Winspool, TheInstalledPrinterIsListedAndFoundByNameInAnyCase) {
    const std::vector<std::string> names = spooler.printers();
    EXPECT_NE(std::find(names.begin(), names.end(), printer.name()), names.end());
    EXPECT_EQ(installed_printer(names, lower(printer.name())), printer.name());
    EXPECT_THROW(installed_printer(names, "NT-TEST-NOT-INSTALLED"), PrinterError);
}

TEST_F(Winspool, RawJobsReachThePortByteForByte) {
    std::string every_byte;
    for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
    std::string large;  // more than one write's worth
    while (large.size() < (1u << 20) + 4096) large += every_byte;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a receipt", std::string("\x1B@TOKO DEMO\r\n\r\n\r\n\x1DV\x01", 20)},
        {"every byte value", every_byte},
        {"more than a megabyte", large},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(spooler.submit({printer.name(), c.bytes, "", JobKind::Receipt, "RIV-TEST-1"})) << c.what;
        const auto printed = test::wait_for_file(port_file);
        ASSERT_TRUE(printed) << c.what;
        EXPECT_TRUE(*printed == c.bytes) << c.what << ": " << printed->size() << " bytes of " << c.bytes.size();
        std::filesystem::remove(port_file);
    }
}

TEST_F(Winspool, APrinterRemovedAfterItWasChosenRefusesTheJob) {
    std::optional<test::FilePrinter> removed(std::in_place, port_file);
    const std::string name = removed->name();
    removed.reset();
    EXPECT_THROW(spooler.submit({name, "x"}), PrinterError);
}

// A station killed with a receipt at the spooler: started again, it finds
// that the spooler cannot say by the job's number whether it printed, so
// the receipt is unconfirmed and told with the offer to print it again, and
// nothing is sent again by itself.
TEST_F(Winspool, AReceiptAtTheSpoolerWhenTheStationWasKilledIsUnconfirmedAndNotSentAgain) {
    const std::string bytes = "\x1B@NOTA-9\r\n";
    std::optional<int> id;
    spooler.submit_in_steps({printer.name(), bytes, "NOTA-9", JobKind::Receipt, "RIV-TEST-1-1"},
                            [&](int created) { id = created; });
    ASSERT_TRUE(id);
    ASSERT_EQ(test::wait_for_file(port_file), std::optional<std::string>(bytes));
    std::filesystem::remove(port_file);
    // What the killed station left: the row at the spooler with StartDocPrinter's id.
    ReceiptJournal journal(dir.path() + "\\journal.sqlite");
    JournalReceipt left;
    left.kode = "NOTA-9";
    left.printer = printer.name();
    left.job = bytes;
    left.job_name = "RIV-TEST-1-1";
    left.received_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    left.state = ReceiptState::AtSpooler;
    left.spooler_job_id = *id;
    ASSERT_EQ(journal.keep({left}).commit->wait(), std::nullopt);

    std::mutex mutex;
    std::vector<QueueNotice> told;
    {
        SpoolQueue queue(spooler, journal, "RIV-TEST");
        queue.set_reporter([&](const QueueNotice& notice) {
            std::lock_guard lock(mutex);
            told.push_back(notice);
        });
        ASSERT_TRUE(queue.wait_until_empty(std::chrono::seconds(30)));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (journal.find("NOTA-9")[0].state != ReceiptState::Unconfirmed && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(journal.find("NOTA-9")[0].state, ReceiptState::Unconfirmed);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kode, "NOTA-9");
    EXPECT_TRUE(told[0].offer_reprint);
    EXPECT_NE(told[0].message.find("print it again"), std::string::npos) << told[0].message;
    EXPECT_FALSE(std::filesystem::exists(port_file));
}

// Names are UTF-8 in the program and UTF-16 at the spooler: a printer whose
// name is not ASCII is listed as UTF-8, chosen by that name and printed on.
TEST(WinspoolNames, ANameOutsideAsciiIsListedChosenAndPrintedOnAsUtf8) {
    test::TempDir dir;
    const std::string port_file = dir.path() + "\\kasir.prn";
    test::FilePrinter printer{port_file, "Kasir-\xC3\x9C-"};  // Kasir-Ü-
    WinspoolSpooler spooler;
    const std::vector<std::string> names = spooler.printers();
    EXPECT_NE(std::find(names.begin(), names.end(), printer.name()), names.end());
    EXPECT_EQ(installed_printer(names, printer.name()), printer.name());
    spooler.submit({printer.name(), "\x1B@KASIR\r\n"});
    EXPECT_EQ(test::wait_for_file(port_file), std::optional<std::string>("\x1B@KASIR\r\n"));
}

}  // namespace
}  // namespace nt
