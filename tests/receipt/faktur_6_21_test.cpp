// "FAKTUR", "FAKTUR6", "FAKTUR6(TANPA PIUTANG BLM BAYAR)" and "FAKTUR21":
// the shared header, the filler rows and the shared totals. Every expected
// line is worked out from the layouts' line formulas.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

using namespace nt;
using namespace nt::test;

namespace {

const std::string kFakturColumns = "No.: Kode/Nama Produk                        :    QTY   :    HARGA  :    JUMLAH";
const std::string kFakturFiller = sp(3) + ": " + sp(40) + ":" + sp(10) + ":" + sp(11) + ":" + sp(5);
const std::string kDiskonColumns = "No.: Kode/Nama Produk               :    QTY   :    HARGA  : DISKON :    JUMLAH";
const std::string kDiskonFiller = sp(3) + ": " + sp(31) + ":" + sp(10) + ":" + sp(11) + ":" + sp(8) + ":" + sp(5);

const std::string kSignatureRule = sp(51) + rule_of(28, '=');
const std::string kFakturSignature = "Dibuat Oleh,       Menyetujui,       Pemeriksa,       Pengirim,       Penerima,";
const Lines kFakturTail = {
    "(          )       (         )       (        )       (       )       (       )",
    "                     AM / GM         Bag. Gudang        Sopir          Customer",
    "",
    "",
    sp(76) + ".",
};

// The words line and the two payment lines of the fixture sale, with the
// footer texts at their left.
Lines fixture_totals(const std::string& footer1 = "", const std::string& footer2 = "") {
    return {
        kFixtureWords + sp(18) + "Jumlah Rp." + sp(6) + "61,500",
        footer1 + sp(55 - static_cast<int>(footer1.size())) + sp(2) + "Tunai  Rp." + sp(5) + "100,000",
        footer2 + sp(55 - static_cast<int>(footer2.size())) + "Kembali  Rp." + sp(6) + "38,500",
    };
}

Lines concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Faktur, RendersTheFixtureSale) {
    const Lines expected = concat({
        shared_header(),
        {kFakturColumns, rule_of(79, '='),
         // L(3) + ": " + L(40, name) + ":" + L(10, " qty unit") + ":" + R(11, harga) + ":" + R(10, subtotal)
         "1  : SABUN MANDI" + sp(29) + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000",
         "2  : BERAS 5KG" + sp(31) + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" + ":" + sp(4) + "58,500"},
        Lines(8, kFakturFiller),
        {rule_of(79, '-')},  // no discount, no tax: no Disc and PPN lines
        fixture_totals(),
        {kSignatureRule, kFakturSignature, "", ""},  // one empty line each for PPN and Disc
        kFakturTail,
    });
    EXPECT_EQ(render_lines(base_job("FAKTUR")), expected);
}

// The item area is padded to ten rows (thirteen on "FAKTUR13"); a longer
// sale runs on and the totals follow the last row directly.
TEST(InvoiceFillerRows, PadTheItemAreaToThePageRows) {
    struct Case {
        std::string name;
        int rows;
        int fillers;
        std::string filler;
        std::string last_row;  // how the last item line starts
    };
    const Case cases[] = {
        {"FAKTUR", 3, 7, kFakturFiller, "3  : "},   {"FAKTUR", 10, 0, kFakturFiller, "10 : "},
        {"FAKTUR", 12, 0, kFakturFiller, "12 : "},  {"FAKTUR6", 3, 7, kDiskonFiller, "3  : "},
        {"FAKTUR21", 9, 1, kDiskonFiller, "9  : "},  {"FAKTUR13", 13, 0, kFakturFiller, "13 : "},
        {"FAKTUR13", 12, 1, kFakturFiller, "12 : "},
    };
    for (const Case& c : cases) {
        const Lines lines = render_lines(with_rows(base_job(c.name), c.rows));
        const auto totals = std::find(lines.begin(), lines.end(), rule_of(79, '-'));
        ASSERT_NE(totals, lines.end()) << c.name;
        const Lines fillers(totals - c.fillers, totals);
        EXPECT_EQ(fillers, Lines(static_cast<size_t>(c.fillers), c.filler)) << c.name << " " << c.rows;
        EXPECT_EQ((totals - c.fillers - 1)->substr(0, 5), c.last_row)
            << c.name << " " << c.rows << ": the last item line comes before the fillers";
    }
}

// A Disc line for a discount, a PPN line for tax; the tail makes up for each
// one left out with an empty line, so the form keeps its height.
TEST(Faktur, DiscountAndTaxLinesAndTheTail) {
    const std::string disc = sp(47) + sp(7) + "Disc (5%) Rp." + sp(7) + "1,000";  // R(20) + R(12)
    const std::string ppn = sp(47) + sp(13) + "PPN Rp." + sp(9) + "500";
    struct Case {
        std::string disc_rupiah;
        std::string tax_rupiah;
        Lines before_words;
        Lines tail_start;
    };
    const Case cases[] = {
        {"0", "0", {}, {"", ""}},
        {"1000", "0", {disc}, {""}},
        {"0", "500", {ppn}, {""}},
        {"1000", "500", {disc, ppn}, {}},
        {"0.004", "0", {}, {"", ""}},  // rounds to zero at two decimals
    };
    for (const Case& c : cases) {
        auto job = base_job("FAKTUR");
        job["disc_persen"] = "5";
        job["disc_rupiah"] = c.disc_rupiah;
        job["tax_rupiah"] = c.tax_rupiah;
        const Lines expected = concat({{rule_of(79, '-')}, c.before_words, fixture_totals(),
                                       {kSignatureRule, kFakturSignature}, c.tail_start, kFakturTail});
        EXPECT_EQ(from_line(render_lines(job), rule_of(79, '-')), expected) << c.disc_rupiah << " " << c.tax_rupiah;
    }
}

// "PENJUALAN CABANG", spelt exactly, switches the column header, the item
// line and the filler row together.
TEST(Faktur, BranchSaleShowsThePurchasePrice) {
    auto job = base_job("FAKTUR");
    job["jenis"] = "PENJUALAN CABANG";
    const Lines lines = render_lines(job);
    const Lines expected = {
        "No.: Kode/Nama Produk             :HARGA BELI:    QTY   :    HARGA  :    JUMLAH",
        rule_of(79, '='),
        // L(3) + ": " + L(29, code/name) + ":" + R(10, harga_beli) + ":" + qty + ":" + harga + ":" + subtotal
        "1  : 8991/SABUN MANDI" + sp(13) + ":" + sp(5) + "1,000" + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" +
            sp(5) + "3,000",
        "2  : 8992/BERAS 5KG" + sp(15) + ":" + sp(4) + "60,000" + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" + ":" +
            sp(4) + "58,500",
        sp(3) + ": " + sp(29) + ":" + sp(10) + ":" + sp(10) + ":" + sp(11) + ":" + sp(5),
    };
    EXPECT_EQ(Lines(lines.begin() + 8, lines.begin() + 13), expected);

    job["jenis"] = "penjualan cabang";
    const Lines plain = render_lines(job);
    EXPECT_EQ(plain, render_lines(base_job("FAKTUR")));
}

// Header line 1 drops the store name's leading blanks, joins "npwp" to it
// and right-aligns the title; line 2 is the address with its line breaks.
TEST(SharedInvoiceHeader, StoreTitleAndAddress) {
    struct Case {
        std::string nama_toko, npwp, jt, alamat_toko;
        Lines expected;  // header lines 1 to 4
    };
    const Case cases[] = {
        {"  TOKO MAJU", "01.234", "14", "Jl. Merdeka 1",
         {"TOKO MAJU01.234" + sp(39) + sp(2) + "FAKTUR PENJUALAN KREDIT", "Jl. Merdeka 1", "", "BANDUNG"}},
        {"TOKO MAJU", "", "0", "", {"TOKO MAJU" + sp(49) + "FAKTUR PENJUALAN CASH", "", "", "BANDUNG"}},
        {"TOKO MAJU", "", "7", "  Jl. Merdeka 1\\n  Blok B",
         {"TOKO MAJU" + sp(47) + "FAKTUR PENJUALAN KREDIT", "Jl. Merdeka 1", "  Blok B", "BANDUNG"}},
        // Only what fits: 54 columns of name and tax number.
        {std::string(50, 'N'), "01.234.567", "0", "Jl. Merdeka 1",
         {std::string(50, 'N') + "01.2" + sp(4) + "FAKTUR PENJUALAN CASH", "Jl. Merdeka 1", "", "BANDUNG"}},
    };
    for (const Case& c : cases) {
        auto job = base_job("FAKTUR");
        job["nama_toko"] = c.nama_toko;
        job["npwp"] = c.npwp;
        job["jt"] = c.jt;
        job["alamat_toko"] = c.alamat_toko;
        const Lines lines = render_lines(job);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), c.expected) << c.nama_toko << "|" << c.alamat_toko;
    }
}

// Long names and texts are cut at their fields; nothing wraps.
TEST(Faktur, LongTextsAreCut) {
    auto job = base_job("FAKTUR");
    job["item"] = {{"8991", std::string(45, 'S'), "LUSIN", "1234567", "1500", "0", "0", "1851850500", "", "0", "1", "",
                    ""}};
    job["operator"] = std::string(30, 'K');
    job["nama_pelanggan"] = std::string(45, 'P');
    job["grandtotal"] = "777777777";
    job["bayar"] = "777777777";
    job["kembali"] = "0";
    job["footer_faktur"] = std::string(60, 'F');
    const Lines lines = render_lines(job);
    // L(40) of "Kasir : " + 30 letters + ", SALES :"; R(39) of "/" + 45 letters keeps "/" + 38.
    EXPECT_EQ(lines[5], "Kasir : " + std::string(30, 'K') + ", " + "/" + std::string(38, 'P'));
    // L(10) of " 1,234,567 LUSIN" is a text and is cut; the amount "1,851,850,500"
    // fits its 10 columns without its grouping.
    EXPECT_EQ(lines[10], "1  : " + std::string(40, 'S') + ": 1,234,567" + ":" + sp(6) + "1,500" + ":" + "1851850500");
    const Lines totals = {
        "Tujuh Ratus Tujuh Puluh Tujuh Juta Tujuh Ratus Tujuh Pulu" "Jumlah Rp." " 777,777,777",
        std::string(55, 'F') + sp(2) + "Tunai  Rp." + " 777,777,777",
        sp(55) + "Kembali  Rp." + sp(12),
    };
    const Lines from_words = from_line(lines, totals[0]);
    ASSERT_GE(from_words.size(), 3u);
    EXPECT_EQ(Lines(from_words.begin(), from_words.begin() + 3), totals);
}

// Two milliard and more are spelt with "Miliar", the words cut at 57 columns;
// "2,147,483,648" fits the 12 columns of the total without its grouping.
TEST(Faktur, HugeGrandTotalKeepsItsDigits) {
    auto job = base_job("FAKTUR");
    job["grandtotal"] = "2147483648";
    const Lines lines = render_lines(job);
    const std::string words = "Dua Miliar Seratus Empat Puluh Tujuh Juta Empat Ratus Del";  // 57 of the words
    EXPECT_NE(std::find(lines.begin(), lines.end(), words + "Jumlah Rp." + sp(2) + "2147483648"), lines.end());
}

// "FAKTUR6" has a DISKON column and prints both footer texts beside the
// payment; "(TANPA PIUTANG BLM BAYAR)" prints neither payment line nor
// "footer_faktur", only "footer_faktur2" as it is.
TEST(Faktur6, DiscountColumnAndPaymentLines) {
    const Lines items = {
        kDiskonColumns,
        rule_of(79, '='),
        // L(3) + ": " + L(31) + ":" + L(10) + ":" + R(11) + ":" + R(8, diskon_rupiah) + ":" + R(10)
        "1  : SABUN MANDI" + sp(20) + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(8) + ":" + sp(5) + "3,000",
        "2  : BERAS 5KG" + sp(22) + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" + ":" + sp(3) + "6,500" + ":" +
            sp(4) + "58,500",
    };
    struct Case {
        std::string name;
        Lines after_words;
    };
    const Case cases[] = {
        {"FAKTUR6", {fixture_totals("Barang diterima baik", "Terima kasih")[1],
                     fixture_totals("Barang diterima baik", "Terima kasih")[2]}},
        {"FAKTUR6(TANPA PIUTANG BLM BAYAR)", {"Terima kasih", ""}},
    };
    for (const Case& c : cases) {
        auto job = base_job(c.name);
        job["footer_faktur"] = "Barang diterima baik";
        job["footer_faktur2"] = "Terima kasih";
        const Lines lines = render_lines(job);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8), shared_header()) << c.name;
        EXPECT_EQ(Lines(lines.begin() + 8, lines.begin() + 12), items) << c.name;
        const Lines expected = concat({Lines(8, kDiskonFiller), {rule_of(79, '-'), fixture_totals()[0]}, c.after_words,
                                       {kSignatureRule, kFakturSignature, "", ""}, kFakturTail});
        EXPECT_EQ(Lines(lines.begin() + 12, lines.end()), expected) << c.name;
    }
}

// "FAKTUR21": the installer beside the number; subtotal, discount, quantity,
// total and the cash/card split instead of Disc, PPN, words and payment.
TEST(Faktur21, InstallerLineAndSplitPayment) {
    struct Case {
        std::string multi_pay;
        std::string cash, card;
    };
    const Case cases[] = {
        {"False", sp(6) + "61,500", sp(12)},  // cash repeats the total, card empty
        {"True", sp(6) + "50,000", sp(6) + "11,500"},
    };
    for (const Case& c : cases) {
        auto job = base_job("FAKTUR21");
        job["nama_spg"] = "ANI";
        job["disc_rupiah"] = "1000";  // shows on the "Diskon " line only
        job["tax_rupiah"] = "500";
        job["multi_pay"] = c.multi_pay;
        job["mp_via1"] = "50000";
        job["mp_via2"] = "11,500";
        job["footer_faktur"] = "Garansi 1 tahun";
        const Lines lines = render_lines(job);
        // L(44, "No. PJ-0001, INSTALER :ANI") + R(35, "Jl. Mawar 2")
        EXPECT_EQ(lines[6], "No. PJ-0001, INSTALER :ANI" + sp(18) + sp(24) + "Jl. Mawar 2");
        EXPECT_EQ(lines[8], kDiskonColumns);
        const Lines expected = {
            rule_of(79, '-'),
            "Garansi 1 tahun" + sp(42) + "  Subtotal" + sp(6) + "61,500",
            sp(57) + "    Diskon" + sp(7) + "1,000",
            "Total Qty : 3" + sp(44) + "    Jumlah" + sp(6) + "61,500",  // 2 + 1 pieces
            sp(57) + "     Tunai" + c.cash,
            sp(57) + "Debit Card" + c.card,
            kSignatureRule,
            "Kasir,             Pemeriksa,              Pengirim,                  Penerima",
            "",
            "",
            "(          )      (          )           (          )               (         )",
            "",
            "",
            "",
            sp(76) + ".",
        };
        EXPECT_EQ(from_line(lines, rule_of(79, '-')), expected) << c.multi_pay;
    }
}

// Amounts the sender writes as free text fail the job, naming the key; the
// split-payment amounts are read only for a split payment.
TEST(Faktur21, UnreadableAmountsNameTheirKey) {
    struct Case {
        std::string key, multi_pay, failure;
    };
    const Case cases[] = {
        {"totalsetelahongkir", "False", "job key \"totalsetelahongkir\": \"12abc\" is not a number"},
        {"mp_via1", "True", "job key \"mp_via1\": \"12abc\" is not a number"},
        {"mp_via2", "True", "job key \"mp_via2\": \"12abc\" is not a number"},
        {"mp_via1", "False", ""},
    };
    for (const Case& c : cases) {
        auto job = base_job("FAKTUR21");
        job["multi_pay"] = c.multi_pay;
        job[c.key] = "12abc";
        EXPECT_EQ(failure_of(job), c.failure) << c.key << " " << c.multi_pay;
    }
}

}  // namespace
