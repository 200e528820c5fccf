// The 79-column till receipt "NOTA ANDROID". Expected lines are worked out
// from its line formulas for the fixture sale: "2 PCS SABUN MANDI at 1,500"
// (subtotal 3,000) and "1 KRG BERAS 5KG at 65,000" with 6,500 off (subtotal
// 58,500), so the rows' gross total is 68,000; grand total 61,500, paid
// 100,000, change 38,500; read at 10:30:05 on 15 June 2024.
#include <gtest/gtest.h>

#include "job_fixture.h"

using namespace nt;
using namespace nt::test;

namespace {


// The fixture sale on credit with a due date, tax and the invoice footer
// texts; the first row's name is longer than its 30 columns.
nlohmann::json credit_sale() {
    auto job = base_job("NOTA ANDROID");
    job["tgljt"] = "2024-06-20";
    job["jt"] = "14";
    job["tax_rupiah"] = "500";
    job["footer_faktur"] = "Barang diterima baik";
    job["footer_faktur2"] = "Terima kasih";
    job["item"][0][1] = "SABUN MANDI CAIR ANTISEPTIK 450ML REFILL";
    return job;
}

// The header up to the line whose due text may fail the job.
const Lines kHeadLines = {
    "TOKO MAJU" + sp(39) + sp(12) + "No. Faktur: PJ-0001",  // L(48) + R(31) of 19
    // The address's CR LF breaks the line; the city follows its last line directly.
    "Jl. Merdeka 1",
    "Blok BBANDUNG",
    "Tanggal   : 2024-06-15" + sp(57),
    "Kasir     : RINA" + sp(63),
    "Kepada Yth" + rule_of(21) + "FAKTUR PENJUALAN" + rule_of(32),
};

const std::string kAlamatLine = "Alamat: Jl. Mawar 2" + sp(60);
const Lines kColumnHeader = {
    rule_of(79, '='),
    "No.: Kode/Nama Produk              :   QTY   :   HARGA   : DISKON :      JUMLAH",
    rule_of(79, '='),
};

const std::string kRow2 = "2  : BERAS 5KG" + sp(21) + ":" + " 1 KRG" + sp(3) + ":" + sp(5) + "65,000" + ":" + sp(3) +
                          "6,500" + ":" + sp(6) + "58,500";

// 61,500 in words; the zero remainder leaves two blanks before "Rupiah".
const std::string kWords = "Enam Puluh Satu Ribu Lima Ratus  Rupiah";

// Rule, gross total 2 x 1,500 + 1 x 65,000, and the words with the
// discount worked out as 68,000 - 61,500.
const Lines kTotalsHead = {
    rule_of(79),
    "Terbilang : " + sp(45) + "Total Hrg." + sp(6) + "68,000",
    kWords + " rupiah" + sp(1) + sp(7) + "Disc (0%) Rp." + sp(7) + "6,500",  // L(47) of 46
};
const std::string kJumlahLine = sp(57) + "Jumlah Rp." + sp(6) + "61,500";
const std::string kSignatureLine = "Penerima," + sp(16) + "Hormat Kami " + sp(13) + rule_of(29, '=');

}  // namespace

// Two rows and no filler rows: the footer's rule follows the last row, and
// nothing follows the footer's own empty line.
TEST(NotaAndroid, RendersTheCreditSale) {
    const Lines expected = join({
        kHeadLines,
        {"Nama  : BUDI" + sp(36) + sp(9) + "Tempo s/d : 29/06/2024",  // 15 June + 14 days, R(31) of 22
         kAlamatLine},
        kColumnHeader,
        {"1  : SABUN MANDI CAIR ANTISEPTIK 45" + std::string(":") + " 2 PCS" + sp(3) + ":" + sp(6) + "1,500" + ":" +
             sp(8) + ":" + sp(7) + "3,000",  // a zero discount prints as nothing
         kRow2},
        kTotalsHead,
        {sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
         kJumlahLine,
         "Barang diterima baik" + sp(37) + " Tunai Rp." + sp(5) + "100,000",
         "Terima kasih" + sp(43) + "Kembali  Rp." + sp(6) + "38,500",
         kSignatureLine,
         ""},
    });
    EXPECT_EQ(render_lines(credit_sale()), expected);
}

// Without tax there is no PPN line and nothing makes up for it; empty
// footer texts still fill their columns.
TEST(NotaAndroid, CashSaleWithoutTax) {
    const Lines lines = render_lines(base_job("NOTA ANDROID"));
    const Lines expected_tail = join({
        {kRow2},
        kTotalsHead,
        {kJumlahLine,
         sp(57) + " Tunai Rp." + sp(5) + "100,000",
         sp(55) + "Kembali  Rp." + sp(6) + "38,500",
         kSignatureLine,
         ""},
    });
    ASSERT_EQ(lines.size(), 12 + expected_tail.size());  // 11 header lines, row 1
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(expected_tail.size()), lines.end()), expected_tail);
}

// The due text: blank while "tgljt" is empty ("jt" then unread), else the
// printing date plus "jt" days whatever "tgljt" holds.
TEST(NotaAndroid, DueTextFromThePaymentTerm) {
    struct Case {
        std::string tgljt;
        std::string jt;
        std::string due;  // R(31, ...)
    };
    const Case cases[] = {
        {"", "14", sp(31)},
        {"", "dua minggu", sp(31)},
        {"2024-06-20", "14", sp(9) + "Tempo s/d : 29/06/2024"},
        {"kapan saja", "0", sp(9) + "Tempo s/d : 15/06/2024"},
        {"2024-06-20", "", sp(9) + "Tempo s/d : 15/06/2024"},  // an empty term normalises to 0 days
        {"2024-06-20", "1,000", sp(9) + "Tempo s/d : 12/03/2027"},
    };
    for (const Case& c : cases) {
        auto job = base_job("NOTA ANDROID");
        job["tgljt"] = c.tgljt;
        job["jt"] = c.jt;
        const Lines lines = render_lines(job);
        ASSERT_GT(lines.size(), 6u) << c.tgljt << " / " << c.jt;
        EXPECT_EQ(lines[6], "Nama  : BUDI" + sp(36) + c.due) << c.tgljt << " / " << c.jt;
    }
}

// A due date that cannot be counted fails the job naming "jt", with the
// header lines above the due text left in the buffer.
TEST(NotaAndroid, PaymentTermThatIsNotADayCountFails) {
    struct Case {
        std::string jt;
        std::string message;
    };
    const Case cases[] = {
        {"14 hari", "job key \"jt\": \"14 hari\" is not a whole number of days"},
        {"1.5", "job key \"jt\": \"1.5\" is not a whole number of days"},
        {"99999999", "job key \"jt\": \"99999999\" days from the printing date is not a date"},
    };
    for (const Case& c : cases) {
        auto job = base_job("NOTA ANDROID");
        job["tgljt"] = "2024-06-20";
        job["jt"] = c.jt;
        const auto failure = job_failure(job);
        if (!failure) {
            ADD_FAILURE() << c.message;
            continue;
        }
        EXPECT_EQ(std::string(failure->what()), c.message);
        EXPECT_EQ(failure->lines, kHeadLines) << c.message;
    }
}

// Indonesian separators reach the row amounts, the footer amounts and the
// due date; "jt" "1.000" is a thousand days once its grouping is dropped.
TEST(NotaAndroid, IndonesianSeparators) {
    auto job = credit_sale();
    job["jt"] = "1.000";
    Context c;
    c.ctx.regional = indonesian_regional();
    const auto out = render_job(job.dump(), c.ctx);
    ASSERT_TRUE(out);
    const Lines& lines = out->lines;
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[6], "Nama  : BUDI" + sp(36) + sp(9) + "Tempo s/d : 12-03-2027");
    EXPECT_EQ(lines[12], "2  : BERAS 5KG" + sp(21) + ":" + " 1 KRG" + sp(3) + ":" + sp(5) + "65.000" + ":" + sp(3) +
                             "6.500" + ":" + sp(6) + "58.500");
    EXPECT_EQ(lines[14], "Terbilang : " + sp(45) + "Total Hrg." + sp(6) + "68.000");
    EXPECT_EQ(lines[18], "Barang diterima baik" + sp(37) + " Tunai Rp." + sp(5) + "100.000");
}
