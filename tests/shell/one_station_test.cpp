// One station per folder: a second start finds the running one and leaves
// its receipts alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_station.h"
#include "tests/support/run_program.h"
#include "tunnel/devices/journal_reader.h"

using namespace nt::test;

namespace {

class OneStation : public DemoStationTest {
protected:
    std::string station = program_copy(dir);
};

}  // namespace

// A receipt and its drawer kick wait for a spooler that is down; a second
// station started on the same folder would print them too.
TEST_F(OneStation, ASecondStartIsRefusedAndTheKeptReceiptPrintsOnce) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    cupsd.stop();
    // The drawer kicked through the receipt's printer, so a kick job follows the receipt.
    dir.write("setting_drawer.ini", "False\r\nOPEN\r\n");
    dir.write("setting_drawer2.ini", "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    const std::string url = start_demo_server({"--printer", "KASIR", "--exit-after-acks", "0"});
    ASSERT_FALSE(url.empty()) << server->output();
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    const auto kept = [&] {
        const std::string journal = dir.file("journal.sqlite");
        try {
            return nt::JournalReader(journal).in_care();
        } catch (const std::exception&) {
            return std::vector<nt::JournalReceipt>{};  // not made yet, or its tables not yet
        }
    };
    Background first({station, "--headless", "--server=" + url}, dir.file("first.log"));
    // One row: the receipt with its kick.
    ASSERT_TRUE(eventually([&] { return kept().size() == 1; }, std::chrono::seconds(20)))
        << first.output() << server->output();
    EXPECT_EQ(kept()[0].drawer_kick, std::string("\x1b\x70\x00\x30\xfb", 5));

    const std::string running = "norvane_tunnel: the station is already running (pid " + std::to_string(first.pid()) + ")\n";
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string err;  // "" : only that it says something
    };
    const std::vector<Case> cases = {
        {{"--server=" + url}, 3, running},
        {{"--server=ws://127.0.0.1:9/"}, 3, running},
        // A setting it cannot start with is said whether or not a station runs.
        {{"--code-page=NOPE-1"}, 2, ""},
        {{"--server=https://example.com/"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = {station, "--headless"};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const ProgramResult second = run_program(command, {}, std::chrono::seconds(60));
        EXPECT_EQ(second.exit_code, c.status) << c.options[0] << "\n" << second.err;
        if (c.err.empty()) EXPECT_EQ(second.err.find("already running"), std::string::npos) << second.err;
        else EXPECT_EQ(second.err, c.err);
        EXPECT_EQ(second.out, "");
    }
    EXPECT_EQ(kept().size(), 1u) << first.output();

    ASSERT_NO_THROW(cupsd.start());
    const auto jobs = printer.wait_for_jobs(2);
    ASSERT_EQ(jobs.size(), 2u) << first.output() << cupsd.log_tail();
    // A third would be the receipt or the kick sent twice.
    EXPECT_EQ(printer.wait_for_jobs(3, std::chrono::seconds(2)).size(), 2u) << first.output();
    EXPECT_NE(jobs[0].find("SABUN MANDI"), std::string::npos);
    EXPECT_EQ(jobs[1], std::string("\x1b\x70\x00\x30\xfb", 5));
    EXPECT_EQ(occurrences(server->output(), "station says: LOGIN#"), 1u) << server->output();
}

// A station that died holds nothing: the next start runs.
TEST_F(OneStation, AKilledStationLeavesNoLockBehind) {
    Background first({station, "--headless", "--server=ws://127.0.0.1:9/"}, dir.file("first.log"));
    ASSERT_TRUE(eventually([&] { return first.output().find("server ws://127.0.0.1:9/") != std::string::npos; },
                           std::chrono::seconds(20)))
        << first.output();
    ::kill(first.pid(), SIGKILL);
    ::waitpid(first.pid(), nullptr, 0);
    Background second({station, "--headless", "--server=ws://127.0.0.1:9/"}, dir.file("second.log"));
    EXPECT_TRUE(eventually([&] { return second.output().find("server ws://127.0.0.1:9/") != std::string::npos; },
                           std::chrono::seconds(20)))
        << second.output();
    EXPECT_EQ(second.output().find("already running"), std::string::npos) << second.output();
}

// The tray program started again (the menu entry, a log-in) brings the
// running window up instead of a second station.
TEST_F(OneStation, ASecondTrayStartBringsTheRunningWindowUp) {
    if (!std::filesystem::exists(dir.file("norvane_tunnel_tray"))) GTEST_SKIP() << "built without the window";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Background first({station, "--server=ws://127.0.0.1:9/"}, dir.file("first.out"));
    const std::string log = dir.file("station.log");
    ASSERT_TRUE(eventually([&] { return file_content(log).value_or("").find("server ws://127.0.0.1:9/") != std::string::npos; },
                           std::chrono::seconds(30)))
        << first.output() << file_content(log).value_or("");
    const ProgramResult second = run_program({station, "--server=ws://127.0.0.1:9/"}, {}, std::chrono::seconds(60));
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_TRUE(eventually([&] {
        return file_content(log).value_or("").find("brought to the front for a second start") != std::string::npos;
    })) << file_content(log).value_or("");
    EXPECT_EQ(occurrences(file_content(log).value_or(""), "station RIV-EZERODI"), 1u) << file_content(log).value_or("");
}
