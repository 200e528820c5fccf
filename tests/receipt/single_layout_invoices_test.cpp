// The invoices with a layout of their own. Every expected line is worked out
// from the layout's line formulas for the fixture sale: "2 PCS SABUN MANDI at
// 1,500" (3,000) and "1 KRG BERAS 5KG at 65,000" with 10% off (58,500);
// subtotal 61,500, discount 1,000, tax base 55,000, tax 5,500, grand total
// 60,500 ("Enam Puluh  Ribu Lima Ratus  Rupiah": 60 ends in a blank and
// "ratus" has no remainder), paid 100,000, change 39,500; read at 10:30:05
// on 15 June 2024.
#include <gtest/gtest.h>

#include "job_fixture.h"

using namespace nt;
using namespace nt::test;
using Lines = std::vector<std::string>;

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
    return job;
}

const std::string kWords = "Enam Puluh" + sp(2) + "Ribu Lima Ratus" + sp(2) + "Rupiah";  // 35 characters

std::string rule_of(int n, char c = '-') { return std::string(static_cast<size_t>(n), c); }

Lines repeat(int n, const std::string& line) { return Lines(static_cast<size_t>(n), line); }

Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Lines slice(const Lines& lines, size_t from, size_t count) {
    if (from >= lines.size()) return {};
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(from),
                 lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count)));
}

std::string failure_of(const nlohmann::json& job) {
    Context c;
    try {
        render_job(job.dump(), c.ctx);
    } catch (const JobFailure& e) {
        return e.what();
    }
    return "no failure";
}

struct Layout {
    std::string name;
    Lines expected;
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

std::string test_name(const testing::TestParamInfo<Layout>& info) {
    std::string digits;
    for (char c : info.param.name)
        if (c >= '0' && c <= '9') digits += c;
    return "Faktur" + digits;
}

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
