// The headless station against the project's demo tunnel server and a
// private CUPS scheduler whose raw queue goes to a receipt printer emulator.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_station.h"
#include "tests/support/run_program.h"
#include "tunnel/devices/journal_reader.h"
#include "tunnel/devices/spool_file.h"
#include "tunnel/devices/spool_folder.h"

using namespace nt::test;
namespace fs = std::filesystem;

namespace {

// The station in a folder of its own with everything the demo needs.
class StationEndToEnd : public DemoStationTest {
protected:
    std::string station = program_copy(dir);
};

}  // namespace

// Over ws://, and over wss:// with the demo server's own certificate authority.
class HeadlessEndToEnd : public StationEndToEnd, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(PlainAndTls, HeadlessEndToEnd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "Plain"; });

TEST_P(HeadlessEndToEnd, PairsPrintsAcknowledgesAndEndsOnExitOke) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    std::vector<std::string> server_options = {"--printer", "KASIR"};
    if (GetParam()) server_options.push_back("--tls");
    const std::string url = start_demo_server(server_options);
    ASSERT_FALSE(url.empty()) << server->output();
    std::vector<std::string> command = {station, "--headless", "--server=" + url};
    if (GetParam()) {
        ASSERT_TRUE(url.starts_with("wss://")) << url;
        command.push_back(demo_ca_file_option(*server));
        ASSERT_NE(command.back(), "") << server->output();
    }

    ProgramResult run = run_program(command, {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "KODE OTORISASI: 482913\nLINKED: TOKO DEMO\n") << run.err;
    EXPECT_NE(server->output().find("station says: LOGIN#RIV-EZERODI"), std::string::npos) << server->output();
    EXPECT_NE(server->output().find("#P#KASIR#JN#"), std::string::npos) << server->output();
    EXPECT_NE(server->output().find("station says: CETAK_NOTA_SUKSES"), std::string::npos) << server->output();

    auto jobs = printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << cupsd.log_tail();
    const std::string& job = jobs[0];
    // ESC @, the receipt lines each with CR LF, two empty feed lines, GS V 1.
    ASSERT_GT(job.size(), 10u);
    EXPECT_EQ(job.substr(0, 2), "\x1b\x40");
    EXPECT_EQ(job.substr(job.size() - 9), "\r\n\r\n\r\n\x1d\x56\x01");
    EXPECT_NE(job.find("TOKO MAJU"), std::string::npos);
    EXPECT_NE(job.find("SABUN MANDI"), std::string::npos);
    // Start-up wrote the settings files beside the program.
    EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nOPEN\r\n");
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
}

TEST_F(StationEndToEnd, TrayProgramPrintsAndEndsOnExitOkeWithItsWindowOffscreen) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string url = start_demo_server({});
    ASSERT_FALSE(url.empty()) << server->output();

    ProgramResult run = run_program({station, "--server=" + url},
                                    {{"CUPS_SERVER", cupsd.socket_path()}, {"QT_QPA_PLATFORM", "offscreen"}},
                                    std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(server->output().find("station says: CETAK_NOTA_SUKSES"), std::string::npos) << server->output();
    auto jobs = printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << cupsd.log_tail();
    EXPECT_EQ(jobs[0].substr(0, 2), "\x1b\x40");
    EXPECT_NE(jobs[0].find("SABUN MANDI"), std::string::npos);
}


// A hostile server's texts reach standard output and the log as escapes:
// no terminal sequence, no line of their own.
TEST_F(StationEndToEnd, AServersControlCharactersAreShownAsEscapes) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string url = start_demo_server({"--code", "12\x1b[2J34", "--link-text",
                                               "TOKO\r\nnorvane_tunnel: printed FORGED", "--printer",
                                               "KASIR\x1b]0;owned\x07"});
    ASSERT_FALSE(url.empty()) << server->output();
    ProgramResult run = run_program({station, "--headless", "--server=" + url},
                                    {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "KODE OTORISASI: 12\\x1b[2J34\nLINKED: TOKO\\r\\nnorvane_tunnel: printed FORGED\n") << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\nnorvane_tunnel: printed FORGED"), std::string::npos) << run.err;
    // The printer the sale names is not there: said, its name escaped.
    EXPECT_NE(run.err.find("KASIR\\x1b]0;owned\\x07"), std::string::npos) << run.err;
}

TEST(HeadlessStation, EndsCleanlyOnSigtermWhileNoServerAnswers) {
    ScratchDir dir;
    const std::string station = program_copy(dir);
    // Port 9 on loopback: nothing listens, so the station keeps reconnecting.
    Background run({station, "--headless", "--server=ws://127.0.0.1:9/"}, dir.file("station.log"));
    ASSERT_GT(run.pid(), 0);
    ASSERT_TRUE(eventually([&] { return run.output().find("server ws://127.0.0.1:9/") != std::string::npos; },
                           std::chrono::seconds(20)))
        << run.output();
    // Why it cannot link is said once, not at each of the attempts.
    const std::string trouble = "tunnel server 127.0.0.1:9: ";
    ASSERT_TRUE(eventually([&] { return run.output().find("; trying again") != std::string::npos; }))
        << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(occurrences(run.output(), trouble), 1u) << run.output();
    ::kill(run.pid(), SIGTERM);
    int status = 0;
    bool ended = eventually([&] { return ::waitpid(run.pid(), &status, WNOHANG) == run.pid(); });
    ASSERT_TRUE(ended) << run.output();
    EXPECT_TRUE(WIFEXITED(status)) << run.output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << run.output();
}

// Until the user acts, every attempt fails the same way: the reason is said
// once, and the station keeps trying.
TEST(HeadlessStation, SaysOnceWhyAWssLinkCannotBeMade) {
    ScratchDir dir;
    const std::string station = program_copy(dir);
    // The demo server's own authority is not among the system's.
    Background server({"/usr/bin/python3", NT_SOURCE_DIR "/scripts/demo-server", "--port", "0", "--tls"},
                      dir.file("server.log"));
    const std::string url = demo_server_url(server);
    ASSERT_FALSE(url.empty()) << server.output();
    Background run({station, "--headless", "--server=" + url}, dir.file("station.log"));
    const std::string said = "its certificate is not trusted";
    ASSERT_TRUE(eventually([&] { return run.output().find(said) != std::string::npos; }, std::chrono::seconds(20)))
        << run.output();
    // More attempts, each a little later than the one before; none says it again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string out = run.output();
    EXPECT_EQ(out.find(said), out.rfind(said)) << out;
    EXPECT_EQ(out.find("KODE OTORISASI"), std::string::npos) << out;
    EXPECT_EQ(::waitpid(run.pid(), nullptr, WNOHANG), 0) << "the station ended\n" << out;
}

TEST(HeadlessStation, BadCommandLineIsAUsageError) {
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-setting=1"},
        {"--server=https://example.com/"},
        {"--server=wss://127.0.0.1:9/", "--ca-file=/no/such/authority.pem"},
        {"--code-page=NOPE-1"},
    };
    for (const auto& options : cases) {
        std::vector<std::string> command = {NT_BIN_DIR "/norvane_tunnel", "--headless"};
        command.insert(command.end(), options.begin(), options.end());
        ProgramResult run = run_program(command);
        EXPECT_EQ(run.exit_code, 2) << options.back() << run.err;
        EXPECT_FALSE(run.err.empty()) << options.back();
    }
}

// The window is a program of its own beside this one: without it the
// user is told which file is missing and how to run without windows.
TEST(HeadlessStation, AMissingTrayProgramIsNamed) {
    ScratchDir dir;
    const std::string program = program_copy(dir);
    std::filesystem::remove(dir.file("norvane_tunnel_tray"));
    ProgramResult run = run_program({program}, {{"DISPLAY", ":99"}});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    for (const char* part : {"cannot start the tray window", "norvane_tunnel_tray", "--headless"})
        EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
}

// The spooler stops while sales come in: each is still acknowledged at once,
// the outage is said once, and every sale prints once when it is back.
TEST_F(StationEndToEnd, SalesAcknowledgedWhileTheSpoolerIsStoppedPrintOnceItRunsAgain) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string url = start_demo_server({"--printer", "KASIR", "--every", "1", "--count", "4", "--exit-after-acks", "0"});
    ASSERT_FALSE(url.empty()) << server->output();
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    Background station_run({station, "--headless", "--server=" + url}, dir.file("station.log"));
    ASSERT_EQ(printer.wait_for_jobs(1).size(), 1u) << station_run.output() << cupsd.log_tail();
    EXPECT_EQ(mapped_libraries(station_run.pid(), kLibrariesHeadlessNeverMaps), std::vector<std::string>{});
    cupsd.stop();
    const std::string ack = "station says: CETAK_NOTA_SUKSES";
    ASSERT_TRUE(eventually([&] { return occurrences(server->output(), ack) == 4; }, std::chrono::seconds(20)))
        << server->output() << station_run.output();
    // Said once, in words that depend on the moment the scheduler went: in
    // the middle of a request, or not there at all.
    const std::string kept = "the receipt is kept and printed when the spooler takes jobs again";
    ASSERT_TRUE(eventually([&] { return station_run.output().find(kept) != std::string::npos; }))
        << station_run.output();
    ASSERT_NO_THROW(cupsd.start());
    ASSERT_EQ(printer.wait_for_jobs(4).size(), 4u) << station_run.output() << cupsd.log_tail();
    // A fifth would be a sale printed twice.
    auto jobs = printer.wait_for_jobs(5, std::chrono::seconds(2));
    EXPECT_EQ(jobs.size(), 4u) << station_run.output() << cupsd.log_tail();
    for (const auto& job : jobs) EXPECT_NE(job.find("SABUN MANDI"), std::string::npos);
    EXPECT_EQ(occurrences(station_run.output(), kept), 1u) << station_run.output();
}

// CUPS is down from the start and the server ends the station: the sale is
// acknowledged, the outage named in plain words, and the receipt that could
// not be printed is said when the station ends.
TEST_F(StationEndToEnd, EndingWhileTheSpoolerIsDownSaysTheReceiptWasNotPrinted) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    cupsd.stop();
    const std::string url = start_demo_server({"--printer", "KASIR"});
    ASSERT_FALSE(url.empty()) << server->output();
    ProgramResult run = run_program({station, "--headless", "--server=" + url},
                                    {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(server->output().find("station says: CETAK_NOTA_SUKSES"), std::string::npos) << server->output();
    EXPECT_NE(run.err.find("the print spooler is not running"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Bad file descriptor"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("were not printed"), std::string::npos) << run.err;
}

// The queue is stopped in the middle of a burst (as CUPS stops it when the
// printer was switched off): said once, with the command that starts it
// again, and once more when it prints again; no receipt is lost.
TEST_F(StationEndToEnd, AQueueStoppedMidBurstIsToldOnceAndAgainWhenItPrints) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string url = start_demo_server({"--printer", "KASIR", "--every", "1", "--count", "4", "--exit-after-acks", "0"});
    ASSERT_FALSE(url.empty()) << server->output();
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    Background station_run({station, "--headless", "--server=" + url}, dir.file("station.log"));
    ASSERT_EQ(printer.wait_for_jobs(1).size(), 1u) << station_run.output() << cupsd.log_tail();
    const auto lp_command = [&](const std::string& command) {
        const ProgramResult r = run_program({command, "KASIR"}, {{"CUPS_SERVER", cupsd.socket_path()}});
        ASSERT_EQ(r.exit_code, 0) << r.err;
    };
    lp_command("cupsdisable");
    const std::string stopped =
        "norvane_tunnel: the queue KASIR is stopped: receipts wait in the spooler (the printer said: \"Paused\"); "
        "start it again with: cupsenable KASIR\n";
    ASSERT_TRUE(eventually([&] { return occurrences(server->output(), "station says: CETAK_NOTA_SUKSES") == 4; },
                           std::chrono::seconds(20)))
        << server->output() << station_run.output();
    ASSERT_TRUE(eventually([&] { return occurrences(station_run.output(), stopped) == 1; })) << station_run.output();
    lp_command("cupsenable");
    EXPECT_EQ(printer.wait_for_jobs(4).size(), 4u) << station_run.output() << cupsd.log_tail();
    const std::string ready = "norvane_tunnel: KASIR is ready again\n";
    EXPECT_TRUE(eventually([&] { return occurrences(station_run.output(), ready) == 1; })) << station_run.output();
    EXPECT_EQ(occurrences(station_run.output(), stopped), 1u) << station_run.output();
}

// The station is killed (a crash, a power cut) with acknowledged receipts
// waiting for a scheduler that is stopped: started again, it prints each
// of them once, and says which older sale was left unprinted.
TEST_F(StationEndToEnd, ReceiptsAcknowledgedBeforeACrashPrintOnceAfterTheRestart) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    cupsd.stop();
    const std::string url =
        start_demo_server({"--printer", "KASIR", "--every", "1", "--count", "2", "--exit-after-acks", "0"});
    ASSERT_FALSE(url.empty()) << server->output();
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    const nt::SpoolFolder spool(dir.file("spool"));
    const std::string journal = dir.file("journal.sqlite");
    {
        Background first({station, "--headless", "--server=" + url}, dir.file("first.log"));
        const std::string ack = "station says: CETAK_NOTA_SUKSES";
        ASSERT_TRUE(eventually([&] { return occurrences(server->output(), ack) == 2; }, std::chrono::seconds(20)))
            << server->output() << first.output();
        // Acknowledged means in the journal.
        EXPECT_EQ(nt::JournalReader(journal).in_care().size(), 2u) << first.output();
        ::kill(first.pid(), SIGKILL);
        ::waitpid(first.pid(), nullptr, 0);
    }
    ASSERT_EQ(nt::JournalReader(journal).in_care().size(), 2u);
    // Left by an earlier version long ago, which may have printed it: told, never sent again.
    using namespace std::chrono;
    const long long long_ago = duration_cast<milliseconds>(system_clock::now().time_since_epoch() - minutes(30)).count();
    spool.make();
    spool.write({{"0000000000000001-0000000001.job",
                  nt::encode_spool_file({"KASIR", "LAMA-1", long_ago, 1, "old-job", "OLD RECEIPT"})}});

    ASSERT_NO_THROW(cupsd.start());
    // No server this time: the receipts print whether or not a link is made.
    Background second({station, "--headless", "--server=ws://127.0.0.1:9/"}, dir.file("second.log"));
    ASSERT_EQ(printer.wait_for_jobs(2).size(), 2u) << second.output() << cupsd.log_tail();
    // A third would be a receipt printed twice.
    const auto jobs = printer.wait_for_jobs(3, std::chrono::seconds(2));
    ASSERT_EQ(jobs.size(), 2u) << second.output();
    for (const auto& job : jobs) EXPECT_NE(job.find("SABUN MANDI"), std::string::npos);
    ASSERT_TRUE(eventually([&] { return second.output().find("LAMA-1") != std::string::npos; })) << second.output();
    EXPECT_EQ(occurrences(second.output(), "LAMA-1"), 1u) << second.output();
    EXPECT_NE(second.output().find("print it again"), std::string::npos) << second.output();
    EXPECT_TRUE(eventually([&] { return spool.list().empty(); })) << second.output();
    // Every receipt leaves the journal's care: the two on paper, the old one unconfirmed.
    const auto in_state = [&](nt::ReceiptState state) {
        nt::JournalQuery query;
        query.state = state;
        return nt::JournalReader(journal).latest(query);
    };
    EXPECT_TRUE(eventually([&] { return in_state(nt::ReceiptState::Printed).size() == 2; })) << second.output();
    const auto left = in_state(nt::ReceiptState::Unconfirmed);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kode, "LAMA-1");
}

// machinetag fails: the station says why and makes no link, so it never
// logs in with the bare prefix, which every such station would share.
TEST_F(StationEndToEnd, WithoutAMachineIdentifierItSaysSoAndNeverLogsIn) {
    dir.write("machinetag", "#!/bin/sh\necho 'machinetag: this machine has no machine id' >&2\nexit 1\n");
    const std::string url = start_demo_server({});
    ASSERT_FALSE(url.empty()) << server->output();
    Background station_run({station, "--headless", "--server=" + url}, dir.file("station.log"));
    const std::string said = "The station has no identity: machinetag failed (exit status 1)";
    ASSERT_TRUE(eventually([&] { return station_run.output().find(said) != std::string::npos; }))
        << station_run.output();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // ten dispatcher ticks
    EXPECT_EQ(server->output().find("station says:"), std::string::npos) << server->output();
    EXPECT_EQ(occurrences(station_run.output(), said), 1u) << station_run.output();
}

// Printer names travel in UTF-8 from the spooler to the login and back in
// the request; a name the login's list cannot carry is left out, said once.
TEST_F(StationEndToEnd, PrinterNamesTravelInUtf8AndOneHoldingTheListSeparatorIsLeftOut) {
    NT_REQUIRE_CUPSD(cupsd);
    const std::string kasir = "Kasir-\xC3\x9C";  // Kasir-Ü
    cupsd.add_raw_queue(kasir, printer.port());
    cupsd.add_raw_queue("Dapur;2", printer.port());
    const std::string url = start_demo_server({"--printer", kasir});
    ASSERT_FALSE(url.empty()) << server->output();
    ProgramResult run = run_program({station, "--headless", "--server=" + url},
                                    {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(server->output().find("station says: LOGIN#RIV-EZERODITESTSTATION#P#" + kasir + "#JN#"),
              std::string::npos)
        << server->output();
    EXPECT_EQ(occurrences(run.err, "\"Dapur;2\" is not offered to the tunnel server"), 1u) << run.err;
    const auto jobs = printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << run.err << cupsd.log_tail();
    EXPECT_NE(jobs[0].find("SABUN MANDI"), std::string::npos);
}

// The station is killed with a receipt at the spooler (its queue stopped, so
// the job waits there), and the job prints while it is down. Started again,
// it asks for the job by its number: a scheduler with job history says it
// printed; one without cannot say, so the receipt is unconfirmed and told
// with the offer to print it again. Neither is printed a second time.
TEST_F(StationEndToEnd, AReceiptAtTheSpoolerWhenTheStationWasKilledIsNeverPrintedTwice) {
    struct Case {
        const char* name;
        std::string conf;
        nt::ReceiptState becomes;
    };
    const std::vector<Case> cases = {
        {"with job history", "", nt::ReceiptState::Printed},
        {"without job history", "PreserveJobHistory No\n", nt::ReceiptState::Unconfirmed},
    };
    const std::string journal = dir.file("journal.sqlite");
    // No drawer kick: the receipt is the one job.
    dir.write("setting_drawer2.ini", "False\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* part : {"", "-wal", "-shm"}) std::filesystem::remove(journal + part);
        PrivateCupsd scheduler(c.conf);
        NT_REQUIRE_CUPSD(scheduler);
        ReceiptPrinterEmulator paper;
        scheduler.add_raw_queue("KASIR", paper.port());
        const auto lp_command = [&](const std::string& command) {
            const ProgramResult r = run_program({command, "KASIR"}, {{"CUPS_SERVER", scheduler.socket_path()}});
            ASSERT_EQ(r.exit_code, 0) << r.err;
        };
        lp_command("cupsdisable");
        const std::string url = start_demo_server({"--printer", "KASIR", "--exit-after-acks", "0"});
        ASSERT_FALSE(url.empty()) << server->output();
        setenv("CUPS_SERVER", scheduler.socket_path().c_str(), 1);
        const auto at_spooler = [&] {
            try {
                const auto rows = nt::JournalReader(journal).in_care();
                return rows.size() == 1 && rows[0].state == nt::ReceiptState::AtSpooler && rows[0].spooler_job_id;
            } catch (const std::exception&) {
                return false;  // not made yet
            }
        };
        {
            Background first({station, "--headless", "--server=" + url}, dir.file("first.log"));
            ASSERT_TRUE(eventually(at_spooler, std::chrono::seconds(20))) << first.output() << scheduler.log_tail();
            ::kill(first.pid(), SIGKILL);
            ::waitpid(first.pid(), nullptr, 0);
        }
        lp_command("cupsenable");
        ASSERT_EQ(paper.wait_for_jobs(1).size(), 1u) << scheduler.log_tail();

        Background second({station, "--headless", "--server=ws://127.0.0.1:9/"}, dir.file("second.log"));
        const auto state = [&] { return nt::JournalReader(journal).find("PJ-0001").at(0).state; };
        ASSERT_TRUE(eventually([&] { return state() == c.becomes; }, std::chrono::seconds(20))) << second.output();
        EXPECT_EQ(paper.wait_for_jobs(2, std::chrono::seconds(2)).size(), 1u) << second.output() << scheduler.log("error_log");
        const bool told = second.output().find("print it again") != std::string::npos;
        EXPECT_EQ(told, c.becomes == nt::ReceiptState::Unconfirmed) << second.output();
        ::kill(second.pid(), SIGTERM);
        ::waitpid(second.pid(), nullptr, 0);
    }
}

// A journal file that is damaged is set aside and said; a new one keeps
// the sale, which prints.
TEST_F(StationEndToEnd, ADamagedJournalIsSetAsideAndANewOneKeepsTheSale) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    dir.write("journal.sqlite", std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
    const std::string url = start_demo_server({"--printer", "KASIR"});
    ASSERT_FALSE(url.empty()) << server->output();
    ProgramResult run = run_program({station, "--headless", "--server=" + url},
                                    {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("The receipt journal " + dir.file("journal.sqlite") + " could not be read"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("it was set aside as " + dir.file("journal.sqlite") + ".damaged-"), std::string::npos)
        << run.err;
    ASSERT_EQ(printer.wait_for_jobs(1).size(), 1u) << run.err;
    EXPECT_EQ(nt::JournalReader(dir.file("journal.sqlite")).latest({}).size(), 1u);
}
