#include "tunnel/devices/receipt_output.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>

#include "tests/devices/fixtures/libimage2_recorder.h"
#include "tests/support/temp_dir.h"
#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/printer_choice.h"
#include "tests/support/memory_spooler.h"
#include "tunnel/receipt/template_names.h"

namespace nt {
namespace {

using namespace std::chrono_literals;
const std::string kRecorder = std::string(NT_LIB_DIR) + "/LibImage2.so";
const std::string kRecorderWithJob = std::string(NT_LIB_DIR) + "/with_job/LibImage2.so";

class FakeView : public OutputView {
public:
    bool auto_rollback() const override { return box_ticked; }
    void paper_rollback() override {
        ++rollbacks;
        if (rollback_fails) throw std::runtime_error("the dialog failed");
    }
    void note(const std::string& message) override { notes.push_back(message); }
    bool box_ticked = false;
    bool rollback_fails = false;
    int rollbacks = 0;
    std::vector<std::string> notes;
};

class ReceiptOutputTest : public ::testing::Test {
protected:
    RenderedJob job(std::string template_name, std::vector<std::string> lines, std::string printer = "") {
        return RenderedJob{std::move(template_name), std::move(printer), std::move(lines), {}};
    }
    // What reached the spooler, once the queue has sent what it holds.
    std::vector<PrinterJob> printed() {
        EXPECT_TRUE(queue.wait_until_empty(5s));
        return spooler.jobs();
    }
    MemorySpooler spooler{{"receipt", "kitchen"}};
    SpoolQueue queue{spooler, SpoolRetry{5ms, 20ms, 5s}};
    PrinterChoice choice{spooler.printers(), {}};
    DeviceSettings settings;
    test::TempDir app_dir;
    ReceiptOutput output{queue, choice, settings, app_dir.path()};
    FakeView view;
};

TEST_F(ReceiptOutputTest, ReceiptIsOneRawJobFramedByInitialiseAndCut) {
    struct Case {
        const char* template_name;
        std::vector<std::string> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"STANDART", {"TOKO MAJU"}, "\x1B\x40TOKO MAJU\r\n\r\n\r\n\x1D\x56\x01"},
        {"STANDART", {}, "\x1B\x40\r\n\r\n\x1D\x56\x01"},
        {"NO SUCH TEMPLATE", {"A", "B"}, "\x1B\x40" "A\r\nB\r\n\r\n\r\n\x1D\x56\x01"},
        {"CONT. FORM 1/2 A4", {"<small>Caf\xE9</small>"}, "\x1B\x40<small>Caf\xE9</small>\r\n\r\n\r\n\x1D\x56\x01"},
    };
    for (const Case& c : cases) {
        RenderedJob j = job(c.template_name, c.lines);
        j.logo.kode = "TRX-1";
        output.output_receipt(j, view);
        ASSERT_FALSE(printed().empty());
        EXPECT_EQ(printed().back().bytes, c.bytes) << c.template_name;
        EXPECT_EQ(printed().back().kode, "TRX-1");
        EXPECT_EQ(printed().back().kind, JobKind::Receipt);
        EXPECT_EQ(j.lines, c.lines);  // the rendered job is a value: printing leaves it as it was
    }
    EXPECT_EQ(printed().size(), std::size(cases));
}

TEST_F(ReceiptOutputTest, EmptyPrinterNameKeepsThePreviousPrinter) {
    RenderedJob first = job("STANDART", {"1"}, "kitchen");
    RenderedJob second = job("STANDART", {"2"}, "");
    output.output_receipt(first, view);
    output.output_receipt(second, view);
    ASSERT_EQ(printed().size(), 2u);
    EXPECT_EQ(printed()[1].printer, "kitchen");
}

TEST_F(ReceiptOutputTest, UnknownPrinterStopsTheRequestBeforeAnythingIsSent) {
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,112,0,48,251";
    RenderedJob j = job("STANDART", {"A"}, "Front Desk");
    try {
        output.output_receipt(j, view);
        FAIL() << "no error";
    } catch (const PrinterError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Front Desk\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(printed().empty());  // no receipt and no drawer kick
    EXPECT_EQ(choice.current(), "receipt");
}

TEST_F(ReceiptOutputTest, DrawerErrorsDoNotFailTheRequest) {
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,300";
    RenderedJob j = job("STANDART", {"A"});
    EXPECT_NO_THROW(output.output_receipt(j, view));
    ASSERT_EQ(printed().size(), 1u);  // the receipt; no kick
    EXPECT_EQ(printed()[0].kind, JobKind::Receipt);
}

// A drawer that cannot open is told once a run, for the log, and the sale
// goes on: the opener that is not there, the port that cannot be opened.
TEST_F(ReceiptOutputTest, ADrawerThatCannotOpenIsNotedOnceARun) {
    settings.drawer_program_enabled = true;
    settings.drawer_program_port = "OPEN";  // no opener in the program's folder
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = app_dir / "no-such-port";
    settings.drawer_command = "7";
    for (int sale = 0; sale < 3; ++sale) EXPECT_NO_THROW(output.output_receipt(job("STANDART", {"A"}), view));
    EXPECT_EQ(printed().size(), 3u);
    ASSERT_EQ(view.notes.size(), 2u) << ::testing::PrintToString(view.notes);
    EXPECT_EQ(view.notes[0].rfind("The drawer program for \"OPEN\" is missing (", 0), 0u) << view.notes[0];
    EXPECT_NE(view.notes[1].find("no-such-port) cannot be opened"), std::string::npos) << view.notes[1];
}

// The logo template goes to the stand-in image library, which records its
// arguments. This one only prints by itself, as older libraries do: it is
// called on the queue's thread, and nothing goes to a spooler by this route.
class ImageLibraryRoute : public ReceiptOutputTest {
protected:
    void SetUp() override {
        ReceiptOutputTest::SetUp();
        std::filesystem::create_symlink(library(), app_dir / "LibImage2.so");
        recorder = dlopen(library().c_str(), RTLD_NOW);
        ASSERT_NE(recorder, nullptr) << dlerror();
        calls().clear();
        std::ofstream(logo) << "BM";
    }
    void TearDown() override {
        if (recorder) dlclose(recorder);
    }
    virtual std::string library() const { return kRecorder; }
    // The calls made so far, once the queue has made those it holds.
    std::vector<RecordedImageCall>& calls() {
        EXPECT_TRUE(queue.wait_until_empty(5s));
        return reinterpret_cast<RecordedImageCallsFn*>(dlsym(recorder, kRecordedImageCallsEntry))();
    }
    RenderedJob logo_job() {
        RenderedJob j = job(std::string(kLogoTemplate), {"FAKTUR", "", "TOTAL 1.000"}, "receipt");
        j.logo = {"", "JL. MERDEKA 1", "", "BANDUNG", "01/02/2024", "INV-7"};
        return j;
    }
    void *recorder = nullptr;
    std::string logo = app_dir / "shop.bmp";
};

TEST_F(ImageLibraryRoute, PassesTheElevenArgumentsWithNullForEmptyTexts) {
    settings.logo_path = logo;
    view.box_ticked = true;
    RenderedJob j = logo_job();
    output.output_receipt(j, view);

    ASSERT_EQ(calls().size(), 1u);
    const RecordedImageCall& call = calls()[0];
    EXPECT_EQ(call.logo_path, logo);
    EXPECT_EQ(call.text, "FAKTUR\r\n\r\nTOTAL 1.000");  // no feed lines, no frame
    EXPECT_EQ(call.print_cycle, 80);
    EXPECT_EQ(call.auto_rollback, 1u);
    EXPECT_EQ(call.nama_toko, std::nullopt);
    EXPECT_EQ(call.alamat_line1, "JL. MERDEKA 1");
    EXPECT_EQ(call.alamat_line2, std::nullopt);
    EXPECT_EQ(call.nama_kota, "BANDUNG");
    EXPECT_EQ(call.tanggal, "01/02/2024");
    EXPECT_EQ(call.kode, "INV-7");
    EXPECT_NE(call.thread, std::this_thread::get_id());
    EXPECT_EQ(j.lines.size(), 3u);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(view.rollbacks, 1);
}

TEST_F(ImageLibraryRoute, MissingLogoFallsBackToTesBmpForGood) {
    settings.logo_path = app_dir / "deleted.bmp";
    RenderedJob j = logo_job();
    output.output_receipt(j, view);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].logo_path, app_dir / "tes.bmp");
    EXPECT_EQ(settings.logo_path, app_dir / "tes.bmp");
    EXPECT_EQ(calls()[0].auto_rollback, 0u);
    EXPECT_EQ(view.rollbacks, 0);
}

// An installed program keeps its library in its own folder and the shop's
// logo in the settings folder.
TEST_F(ImageLibraryRoute, LibraryComesFromTheProgramFolderAndTheFallbackLogoFromTheSettingsFolder) {
    test::TempDir settings_dir;
    ReceiptOutput installed{queue, choice, settings, ProgramFolders{app_dir.path(), settings_dir.path()}};
    settings.logo_path = app_dir / "deleted.bmp";
    RenderedJob j = logo_job();
    installed.output_receipt(j, view);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].logo_path, settings_dir / "tes.bmp");
}

TEST_F(ImageLibraryRoute, PrintCycleRunsEightyThreeTimesThenEightyOneAcrossAllTemplates) {
    settings.logo_path = logo;
    for (int i = 0; i < 4; ++i) {
        RenderedJob j = logo_job();
        output.output_receipt(j, view);
    }
    // Requests of other templates advance the cycle too: 80, then 81 again.
    for (const std::string name : {"STANDART", "STANDART", "STANDART", "logo"}) {
        RenderedJob j = name == "logo" ? logo_job() : job(name, {"A"});
        output.output_receipt(j, view);
    }
    std::vector<int32_t> cycles;
    for (const auto& call : calls()) cycles.push_back(call.print_cycle);
    EXPECT_EQ(cycles, (std::vector<int32_t>{80, 80, 80, 81, 81}));
}

// The logo job's printer is not printed on, but it is the printer of the
// request, so the drawer kick of the "DEFAULT" port goes there.
TEST_F(ImageLibraryRoute, DrawerKickGoesToThePrinterOfTheLogoJob) {
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "7";
    RenderedJob j = logo_job();
    j.printer = "kitchen";
    output.output_receipt(j, view);
    j.printer = "Front Desk";  // not installed: the kick fails, silently
    EXPECT_NO_THROW(output.output_receipt(j, view));
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].printer, "kitchen");
    EXPECT_EQ(printed()[0].bytes, "\x07");
    EXPECT_EQ(printed()[0].kind, JobKind::DrawerKick);
    EXPECT_EQ(calls().size(), 2u);
}

// No library, or a library without the entry (here the USB drawer stand-in);
// each case in a program folder and output stage of its own.
TEST_F(ImageLibraryRoute, MissingLibraryOrEntryPrintsNothingButRollbackAndDrawerStillRun) {
    for (const std::string& stand_in : {std::string(), std::string(NT_LIB_DIR) + "/libusbcr.so"}) {
        test::TempDir other_dir;
        if (!stand_in.empty()) std::filesystem::create_symlink(stand_in, other_dir / "LibImage2.so");
        MemorySpooler spooler{{"receipt"}};
        SpoolQueue queue{spooler};
        PrinterChoice choice{spooler.printers(), {}};
        DeviceSettings settings;
        ReceiptOutput output{queue, choice, settings, other_dir.path()};
        settings.logo_path = other_dir / "deleted.bmp";
        settings.drawer_command_enabled = true;
        settings.drawer_command_port = "DEFAULT";
        settings.drawer_command = "7";
        FakeView view;
        view.box_ticked = true;
        view.rollback_fails = true;  // its error is swallowed too
        RenderedJob j = logo_job();
        j.printer = "receipt";
        EXPECT_NO_THROW(output.output_receipt(j, view)) << stand_in;
        EXPECT_EQ(settings.logo_path, other_dir / "deleted.bmp");
        EXPECT_EQ(view.rollbacks, 1);
        ASSERT_TRUE(queue.wait_until_empty(5s));
        ASSERT_EQ(spooler.jobs().size(), 1u);
        EXPECT_EQ(spooler.jobs()[0].bytes, "\x07");
    }
    EXPECT_TRUE(calls().empty());
}

// A library that hands the job back: it renders on the caller's thread
// (no spooler is asked), and the job joins the queue for the library's
// printer, behind the receipts before it.
class ImageLibraryJobRoute : public ImageLibraryRoute {
protected:
    std::string library() const override { return kRecorderWithJob; }
};

TEST_F(ImageLibraryJobRoute, TheRenderedJobIsQueuedForTheLibrarysPrinterAndTheDrawerFollows) {
    settings.logo_path = logo;
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "7";
    view.box_ticked = true;
    RenderedJob j = logo_job();
    output.output_receipt(j, view);

    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls()[0].logo_path, logo);
    EXPECT_EQ(calls()[0].alamat_line1, "JL. MERDEKA 1");
    EXPECT_EQ(calls()[0].nama_toko, std::nullopt);
    EXPECT_EQ(calls()[0].auto_rollback, 1u);
    // The invoice, then its drawer kick on the request's printer.
    const auto jobs = printed();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].printer, "kitchen");
    EXPECT_EQ(jobs[0].bytes, std::string("LOGO\0FAKTUR\r\n\r\nTOTAL 1.000", 26));
    EXPECT_EQ(jobs[0].kode, "INV-7");
    EXPECT_EQ(jobs[1].printer, "receipt");
    EXPECT_EQ(jobs[1].bytes, "\x07");
    EXPECT_EQ(jobs[1].kind, JobKind::DrawerKick);
    EXPECT_EQ(view.rollbacks, 1);
}

TEST_F(ImageLibraryJobRoute, AnInvoiceTheLibraryCannotRenderIsSaidOnceTheDrawerHasOpened) {
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "7";
    RenderedJob j = logo_job();
    j.logo.kode = "FAIL";
    try {
        output.output_receipt(j, view);
        FAIL() << "no error";
    } catch (const PrinterError& e) {
        EXPECT_EQ(std::string(e.what()), "The logo invoice was not printed: Not rendered: out of paper ink");
    }
    ASSERT_EQ(printed().size(), 1u);  // the kick alone
    EXPECT_EQ(printed()[0].bytes, "\x07");
}

// Takes a job only once the gate opens: a spooler that is slow to answer.
class GatedSpooler : public MemorySpooler {
public:
    using MemorySpooler::MemorySpooler;
    std::atomic<bool> open{false};

    std::optional<int> submit(const PrinterJob& job) override {
        while (!open) std::this_thread::sleep_for(1ms);
        return MemorySpooler::submit(job);
    }
};

// Whichever library is found, the logo invoice waits behind the receipt the
// spooler is slow to take, and the print request does not wait at all.
TEST(ImageLibraryInTurn, TheLogoInvoiceWaitsBehindEarlierReceiptsWithoutHoldingTheRequest) {
    for (const std::string& library : {kRecorder, kRecorderWithJob}) {
        void* recorder = dlopen(library.c_str(), RTLD_NOW);
        ASSERT_NE(recorder, nullptr) << dlerror();
        auto& calls = reinterpret_cast<RecordedImageCallsFn*>(dlsym(recorder, kRecordedImageCallsEntry))();
        calls.clear();
        test::TempDir app_dir;
        std::filesystem::create_symlink(library, app_dir / "LibImage2.so");
        GatedSpooler spooler({"receipt", "kitchen"});
        auto* gated = &spooler;
        SpoolQueue queue{spooler};
        PrinterChoice choice{spooler.printers(), {}};
        DeviceSettings settings;
        ReceiptOutput output{queue, choice, settings, app_dir.path()};
        FakeView view;

        queue.submit({"receipt", "earlier"});
        RenderedJob j{std::string(kLogoTemplate), "receipt", {"FAKTUR"}, {}};
        output.output_receipt(j, view);
        const bool printing_library = library == kRecorder;
        EXPECT_EQ(calls.size(), printing_library ? 0u : 1u) << library;  // a printing call waits its turn
        gated->open = true;
        ASSERT_TRUE(queue.wait_until_empty(5s)) << library;
        EXPECT_EQ(calls.size(), 1u) << library;
        ASSERT_EQ(gated->jobs().size(), printing_library ? 1u : 2u) << library;
        EXPECT_EQ(gated->jobs()[0].bytes, "earlier");
        if (!printing_library) {
            EXPECT_EQ(gated->jobs()[1].bytes, std::string("LOGO\0FAKTUR", 11));
        }
        dlclose(recorder);
    }
}

}  // namespace
}  // namespace nt
