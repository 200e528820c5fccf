// Every front end ends a station the same way: the receipts already
// acknowledged get their time to reach the spooler, and the end is logged.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_station.h"
#include "tests/support/run_program.h"

using namespace nt::test;

namespace {

struct FrontEnd {
    const char* name;
    std::vector<std::string> options;
    std::map<std::string, std::optional<std::string>> environment;
    bool logs_to_file;  // the tray program's station.log; headless: standard error
};

class StationEnding : public DemoStationTest, public ::testing::WithParamInterface<FrontEnd> {
protected:
    std::string station = program_copy(dir);
};

const FrontEnd kFrontEnds[] = {
    {"Headless", {"--headless"}, {}, false},
    {"Tray", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(FrontEnds, StationEnding, ::testing::ValuesIn(kFrontEnds),
                         [](const ::testing::TestParamInfo<FrontEnd>& info) { return info.param.name; });

// The spooler is down when the server ends the station: the receipt it kept is said unprinted.
TEST_P(StationEnding, TheQueueIsGivenItsTimeAndTheEndIsLogged) {
    const FrontEnd& front = GetParam();
    if (front.logs_to_file && !std::filesystem::exists(dir.file("norvane_tunnel_tray")))
        GTEST_SKIP() << "built without the window";
    NT_REQUIRE_CUPSD(cupsd);
    cupsd.add_raw_queue("KASIR", printer.port());
    cupsd.stop();
    const std::string url = start_demo_server({"--printer", "KASIR"});
    ASSERT_FALSE(url.empty()) << server->output();
    std::vector<std::string> command = {station, "--server=" + url};
    command.insert(command.end(), front.options.begin(), front.options.end());
    auto environment = front.environment;
    environment["CUPS_SERVER"] = cupsd.socket_path();
    const ProgramResult run = run_program(command, environment, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(server->output().find("station says: CETAK_NOTA_SUKSES"), std::string::npos) << server->output();
    const std::string log = front.logs_to_file ? file_content(dir.file("station.log")).value_or("") : run.err;
    const size_t unprinted = log.find("receipts still waiting for the print spooler were not printed");
    const size_t ended = log.find("the station ended (status 0)");
    ASSERT_NE(unprinted, std::string::npos) << log;
    ASSERT_NE(ended, std::string::npos) << log;
    EXPECT_LT(unprinted, ended) << log;
}
