// The invoices with a layout of their own. Every expected line is worked out
// from the layout's line formulas for the fixture sale: "2 PCS SABUN MANDI at
// 1,500" (3,000) and "1 KRG BERAS 5KG at 65,000" with 10% off (58,500);
// subtotal 61,500, discount 1,000, tax base 55,000, tax 5,500, grand total
// 60,500 ("Enam Puluh  Ribu Lima Ratus  Rupiah": 60 ends in a blank and
// "ratus" has no remainder), paid 100,000, change 39,500; read at 10:30:05
// on 15 June 2024.
#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "job_fixture.h"
#include "layout_cases.h"

using namespace nt;
using namespace nt::test;

namespace {

nlohmann::json invoice_job(const std::string& template_name) {
    auto job = base_job(template_name);
    job["nama_sales"] = "DEDI";
    job["npwp"] = "NPWP-BUDI";
    job["npwp3"] = "NPWP-TOKO";
    job["nonppkp"] = "PKP-9";
    job["telp_pelanggan"] = "0812";
    job["kota_pelanggan"] = "CIMAHI";
    job["footer_faktur"] = "Barang yang sudah dibeli";
    job["footer_faktur2"] = "tidak dapat dikembalikan";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "5500";
    job["totaldpp"] = "55000";
    job["grandtotal"] = "60500";
    job["kembali"] = "39500";
    job["ongkoskirim"] = "5000";
    job["item"][0][11] = "LIFEBUOY";
    job["item"][1][11] = "CAP BURUNG HANTU";
    return job;
}

const std::string kWords = "Enam Puluh" + sp(2) + "Ribu Lima Ratus" + sp(2) + "Rupiah";  // 35 characters


// s followed by blanks up to n columns (s is shorter than n in every case here).
std::string padded(int n, const std::string& s) { return s + sp(n - static_cast<int>(s.size())); }


Lines slice(const Lines& lines, size_t from, size_t count) {
    if (from >= lines.size()) return {};
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(from),
                 lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count)));
}


std::string test_name(const testing::TestParamInfo<Layout>& info) { return numbered_name("Faktur", info.param.name); }

const Layout kFixtureSale[] = {
    {"FAKTUR7", join({
         {
             "TOKO MAJU" + sp(39) + "No. Faktur: PJ-0001" + sp(12),
             "Jl. Merdeka 1",
             "Blok B" + std::string("BANDUNG"),  // the city follows the address directly
             "NPWP  : NPWP-TOKO" + sp(31) + "Tanggal   : 2024-06-15" + sp(9),
             "NPPKP : PKP-9" + sp(35) + "Kasir     : RINA" + sp(15),
             "Kepada Yth" + rule_of(21) + "FAKTUR PENJUALAN" + rule_of(32),
             "Nama  : BUDI" + sp(36) + "NPWP      : NPWP-BUDI" + sp(10),
             "Alamat: Jl. Mawar 2" + sp(29) + sp(31),  // no due date: "tgljt" is empty
             rule_of(79, '='),
             "No.: Kode/Nama Produk" + sp(14) + ":   QTY   :   HARGA   : DISKON :      JUMLAH",
             rule_of(79, '='),
             // A discount percent of 0 is the empty Money text.
             "1  : SABUN MANDI" + sp(19) + ":" + " 2 PCS   " + ":" + sp(6) + "1,500" + ":" + sp(8) + ":" + sp(7) + "3,000",
             "2  : BERAS 5KG" + sp(21) + ":" + " 1 KRG   " + ":" + sp(5) + "65,000" + ":" + sp(6) + "10" + ":" + sp(6) +
                 "58,500",
         },
         repeat(8, sp(3) + ": " + sp(30) + ":" + sp(9) + ":" + sp(11) + ":" + sp(8) + ":" + sp(11)),
         {
             rule_of(79),
             "Terbilang : " + sp(45) + "Subtotal : " + sp(5) + "61,500",
             kWords + sp(22) + "Diskon   : " + sp(6) + "1,000",
             sp(57) + "DPP      : " + sp(5) + "55,000",
             "Penerima," + sp(18) + "Hormat kami" + sp(19) + "PPN      : " + sp(6) + "5,500",
             sp(57) + "Total    : " + sp(5) + "60,500",
             "Barang yang sudah dibeli",
             "tidak dapat dikembalikan",
             "",
             "",  // Disc and PPN shown: only the last empty line of the tail
         },
     })},
    {"FAKTUR9", join({
         {
             "TOKO MAJU",
             "Jl. Merdeka 1",
             "Blok B",
             sp(44) + "Kepada Yth : BUDI",
             sp(50) + "Jl. Mawar 2",
             rule_of(61, '='),
             "NO.:  QTY  : NAMA BARANG" + sp(11) + ":    HARGA  :       JUMLAH",
             rule_of(61, '='),
             "1" + sp(2) + ":" + "2" + sp(6) + ":" + "SABUN MANDI" + sp(12) + ":" + sp(6) + "1,500" + ":" + sp(8) + "3,000",
             "2" + sp(2) + ":" + "1" + sp(6) + ":" + "BERAS 5KG" + sp(14) + ":" + sp(5) + "65,000" + ":" + sp(7) + "58,500",
         },
         repeat(8, sp(3) + ":" + sp(7) + ":" + sp(23) + ":" + sp(11) + ":" + sp(13)),
         {
             rule_of(61),
             sp(41) + "Total.:" + sp(7) + "60,500",
             sp(41) + "Tunai.:" + sp(6) + "100,000",
             sp(39) + "Kembali.:" + sp(7) + "39,500",
             "",
             "",
             sp(8) + "Penerima",
         },
         repeat(7, ""),
     })},
    {"FAKTUR11", join({
         {
             "TOKO MAJU" + sp(35) + "Kepada Yth." + sp(24),
             "Jl. Merdeka 1",
             "Blok B",
             "BANDUNG" + sp(17) + "FAKTUR PENJUALAN" + sp(4) + "BUDI" + sp(31),
             sp(44) + "Jl. Mawar 2" + sp(24),
             "NO. FAKTUR : PJ-0001" + sp(24) + sp(35),
             "TANGGAL    : 2024-06-15" + sp(21) + sp(35),
             "PEMBAYARAN : Cash" + sp(27) + "0812" + sp(31),
             "OPERATOR   : RINA   JTH TEMPO 15/06/2024" + sp(4) + "CIMAHI" + sp(29),  // "jt" 0: the reading day
             rule_of(79, '='),
             "NAMA BARANG" + sp(20) + ": MEREK" + sp(6) + ":  QTY  :     HARGA  :      JUMLAH ",
             rule_of(79, '='),
             // Quantity and unit joined; the brand cut to 11 characters.
             "SABUN MANDI" + sp(20) + ": " + "LIFEBUOY" + sp(3) + ": " + " 2PCS" + " :" + sp(6) + "1,500" + " :" + sp(7) +
                 "3,000" + " ",
             "BERAS 5KG" + sp(22) + ": " + "CAP BURUNG " + ": " + " 1KRG" + " :" + sp(5) + "65,000" + " :" + sp(6) +
                 "58,500" + " ",
         },
         repeat(8, ""),
         {
             rule_of(79, '='),
             "TERBILANG :" + sp(44) + "JUMLAH Rp :" + sp(7) + "61,500",
             kWords + sp(22) + " DISKON :" + sp(8) + "1,000",
             sp(52) + "JUMLAH TOTAL :" + sp(7) + "60,500",
             "",
             "PELANGGAN" + sp(14) + "DIPERIKSA OLEH" + sp(13) + "JUMLAH COLI",
             "", "", "", "",
             "TERIMA KASIH",  // the till footer "footer"
         },
     })},
    {"FAKTUR17", join({
         {
             "TOKO MAJU" + sp(10) + "FAKTUR PENJUALAN CASH",
             "Jl. Merdeka 1",
             "Blok B",
             "Tanggal : 2024-06-15" + sp(9) + "Kepada Yth,",
             "Kasir : RINA, SALES : DEDI" + sp(17),
             "No. PJ-0001",
             rule_of(40, '='),
             "QTY    : Kode/Nama Produk    :    JUMLAH",
             rule_of(40, '='),
             "2 PCS" + sp(2) + ": " + "SABUN MANDI" + sp(9) + ":" + sp(5) + "3,000",
             "1 KRG" + sp(2) + ": " + "BERAS 5KG" + sp(11) + ":" + sp(4) + "58,500",
         },
         repeat(8, sp(7) + ":" + sp(21) + ":" + sp(10)),
         {
             rule_of(40),
             sp(18) + "Jumlah Rp." + sp(6) + "60,500",
             "",
             sp(7) + "Piutang Blm Bayar Rp." + sp(11) + "0",
             "Total Seharusnya Dibayar Rp." + sp(6) + "60,500",
             sp(17) + rule_of(23, '='),
             "Terima Kasih" + sp(28),
             "",
             "Dibuat Oleh," + sp(19) + "Penerima,",
             "", "", "",
             "(" + sp(10) + ")" + sp(19) + "(" + sp(7) + ")",
             sp(32) + "Customer",
         },
     })},
    {"FAKTUR19", join({
         {
             "TOKO MAJU" + sp(28) + sp(25) + "2024-06-15",
             // The first 34 characters of the address, its line break included.
             "Jl. Merdeka 1",
             "Blok B" + sp(51),
             "BANDUNG" + sp(30) + sp(24) + "Kepada Yth,",
             "Kasir   : RINA" + sp(23) + sp(31) + "BUDI",
             "No. Trx : PJ-0001" + sp(20) + sp(24) + "Jl. Mawar 2",
             // A cash sale: no due-date line.
             rule_of(72, '='),
             "QTY  SAT | Kode/Nama Barang" + sp(22) + "|   HARGA   |  SUBTOTAL",
             rule_of(72, '='),
             "2" + sp(4) + "PCS" + sp(3) + "SABUN MANDI" + sp(28) + sp(6) + "1,500" + sp(6) + "3,000",
             "1" + sp(4) + "KRG" + sp(3) + "BERAS 5KG" + sp(30) + sp(5) + "65,000" + sp(5) + "58,500",
         },
         repeat(14, ""),
         {
             rule_of(72),
             sp(5) + "Hormat kami" + sp(14) + "Penerima" + sp(13) + "jumlah :" + sp(7) + "60,500",
             sp(51) + "Diskon :" + sp(8) + "1,000",
             sp(46) + "Biaya kirim :" + sp(8) + "5,000",
             sp(52) + "Total :" + sp(7) + "65,500",  // 60,500 + 5,000
         },
     })},
    {"FAKTUR20", join({
         {
             "TOKO MAJU" + sp(47) + "Tanggal    : 2024-06-15",
             "Jl. Merdeka 1" + sp(43) + "Kepada Yth," + sp(12),  // the first address line only
             "No. Nota : PJ-0001" + sp(38) + "BUDI" + sp(19),
             "Sales    : DEDI" + sp(41) + "Jl. Mawar 2" + sp(12),
             rule_of(79, '='),
             "No.: Nama Barang" + sp(28) + ":QTY  :SAT   : HARGA  :      JUMLAH",
             rule_of(79, '='),
             // Unit price: 3,000 / 2 and 58,500 / 1 (not the 65,000 sent).
             "1" + sp(2) + ": " + "SABUN MANDI" + sp(28) + ":" + sp(4) + "2" + ":" + "PCS" + sp(2) + " :" + sp(3) + "1,500" +
                 ":" + sp(7) + "3,000",
             "2" + sp(2) + ": " + "BERAS 5KG" + sp(30) + ":" + sp(4) + "1" + ":" + "KRG" + sp(2) + " :" + sp(2) + "58,500" +
                 ":" + sp(6) + "58,500",
         },
         // The empty row has no colon between quantity and unit.
         repeat(10, sp(3) + ":" + sp(40) + ":" + sp(12) + ":" + sp(8) + ":" + sp(12)),
         {
             rule_of(79),
             "Barang yang sudah dibeli" + sp(26) + sp(11) + "Total." + sp(6) + "60,500",
             "tidak dapat dikembalikan" + sp(26) + sp(29),
             sp(79),
             "Penerima," + sp(59) + "Hormat Kami",
             sp(79),
             sp(79),
             "(" + sp(7) + ")" + sp(59) + "(" + sp(9) + ")",
         },
         repeat(6, ""),
     })},
};

}  // namespace

class SingleLayoutInvoice : public testing::TestWithParam<Layout> {};

TEST_P(SingleLayoutInvoice, RendersTheFixtureSale) {
    EXPECT_EQ(render_lines(invoice_job(GetParam().name)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FixtureSale, SingleLayoutInvoice, testing::ValuesIn(kFixtureSale), test_name);

// The due date is printed only when "tgljt" holds something; "jt" is read
// (after normalising) only then, so a bad term fails only a printed date.
TEST(TaxInvoice, DueDateOnlyWithADueDateText) {
    struct Case {
        const char* tgljt;
        const char* jt;
        std::string due;
    };
    const Case cases[] = {
        {"", "abc", sp(31)},
        {"2024-06-29", "14", "Tempo s/d : 29/06/2024" + sp(9)},
        {"x", "", "Tempo s/d : 15/06/2024" + sp(9)},    // "" normalises to 0 days
        {"x", "1,000", "Tempo s/d : 12/03/2027" + sp(9)},  // grouping dropped: 1000 days
    };
    for (const Case& c : cases) {
        auto job = invoice_job("FAKTUR7");
        job["tgljt"] = c.tgljt;
        job["jt"] = c.jt;
        EXPECT_EQ(render_lines(job).at(7), "Alamat: Jl. Mawar 2" + sp(29) + c.due) << c.tgljt << " / " << c.jt;
    }
    auto bad = invoice_job("FAKTUR7");
    bad["tgljt"] = "x";
    bad["jt"] = "abc";
    EXPECT_EQ(failure_of(bad), "job key \"jt\": \"abc\" is not a whole number of days");
}

// Without Disc and PPN amounts the tail grows by one empty line for each.
TEST(TaxInvoice, TailKeepsTheFormHeight) {
    for (const auto& [disc, tax, empty_lines] : {std::tuple{"1000", "5500", 2}, {"0", "5500", 3}, {"1000", "0", 3},
                                                 {"0", "0", 4}}) {
        auto job = invoice_job("FAKTUR7");
        job["disc_rupiah"] = disc;
        job["tax_rupiah"] = tax;
        const Lines lines = render_lines(job);
        const size_t n = static_cast<size_t>(empty_lines);
        EXPECT_EQ(slice(lines, lines.size() - n - 1, n + 1), join({{"tidak dapat dikembalikan"}, repeat(empty_lines, "")}))
            << disc << " / " << tax;
    }
}

// A credit sale still gets the cash title; the receivable line always says 0.
TEST(CashInvoice, FixedTitleAndReceivable) {
    auto job = invoice_job("FAKTUR17");
    job["jt"] = "14";
    job["totalpiutang"] = "25000";
    const Lines lines = render_lines(job);
    EXPECT_EQ(lines.at(0), "TOKO MAJU" + sp(10) + "FAKTUR PENJUALAN CASH");
    EXPECT_EQ(lines.at(22), sp(7) + "Piutang Blm Bayar Rp." + sp(11) + "0");
}

// Each form pads its item area to its page rows; more rows add nothing and
// the footer follows the last row directly.
TEST(SingleLayoutInvoice, FillsTheItemAreaToThePageRows) {
    struct Form {
        const char* name;
        size_t header_lines;  // for the fixture sale
        int page_rows;
        std::string filler;
        std::string footer_first;
    };
    const Form forms[] = {
        {"FAKTUR7", 11, 10, sp(3) + ": " + sp(30) + ":" + sp(9) + ":" + sp(11) + ":" + sp(8) + ":" + sp(11), rule_of(79)},
        {"FAKTUR9", 8, 10, sp(3) + ":" + sp(7) + ":" + sp(23) + ":" + sp(11) + ":" + sp(13), rule_of(61)},
        {"FAKTUR11", 12, 10, "", rule_of(79, '=')},
        {"FAKTUR17", 9, 10, sp(7) + ":" + sp(21) + ":" + sp(10), rule_of(40)},
        {"FAKTUR19", 9, 16, "", rule_of(72)},
        {"FAKTUR20", 7, 12, sp(3) + ":" + sp(40) + ":" + sp(12) + ":" + sp(8) + ":" + sp(12), rule_of(79)},
    };
    const nlohmann::json row = {"1", "X", "PCS", "1", "10", "0", "0", "10", "", "0", "1", "", ""};
    for (const Form& f : forms) {
        for (int rows : {3, f.page_rows - 1, f.page_rows, f.page_rows + 1}) {
            auto job = invoice_job(f.name);
            job["item"] = nlohmann::json::array();
            for (int i = 0; i < rows; ++i) job["item"].push_back(row);
            const int fill = std::max(0, f.page_rows - rows);
            const Lines lines = render_lines(job);
            EXPECT_EQ(slice(lines, f.header_lines + static_cast<size_t>(rows), static_cast<size_t>(fill) + 1),
                      join({repeat(fill, f.filler), {f.footer_first}}))
                << f.name << " with " << rows << " rows";
        }
    }
}

// The customer address is split into lines, leading blanks dropped; the
// right parts of header lines 4 to 6 show its first three lines.
TEST(BrandColumnInvoice, CustomerAddressLines) {
    struct Case {
        const char* alamat;
        std::string a1, a2, a3;
    };
    const Case cases[] = {
        {"Jl. Mawar 2", "Jl. Mawar 2", "", ""},
        {"Jl. Mawar 2\r\n  RT 01/02\nSukajadi\r\nBANDUNG", "Jl. Mawar 2", "RT 01/02", "Sukajadi"},
        {"\nJl. Mawar 2", "", "Jl. Mawar 2", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        auto job = invoice_job("FAKTUR11");
        job["alamat_pelanggan"] = c.alamat;
        const Lines lines = render_lines(job);
        EXPECT_EQ(slice(lines, 3, 4),
                  (Lines{"BANDUNG" + sp(17) + "FAKTUR PENJUALAN" + sp(4) + "BUDI" + sp(31), sp(44) + padded(35, c.a1),
                         "NO. FAKTUR : PJ-0001" + sp(24) + padded(35, c.a2),
                         "TANGGAL    : 2024-06-15" + sp(21) + padded(35, c.a3)}))
            << c.alamat;
    }
    auto job = invoice_job("FAKTUR11");
    std::string long_address;
    for (int i = 0; i < 17; ++i) long_address += "baris\n";
    job["alamat_pelanggan"] = long_address;
    EXPECT_EQ(failure_of(job), "job key \"alamat_pelanggan\" has more than 16 lines");
}

// The payment terms and the due date; "jt" is taken as sent, so neither an
// empty term nor one with a grouping character is a number of days here.
TEST(BrandColumnInvoice, PaymentTermsAndDueDate) {
    struct Case {
        const char* jt;
        std::string pembayaran, due;
    };
    const Case cases[] = {
        {"14", "2 Minggu", "29/06/2024"},
        {"45", "", "30/07/2024"},  // 15 days to the end of June, 30 into July
        {"30", "1 Bulan", "15/07/2024"},
    };
    for (const Case& c : cases) {
        auto job = invoice_job("FAKTUR11");
        job["jt"] = c.jt;
        const Lines lines = render_lines(job);
        EXPECT_EQ(slice(lines, 7, 2), (Lines{padded(44, "PEMBAYARAN : " + c.pembayaran) + "0812" + sp(31),
                                             padded(44, "OPERATOR   : RINA   JTH TEMPO " + c.due) + "CIMAHI" + sp(29)}))
            << c.jt;
    }
    for (const char* bad : {"", "1,000"}) {
        auto job = invoice_job("FAKTUR11");
        job["jt"] = bad;
        EXPECT_EQ(failure_of(job), "job key \"jt\": \"" + std::string(bad) + "\" is not a whole number of days");
    }
}

// A credit sale gets the due-date line, with the date only when "tgljt" holds
// something; the store address is cut to its first 34 characters after the
// leading blanks.
TEST(UnseparatedInvoice, DueDateLineAndAddressChunk) {
    struct Case {
        const char* jt;
        const char* tgljt;
        Lines due_line;
    };
    const Case cases[] = {
        {"0", "2024-06-29", {}},
        {"14", "2024-06-29", {"TGL JT  : 29/06/2024" + sp(17)}},
        {"14", "", {"TGL JT  : " + sp(27)}},
        {"abc", "", {"TGL JT  : " + sp(27)}},  // a credit sale; the term is not read
    };
    for (const Case& c : cases) {
        auto job = invoice_job("FAKTUR19");
        job["jt"] = c.jt;
        job["tgljt"] = c.tgljt;
        job["alamat_toko"] = "   Jl. Jenderal Sudirman 123456789 Blok C Bandung";
        const Lines lines = render_lines(job);
        EXPECT_EQ(slice(lines, 1, 5 + c.due_line.size()),
                  join({{"Jl. Jenderal Sudirman 123456789 Bl" + sp(38), "BANDUNG" + sp(30) + sp(24) + "Kepada Yth,",
                         "Kasir   : RINA" + sp(23) + sp(31) + "BUDI", "No. Trx : PJ-0001" + sp(20) + sp(24) + "Jl. Mawar 2"},
                        c.due_line,
                        {rule_of(72, '=')}}))
            << c.jt << " / " << c.tgljt;
    }
    auto bad_term = invoice_job("FAKTUR19");
    bad_term["jt"] = "abc";
    bad_term["tgljt"] = "2024-06-29";
    EXPECT_EQ(failure_of(bad_term), "job key \"jt\": \"abc\" is not a whole number of days");
    auto bad_shipping = invoice_job("FAKTUR19");
    bad_shipping["ongkoskirim"] = "gratis";
    EXPECT_EQ(failure_of(bad_shipping), "job key \"ongkoskirim\": \"gratis\" is not a number");
}

// The unit price keeps four decimals before it is written with two.
TEST(UnitPriceInvoice, UnitPriceIsTheLineTotalOverTheQuantity) {
    auto job = invoice_job("FAKTUR20");
    job["item"] = {{"8993", "GULA 1KG", "PCS", "3", "4000", "0", "0", "10000", "", "0", "1", "", ""},
                   {"8994", "KOPI", "BKS", "0.5", "3000", "0", "0", "1000.01", "", "0", "1", "", ""}};
    const Lines lines = render_lines(job);
    EXPECT_EQ(slice(lines, 7, 2),
              (Lines{"1" + sp(2) + ": " + "GULA 1KG" + sp(31) + ":" + sp(4) + "3" + ":" + "PCS" + sp(2) + " :" +
                         "3,333.33" + ":" + sp(6) + "10,000",  // 10,000 / 3
                     "2" + sp(2) + ": " + "KOPI" + sp(35) + ":" + sp(3) + ".5" + ":" + "BKS" + sp(2) + " :" +
                         "2,000.02" + ":" + sp(4) + "1,000.01"}));  // 1,000.01 / 0.5
}

// Indonesian regional settings: amounts grouped with "." and the date with
// the system's date separator.
TEST(TaxInvoice, IndonesianRegionalSettings) {
    auto job = invoice_job("FAKTUR7");
    job["tgljt"] = "x";
    job["jt"] = "14";
    const Lines lines = render_lines_in(job, indonesian_regional());
    EXPECT_EQ(lines.at(7), "Alamat: Jl. Mawar 2" + sp(29) + "Tempo s/d : 29-06-2024" + sp(9));
    EXPECT_EQ(lines.at(11), "1  : SABUN MANDI" + sp(19) + ":" + " 2 PCS   " + ":" + sp(6) + "1.500" + ":" + sp(8) + ":" +
                                sp(7) + "3.000");
    EXPECT_EQ(slice(lines, 22, 2), (Lines{"Terbilang : " + sp(45) + "Subtotal : " + sp(5) + "61.500",
                                          kWords + sp(22) + "Diskon   : " + sp(6) + "1.000"}));
}
