// The form-printer invoices: the logo invoice, the half-page invoice with
// its "<small>" markers, and the names without a layout. Expected lines are
// worked out from the layouts' formulas.
#include <gtest/gtest.h>

#include "invoice_fixture.h"
#include "tunnel/receipt/raw_job.h"

using namespace nt;
using namespace nt::test;

namespace {

const std::string kLogo = "FAKTUR CONT FORM EPSON LX DENGAN LOGO";
const std::string kHalfPage = "CONT. FORM 1/2 A4";

std::string small(const std::string& content) { return "<small>" + content + "</small>"; }

Lines concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Customer, payment term and salesperson instead of the store (the image
// library prints that beside the logo); a DISC percent column; a shorter tail.
TEST(LogoInvoice, RendersTheFixtureSale) {
    auto job = base_job(kLogo);
    job["telp_pelanggan"] = "0812";
    job["kode_sales"] = "S01";
    job["nama_sales"] = "ANDI";
    job["jt"] = "14";
    job["tgljt"] = "2024-06-29";
    const Lines expected = concat({
        {
            "Kepada : BUDI / 0812" + sp(29) + "Tempo     : 14 Hari" + sp(11),  // L(40) + L(30)
            "Alamat : Jl. Mawar 2" + sp(29) + "Jth Tempo : 2024-06-29" + sp(8),
            "Sales  : S01 / ANDI" + sp(30),
            rule_of(79, '='),
            "No.: Kode/Nama Produk                 :    QTY   :    HARGA  : DISC :    JUMLAH",
            rule_of(79, '='),
            // L(3) + ": " + L(33, code/name) + ":" + qty + ":" + R(11) + ":" + R(6, percent) + ":" + R(10)
            "1  : 8991/SABUN MANDI" + sp(17) + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(6) + ":" + sp(5) +
                "3,000",
            "2  : 8992/BERAS 5KG" + sp(19) + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" + ":" + sp(3) + "10%" + ":" +
                sp(4) + "58,500",
        },
        Lines(8, sp(3) + ": " + sp(33) + ":" + sp(10) + ":" + sp(11) + ":" + sp(6) + ":" + sp(5)),
        {
            rule_of(79, '-'),
            kFixtureWords + sp(18) + "Jumlah Rp." + sp(6) + "61,500",
            sp(55) + sp(2) + "Tunai  Rp." + sp(5) + "100,000",
            sp(55) + "Kembali  Rp." + sp(6) + "38,500",
            sp(51) + rule_of(28, '='),
            "  Disiapkan Oleh,               Diterima Oleh,                   Hormat Kami   ",
            "",
            "",
            "(                )            (               )               (               )",
            "",
            sp(76) + ".",
        },
    });
    const Lines lines = render_lines(job);
    EXPECT_EQ(lines, expected);
    // The image library gets the lines joined, with no feed lines after the end mark and no framing.
    const std::string text = printer_output(lines, kLogo);
    EXPECT_EQ(text.substr(0, 22), "Kepada : BUDI / 0812" + sp(2));
    EXPECT_EQ(text.substr(text.size() - 79), "\r\n" + sp(76) + ".");
}

// "jt" is printed as the sender wrote it, never read as a number.
TEST(LogoInvoice, PrintsThePaymentTermAsReceived) {
    for (const std::string jt : {"0", "1,000", "14 hari"}) {
        auto job = base_job(kLogo);
        job["jt"] = jt;
        const std::string term = "Tempo     : " + jt + " Hari";
        EXPECT_EQ(render_lines(job)[0], "Kepada : BUDI / " + sp(33) + term + sp(30 - static_cast<int>(term.size())));
    }
}

// A long code and name are cut at their field: 33 columns on the logo
// invoice, 40 on the half-page form.
TEST(FormPrinterInvoices, LongProductNamesAreCut) {
    const std::string name = std::string(45, 'N');  // "8991/" + 45 letters: 50 characters
    struct Case {
        std::string template_name;
        size_t line;
        std::string expected;
    };
    const Case cases[] = {
        {kLogo, 6, "1  : 8991/" + std::string(28, 'N') + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(6) +
                       ":" + sp(5) + "3,000"},
        {kHalfPage, 10, small("8991/" + std::string(35, 'N') + ":" + sp(4) + "2" + ":" + sp(6) + "1,500" + ":" +
                              sp(5) + "3,000")},
    };
    for (const Case& c : cases) {
        auto job = base_job(c.template_name);
        job["item"][0][1] = name;
        EXPECT_EQ(render_lines(job)[c.line], c.expected) << c.template_name;
    }
}

// The shared invoice on 69 columns, every line of the layout marked; the
// tail's plain empty lines carry no markers.
TEST(HalfPageInvoice, RendersTheFixtureSale) {
    auto job = base_job(kHalfPage);
    job["telp_pelanggan"] = "0812";
    const Lines expected = concat({
        {
            small("TOKO MAJU" + sp(35) + sp(4) + "FAKTUR PENJUALAN CASH"),  // L(44) + R(25)
            "<small>Jl. Merdeka 1",
            "Blok B</small>",
            small("BANDUNG"),
            small("Tanggal : 2024-06-15" + sp(38) + "Kepada Yth,"),  // L(58) + R(11)
            small("Kasir : RINA, SALES :" + sp(9) + sp(29) + "BUDI(0812)"),  // L(30) + R(39)
            small("No. PJ-0001" + sp(13) + sp(34) + "Jl. Mawar 2"),  // L(24) + R(45)
            small(rule_of(69, '=')),
            small("Kode/Nama Produk                        : QTY :    HARGA  :    JUMLAH"),
            small(rule_of(69, '=')),
            // L(40, code/name) + ":" + R(5, qty) + ":" + R(11, harga) + ":" + R(10, subtotal)
            small("8991/SABUN MANDI" + sp(24) + ":" + sp(4) + "2" + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000"),
            small("8992/BERAS 5KG" + sp(26) + ":" + sp(4) + "1" + ":" + sp(5) + "65,000" + ":" + sp(4) + "58,500"),
        },
        Lines(8, small(sp(40) + ":" + sp(5) + ":" + sp(11) + ":" + sp(5))),
        {
            small(rule_of(69, '-')),
            small(kFixtureWords + sp(8) + "Jumlah Rp." + sp(6) + "61,500"),  // L(47) + R(10) + R(12)
            small(sp(45) + sp(2) + "Tunai  Rp." + sp(5) + "100,000"),
            small(sp(45) + "Kembali  Rp." + sp(6) + "38,500"),
            small(sp(41) + rule_of(28, '=')),
            small("  Pelanggan," + sp(57)),
            "",
            "",
            small("(          )                                              (       )  "),
            small(sp(69)),
            "",
            "",
            small(sp(66) + "."),
        },
    });
    EXPECT_EQ(render_lines(job), expected);
}

TEST(HalfPageInvoice, DiscountAndTaxLines) {
    auto job = base_job(kHalfPage);
    job["disc_persen"] = "5";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "500";
    const Lines lines = render_lines(job);
    const Lines expected = {
        small(rule_of(69, '-')),
        small(sp(37) + sp(7) + "Disc (5%) Rp." + sp(7) + "1,000"),  // B(37) + R(20) + R(12)
        small(sp(37) + sp(13) + "PPN Rp." + sp(9) + "500"),
        small(kFixtureWords + sp(8) + "Jumlah Rp." + sp(6) + "61,500"),
    };
    EXPECT_EQ(Lines(lines.begin() + 20, lines.begin() + 24), expected);
    EXPECT_EQ(lines[28], small("(          )                                              (       )  "))
        << "no empty lines before the brackets";
}

// The markers enclose the whole cleaned address, whatever its line breaks.
TEST(HalfPageInvoice, AddressBetweenTheMarkers) {
    struct Case {
        std::string alamat_toko;
        Lines expected;  // header lines from the address to the city
    };
    const Case cases[] = {
        {"Jl. Merdeka 1", {"<small>Jl. Merdeka 1", "</small>", small("BANDUNG")}},
        {"", {"<small>", "</small>", small("BANDUNG")}},
        {"Jl. Merdeka 1\\nBlok B\\nLt. 2", {"<small>Jl. Merdeka 1", "Blok B", "Lt. 2</small>", small("BANDUNG")}},
    };
    for (const Case& c : cases) {
        auto job = base_job(kHalfPage);
        job["alamat_toko"] = c.alamat_toko;
        const Lines lines = render_lines(job);
        EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 1 + static_cast<std::ptrdiff_t>(c.expected.size())),
                  c.expected)
            << c.alamat_toko;
    }
}

// Offered names without a layout of their own print an empty receipt.
TEST(FormPrinterInvoices, NamesWithoutALayoutPrintAnEmptyReceipt) {
    for (const char* name : {"FAKTUR (INK PRINTER)", "FAKTUR (INK PRINTER A4)", "FAKTUR (CONT. FORM 1/2 A4)",
                             "PRINTER TINTA", "PRINTER TINTA2"}) {
        const Lines lines = render_lines(base_job(name));
        EXPECT_EQ(lines, Lines{}) << name;
        EXPECT_EQ(printer_output(lines, name), "\x1B\x40\r\n\r\n\x1D\x56\x01") << name;
    }
}

}  // namespace
