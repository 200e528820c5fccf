// A direct printer end to end against the receipt printer emulator on
// loopback: its status before and after each receipt, the faults that hold
// a receipt, and the printers that answer badly or not at all.
#include "tunnel/devices/direct_printer.h"

#include <gtest/gtest.h>

#include <functional>

#include "demo/printer_emulator.h"

using namespace nt;
using nt::test::EmulatedJob;
using nt::test::EmulatedPrinterState;
using nt::test::ReceiptPrinterEmulator;

namespace {

// Generous for what must come, so a busy machine passes; short only where
// the limit passing is the case under test.
DirectTimeLimits roomy_limits() {
    DirectTimeLimits limits;
    limits.connect = std::chrono::seconds(10);
    limits.write = std::chrono::seconds(20);
    limits.status = std::chrono::seconds(10);
    limits.printed = std::chrono::seconds(20);
    limits.first_process_id = std::chrono::seconds(20);
    limits.status_while_printing = std::chrono::milliseconds(200);
    return limits;
}

const std::string kReceipt = std::string("\x1b\x40", 2) + "TOKO MAJU\r\nSABUN MANDI  2 x 4.500\r\n\r\n\r\n" +
                             std::string("\x1d\x56\x01", 3);
const std::string kKick("\x1b\x70\x00\x30\xfb", 5);

PrinterJob receipt(const std::string& kode = "S-0001") { return {"KASIR1", kReceipt, kode, JobKind::Receipt}; }

DirectPrinter printer_at(const ReceiptPrinterEmulator& emulator, DirectTimeLimits limits = roomy_limits()) {
    return DirectPrinter("KASIR1", parse_direct_uri(emulator.uri()), limits);
}

struct Said {
    std::vector<std::string> messages;
    DirectPrinter::Say say() {
        return [this](const std::string& m) { messages.push_back(m); };
    }
};

}  // namespace

TEST(DirectPrinter, PrintsAReceiptAndItsDrawerKickOnOneConnectionAndWaitsForTheAnswer) {
    ReceiptPrinterEmulator emulator;
    DirectPrinter printer = printer_at(emulator);
    PrinterJob job = receipt();
    job.drawer_kick = kKick;
    Said said;
    ASSERT_NO_THROW(printer.print(job, said.say()));
    const std::vector<EmulatedJob> jobs = emulator.wait_for_printed(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printed, kReceipt + kKick);
    // Asked before, then the data, the kick and the process-ID request.
    const std::string sent = status_requests() + kReceipt + kKick + process_id_request(0);
    EXPECT_EQ(jobs[0].received.substr(0, sent.size()), sent);
    EXPECT_TRUE(said.messages.empty());
    ASSERT_TRUE(printer.last_status());
    EXPECT_EQ(*printer.last_status(), EscposStatus{});

    // Each job asks with an id of its own.
    ASSERT_NO_THROW(printer.print(receipt("S-0002"), said.say()));
    EXPECT_NE(emulator.wait_for_printed(2).at(1).received.find(process_id_request(1)), std::string::npos);
}

// A printer that cannot print refuses the receipt before any of it is sent,
// with a fault that passes; the drawer still opens.
TEST(DirectPrinter, AFaultHoldsTheReceiptButNotTheDrawerKick) {
    struct Case {
        std::function<void(EmulatedPrinterState&)> set;
        PrinterFault fault;
        std::string said;
    };
    const Case cases[] = {
        {[](auto& s) { s.paper_out = true; }, PrinterFault::PaperEnd, "KASIR1 is out of paper"},
        {[](auto& s) { s.cover_open = true; }, PrinterFault::CoverOpen, "KASIR1 has its cover open"},
        {[](auto& s) { s.offline = true; }, PrinterFault::Offline, "KASIR1 is offline"},
        {[](auto& s) { s.cutter_error = true; }, PrinterFault::Error, "KASIR1 is in error (its cutter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ReceiptPrinterEmulator emulator;
        emulator.change(c.set);
        DirectPrinter printer = printer_at(emulator);
        Said said;
        try {
            printer.print(receipt(), said.say());
            ADD_FAILURE() << "printed";
        } catch (const DirectPrinterFault& e) {
            EXPECT_EQ(std::string(e.what()), c.said);
            EXPECT_EQ(e.fault(), c.fault);
            const SpoolerUnavailable& passing = e;  // the queue keeps the receipt
            (void)passing;
        }
        EXPECT_EQ(emulator.wait_for_status_requests(4), 4u);
        ASSERT_NO_THROW(printer.print({"KASIR1", kKick, "S-0001", JobKind::DrawerKick}, said.say()));
        const auto jobs = emulator.wait_for_printed(1);
        ASSERT_EQ(jobs.size(), 1u);  // the refused receipt brought no data
        EXPECT_EQ(jobs[0].received, status_requests() + kKick);
        EXPECT_TRUE(said.messages.empty());
    }
}

TEST(DirectPrinter, PaperNearItsEndAndAnOpenDrawerPrintAndShowInTheStatus) {
    ReceiptPrinterEmulator emulator;
    emulator.change([](auto& s) { s.paper_near_end = s.drawer_signal = true; });
    DirectPrinter printer = printer_at(emulator);
    ASSERT_NO_THROW(printer.print(receipt(), {}));
    EXPECT_EQ(emulator.wait_for_printed(1).at(0).printed, kReceipt);
    ASSERT_TRUE(printer.last_status());
    EXPECT_TRUE(printer.last_status()->paper_near_end);
    EXPECT_TRUE(printer.last_status()->drawer_signal);

    emulator.change([](auto& s) { s.drawer_signal = false; });
    const std::optional<EscposStatus> asked = printer.ask_status();
    ASSERT_TRUE(asked);
    EXPECT_FALSE(asked->drawer_signal);
    // A question alone is no job: the next job is the second.
    ASSERT_NO_THROW(printer.print(receipt("S-0002"), {}));
    const auto jobs = emulator.wait_for_printed(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].printed, kReceipt);
}

// A write-only printer: after the short limit the status is unknown, the
// bytes go as through a spooler, and that is said once.
TEST(DirectPrinter, APrinterWithoutStatusPrintsAsTodayAndIsToldOnce) {
    ReceiptPrinterEmulator emulator;
    emulator.change([](auto& s) { s.answers_status = false; });
    DirectTimeLimits limits = roomy_limits();
    limits.status = std::chrono::milliseconds(200);
    DirectPrinter printer = printer_at(emulator, limits);
    Said said;
    ASSERT_NO_THROW(printer.print(receipt("S-0001"), said.say()));
    ASSERT_NO_THROW(printer.print(receipt("S-0002"), said.say()));
    const auto jobs = emulator.wait_for_printed(2);
    ASSERT_EQ(jobs.size(), 2u);
    for (const EmulatedJob& job : jobs) EXPECT_EQ(job.received, status_requests() + kReceipt);
    EXPECT_EQ(said.messages, std::vector<std::string>{"KASIR1 gives no status; its faults cannot be told"});
    EXPECT_FALSE(printer.last_status());
    EXPECT_FALSE(printer.ask_status());
}

// A printer that answers its status but not the process-ID request: the
// status read after the data confirms the receipt, and later jobs do not ask.
TEST(DirectPrinter, WithoutAProcessIdAnswerTheStatusAfterTheDataConfirms) {
    ReceiptPrinterEmulator emulator;
    emulator.change([](auto& s) { s.answers_process_id = false; });
    DirectTimeLimits limits = roomy_limits();
    limits.first_process_id = std::chrono::milliseconds(300);
    DirectPrinter printer = printer_at(emulator, limits);
    ASSERT_NO_THROW(printer.print(receipt("S-0001"), {}));
    ASSERT_NO_THROW(printer.print(receipt("S-0002"), {}));
    const auto jobs = emulator.wait_for_printed(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_NE(jobs[0].received.find(process_id_request(0)), std::string::npos);
    EXPECT_EQ(jobs[1].received, status_requests() + kReceipt + status_requests());
    for (const EmulatedJob& job : jobs) EXPECT_EQ(job.printed, kReceipt);
}

TEST(DirectPrinter, ASlowPrinterGetsTheWholeJob) {
    ReceiptPrinterEmulator emulator;
    emulator.change([](auto& s) { s.read_pause = std::chrono::milliseconds(2); });
    DirectPrinter printer = printer_at(emulator);
    PrinterJob job = receipt();
    for (int i = 0; i < 400; ++i) job.bytes += "SABUN MANDI                  2 x 4.500      9.000\r\n";
    ASSERT_NO_THROW(printer.print(job, {}));
    EXPECT_EQ(emulator.wait_for_printed(1).at(0).printed, job.bytes);
}

// Paper that runs out, or a connection that breaks, in the middle of a
// receipt: it may have printed in part, so it is not sent again by itself.
TEST(DirectPrinter, AReceiptCutShortMayBeIncomplete) {
    struct Case {
        std::function<void(EmulatedPrinterState&)> set;
        std::string said;
    };
    const Case cases[] = {
        {[](auto& s) { s.paper_runs_out_after = 12; }, "the receipt S-0001 on KASIR1 may be incomplete: KASIR1 is out of paper"},
        {[](auto& s) { s.close_after = 12 + 20; }, "the receipt S-0001 on KASIR1 may be incomplete: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ReceiptPrinterEmulator emulator;
        emulator.change(c.set);
        DirectPrinter printer = printer_at(emulator);
        try {
            printer.print(receipt(), {});
            ADD_FAILURE() << "printed";
        } catch (const SpoolerUnavailable& e) {
            ADD_FAILURE() << "would be sent again: " << e.what();
        } catch (const ReceiptMaybeIncomplete& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.said.size()), c.said);
        }
        const auto jobs = emulator.wait_for_printed(1);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_LT(jobs[0].printed.size(), kReceipt.size());
    }
}

TEST(DirectPrinter, APrinterThatCannotBeReachedIsAFaultThatPasses) {
    int port;
    {
        ReceiptPrinterEmulator gone;
        port = gone.port();
    }
    DirectPrinter printer("KASIR1", parse_direct_uri("socket://127.0.0.1:" + std::to_string(port)), roomy_limits());
    try {
        printer.print(receipt(), {});
        ADD_FAILURE() << "printed";
    } catch (const SpoolerUnavailable& e) {
        EXPECT_EQ(std::string(e.what()).rfind("KASIR1 at 127.0.0.1:" + std::to_string(port) + " cannot be reached: ", 0), 0u)
            << e.what();
    }
}
