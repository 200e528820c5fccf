// `status` and `reprint` through the program against a headless station
// linked to the demo server, and against one that ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "demo_station.h"
#include "tests/support/run_program.h"
#include "tunnel/shell/control_commands.h"

using namespace nt::test;

namespace {

class ControlEndToEnd : public DemoStationTest {
protected:
    std::string station = program_copy(dir);
};

TEST_F(ControlEndToEnd, TheRunningStationAnswersAndTheEndedOneIsSaidToBeGone) {
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string url = start_demo_server({"--printer", "KASIR", "--exit-after-acks", "0"});
    ASSERT_FALSE(url.empty()) << server->output();
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    Background running({station, "--headless", "--server=" + url}, dir.file("station.out"));
    ASSERT_EQ(printer.wait_for_jobs(1).size(), 1u) << running.output() << cupsd.log_tail();

    ProgramResult status;
    // Linked before it printed; its channel is open once it runs.
    ASSERT_TRUE(eventually([&] { return (status = run_program({station, "status"})).exit_code == 0; }, std::chrono::seconds(30)))
        << status.out << status.err << running.output();
    EXPECT_TRUE(status.out.starts_with("link: linked\nprinter \"KASIR\": ready\n")) << status.out;
    EXPECT_EQ(status.err, "");

    const ProgramResult json = run_program({station, "status", "--json"});
    EXPECT_EQ(json.exit_code, 0) << json.err;
    const nlohmann::json answer = nlohmann::json::parse(json.out);
    EXPECT_EQ(answer["link"], "linked");
    EXPECT_EQ(answer["printers"], nlohmann::json::parse(R"([{"printer":"KASIR","fault":null}])"));

    // A code the station never printed is not printed again, whatever it can reprint.
    const ProgramResult reprint = run_program({station, "reprint", "NO-SUCH-SALE"});
    EXPECT_EQ(reprint.exit_code, nt::kStationNotWellStatus) << reprint.err;
    EXPECT_TRUE(reprint.err.starts_with("reprint: ")) << reprint.err;

    ::kill(running.pid(), SIGTERM);
    ::waitpid(running.pid(), nullptr, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("control/station.sock")));
    for (const char* command : {"status", "reprint"}) {
        std::vector<std::string> args = {station, command};
        if (std::string(command) == "reprint") args.push_back("PJ-0001");
        const ProgramResult gone = run_program(args);
        EXPECT_EQ(gone.exit_code, nt::kNoStationStatus) << command;
        EXPECT_EQ(gone.out, "") << command;
        EXPECT_TRUE(gone.err.starts_with(std::string(command) + ": no station is running on " + dir.path())) << gone.err;
    }
}

// The window's station answers as the headless one does.
TEST_F(ControlEndToEnd, TheTrayStationAnswersToo) {
    if (!std::filesystem::exists(dir.file("norvane_tunnel_tray"))) GTEST_SKIP() << "built without the window";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Background tray({station, "--server=ws://127.0.0.1:9/"}, dir.file("tray.out"));
    ProgramResult status;
    // Not linked, and why: nothing listens at port 9.
    ASSERT_TRUE(eventually([&] {
        status = run_program({station, "status"});
        return status.exit_code == nt::kStationNotWellStatus && status.out.find("\nlink trouble: ") != std::string::npos;
    }, std::chrono::seconds(30)))
        << status.out << status.err << tray.output();
    EXPECT_NE(status.out.find("127.0.0.1:9"), std::string::npos) << status.out;
}

}  // namespace
