// Printers the station drives itself, set as printer.NAME=URI: their
// settings, their errors at start, and one beside a CUPS queue in a station.
#include <gtest/gtest.h>

#include "demo_station.h"
#include "tests/support/run_program.h"
#include "tunnel/shell/direct_printer_settings.h"

using namespace nt;
using namespace nt::test;

namespace {

// Sets up the settings as a start would: `ini` becomes norvane_tunnel.ini in `dir`, and `args`
// stands for the command line without the program's name. Each call writes the same file name, so
// tests that call it in a loop count on the earlier content being replaced.
ProgramOptions options_of(ScratchDir& dir, const std::string& ini, const std::vector<std::string>& args = {}) {
    dir.write("norvane_tunnel.ini", ini);
    return load_program_options(dir.file("norvane_tunnel.ini"), args, program_setting_keys(), {});
}

// The station with two emulators: the inherited `printer` sits behind the CUPS queue, while
// `direct` is reached by its own URI. The base class builds `dir` first, so the program copy can
// be put there, beside the ini files a test writes.
class DirectStation : public DemoStationTest {
protected:
    std::string station = program_copy(dir);
    ReceiptPrinterEmulator direct;
};

}  // namespace

// A printer's place is where its name first appears, and a later command line value replaces only
// the address. Here the file gives KASIR2, KASIR1 and the command line DAPUR, KASIR2, which makes
// KASIR2, KASIR1, DAPUR.
TEST(DirectPrinterSettings, AreTheFilesLinesInOrderThenTheCommandLines) {
    ScratchDir dir;
    const ProgramOptions options =
        options_of(dir, "printer.KASIR2=socket://10.0.0.2\ncode-page=CP1252\nprinter.KASIR1=serial:COM1?baud=19200\n",
                   {"--printer.DAPUR=usb:/dev/usb/lp1", "--printer.KASIR2=socket://10.0.0.3:9101"});
    const std::vector<DirectPrinterSetting> settings = direct_printer_settings(options);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].name, "KASIR2");
    EXPECT_EQ(settings[0].uri.where(), "10.0.0.3:9101");  // the command line wins, in the file's place
    EXPECT_EQ(settings[1].name, "KASIR1");
    EXPECT_EQ(settings[1].uri.baud, 19200);
    EXPECT_EQ(settings[2].name, "DAPUR");
    EXPECT_EQ(settings[2].uri.device, "/dev/usb/lp1");
}

// Letter case counts neither in the printer's name nor in the level: printer.kasir1.drawer-open
// reaches KASIR1, and HIGH is read as high. DAPUR's level stands before its address, so a level
// must be matched to its printer whatever their order.
TEST(DirectPrinterSettings, EachPrintersDrawerOpensHighUnlessSetLow) {
    ScratchDir dir;
    const ProgramOptions options = options_of(
        dir, "printer.KASIR1=socket://10.0.0.2\nprinter.kasir1.drawer-open=low\nprinter.KASIR2=socket://10.0.0.3\n",
        {"--printer.DAPUR.drawer-open=HIGH", "--printer.DAPUR=socket://10.0.0.4"});
    const std::vector<DirectPrinterSetting> settings = direct_printer_settings(options);
    ASSERT_EQ(settings.size(), 3u);  // the level is no printer of its own
    EXPECT_EQ(settings[0].drawer_open, DrawerOpenLevel::Low);
    EXPECT_EQ(settings[1].drawer_open, DrawerOpenLevel::High);
    EXPECT_EQ(settings[2].name, "DAPUR");
    EXPECT_EQ(settings[2].drawer_open, DrawerOpenLevel::High);
}

TEST(DirectPrinterSettings, AnAddressThatDoesNotParseOrANameSetTwiceIsSaidWithWhereItWasSet) {
    ScratchDir dir;
    const std::string ini = dir.file("norvane_tunnel.ini");
    struct Case {
        std::string lines;
        std::vector<std::string> args;
        // Only how the message begins; the rest of its wording may change freely.
        std::string said;
    };
    const std::vector<Case> cases = {
        {"printer.KASIR1=lp0\n", {},
         ini + " line 1: setting \"printer.KASIR1\": \"lp0\" is not a printer address: it begins with none of"},
        {"# counter\nprinter.KASIR1=socket://10.0.0.2:99999\n", {},
         ini + " line 2: setting \"printer.KASIR1\": \"socket://10.0.0.2:99999\" is not a printer address: the port"},
        {"printer.KASIR1=socket://10.0.0.2\nprinter.kasir1=socket://10.0.0.3\n", {},
         ini + " line 2: setting \"printer.kasir1\": the printer \"KASIR1\" is set already"},
        {"printer.KASIR1=socket://10.0.0.2\nprinter.KASIR1.drawer-open=open\n", {},
         ini + " line 2: setting \"printer.KASIR1.drawer-open\": \"open\" is not a drawer level: say high or low"},
        {"printer.KASIR1=socket://10.0.0.2\nprinter.KASIR2.drawer-open=low\n", {},
         ini + " line 2: setting \"printer.KASIR2.drawer-open\": no printer \"KASIR2\" is set"},
        {"", {"--printer.KASIR1=serial:/dev/ttyS0?baud=7"},
         "the command line: setting \"printer.KASIR1\": \"serial:/dev/ttyS0?baud=7\" is not a printer address: the "
         "baud rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        try {
            direct_printer_settings(options_of(dir, c.lines, c.args));
            // Reached only when nothing was thrown. It doesn't end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& e) {
            // A message shorter than `said` is compared whole and fails the check; substr from 0
            // doesn't throw.
            EXPECT_EQ(std::string(e.what()).substr(0, c.said.size()), c.said);
        }
    }
    // "printer." with no name is no printer, and no setting either.
    EXPECT_THROW(options_of(dir, "printer.=socket://10.0.0.2\n"), UsageError);
}

// The start-up error path: exit status 2, with the file and the line.
TEST_F(DirectStation, ABadAddressOrTheNameOfASpoolersQueueStopsTheStart) {
    NT_REQUIRE_CUPSD(cupsd);
    // The queue the second case collides with: "kasir" must be refused although the spooler spells
    // it KASIR.
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string ini = dir.file("norvane_tunnel.ini");
    struct Case {
        std::string line;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"printer.KASIR2=socket://", ini + " line 2: setting \"printer.KASIR2\": \"socket://\" is not a printer address"},
        {"printer.kasir=" + direct.uri(), ini + " line 2: setting \"printer.kasir\": the direct printer \"kasir\" has "
                                                "the name of the spooler's printer \"KASIR\""},
    };
    for (const Case& c : cases) {
        dir.write("norvane_tunnel.ini", "server=ws://127.0.0.1:9/\n" + c.line + "\n");
        const ProgramResult run = run_program({station, "--headless"}, {{"CUPS_SERVER", cupsd.socket_path()}});
        EXPECT_EQ(run.exit_code, 2) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.said << "\n" << run.err;
    }
}

// One station, a CUPS queue and a direct printer: the login lists the
// queue, then the direct printer; a sale for the direct one prints there,
// its drawer kick after it, and nothing goes through CUPS.
TEST_F(DirectStation, PrintsOnADirectPrinterBesideACupsQueue) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    // The drawer kicked through the receipt's printer.
    dir.write("setting_drawer.ini", "False\r\nOPEN\r\n");
    // The third line lists the kick's bytes in decimal: 27,112,0,48,251 is 1b 70 00 30 fb, which
    // the second job is compared with below.
    dir.write("setting_drawer2.ini", "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    const std::string url = start_demo_server({"--printer", "KASIR2"});
    ASSERT_FALSE(url.empty()) << server->output();
    // The demo server ends the station after one acknowledged sale, so this returns by itself with
    // status 0.
    const ProgramResult run = run_program({station, "--headless", "--server=" + url, "--printer.KASIR2=" + direct.uri()},
                                          {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(server->output().find("#P#KASIR;KASIR2#JN#"), std::string::npos) << server->output();
    // The receipt and the drawer kick arrive as separate jobs, hence two for one sale.
    const auto jobs = direct.wait_for_printed(2);
    ASSERT_EQ(jobs.size(), 2u) << run.err << server->output();
    const std::string& receipt = jobs[0].printed;
    // Guards the substr below: with fewer than 9 bytes, size() - 9 would wrap around and substr
    // would throw.
    ASSERT_GT(receipt.size(), 10u);
    EXPECT_EQ(receipt.substr(0, 2), "\x1b\x40");
    // Nine bytes: the CR LF ending the last line, two empty feed lines, and the three bytes of the
    // cut.
    EXPECT_EQ(receipt.substr(receipt.size() - 9), "\r\n\r\n\r\n\x1d\x56\x01");
    EXPECT_NE(receipt.find("SABUN MANDI"), std::string::npos);
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes.
    EXPECT_EQ(jobs[1].printed, std::string("\x1b\x70\x00\x30\xfb", 5));
    // No waiting: the station has ended and both jobs are in, so this looks only at what CUPS has
    // already delivered.
    EXPECT_TRUE(printer.wait_for_jobs(1, std::chrono::seconds(0)).empty()) << cupsd.log_tail();
}

// Idle, with the link's ping: the paper's end is told before the next sale,
// and told once more when paper is back.
TEST_F(DirectStation, AnIdlePrinterOutOfPaperIsToldAtThePing) {
    // Set before the station starts, so paper is already out at its first look at the printer.
    direct.change([](auto& s) { s.paper_out = true; });
    Background run({station, "--headless", "--server=ws://127.0.0.1:9/", "--printer.KASIR2=" + direct.uri()},
                   dir.file("station.err"));
    ASSERT_TRUE(eventually([&] { return run.output().find("KASIR2 is out of paper") != std::string::npos; },
                           std::chrono::seconds(90)))
        << run.output();
    direct.change([](auto& s) { s.paper_out = false; });
    ASSERT_TRUE(eventually([&] { return run.output().find("KASIR2 is ready again") != std::string::npos; },
                           std::chrono::seconds(90)))
        << run.output();
    // Counted after the printer is ready again, so a repeat during the whole outage would show.
    EXPECT_EQ(occurrences(run.output(), "KASIR2 is out of paper"), 1u) << run.output();
}

// The drawer switched on a linked printer's connector is logged as it
// changes, read at the ping; the drawer here opens with the pin low.
TEST_F(DirectStation, ADrawerOpenedAndClosedIsLoggedOnceEach) {
    // With drawer-open=low a high pin means closed, so the test begins with a closed drawer. Under
    // the default level the same signal would mean open.
    direct.change([](auto& s) { s.drawer_signal = true; });
    Background run({station, "--headless", "--server=ws://127.0.0.1:9/", "--printer.KASIR2=" + direct.uri(),
                    "--printer.KASIR2.drawer-open=low"},
                   dir.file("station.err"));
    // Finds a line anywhere in the output so far, so it can't tell a second occurrence from the
    // first.
    const auto logged = [&](const std::string& line) {
        return eventually([&] { return run.output().find(line) != std::string::npos; }, std::chrono::seconds(90));
    };
    ASSERT_TRUE(logged("the cash drawer of KASIR2 is closed")) << run.output();
    direct.change([](auto& s) { s.drawer_signal = false; });
    ASSERT_TRUE(logged("the cash drawer of KASIR2 is open")) << run.output();
    direct.change([](auto& s) { s.drawer_signal = true; });
    // "Closed" was already logged at the start, so the second closing is awaited by count.
    ASSERT_TRUE(eventually([&] { return occurrences(run.output(), "the cash drawer of KASIR2 is closed") == 2u; },
                           std::chrono::seconds(90)))
        << run.output();
    EXPECT_EQ(occurrences(run.output(), "the cash drawer of KASIR2 is open"), 1u) << run.output();
}
