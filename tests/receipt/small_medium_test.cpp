// The 28-column "SMALL" and 41-column "MEDIUM" till receipts. Expected lines
// are worked out from their line formulas for the fixture sale: "2 PCS
// SABUN MANDI at 1,500" and "1 KRG BERAS 5KG at 65,000" with a 10% member
// discount of 6,500 (subtotal 58,500); grand total 61,500, paid 100,000,
// change 38,500; read at 10:30:05 on 15 June 2024.
#include <algorithm>

#include <gtest/gtest.h>

#include "job_fixture.h"

using namespace nt;
using namespace nt::test;

namespace {

const Lines kStoreHeader = {"TOKO MAJU", "Jl. Merdeka 1", "Blok B", "BANDUNG"};

Lines with_store_header(const Lines& rest) {
    Lines out = kStoreHeader;
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::string dashes(int n) { return std::string(static_cast<size_t>(n), '-'); }

bool has_line_with(const Lines& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

TEST(SmallReceipt, RendersTheFixtureSale) {
    const Lines expected = with_store_header({
        "NO : PJ-0001" + sp(6) + "2024-06-15",  // 5 + L(13) + R(10)
        "Cust. BUDI" + sp(18),
        "Jl. Mawar 2" + sp(17),
        dashes(28),
        "SABUN MANDI" + sp(17),
        " **2" + sp(3) + " " + sp(4) + "1,500" + sp(2) + sp(4) + "3,000",
        "BERAS 5KG" + sp(19),
        // No discount line, though the row has a discount.
        " **1" + sp(3) + " " + sp(3) + "65,000" + sp(2) + sp(3) + "65,000",
        dashes(28),
        sp(4) + " Anda Hemat :" + sp(6) + "6,500",  // disc_rupiah 0 + the row's 65,000 - 58,500
        "QTY:" + sp(2) + "3" + " Total   :" + sp(5) + "61,500",
        sp(3) + "RINA" + " Bayar   :" + sp(4) + "100,000",
        "10:30:05 Kmbl   :" + sp(5) + "38,500",
        dashes(28),
        "TERIMA KASIH",
        "", "", "", "", "",
    });
    EXPECT_EQ(render_lines(base_job("SMALL")), expected);
}

// Every optional line at once: due date, card, salesperson, note, an item
// note (three lines for that row only), contribution, card amount rounded
// to whole Rupiah, rounding as a plain number, a long operator name cut.
TEST(SmallReceipt, AllConditionalLines) {
    auto job = base_job("SMALL");
    job["tgljt"] = "2024-07-15";
    job["nama_pelanggan"] = std::string(30, 'C');
    job["alamat_pelanggan"] = "";
    job["novisa"] = "4111-2222";
    job["pelangganvisa"] = "BUDI S";
    job["nama_sales"] = "SUSI";
    job["keterangan"] = "TITIP";
    job["item"][0][8] = "BONUS";
    job["bayarkontribusianggota"] = "True";
    job["jumlah_bayar_kontribusi"] = "25000";
    job["disc_rupiah"] = "1000";
    job["card_rupiah"] = "20000.5";
    job["pembulatan"] = "0.5";
    job["operator"] = "KASIR UTAMA";
    const Lines expected = with_store_header({
        "NO : PJ-0001" + sp(6) + "2024-06-15",
        "2024-07-15",
        "Cust. " + std::string(22, 'C'),
        sp(28),
        "Card Id  : 4111-2222" + sp(8),
        "Card Name: BUDI S" + sp(11),
        "Sales    : SUSI" + sp(13),
        "TITIP" + sp(23),
        dashes(28),
        "SABUN MANDI" + sp(17),
        "BONUS" + sp(23),
        " **2" + sp(3) + " " + sp(4) + "1,500" + sp(2) + sp(4) + "3,000",
        "BERAS 5KG" + sp(19),
        " **1" + sp(3) + " " + sp(3) + "65,000" + sp(2) + sp(3) + "65,000",
        dashes(28),
        sp(4) + " Kontribusi :" + sp(5) + "25,000",
        sp(4) + " Anda Hemat :" + sp(6) + "7,500",  // 1,000 + 6,500
        sp(7) + " Card.   :" + sp(5) + "20,001",     // "#,###,##": no decimals, half away from zero
        sp(7) + " Pemb.   :" + sp(8) + "0.5",
        "QTY:" + sp(2) + "3" + " Total   :" + sp(5) + "61,500",
        "KASIR U Bayar   :" + sp(4) + "100,000",  // R(7) keeps the first 7 characters
        "10:30:05 Kmbl   :" + sp(5) + "38,500",
        dashes(28),
        "TERIMA KASIH",
        "", "", "", "", "",
    });
    EXPECT_EQ(render_lines(job), expected);
}

// The contribution line needs the member flag and an amount above 0; the
// saving line needs "disc_rupiah" plus the rows' savings above 0.
TEST(SmallReceipt, ContributionAndSavingLinesAppearOnlyWhenDue) {
    struct Case {
        const char* flag;
        const char* kontribusi;
        const char* disc_rupiah;
        bool row_discount;
        bool kontribusi_line;
        bool hemat_line;
    };
    const Case cases[] = {
        {"True", "25000", "0", true, true, true},
        {"False", "25000", "0", true, false, true},
        {"True", "0", "0", true, false, true},
        {"False", "tidak ada", "0", true, false, true},  // the amount is not looked at without the flag
        {"False", "0", "0", false, false, false},
        {"False", "0", "500", false, false, true},
        {"False", "0", "-500", true, false, true},   // -500 + 6,500 is still above 0
        {"False", "0", "-6500", true, false, false},  // nothing saved in all
    };
    for (const Case& c : cases) {
        auto job = base_job("SMALL");
        job["bayarkontribusianggota"] = c.flag;
        job["jumlah_bayar_kontribusi"] = c.kontribusi;
        job["disc_rupiah"] = c.disc_rupiah;
        if (!c.row_discount) job["item"][1][6] = "0";
        const Lines lines = render_lines(job);
        const std::string label = std::string(c.flag) + "/" + c.kontribusi + "/" + c.disc_rupiah;
        EXPECT_EQ(has_line_with(lines, "Kontribusi :"), c.kontribusi_line) << label;
        EXPECT_EQ(has_line_with(lines, "Anda Hemat :"), c.hemat_line) << label;
    }
}

TEST(MediumReceipt, RendersTheFixtureSale) {
    const Lines expected = with_store_header({
        "NO : PJ-0001" + sp(10) + "10:30:05 2024-06-15",  // 5 + L(17) + R(19): time, blank, date
        "Cust. BUDI" + sp(31),
        "Jl. Mawar 2" + sp(30),
        "Point saat ini : 0",
        dashes(41),
        "2PCS x SABUN MANDI" + sp(3) + sp(5) + "1,500" + sp(5) + "3,000",
        "1KRG x BERAS 5KG" + sp(5) + sp(4) + "65,000" + sp(4) + "58,500",
        "  **DISC." + sp(1) + sp(14) + sp(3) + sp(10) + "-10%",  // "-" + the member's "10%"
        dashes(41),
        "ITEM : " + sp(2) + "3" + sp(11) + "Total   :" + sp(5) + "61,500",
        "RINA" + sp(6) + sp(11) + "Bayar   :" + sp(4) + "100,000",
        sp(10) + sp(11) + "Kembali :" + sp(5) + "38,500",
        dashes(41),
        "TERIMA KASIH",
        "", "", "", "", "",
    });
    EXPECT_EQ(render_lines(base_job("MEDIUM")), expected);
}

TEST(MediumReceipt, DueDateDiscountCardRoundingNoCustomerNoMember) {
    auto job = base_job("MEDIUM");
    job["tgljt"] = "2024-07-15";
    job["nama_pelanggan"] = "";
    job["member"] = "False";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "500";  // there is no PPN line on this receipt
    job["card_rupiah"] = "20000";
    job["pembulatan"] = "1234.5";
    job["operator"] = "KASIR UTAMA 1";
    const Lines expected = with_store_header({
        "NO : PJ-0001" + sp(10) + "10:30:05 2024-06-15",
        "2024-07-15",
        dashes(41),
        "2PCS x SABUN MANDI" + sp(3) + sp(5) + "1,500" + sp(5) + "3,000",
        "1KRG x BERAS 5KG" + sp(5) + sp(4) + "65,000" + sp(4) + "58,500",
        "  **DISC." + sp(1) + sp(14) + sp(3) + sp(7) + "--6,500",  // "-" + "-6,500"
        dashes(41),
        sp(10) + sp(11) + "Subtotal:" + sp(5) + "61,500",
        sp(10) + sp(11) + "Disc.   :" + sp(6) + "1,000",
        sp(10) + sp(11) + "Card.   :" + sp(5) + "20,000",
        sp(10) + sp(11) + "Pemb.   :" + sp(5) + "1234.5",
        "ITEM : " + sp(2) + "3" + sp(11) + "Total   :" + sp(5) + "61,500",
        "KASIR UTAM" + sp(11) + "Bayar   :" + sp(4) + "100,000",
        sp(10) + sp(11) + "Kembali :" + sp(5) + "38,500",
        dashes(41),
        "TERIMA KASIH",
        "", "", "", "", "",
    });
    EXPECT_EQ(render_lines(job), expected);
}

// The discount text after the layout's own "-"; tax alone opens no
// Subtotal/Disc. block.
TEST(MediumReceipt, DiscountLineAndSubtotalBlock) {
    struct Case {
        const char* member;
        const char* jenis_diskon;
        std::string shown;  // R(14, ...) of the discount line
    };
    const Case cases[] = {
        {"True", "DISKON PERSEN", "-10%"},
        {"True", "DISKON RUPIAH", "--6,500"},
        {"False", "DISKON PERSEN", "--6,500"},
    };
    for (const Case& c : cases) {
        auto job = base_job("MEDIUM");
        job["member"] = c.member;
        job["item"][1][12] = c.jenis_diskon;
        job["tax_rupiah"] = "500";
        const Lines lines = render_lines(job);
        const std::string disc = "  **DISC." + sp(18) + sp(14 - static_cast<int>(c.shown.size())) + c.shown;
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), disc) != lines.end()) << c.member << c.jenis_diskon;
        EXPECT_FALSE(has_line_with(lines, "Subtotal:")) << c.member << c.jenis_diskon;
    }
}
