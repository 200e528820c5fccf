// The logo invoice end to end: the headless station with the project's image
// library beside it, the demo tunnel server sending the invoice, and a
// private CUPS whose default queue goes to a printer emulator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "demo_station.h"
#include "tests/libimage2/bmp_builder.h"
#include "tests/support/run_program.h"

using namespace nt::test;
namespace fs = std::filesystem;

namespace {

// A 128 x 128 logo: a ring round a bar.
std::vector<std::string> ring_logo() {
    std::vector<std::string> rows(128, std::string(128, '.'));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double r = std::hypot(x - 63.5, y - 63.5);
            if ((r > 52 && r < 62) || (std::abs(y - 63.5) < 8 && std::abs(x - 63.5) < 36)) rows[y][x] = '#';
        }
    }
    return rows;
}

// The example sale as a logo invoice.
std::string logo_sale() {
    std::string sale = *file_content(NT_SOURCE_DIR "/examples/sale.json");
    return std::regex_replace(sale, std::regex("\"jenis_nota\": \"[^\"]*\""),
                              "\"jenis_nota\": \"FAKTUR CONT FORM EPSON LX DENGAN LOGO\"");
}


class LogoInvoiceEndToEnd : public DemoStationTest {
protected:
    // The station in the test's folder beside the image library, the logo
    // and the sale, the queue FAKTUR being the default printer; its path.
    std::string station_with_library() {
        cupsd.add_raw_queue("FAKTUR", printer.port());
        cupsd.set_default("FAKTUR");
        const std::string station = program_copy(dir);
        fs::copy_file(NT_BIN_DIR "/LibImage2.so", dir.file("LibImage2.so"));
        dir.write("tes.bmp", bmp_of(ring_logo(), 8));  // the logo when logo.ini names none
        dir.write("sale.json", logo_sale());
        return station;
    }
};

}  // namespace

TEST_F(LogoInvoiceEndToEnd, ReachesTheDefaultPrinterWithItsBitImageLogoStoreBlockAndText) {
    NT_REQUIRE_CUPSD(cupsd);
    const std::string station = station_with_library();
    // scripts/windows prints the same bitmap through LibImage2.dll and compares.
    if (const char* keep = std::getenv("NT_SAVE_LOGO_BITMAP"))
        fs::copy_file(dir.file("tes.bmp"), keep, fs::copy_options::overwrite_existing);

    const std::string url = start_demo_server({"--sale", dir.file("sale.json")});
    ASSERT_FALSE(url.empty()) << server->output();

    ProgramResult run = run_program({station, "--headless", "--server=" + url},
                                    {{"CUPS_SERVER", cupsd.socket_path()}}, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(server->output().find("station says: CETAK_NOTA_SUKSES"), std::string::npos) << server->output();

    auto jobs = printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << cupsd.log_tail();
    const std::string& job = jobs[0];
    if (const char* keep = std::getenv("NT_SAVE_LOGO_JOB")) std::ofstream(keep, std::ios::binary) << job;
    // 128 dots high in 8-dot bands: 16 bands of 128 columns at 80 dpi, the
    // store block at 128 * 60 / 80 + 12 = 108/60 inch on every other band.
    const std::string band = std::string("\x1B*\x04\x80", 4) + '\0';
    EXPECT_EQ(job.substr(0, 10), "\x1B@\x1B\x33\x18" + band);
    EXPECT_EQ(occurrences(job, band), 16u);
    const std::string column = std::string("\x1B$\x6C", 3) + '\0';
    for (const char* line : {"TOKO MAJU", "Jl. Merdeka 1", "Blok B", "BANDUNG", "2024-06-15", "PJ-0001"}) {
        EXPECT_NE(job.find(column + line + "\r\n"), std::string::npos) << line;
    }
    // Then the invoice at 1/6 inch lines, its end mark last; the first
    // request of a run passes 80, so no form feed.
    const size_t text = job.find("\x1B\x32Kepada : BUDI");
    ASSERT_NE(text, std::string::npos);
    EXPECT_NE(job.find("SABUN MANDI", text), std::string::npos);
    EXPECT_TRUE(job.ends_with(std::string(76, ' ') + ".\r\n"));
}

// The spooler is stopped when two logo invoices come: both are acknowledged
// at once, the link answers the server's pings all along, and each invoice
// prints once, in order, when the spooler runs again.
TEST_F(LogoInvoiceEndToEnd, InvoicesAcknowledgedWhileTheSpoolerIsStoppedPrintOnceItRunsAgain) {
    NT_REQUIRE_CUPSD(cupsd);
    const std::string station = station_with_library();
    cupsd.stop();

    const std::vector<std::string> two_invoices = {
        "/usr/bin/python3", NT_SOURCE_DIR "/scripts/demo-server", "--port", "0", "--every", "1", "--count", "2",
        "--exit-after-acks", "0", "--ping-every", "1", "--sale", dir.file("sale.json")};
    server = std::make_unique<Background>(two_invoices, dir.file("server.log"));
    const std::string url = demo_server_url(*server);
    ASSERT_FALSE(url.empty()) << server->output();
    setenv("CUPS_SERVER", cupsd.socket_path().c_str(), 1);
    Background station_run({station, "--headless", "--server=" + url}, dir.file("station.log"));
    const std::string ack = "station says: CETAK_NOTA_SUKSES";
    ASSERT_TRUE(eventually([&] { return occurrences(server->output(), ack) == 2; }, std::chrono::seconds(20)))
        << server->output() << station_run.output();
    const std::string kept = "the receipt is kept and printed when the spooler takes jobs again";
    ASSERT_TRUE(eventually([&] { return station_run.output().find(kept) != std::string::npos; }))
        << station_run.output();
    // A few of the server's pings go by while the invoices wait.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_NO_THROW(cupsd.start());

    ASSERT_EQ(printer.wait_for_jobs(2).size(), 2u) << station_run.output() << cupsd.log_tail();
    // A third would be an invoice printed twice.
    const auto jobs = printer.wait_for_jobs(3, std::chrono::seconds(2));
    ASSERT_EQ(jobs.size(), 2u) << station_run.output();
    for (const std::string& job : jobs) {
        EXPECT_TRUE(job.starts_with("\x1B@\x1B\x33\x18")) << job.substr(0, 16);
        EXPECT_NE(job.find("\x1B\x32Kepada : BUDI"), std::string::npos);
    }
    EXPECT_EQ(occurrences(server->output(), "station says: LOGIN#"), 1u) << server->output();
    EXPECT_EQ(server->output().find("keepalive ping timeout"), std::string::npos) << server->output();
    EXPECT_EQ(occurrences(station_run.output(), kept), 1u) << station_run.output();
    unsetenv("CUPS_SERVER");
}
