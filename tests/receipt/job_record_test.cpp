/*
 * Two routes are exercised here. The first reads the head of a document through JobReader into a
 * PrintJob, so that defaults, flags and text conversion can be checked field by field. The second
 * passes the whole document as JSON text to render_job, which gives lines, nothing, or a
 * JobFailure. Cases start from a fresh base_job and change a few keys, so a changed fixture value
 * can shift expected lines and line counts throughout.
 */
#include <gtest/gtest.h>

#include "job_fixture.h"
#include "tunnel/receipt/job_reader.h"

using namespace nt;
using namespace nt::test;
using json = nlohmann::json;

namespace {

// Reads the head of a job (up to "nonppkp") with English separators.
PrintJob head_of(const json& doc, const Regional& rg = Regional{}) {
    CodePage cp;
    JobReader reader(doc, rg, cp);
    PrintJob job;
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. The
    // one-name printer list is also what a missing "list_printer" falls back to.
    EXPECT_TRUE(read_job_head(reader, job, {"Kasir-1"}));
    return job;
}

}  // namespace

TEST(JobRecord, PaymentTermsFromJt) {
    struct Case { const char* jt; const char* cara_bayar; const char* judul; };
    // An empty term counts as cash, the same as "0". A term without a name of its own, such as
    // "45", leaves cara_bayar empty, yet the title still says KREDIT, so an empty cara_bayar must
    // not be taken for cash.
    const Case cases[] = {
        {"", "Cash", "FAKTUR PENJUALAN CASH"},       {"0", "Cash", "FAKTUR PENJUALAN CASH"},
        {"7", "1 Minggu", "FAKTUR PENJUALAN KREDIT"}, {"14", "2 Minggu", "FAKTUR PENJUALAN KREDIT"},
        {"21", "3 Minggu", "FAKTUR PENJUALAN KREDIT"}, {"30", "1 Bulan", "FAKTUR PENJUALAN KREDIT"},
        {"45", "", "FAKTUR PENJUALAN KREDIT"},
    };
    for (const auto& c : cases) {
        auto doc = base_job();
        doc["jt"] = c.jt;
        const PrintJob job = head_of(doc);
        EXPECT_EQ(job.cara_bayar, c.cara_bayar) << c.jt;
        EXPECT_EQ(job.judul_faktur, c.judul) << c.jt;
        EXPECT_EQ(job.tunai, std::string(c.cara_bayar) == "Cash") << c.jt;
    }
}

TEST(JobRecord, FlagsTextsAndDefaults) {
    struct FlagCase { json value; bool expected; };
    // Text counts as true in whatever letter case, but it is not trimmed, so " true" is false. A
    // JSON boolean is taken as it is, while the number 1 is false.
    const FlagCase flags[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"false", false},
                              {" true", false}, {true, true}, {false, false}, {1, false}};
    for (const auto& c : flags) {
        auto doc = base_job();
        doc["member"] = c.value;
        EXPECT_EQ(head_of(doc).member, c.expected) << c.value.dump();
    }

    // Erased keys, a null and an object all end in the field's default. "jenis" and
    // "jumlah_point_member" are not in the fixture, so their defaults show as well.
    auto doc = base_job();
    doc.erase("jenis_nota");
    doc.erase("list_printer");
    doc["footer"] = nullptr;
    doc.erase("jenis");
    doc["kode"] = 1234.5;
    doc["nama_spg"] = json::object();  // not convertible: the default
    const PrintJob job = head_of(doc);
    EXPECT_EQ(job.jenis_nota, "FAKTUR CONT FORM EPSON LX DENGAN LOGO");
    EXPECT_EQ(job.list_printer, "Kasir-1");
    EXPECT_EQ(job.footer, "");
    EXPECT_EQ(job.jenis, "PENJUALAN TOKO");
    EXPECT_EQ(job.kode, "1234.5");
    EXPECT_EQ(job.nama_spg, "");
    EXPECT_EQ(job.jumlah_point_member, "0");

    Regional comma;
    comma.decimal_separator = ',';
    comma.thousands_separator = '.';
    // A JSON number becomes text with the region's decimal separator but without grouping: 1234.5
    // gives "1234,5", not "1.234,5".
    EXPECT_EQ(head_of(doc, comma).kode, "1234,5");
}

TEST(JobRecord, OutsideTextIsConvertedAndDefused) {
    auto doc = base_job();
    // The two UTF-8 bytes of the accented letter become the single byte E9. The ESC byte, which
    // would start a printer command together with "@", becomes "?", and the "@" stays as plain
    // text.
    doc["nama_pelanggan"] = "Jos\xC3\xA9\x1B@";
    EXPECT_EQ(head_of(doc).nama_pelanggan, "Jos\xE9?@");

    // On an ISO 8859 printer the C1 controls go too (U+009B is its CSI).
    doc["alamat_pelanggan"] = "Jl.\xC2\x9B" "1m Mawar";
    // Built by hand because head_of has no parameter for the code page. The address literal above
    // is in two pieces since a hex escape would otherwise take the "1" after 9B as another digit.
    const CodePage latin1("ISO-8859-1");
    const Regional rg;
    JobReader reader(doc, rg, latin1);
    PrintJob job;
    ASSERT_TRUE(read_job_head(reader, job, {"Kasir-1"}));
    EXPECT_EQ(job.alamat_pelanggan, "Jl.?1m Mawar");
    EXPECT_EQ(job.nama_pelanggan, "Jos\xE9?@");
}

TEST(JobRecord, StoreAddressLineBreaks) {
    struct Case { const char* in; const char* out; };
    // Both written-out and real breaks occur. Where a real CR LF is already present, a later lone
    // LF stays as it is.
    const Case cases[] = {
        {"A\\r\\nB", "A\r\nB"}, {"A\\nB", "A\r\nB"}, {"A\nB", "A\r\nB"}, {"A\\rB", "A\r\nB"},
        {"A\rB", "A\r\nB"},     {"A\r\nB\nC", "A\r\nB\nC"}, {"AB", "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(process_store_address(c.in), c.out) << c.in;

    // Half a million written-out breaks of each kind: each becomes one CR LF.
    for (const char* escape : {"\\n", "\\r", "\\r\\n"}) {
        // With "\\r\\n" the input is 3,000,000 characters and the result 2,000,000, so the pair
        // must give one break, not two. Recopying the whole text at each break would make this
        // very slow.
        std::string address, expected;
        for (int i = 0; i < 500'000; ++i) {
            address += std::string("ab") + escape;
            expected += "ab\r\n";
        }
        EXPECT_EQ(process_store_address(address), expected) << escape;
    }
    // A request with a megabyte of them fails at the seventeenth line.
    {
        auto doc = base_job();
        std::string address;
        for (int i = 0; i < 350'000; ++i) address += "ab\\n";
        doc["alamat_toko"] = address;
        EXPECT_EQ(failure_of(doc), "store address has more than 16 lines");
    }

    // Written-out and real line breaks give the same two header lines.
    for (const char* address : {"Jl. Merdeka 1\\nBlok B", "Jl. Merdeka 1\nBlok B", "Jl. Merdeka 1\r\n  Blok B"}) {
        auto doc = base_job();
        doc["alamat_toko"] = address;
        const auto lines = render_lines(doc);
        EXPECT_EQ(lines[1], "Jl. Merdeka 1");
        // The first line has 13 characters (0 to 12), so index 15 is a blank only in the third
        // address, after its CR LF. The blanks that start a line are kept.
        EXPECT_EQ(lines[2], address[15] == ' ' ? "  Blok B" : "Blok B");
    }
}

TEST(JobRecord, ItemCells) {
    auto doc = base_job();
    doc["item"] = {{"1", "A", "PCS", 2.5, "1500,25", "", "0", "3750.63", "", "0", "1", "", ""}};
    Context c;
    c.ctx.regional.decimal_separator = ',';
    c.ctx.regional.thousands_separator = '.';
    auto out = render_job(doc.dump(), c.ctx);
    ASSERT_TRUE(out);
    // qty 2,5 x 1500,25 = 3750,625; the empty percent cell is an empty discount.
    EXPECT_EQ(out->lines[11], "  2,5PCS" + sp(1) + "  1.500,25" + sp(3) + "  3.750,63");
}

TEST(JobRecord, FailuresNameTheCause) {
    struct Case { std::string what; json doc; std::string message; };
    auto with = [](const char* key, json value) {
        auto d = base_job();
        if (value.is_discarded()) d.erase(key);
        else d[key] = value;
        return d;
    };
    // A discarded value tells the helper above to erase the key. Null cannot serve as that mark,
    // because a null value is a case of its own.
    const json gone = json(json::value_t::discarded);
    auto row = [](json cells) {
        auto d = base_job();
        d["item"] = {cells};
        return d;
    };
    // In the messages rows count from 1 but columns from 0, so the fourth cell is column 3. A
    // quoted value stops after 40 characters. In the last case 9e11 times 9e11 is 8.1e23, too
    // large although each factor is read without complaint.
    const Case cases[] = {
        {"missing required", with("npwp", gone), "job key \"npwp\" is missing"},
        {"null required", with("member", nullptr), "job key \"member\" is missing"},
        {"money not a number", with("grandtotal", "12a"), "job key \"grandtotal\": \"12a\" is not a number"},
        {"a long value is quoted in part", with("grandtotal", std::string(100'000, '9') + "x"),
         "job key \"grandtotal\": \"" + std::string(40, '9') + "...\" is not a number"},
        {"a long cell likewise", row({"1", "A", "PCS", std::string(50, '1') + "x", 1, "0", 0, 1, "", 0, 1, "", ""}),
         "item row 1, column 3 (\"qty\"): \"" + std::string(40, '1') + "...\" is not a number"},
        {"item not a list", with("item", "x"), "job key \"item\" is not a list of rows"},
        {"short row", row({"1", "A", "PCS", 1, 1, "0", 0, 1, "", 0, 1, ""}), "item row 1 has 12 values, needs 13"},
        {"row not a list", row("x"), "item row 1 is not a list of 13 values"},
        {"empty numeric cell", row({"1", "A", "PCS", 1, 1, "0", "", 1, "", 0, 1, "", ""}),
         "item row 1, column 6 (\"diskon_rupiah\"): \"\" is not a number"},
        {"text numeric cell", row({"1", "A", "PCS", "1x", 1, "0", 0, 1, "", 0, 1, "", ""}),
         "item row 1, column 3 (\"qty\"): \"1x\" is not a number"},
        {"zero quantity", row({"1", "A", "PCS", "0", 1, "0", 0, 1, "", 0, 1, "", ""}), "item row 1: \"qty\" is zero"},
        {"overflowing amounts", row({"1", "A", "PCS", "900000000000", "900000000000", "0", 0, 1, "", 0, 1, "", ""}),
         "amount out of range"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.doc), c.message) << c.what;

    EXPECT_NE(failure_of(json::array()).find("not a JSON object"), std::string::npos);
    Context ctx;
    // Passed as raw text, since the helpers take a parsed document and could not carry broken
    // JSON. The parser's error must arrive as a JobFailure.
    EXPECT_THROW(render_job("{\"transaksi\":", ctx.ctx), JobFailure);
    EXPECT_THROW(render_job("", ctx.ctx), JobFailure);
    // A number beyond a double's range is refused by the JSON reader itself.
    EXPECT_THROW(render_job("{\"grandtotal\":9e290533}", ctx.ctx), JobFailure);
}

TEST(Driver, AFailingRowKeepsTheLinesBeforeIt) {
    auto doc = base_job();
    doc["item"].push_back({"3", "C", "PCS", "1", "1", "0", "0", "1", "", "0", "1", ""});  // 12 values
    Context c;
    try {
        render_job(doc.dump(), c.ctx);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "the third row must fail the job";
    } catch (const JobFailure& e) {
        EXPECT_EQ(e.template_name, "STANDART (Template 1)");
        // The second row takes three lines because its 10% discount adds one, which is therefore
        // the last line kept.
        ASSERT_EQ(e.lines.size(), 15u);  // header (10) and two rows (2 + 3)
        EXPECT_EQ(e.lines.back(), " **DISC." + sp(14) + "       10%");
    }
}

TEST(Driver, NotACetaknotaDocumentDoesNothing) {
    auto doc = base_job();
    doc["transaksi"] = "lainnya";
    Context c;
    // Nothing at all, unlike a template without a layout, which gives a result with empty lines.
    // render_lines would hide that difference.
    EXPECT_EQ(render_job(doc.dump(), c.ctx), std::nullopt);
}

TEST(Driver, NamesWithoutALayoutRenderNothingButStillCountRows) {
    for (const char* name : {"BIG", "PRINTER TINTA", "NO SUCH TEMPLATE"}) {
        Context c;
        auto out = render_job(base_job(name).dump(), c.ctx);
        ASSERT_TRUE(out) << name;
        EXPECT_TRUE(out->lines.empty()) << name;
        EXPECT_EQ(out->template_name, name);
    }
    auto zero = base_job("BIG");
    zero["item"][0][3] = "0";  // the net unit price is worked out for every template
    EXPECT_NE(failure_of(zero).find("is zero"), std::string::npos);
}

TEST(Driver, EmptyItemListStillWritesTheFooter) {
    auto doc = base_job();
    doc["item"] = json::array();
    const auto lines = render_lines(doc);
    // 22 lines in all. The totals below come from the document's own keys, as there are no rows to
    // add up.
    ASSERT_EQ(lines.size(), 10u + 1 + 3 + 1 + 2 + 5);
    EXPECT_EQ(lines[11], "ITEM :  0  Total   :      61,500");
    EXPECT_EQ(lines[12], "@ITEM:  0  Bayar   :     100,000");
}

TEST(Driver, PrinterSelectionAndLogoFields) {
    Context c;
    auto doc = base_job();
    doc.erase("list_printer");
    // This result is kept for the logo checks at the end, while later renders use changed
    // documents. A missing "list_printer" and an empty one differ: only the missing one picks an
    // installed printer.
    auto out = render_job(doc.dump(), c.ctx);
    EXPECT_EQ(out->printer, "Kasir-1");  // the first installed printer
    doc["list_printer"] = "";
    EXPECT_EQ(render_job(doc.dump(), c.ctx)->printer, "");  // keeps the previous one
    // A printer's name stays as the spooler spells it, not in the receipt's code page.
    doc["list_printer"] = "Kasir-\u00DC";
    // The name keeps its two UTF-8 bytes, where CP1252 would have the single byte DC.
    EXPECT_EQ(render_job(doc.dump(), c.ctx)->printer, "Kasir-\xC3\x9C");
    EXPECT_EQ(out->logo.nama_toko, "TOKO MAJU");
    EXPECT_EQ(out->logo.alamat_line1, "Jl. Merdeka 1");
    EXPECT_EQ(out->logo.alamat_line2, "Blok B");
    EXPECT_EQ(out->logo.kode, "PJ-0001");
}

TEST(Driver, AddressOfSeventeenLinesFails) {
    auto doc = base_job();
    std::string address;
    // Seventeen short lines go just past the limit of 16, and the message is the same as for the
    // huge address.
    for (int i = 0; i < 17; ++i) address += "L\\n";
    doc["alamat_toko"] = address;
    EXPECT_EQ(failure_of(doc), "store address has more than 16 lines");
}
