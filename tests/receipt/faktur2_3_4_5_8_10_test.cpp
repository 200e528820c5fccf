// The 79-column invoices with the customer block on the right: "FAKTUR2",
// "FAKTUR3", "FAKTUR4", "FAKTUR5", "FAKTUR8" and "FAKTUR10". Every expected
// line is worked out from the layouts' line formulas for the fixture sale:
// "2 PCS SABUN MANDI at 1,500" (subtotal 3,000) and "1 KRG BERAS 5KG at
// 65,000" with 10% / 6,500 off (subtotal 58,500), so the rows' gross total
// is 68,000; grand total 61,500, paid 100,000, change 38,500; read at
// 10:30:05 on 15 June 2024.
#include <algorithm>

#include <gtest/gtest.h>

#include "job_fixture.h"
#include "layout_cases.h"

using namespace nt;
using namespace nt::test;

namespace {

// The fixture sale on credit ("jt" 14), with the tax numbers, salesperson,
// telephone, due text and the two invoice footer texts filled in.
nlohmann::json credit_sale(const std::string& name) {
    auto job = base_job(name);
    job["npwp"] = "01.234";
    job["ket_npwp"] = " (PKP)";
    job["nama_sales"] = "DEDI";
    job["telp_pelanggan"] = "0812-555";
    job["jt"] = "14";
    job["tgljt"] = " s/d 2024-06-29";
    job["footer_faktur"] = "Barang diterima baik";
    job["footer_faktur2"] = "Terima kasih";
    return job;
}

// 61,500 = 61 thousand and 500: "enam puluh satu ribu lima ratus", and the
// zero remainder adds a blank (two before " Rupiah" once capitalised).
const std::string kWords = "Enam Puluh Satu Ribu Lima Ratus  Rupiah";  // 39 characters
const std::string kRawWords = " enam puluh satu ribu lima ratus ";     // 33 characters

const std::string kTitle = sp(2) + "FAKTUR PENJUALAN KREDIT";  // R(25) of 23 characters
const std::string kDateLine = "Tanggal : 2024-06-15 s/d 2024-06-29" + sp(33) + "Kepada Yth,";  // L(68) of 35
const std::string kKasirLine = "Kasir   : RINA" + sp(26) + sp(35) + "BUDI";
const std::string kTrxLine = "No. Trx : PJ-0001" + sp(11) + sp(40) + "Jl. Mawar 2";
const std::string kNoLine = "No. PJ-0001" + sp(17) + sp(40) + "Jl. Mawar 2";
const Lines kAddress = {"Jl. Merdeka 1", "Blok B"};

Lines between_rules(const std::string& titles) { return {rule_of(79, '='), titles, rule_of(79, '=')}; }

// Row 2's discount shows in these layouts' DISKON fields; row 1's zeros print as nothing.
const std::string kFiller2 = sp(3) + ": " + sp(9) + ": " + sp(30) + ":" + sp(9) + ":" + sp(11) + ":" + sp(5);
const std::string kFiller8 = sp(3) + ": " + sp(9) + ": " + sp(40) + ":" + sp(11) + ":" + sp(5);
const std::string kFiller3 = sp(8) + " : " + sp(45) + ":" + sp(11) + ":" + sp(5);
const std::string kFiller4 = sp(3) + ": " + sp(31) + ":" + sp(9) + ":" + sp(11) + ":" + sp(8) + ":" + sp(10);
const std::string kFiller5 =
    sp(3) + ": " + sp(28) + ":" + sp(8) + ":" + sp(11) + ":" + sp(4) + ":" + sp(7) + ":" + sp(11);

const Lines kRows5 = {
    "1  : SABUN MANDI" + sp(17) + ":" + "2 PCS" + sp(3) + ":" + sp(6) + "1,500" + ":" + sp(4) + ":" + sp(7) + ":" +
        sp(6) + "3,000",
    "2  : BERAS 5KG" + sp(19) + ":" + "1 KRG" + sp(3) + ":" + sp(5) + "65,000" + ":" + sp(2) + "10" + ":" + sp(2) +
        "6,500" + ":" + sp(5) + "58,500",
};

// Totals of "FAKTUR2" / "FAKTUR8" up to the amount due: gross 68,000 less
// grand total 61,500 is a discount of 6,500; "disc_persen" is "0".
const Lines kGrossTotals = {
    rule_of(79),
    "Terbilang : " + sp(45) + "Total Hrg." + sp(6) + "68,000",
    kWords + " rupiah" + sp(1) + sp(7) + "Disc (0%) Rp." + sp(7) + "6,500",  // L(47) of 46
    sp(57) + "Jumlah Rp." + sp(6) + "61,500",
};

// The split words of "FAKTUR5" / "FAKTUR10": 39 characters fit the first line.
const Lines kSplitTotals = {
    rule_of(79),
    kWords + sp(8) + sp(7) + "Disc (0%) Rp." + sp(12),  // zero discount: empty amount, line still printed
    sp(57) + "Jumlah Rp." + sp(6) + "61,500",
};

const std::string kSignature = sp(11) + "Penerima," + sp(20) + sp(8) + "Hormat Kami,";

std::string test_name(const testing::TestParamInfo<Layout>& info) { return info.param.name; }

const Layout kCreditSale[] = {
    {"FAKTUR2", join({
         {"TOKO MAJU01.234" + sp(39) + kTitle},
         kAddress,
         {kDateLine,
          "Kasir   : RINA, Sales : DEDI" + sp(12) + sp(35) + "BUDI",
          kTrxLine},
         between_rules("No.:    QTY   : Kode/Nama Barang              :   DISC  :    HARGA  :    JUMLAH"),
         {"1  :  2 PCS" + sp(3) + ": SABUN MANDI" + sp(19) + ":" + sp(9) + ":" + sp(6) + "1,500" + ":" + sp(5) +
              "3,000",
          "2  :  1 KRG" + sp(3) + ": BERAS 5KG" + sp(21) + ":" + sp(4) + "6,500" + ":" + sp(5) + "65,000" + ":" +
              sp(4) + "58,500"},
         repeat(8, kFiller2),
         kGrossTotals,
         {"Barang diterima baik" + sp(37) + rule_of(22, '='),  // 26 "=" cut to 22
          "Terima kasih" + sp(45)},
         repeat(2 + 1 + 4, ""),  // closing and step empty lines, no PPN line, tail
     })},
    {"FAKTUR8", join({
         {"TOKO MAJU01.234" + sp(39) + kTitle},
         kAddress,
         {kDateLine, kKasirLine, kTrxLine},
         between_rules("No.:    QTY   : Kode/Nama Barang                        :    HARGA  :    JUMLAH"),
         {"1  :  2 PCS" + sp(3) + ": SABUN MANDI" + sp(29) + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000",
          "2  :  1 KRG" + sp(3) + ": BERAS 5KG" + sp(31) + ":" + sp(5) + "65,000" + ":" + sp(4) + "58,500"},
         repeat(8, kFiller8),
         kGrossTotals,
         {"Barang diterima baik" + sp(37) + " Tunai Rp." + sp(5) + "100,000",
          "Terima kasih" + sp(43) + "Kembali  Rp." + sp(6) + "38,500",
          "Penerima," + sp(16) + "Hormat Kami " + sp(13) + rule_of(29, '=')},
         repeat(1 + 1 + 5, ""),  // step 7, no PPN line, tail
     })},
    {"FAKTUR3", join({
         {"TOKO MAJU01.234" + sp(39) + kTitle},
         kAddress,
         {"BANDUNG",
          "Tanggal : 2024-06-15" + sp(48) + "Kepada Yth,",  // no due text
          kKasirLine, kTrxLine},
         between_rules("QTY SAT " + std::string(" : ") + "Kode/Nama Barang" + sp(29) + ":" + "   HARGA   " + ":" +
                       "SUBTOTAL" + sp(2)),
         // Unit price after discount: 3,000 / 2 and 58,500 / 1.
         {"2 PCS" + sp(3) + " : SABUN MANDI" + sp(34) + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000",
          "1 KRG" + sp(3) + " : BERAS 5KG" + sp(36) + ":" + sp(5) + "58,500" + ":" + sp(4) + "58,500"},
         repeat(8, kFiller3),
         {rule_of(79),  // "disc_rupiah" 0: no Disc line
          sp(57) + "Jumlah Rp." + sp(6) + "61,500",
          "Barang diterima baik" + sp(37) + "Tunai  Rp." + sp(5) + "100,000",
          "Terima kasih" + sp(43) + "Kembali  Rp." + sp(6) + "38,500",
          sp(51) + rule_of(28, '='),
          sp(50)},
         repeat(1 + 1 + 5, ""),  // no PPN, no Disc, tail
     })},
    {"FAKTUR4", join({
         {"TOKO MAJU(01.234)" + sp(37) + kTitle},
         kAddress,
         {"BANDUNG", kDateLine, kKasirLine, kNoLine},
         between_rules("No.: Kode/Nama Produk               :   QTY   :   HARGA   : DISKON :     JUMLAH"),
         {"1  : SABUN MANDI" + sp(20) + ":" + " 2 PCS" + sp(3) + ":" + sp(6) + "1,500" + ":" + sp(8) + ":" + sp(6) +
              "3,000",
          "2  : BERAS 5KG" + sp(22) + ":" + " 1 KRG" + sp(3) + ":" + sp(5) + "65,000" + ":" + sp(6) + "10" + ":" +
              sp(5) + "58,500"},
         repeat(8, kFiller4),
         {rule_of(79),
          kRawWords + sp(24) + "Jumlah Rp." + sp(6) + "61,500",
          "Barang diterima baik" + sp(37),
          "Terima kasih" + sp(45),
          sp(11) + "Penerima," + sp(13) + "Gudang," + sp(8) + "Hormat Kami,"},
         repeat(2 + 1 + 1 + 5, ""),
     })},
    {"FAKTUR5", join({
         {"TOKO MAJU (PKP)" + sp(48) + "FAKTUR PENJUALAN"},
         kAddress,
         {"BANDUNG", kDateLine, kKasirLine, kNoLine},
         between_rules("No.: Kode/Nama Produk            :  QTY   :   HARGA   :  DISKON    :     JUMLAH"),
         kRows5,
         repeat(8, kFiller5),
         kSplitTotals,
         {kSignature},
         repeat(5 + 1 + 5, ""),
     })},
    {"FAKTUR10", join({
         {"TOKO MAJU (PKP)" + sp(48) + "BANDUNG, 2024-06"},  // the date is cut at 16 columns
         kAddress,
         {"BANDUNG" + sp(61) + "Kepada Yth,",
          "Tanggal Pengambilan : 29/06/2024" + sp(36) + sp(7) + "BUDI",  // 15 June + 14 days
          sp(28) + sp(40) + "Jl. Mawar 2",
          "No. PJ-0001" + sp(17) + sp(43) + "0812-555"},
         between_rules("No.: Kode/Nama Produk            :  QTY   :   HARGA   :  DISKON    :     JUMLAH"),
         kRows5,
         repeat(5, kFiller5),  // seven rows to the page
         kSplitTotals,
         {"Keterangan : " + sp(44), "", "", kSignature, ""},
         repeat(1 + 2, ""),  // no PPN line, then two
         {sp(53) + "RINA", "", ""},
     })},
};

}  // namespace

class RightBlockInvoice : public testing::TestWithParam<Layout> {};

TEST_P(RightBlockInvoice, RendersTheCreditSale) {
    EXPECT_EQ(render_lines(credit_sale(GetParam().name)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CreditSale, RightBlockInvoice, testing::ValuesIn(kCreditSale), test_name);

namespace {

// The footer from its first "-" rule to the end.
Lines footer_of(const Lines& lines) {
    auto it = std::find(lines.begin(), lines.end(), rule_of(79));
    return Lines(it, lines.end());
}

// With a discount of 1,000 at 1.5% and tax of 500: Disc lines where the
// layout tests for them, PPN lines, and the tail loses the lines it kept
// in their place.
const Layout kDiscountAndTax[] = {
    {"FAKTUR2", join({
         {rule_of(79),
          "Terbilang : " + sp(45) + "Total Hrg." + sp(6) + "68,000",
          // Still gross total less grand total, not "disc_rupiah".
          kWords + " rupiah" + sp(1) + sp(5) + "Disc (1.5%) Rp." + sp(7) + "6,500",
          sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
          sp(57) + "Jumlah Rp." + sp(6) + "61,500",
          sp(57) + rule_of(22, '='),
          sp(57)},
         repeat(2 + 4, ""),
     })},
    {"FAKTUR3", join({
         {rule_of(79),
          sp(47) + sp(5) + "Disc (1.5%) Rp." + sp(7) + "1,000",
          sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
          sp(57) + "Jumlah Rp." + sp(6) + "61,500",
          sp(57) + "Tunai  Rp." + sp(5) + "100,000",
          sp(55) + "Kembali  Rp." + sp(6) + "38,500",
          sp(51) + rule_of(28, '='),
          sp(50)},
         repeat(5, ""),
     })},
    {"FAKTUR4", join({
         {rule_of(79),
          sp(47) + sp(5) + "Disc (1.5%) Rp." + sp(7) + "1,000",
          sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
          kRawWords + sp(24) + "Jumlah Rp." + sp(6) + "61,500",
          sp(57),
          sp(57),
          sp(11) + "Penerima," + sp(13) + "Gudang," + sp(8) + "Hormat Kami,"},
         repeat(2 + 5, ""),
     })},
    {"FAKTUR5", join({
         {rule_of(79),
          kWords + sp(8) + sp(5) + "Disc (1.5%) Rp." + sp(7) + "1,000",
          sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
          sp(57) + "Jumlah Rp." + sp(6) + "61,500",
          kSignature},
         repeat(5 + 5, ""),
     })},
    {"FAKTUR10", join({
         {rule_of(79),
          kWords + sp(8) + sp(5) + "Disc (1.5%) Rp." + sp(7) + "1,000",
          sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
          sp(57) + "Jumlah Rp." + sp(6) + "61,500",
          "Keterangan : " + sp(44), "", "", kSignature, "",
          "", "",  // no extra line for the PPN
          sp(53) + "RINA", "", ""},
     })},
};

}  // namespace

class RightBlockFooter : public testing::TestWithParam<Layout> {};

TEST_P(RightBlockFooter, ShowsDiscountAndTax) {
    auto job = base_job(GetParam().name);
    job["disc_persen"] = "1.5";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "500";
    EXPECT_EQ(footer_of(render_lines(job)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(DiscountAndTax, RightBlockFooter, testing::ValuesIn(kDiscountAndTax), test_name);

TEST(RightBlockInvoice, FillerRowsPadTheItemAreaToThePage) {
    struct Case {
        std::string name;
        int rows;
        size_t item_area;  // lines between the column header's rules and the footer
    };
    const Case cases[] = {
        {"FAKTUR10", 7, 7}, {"FAKTUR10", 5, 7}, {"FAKTUR10", 8, 8}, {"FAKTUR2", 10, 10},
        {"FAKTUR2", 12, 12}, {"FAKTUR3", 0, 10}, {"FAKTUR4", 9, 10},  {"FAKTUR8", 11, 11},
    };
    for (const Case& c : cases) {
        auto job = base_job(c.name);
        job["item"] = nlohmann::json::array();
        for (int i = 0; i < c.rows; ++i)
            job["item"].push_back({"8991", "SABUN MANDI", "PCS", "2", "1500", "0", "0", "3000", "", "1000", "1", "", ""});
        const Lines lines = render_lines(job);
        // The second "=" rule closes the header; the "-" rule opens the footer.
        const auto second_rule =
            std::find(std::find(lines.begin(), lines.end(), rule_of(79, '=')) + 1, lines.end(), rule_of(79, '='));
        const auto footer = std::find(lines.begin(), lines.end(), rule_of(79));
        EXPECT_EQ(static_cast<size_t>(footer - second_rule - 1), c.item_area) << c.name << " with " << c.rows;
    }
}

TEST(RightBlockInvoice, GrossTotalsDiscountIsGrossLessGrandTotal) {
    struct Case {
        std::string grandtotal;
        std::string words_line;
    };
    const Case cases[] = {
        // 70,000 is above the gross 68,000: a negative discount. Words:
        // "tujuh puluh" + zero blank + "ribu" + zero blank.
        {"70000", "Tujuh Puluh  Ribu  Rupiah rupiah" + sp(15) + sp(7) + "Disc (0%) Rp." + sp(6) + "-2,000"},
        // The grand total is read in full, not rounded as the words round it.
        {"67999.99", "Enam Puluh Delapan Ribu  Rupiah rupiah" + sp(9) + sp(7) + "Disc (0%) Rp." + sp(9) + ".01"},
    };
    for (const char* name : {"FAKTUR2", "FAKTUR8"}) {
        for (const Case& c : cases) {
            auto job = base_job(name);
            job["grandtotal"] = c.grandtotal;
            EXPECT_EQ(footer_of(render_lines(job)).at(2), c.words_line) << name << " " << c.grandtotal;
        }
    }
}

TEST(RightBlockInvoice, WordsSplitAfterFortySevenCharacters) {
    struct Case {
        std::string grandtotal;
        std::string disc_line;
        std::string jumlah_line;
    };
    const Case cases[] = {
        // 61,509: 31 characters, " Sembilan" and " Rupiah": exactly 47, all on the first line.
        {"61509", "Enam Puluh Satu Ribu Lima Ratus Sembilan Rupiah" + sp(7) + "Disc (0%) Rp." + sp(12),
         sp(57) + "Jumlah Rp." + sp(6) + "61,509"},
        // 1,734,567: 78 characters; the cut falls inside "Lima".
        {"1734567", "Satu Juta Tujuh Ratus Tiga Puluh Empat Ribu Lim" + sp(7) + "Disc (0%) Rp." + sp(12),
         "a Ratus Enam Puluh Tujuh Rupiah" + sp(26) + "Jumlah Rp." + sp(3) + "1,734,567"},
    };
    for (const char* name : {"FAKTUR5", "FAKTUR10"}) {
        for (const Case& c : cases) {
            auto job = base_job(name);
            job["grandtotal"] = c.grandtotal;
            const Lines footer = footer_of(render_lines(job));
            EXPECT_EQ(footer.at(1), c.disc_line) << name << " " << c.grandtotal;
            EXPECT_EQ(footer.at(2), c.jumlah_line) << name << " " << c.grandtotal;
        }
    }
}

TEST(RightBlockInvoice, Faktur4CannotSpellANegativeTotal) {
    auto job = base_job("FAKTUR4");
    job["grandtotal"] = "-500";
    const auto failure = job_failure(job);
    ASSERT_TRUE(failure) << "a negative total was spelt";
    EXPECT_NE(std::string(failure->what()).find("job key \"grandtotal\""), std::string::npos) << failure->what();
    ASSERT_FALSE(failure->lines.empty());
    EXPECT_EQ(failure->lines.back(), rule_of(79));  // the footer's rule was written, no total line
}

TEST(RightBlockInvoice, Faktur10PickupDate) {
    struct Case {
        LocalTime read_at;
        std::string jt;
        Regional rg;
        std::string date;
    };
    const Case cases[] = {
        {{2024, 3, 1, 9, 0, 0}, "14", Regional{}, "15/03/2024"},
        {{2024, 6, 15, 10, 30, 5}, "", Regional{}, "15/06/2024"},  // an empty term adds no days
        // Grouping dropped: 1,000 days, over the leap day of 2024.
        {{2023, 12, 30, 9, 0, 0}, "1.000", indonesian_regional(), "25-09-2026"},
    };
    for (const Case& c : cases) {
        auto job = base_job("FAKTUR10");
        job["jt"] = c.jt;
        Context ctx;
        ctx.ctx.reading_time = c.read_at;
        ctx.ctx.regional = c.rg;
        const Lines lines = render_job(job.dump(), ctx.ctx)->lines;
        EXPECT_EQ(lines.at(4), "Tanggal Pengambilan : " + c.date + sp(36) + sp(7) + "BUDI") << c.jt;
    }
}

TEST(RightBlockInvoice, Faktur10FailsOnAPaymentTermThatIsNotDays) {
    auto job = base_job("FAKTUR10");
    job["jt"] = "2 minggu";
    const auto failure = job_failure(job);
    ASSERT_TRUE(failure) << "the term was read as days";
    EXPECT_NE(std::string(failure->what()).find("job key \"jt\""), std::string::npos) << failure->what();
    EXPECT_EQ(failure->lines.size(), 4u);  // store line, two address lines, city line
}

// Indonesian settings: the unit price keeps three decimals and groups with ".".
TEST(RightBlockInvoice, Faktur3UnitPriceAfterDiscount) {
    auto job = base_job("FAKTUR3");
    job["item"] = {{"8993", "GULA 1KG", "PCS", "3", "4000", "0", "0", "10000", "", "0", "1", "", ""}};
    Context c;
    c.ctx.regional = indonesian_regional();
    const Lines lines = render_job(job.dump(), c.ctx)->lines;
    // 10.000 / 3 = 3.333,3333, written with three decimals.
    EXPECT_EQ(lines.at(10), "3 PCS" + sp(3) + " : GULA 1KG" + sp(37) + ":" + sp(2) + "3.333,333" + ":" + sp(4) + "10.000");
}
