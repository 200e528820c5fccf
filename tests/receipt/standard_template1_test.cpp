#include <gtest/gtest.h>

#include "job_fixture.h"

using namespace nt;
using namespace nt::test;

// The fixture sale on the 32-column receipt, line by line from the layout:
// store header, NO/date, customer, SPG/time, OPR, rule, two items (the
// second with a member's percentage discount), footer.
TEST(Template1, RendersTheFixtureSale) {
    const Lines expected = {
        "TOKO MAJU",
        "Jl. Merdeka 1",
        "Blok B",
        "BANDUNG",
        "NO : PJ-0001" + sp(10) + "2024-06-15",
        "Cust. BUDI" + sp(22),
        "Jl. Mawar 2" + sp(21),
        "SPG : ANI" + sp(6) + sp(9) + "10:30:05",
        "OPR : RINA" + sp(22),
        std::string(32, '-'),
        "SABUN MANDI" + sp(21),
        "  2PCS  " + sp(1) + "     1,500" + sp(3) + "     3,000",
        "BERAS 5KG" + sp(23),
        "  1KRG  " + sp(1) + "    65,000" + sp(3) + "    65,000",
        " **DISC." + sp(1) + sp(10) + sp(3) + "       10%",
        std::string(32, '-'),
        "ITEM :  3" + sp(2) + "Total   :" + "      61,500",
        "@ITEM:  2" + sp(2) + "Bayar   :" + "     100,000",
        sp(9) + sp(2) + "Kembali :" + "      38,500",
        std::string(32, '-'),
        "Member : BUDI",
        "TERIMA KASIH",
        "", "", "", "", "",
    };
    EXPECT_EQ(render_lines(base_job()), expected);
    // Naming STANDART must give the same receipt as base_job's default.
    EXPECT_EQ(render_lines(base_job("STANDART")), expected);
}

TEST(Template1, FooterBlocksAndSavingsOn32Columns) {
    // Setting the optional keys together also fixes the order of their lines: due date after the
    // number, voucher before the first rule, contribution before the subtotal, savings between two
    // rules after the change.
    auto job = base_job();
    job["member"] = "false";
    job["tgljt"] = "2024-07-15";
    job["trx_vcr"] = "True";
    job["sisa_saldo_voucher"] = "12,500";
    job["jumlah_bayar_kontribusi"] = "25000";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "500";
    job["card_rupiah"] = "20000";
    job["pembulatan"] = "0.5";
    job["jum_tambah_tab_pelanggan"] = "5000";
    job["jum_awal_tab_pelanggan"] = "10000";
    job["jum_akhir_tab_pelanggan"] = "15000";
    job["footer"] = nullptr;
    const Lines expected = {
        "TOKO MAJU", "Jl. Merdeka 1", "Blok B", "BANDUNG",
        "NO : PJ-0001" + sp(10) + "2024-06-15",
        "2024-07-15",
        "Cust. BUDI" + sp(22),
        "Jl. Mawar 2" + sp(21),
        "SPG : ANI" + sp(15) + "10:30:05",
        "OPR : RINA" + sp(22),
        "Pembayaran via voucher",
        "Sisa Saldo Voucher : 12,500",
        std::string(32, '-'),
        "SABUN MANDI" + sp(21),
        "  2PCS  " + sp(1) + "     1,500" + sp(3) + "     3,000",
        "BERAS 5KG" + sp(23),
        "  1KRG  " + sp(1) + "    65,000" + sp(3) + "    65,000",
        " **DISC." + sp(14) + "    -6,500",  // not a member: the saved amount
        std::string(32, '-'),
        "Kontribusi         :" + sp(6) + "25,000",
        sp(9) + "  Subtotal:" + "      61,500",
        sp(9) + "  Disc.   :" + "       1,000",
        sp(9) + "  PPN.    :" + "         500",
        sp(9) + "  Card.   :" + "      20,000",
        sp(9) + "  Pemb.   :" + sp(9) + "0.5",
        "ITEM :  3  Total   :      61,500",
        "@ITEM:  2  Bayar   :     100,000",
        sp(11) + "Kembali :      38,500",
        std::string(32, '-'),
        "Saldo Awal(Tabungan) :   10,000",
        "Tambahan(Tabungan)   :    5,000",
        "Saldo Akhir(Tabungan):   15,000",
        std::string(32, '-'),
        "",  // footer null: one empty line
        "", "", "", "", "",
    };
    EXPECT_EQ(render_lines(job), expected);
}

TEST(Template9, FortyColumnsAndNoSavingsLines) {
    auto job = base_job("STANDART (Template 9)");
    job["jum_tambah_tab_pelanggan"] = "5000";
    job["tax_rupiah"] = "250";  // tax without discount: Subtotal, blank Disc., PPN
    // Eight columns wider than Template 1: the quantity field grows from 8 to 12 and both item
    // amounts from 10 to 12, so 12 + 1 + 12 + 3 + 12 = 40.
    const Lines expected = {
        "TOKO MAJU", "Jl. Merdeka 1", "Blok B", "BANDUNG",
        "NO : PJ-0001" + sp(10) + sp(8) + "2024-06-15",
        "Cust. BUDI" + sp(30),
        "Jl. Mawar 2" + sp(29),
        "SPG : ANI" + sp(14) + sp(9) + "10:30:05",
        "OPR : RINA" + sp(31),
        std::string(40, '-'),
        "SABUN MANDI" + sp(29),
        "  2PCS" + sp(6) + sp(1) + "       1,500" + sp(3) + "       3,000",
        "BERAS 5KG" + sp(31),
        "  1KRG" + sp(6) + sp(1) + "      65,000" + sp(3) + "      65,000",
        " **DISC.    " + sp(1) + sp(12) + sp(3) + "         10%",
        std::string(40, '-'),
        sp(9) + sp(10) + "Subtotal:" + "      61,500",
        sp(9) + sp(10) + "Disc.   :" + sp(12),
        sp(9) + sp(10) + "PPN.    :" + "         250",
        "ITEM :  3" + sp(10) + "Total   :" + "      61,500",
        "@ITEM:  2" + sp(10) + "Bayar   :" + "     100,000",
        sp(9) + sp(10) + "Kembali :" + "      38,500",
        std::string(40, '-'),
        "Member : BUDI",
        "TERIMA KASIH",
        "", "", "", "", "",
    };
    EXPECT_EQ(render_lines(job), expected);
}

TEST(Template1, ItemEdgeCases) {
    auto job = base_job();
    // No discount amount: no DISC. line and no saving, even below qty x harga.
    // A long price keeps its digits: "1,234,567,890.5" overflows its 10
    // columns whole, "2,469,135,781" (2 x 1234567890.5) fits them without its
    // grouping; a name is cut at 32.
    job["item"] = {{"1", std::string(40, 'N'), "PCS", 2, 1234567890.5, "0", "0", "100", "", "0", "1", "", ""}};
    const Lines lines = render_lines(job);
    EXPECT_EQ(lines[10], std::string(32, 'N'));
    EXPECT_EQ(lines[11], "  2PCS  " + sp(1) + "1,234,567,890.5" + sp(3) + "2469135781");
    EXPECT_EQ(lines[12], std::string(32, '-'));
}

TEST(Template1, CustomerNameIsCutToFillTheLine) {
    auto job = base_job();
    job["nama_pelanggan"] = std::string(30, 'C');
    job["alamat_pelanggan"] = "";
    const Lines lines = render_lines(job);
    // The label takes 6 columns, leaving 26 of the 30 characters.
    EXPECT_EQ(lines[5], "Cust. " + std::string(26, 'C'));
    // An empty address still takes up its line, as 32 blanks.
    EXPECT_EQ(lines[6], sp(32));
}

TEST(Template1, FooterAmountThatIsNotANumberFailsTheJob) {
    auto job = base_job();
    // The bad amount stops the job only once the footer is reached, after the header and items are
    // written.
    job["card_rupiah"] = "abc";
    Context c;
    try {
        render_job(job.dump(), c.ctx);
        // Reached only if nothing was thrown; without it a job that rendered normally would pass.
        FAIL();
    } catch (const JobFailure& e) {
        EXPECT_STREQ(e.what(), "job key \"card_rupiah\": \"abc\" is not a number");
        EXPECT_EQ(e.lines.back(), std::string(32, '-'));  // the footer's first rule was written
    }
}
