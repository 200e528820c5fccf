/*
 * Sends print requests through a StationPrinter into a spooler held in memory, and checks the
 * bytes that arrive, what the view was shown, the exceptions and the moment of the
 * acknowledgement. The printer tests start from the sample sale, change its text where needed and
 * print it over the fixture's shared output. Jobs pass through a queue that may still be at work
 * when print returns, so tests read them with printed(), which waits for it. The last two tests
 * look at request texts without a station printer.
 */
#include "tunnel/shell/station_printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/scratch_dir.h"
#include "tests/support/memory_spooler.h"
#include "tunnel/link/protocol/messages.h"
#include "tunnel/receipt/template_names.h"
#include "tunnel/shell/sample_request.h"

using namespace nt;

namespace {

// Keeps what it is shown in one list per kind. To see the order of a rollback against other
// events, a test sets both rollback and events; paper_rollback then adds itself to the test's own
// list.
struct RecordingView : ReceiptView {
    std::vector<std::pair<std::string, std::string>> selections;
    std::vector<std::vector<std::string>> receipts;
    bool rollback = false;
    // Not owned: it points at a list in the running test. Null leaves rollbacks unrecorded.
    std::vector<std::string>* events = nullptr;
    bool auto_rollback() const override { return rollback; }
    void paper_rollback() override {
        if (events) events->push_back("rollback");
    }
    void show_job_selection(const std::string& template_name, const std::string& printer) override {
        selections.emplace_back(template_name, printer);
    }
    void show_receipt(const std::vector<std::string>& lines, const CodePage&) override { receipts.push_back(lines); }
    void show_sale_notices(const std::vector<std::string>& notices) override { sale_notices.push_back(notices); }
    std::vector<std::vector<std::string>> sale_notices;
    void show_spooler_notice(const SpoolerNotice& notice) override { notices.push_back(notice); }
    std::vector<SpoolerNotice> notices;
};

// Gives the sample sale with its printer filled in, so sale("GUDANG") holds "list_printer":
// "GUDANG". The file must spell the empty entry exactly as the key here, space included: otherwise
// find gives npos and replace throws std::out_of_range. The same holds for the replacements in the
// tests below. The name goes in unescaped, so it must not hold a quotation mark or a backslash.
std::string sale(const std::string& printer) {
    std::ifstream in(NT_SOURCE_DIR "/examples/sale.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\"list_printer\": \"\"";
    json.replace(json.find(key), key.size(), "\"list_printer\": \"" + printer + "\"");
    return json;
}

class StationPrinterTest : public ::testing::Test {
protected:
    StationPrinterTest() : spooler({"KASIR", "GUDANG"}), output(queue, choice, settings, dir.path()) {}
    // Gives every job since the test began, not only those of the last request. A queue still busy
    // after five seconds fails the test but does not stop it, so the list may then be short.
    std::vector<PrinterJob> printed() {
        EXPECT_TRUE(queue.wait_until_empty(std::chrono::seconds(5)));
        return spooler.jobs();
    }
    // Makes a new StationPrinter on each call, over the same output and view: what several prints
    // leave behind gathers in the fixture.
    StationPrinter printer() { return StationPrinter(output, view, Regional{}, "CP1252", {"KASIR", "GUDANG"}); }

    // The order matters, as members are built from top to bottom: the queue and the choice are
    // made from the spooler, and the output from the queue, the choice, the settings and the
    // folder.
    ScratchDir dir;
    MemorySpooler spooler;
    SpoolQueue queue{spooler};
    PrinterChoice choice{spooler.printers(), {}};
    DeviceSettings settings;
    ReceiptOutput output;
    RecordingView view;
};

}  // namespace

TEST_F(StationPrinterTest, ShowsTheJobThenPrintsItOnTheNamedPrinter) {
    printer().print(sale("GUDANG"), [] {});
    ASSERT_EQ(view.selections.size(), 1u);
    EXPECT_EQ(view.selections[0], std::make_pair(std::string("STANDART (Template 1)"), std::string("GUDANG")));
    // Shown once, as printed: with the two feed lines after the footer.
    ASSERT_EQ(view.receipts.size(), 1u);
    const auto& shown = view.receipts[0];
    // Stops the test on a shorter receipt, where size() - 2 would wrap around and index far
    // outside the list.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "");
    EXPECT_EQ(shown[shown.size() - 1], "");

    const auto jobs = printed();
    ASSERT_EQ(jobs.size(), 1u);
    const auto& job = jobs[0];
    EXPECT_EQ(job.printer, "GUDANG");
    // The expected job is rebuilt from the lines on screen, each ended by CR LF, between the
    // command that resets the printer and the one that cuts the paper. Paper and screen therefore
    // cannot differ unnoticed.
    std::string expected = "\x1b\x40";
    for (const std::string& line : shown) expected += line + "\r\n";
    expected += "\x1d\x56\x01";
    EXPECT_EQ(job.bytes, expected);
}

TEST_F(StationPrinterTest, PrinterThatIsNotInstalledFailsAfterTheReceiptIsShown) {
    try {
        printer().print(sale("KASIR 9"), [] {});
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("KASIR 9"), std::string::npos) << e.what();
    }
    // The printer is looked up after the view has its receipt, so the cashier sees the sale
    // although no job was queued.
    EXPECT_FALSE(view.receipts.empty());
    EXPECT_FALSE(view.receipts.back().empty());
    EXPECT_TRUE(printed().empty());
}

TEST_F(StationPrinterTest, BrokenJobKeepsWhatWasWrittenOnScreenAndNamesTheKey) {
    std::string json = sale("KASIR");
    // The 8 characters are the word with its quotation marks. The document stays valid JSON and
    // only lacks the key, so the failure comes while the receipt is being written, not while the
    // text is parsed.
    json.replace(json.find("\"member\""), 8, "\"bukan_member\"");
    try {
        printer().print(json, [] {});
        FAIL() << "no error";
    } catch (const JobError& e) {
        EXPECT_NE(std::string(e.what()).find("member"), std::string::npos) << e.what();
    }
    EXPECT_EQ(view.receipts.size(), 1u);
    EXPECT_TRUE(printed().empty());
}

// A money text that probably reads wrong is said with its sale, once; the
// next sale, read clean, says nothing and so clears it.
TEST_F(StationPrinterTest, SaysOnceWhenASaleHoldsAMoneyTextThatProbablyReadsWrong) {
    std::string doubtful = sale("KASIR");
    const std::string total = "\"grandtotal\": \"61500\"";
    doubtful.replace(doubtful.find(total), total.size(), "\"grandtotal\": \"61500,00\"");  // "," groups here
    printer().print(doubtful, [] {});
    printer().print(sale("KASIR"), [] {});
    ASSERT_EQ(view.sale_notices.size(), 2u);
    ASSERT_EQ(view.sale_notices[0].size(), 1u);
    // rfind from position 0 matches only at the start, so the rest of the notice may vary. With
    // the comma taken as a group mark, "61500,00" reads as 6150000, a hundred times the sample's
    // 61500.
    EXPECT_EQ(view.sale_notices[0][0].rfind("sale \"PJ-0001\": job key \"grandtotal\" \"61500,00\" is read as 6,150,000", 0),
              0u)
        << view.sale_notices[0][0];
    EXPECT_TRUE(view.sale_notices[1].empty());
    EXPECT_EQ(printed().size(), 2u);  // the sale prints as read

    // A sale that fails clears it as well: its failure is what is said.
    printer().print(doubtful, [] {});
    std::string broken = sale("KASIR");
    broken.replace(broken.find("\"member\""), 8, "\"bukan_member\"");
    EXPECT_THROW(printer().print(broken, [] {}), JobError);
    ASSERT_EQ(view.sale_notices.size(), 4u);
    EXPECT_EQ(view.sale_notices[2].size(), 1u);
    EXPECT_TRUE(view.sale_notices[3].empty());
}

// A request for another transaction is no error: print returns normally, and neither the view nor
// the spooler hears of it.
TEST_F(StationPrinterTest, OtherTransactionsPrintNothing) {
    std::string json = sale("KASIR");
    json.replace(json.find("\"cetaknota\""), 11, "\"lainnya\"");
    printer().print(json, [] {});
    EXPECT_TRUE(view.selections.empty());
    EXPECT_TRUE(printed().empty());
}

// The acknowledgement is handed on once per request, after its jobs are
// queued (the queue sends it when they are on disk), also when the request
// fails, and before the rollback dialog waits for the cashier.
TEST_F(StationPrinterTest, EachRequestIsAcknowledgedOnceAfterItsJobsAndBeforeTheRollback) {
    std::vector<std::string> events;
    StationPrinter station(output, view, Regional{}, "CP1252", {"KASIR", "GUDANG"},
                           [&](PrintHandler::Acknowledge acknowledge) {
                               // printed() lets the queue run empty first, so the number tells
                               // which jobs were queued before the acknowledgement was handed on;
                               // a receipt queued after it would be missing from the count.
                               events.push_back("kept after " + std::to_string(printed().size()) + " job(s)");
                               acknowledge();
                           });
    int acknowledged = 0;
    auto count = [&] { ++acknowledged; };
    // The output was built before these lines, so it has to read the settings when it prints; a
    // copy taken at the start would send no drawer kick and the count would be 1.
    settings.drawer_command_enabled = true;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = "27,112,0,48,251";
    station.print(sale("KASIR"), count);  // the receipt and its drawer kick
    EXPECT_THROW(station.print(sale("KASIR 9"), count), std::exception);
    std::string broken = sale("KASIR");
    broken.replace(broken.find("\"member\""), 8, "\"bukan_member\"");
    EXPECT_THROW(station.print(broken, count), JobError);
    EXPECT_EQ(acknowledged, 3);
    // The counts are of all jobs so far: the receipt and its kick make 2, and the two failed sales
    // add none.
    EXPECT_EQ(events, (std::vector<std::string>{"kept after 2 job(s)", "kept after 2 job(s)", "kept after 2 job(s)"}));

    events.clear();
    view.rollback = true;
    view.events = &events;
    std::string logo = sale("KASIR");
    logo.replace(logo.find("STANDART (Template 1)"), 21, std::string(kLogoTemplate));
    station.print(logo, count);
    EXPECT_EQ(acknowledged, 4);
    // The first entry is the "kept after" line and the second the rollback, so the acknowledgement
    // was handed on before the dialog. The size is asserted because the next line indexes the
    // list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "rollback");
}

// Every fault names its sale: the "kode" when the document gives it, else
// the request's own name; the exception stays what it was.
TEST_F(StationPrinterTest, AFaultNamesTheSaleOrElseTheRequest) {
    std::string broken_key = sale("KASIR");
    broken_key.replace(broken_key.find("\"member\""), 8, "\"bukan_member\"");
    // The first 40 characters are no complete JSON document, so no "kode" can be read and the
    // request's name has to serve.
    const std::string cut = sale("KASIR").substr(0, 40);
    // "ends" is how the message must finish, and job_error says which of the two exception types
    // must arrive.
    const struct {
        const char* what;
        std::string document;
        std::string ends;
        bool job_error;
    } cases[] = {
        {"printer not installed", sale("KASIR 9"),
         "is not installed; the installed printers are \"KASIR\", \"GUDANG\" (sale \"PJ-0001\")", false},
        {"a key that does not read", broken_key, " (sale \"PJ-0001\")", true},
        {"not JSON", cut, " (request \"REQ-7\")", true},
    };
    for (const auto& c : cases) {
        try {
            printer().print_request("REQ-7", c.document, [] {});
            // ADD_FAILURE, unlike FAIL, lets the remaining cases run. An exception that lost its
            // type when the sale was added would pass by both handlers and fail the test.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JobError& e) {
            EXPECT_TRUE(c.job_error) << c.what << ": " << e.what();
            EXPECT_TRUE(std::string(e.what()).ends_with(c.ends)) << c.what << ": " << e.what();
        } catch (const PrinterError& e) {
            EXPECT_FALSE(c.job_error) << c.what << ": " << e.what();
            EXPECT_TRUE(std::string(e.what()).ends_with(c.ends)) << c.what << ": " << e.what();
        }
    }
    EXPECT_TRUE(printed().empty());
}

// A template name without a layout prints what the name gives, an empty
// receipt, and the cashier is told with the sale.
TEST_F(StationPrinterTest, ATemplateWithoutALayoutPrintsAsItSaysAndIsToldWithTheSale) {
    std::string json = sale("KASIR");
    json.replace(json.find("STANDART (Template 1)"), 21, "STANDAR");
    printer().print_request("REQ-8", json, [] {});
    ASSERT_EQ(printed().size(), 1u);
    // Only the two feed lines are left between the reset and the cut.
    EXPECT_EQ(printed()[0].bytes, "\x1B\x40\r\n\r\n\x1D\x56\x01");
    ASSERT_EQ(view.notices.size(), 1u);
    // The notice carries the sale's own code, not the "REQ-8" the request came under.
    EXPECT_EQ(view.notices[0].receipt, "PJ-0001");
    EXPECT_EQ(view.notices[0].message,
              "the template \"STANDAR\" has no layout; its receipt holds no header, items or footer (sale \"PJ-0001\")");
}

TEST(PrintRequest, ItsOwnNameIsBetweenThePrefixAndTheDocumentMarker) {
    // In the second text the marker "###=>" follows the prefix "CETAK_NOTA#" at once, so the name
    // is empty. A text without the marker, or of another kind, gives an empty name too, so callers
    // cannot tell these apart by the result.
    const struct {
        const char* text;
        const char* id;
    } cases[] = {
        {"CETAK_NOTA#TRX-9###=>{}", "TRX-9"},
        {"CETAK_NOTA####=>{}", ""},
        {"CETAK_NOTA#TRX-9", ""},
        {"PING", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(extract_request_id(c.text), c.id) << c.text;
}

TEST(SampleRequest, IsAPrintRequestNamingNeitherTemplateNorPrinter) {
    const std::string text = sample_print_request();
    EXPECT_EQ(classify_inbox_text(text), InboxText::PrintRequest);
    const std::string document = extract_print_document(text);
    // The keys must be absent, not just empty; the rendering below then falls back on the first
    // template name and the one printer in the context.
    EXPECT_EQ(document.find("jenis_nota"), std::string::npos);
    EXPECT_EQ(document.find("list_printer"), std::string::npos);
    // The context takes a pointer to the code page, so it needs a variable that lives through the
    // call.
    CodePage cp("CP1252");
    auto job = render_job(document, RenderContext{Regional{}, &cp, LocalTime{}, {"KASIR"}});
    ASSERT_TRUE(job);
    EXPECT_EQ(job->template_name, kTemplateNames[0]);
    EXPECT_EQ(job->printer, "KASIR");
}
