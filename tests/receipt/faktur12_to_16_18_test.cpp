// "FAKTUR12" to "FAKTUR16" and "FAKTUR18": what each one prints differently
// from "FAKTUR". Expected lines are worked out from the layouts' formulas.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

using namespace nt;
using namespace nt::test;

namespace {

const std::string kFakturColumns = "No.: Kode/Nama Produk                        :    QTY   :    HARGA  :    JUMLAH";
const std::string kBranchColumns = "No.: Kode/Nama Produk             :HARGA BELI:    QTY   :    HARGA  :    JUMLAH";
const std::string kFakturFiller = sp(3) + ": " + sp(40) + ":" + sp(10) + ":" + sp(11) + ":" + sp(5);
const std::string kBranchFiller = sp(3) + ": " + sp(29) + ":" + sp(10) + ":" + sp(10) + ":" + sp(11) + ":" + sp(5);
const std::string kSignatureRule = sp(51) + rule_of(28, '=');
const std::string kFakturSignature = "Dibuat Oleh,       Menyetujui,       Pemeriksa,       Pengirim,       Penerima,";

const Lines kFixtureTotals = {
    kFixtureWords + sp(18) + "Jumlah Rp." + sp(6) + "61,500",
    sp(55) + sp(2) + "Tunai  Rp." + sp(5) + "100,000",
    sp(55) + "Kembali  Rp." + sp(6) + "38,500",
};

Lines concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Lines lines_at(const Lines& lines, size_t first, size_t n) {
    return first + n > lines.size() ? Lines() : Lines(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                                      lines.begin() + static_cast<std::ptrdiff_t>(first + n));
}

// Store and customer on the left and right halves; the item code joins the
// name; a Disc line even without a discount; no tail after the signature.
TEST(Faktur12, RendersTheFixtureSale) {
    const Lines expected = concat({
        {
            "TOKO MAJU" + sp(36) + "FAKTUR PENJUALAN" + sp(9),
            "Jl. Merdeka 1-Blok B" + sp(25) + "================",  // the address on one line
            "",
            "Tanggal : 2024-06-15" + sp(25) + sp(34),  // no customer code
            "Kasir : RINA, SALES :" + sp(24) + "BUDI" + sp(30),
            "No. PJ-0001" + sp(34) + "Jl. Mawar 2" + sp(23),
            rule_of(79, '='),
            kFakturColumns,
            rule_of(79, '='),
            // L(3) + ": " + L(40, code + " - " + name) + ":" + qty + ":" + harga + ":" + subtotal
            "1  : 8991 - SABUN MANDI" + sp(22) + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000",
            "2  : 8992 - BERAS 5KG" + sp(24) + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" + ":" + sp(4) + "58,500",
        },
        Lines(8, kFakturFiller),
        {
            rule_of(79, '-'),
            // B(28) + R(20, "QTY : 3") + R(19, "Subtotal.") + R(12, "61,500")
            sp(28) + sp(13) + "QTY : 3" + sp(10) + "Subtotal." + sp(6) + "61,500",
            sp(47) + sp(7) + "Disc (0%) Rp." + sp(12),  // a zero discount writes as nothing
        },
        kFixtureTotals,
        {kSignatureRule, kFakturSignature},
    });
    EXPECT_EQ(render_lines(base_job("FAKTUR12")), expected);
}

// A branch sale switches "FAKTUR12"'s column header and filler rows but not
// its item lines, and "FAKTUR13"'s item lines and filler rows but not its
// column header.
TEST(Faktur12And13, FollowABranchSaleDifferently) {
    const std::string item12 =
        "1  : 8991 - SABUN MANDI" + sp(22) + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000";
    const std::string branch_item = "1  : 8991/SABUN MANDI" + sp(13) + ":" + sp(5) + "1,000" + ": 2 PCS" + sp(4) +
                                    ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000";
    const std::string columns13 = "No.: Nama Barang                             :    QTY   :    HARGA  :    JUMLAH";
    struct Case {
        std::string name;
        size_t columns_at;  // index of the column header line
        Lines expected;     // column header, "=" rule, first item line
        std::string filler;
    };
    const Case cases[] = {
        {"FAKTUR12", 7, {kBranchColumns, rule_of(79, '='), item12}, kBranchFiller},
        {"FAKTUR13", 8, {columns13, rule_of(79, '='), branch_item}, kBranchFiller},
    };
    for (const Case& c : cases) {
        auto job = base_job(c.name);
        job["jenis"] = "PENJUALAN CABANG";
        const Lines lines = render_lines(job);
        EXPECT_EQ(lines_at(lines, c.columns_at, 3), c.expected) << c.name;
        EXPECT_EQ(lines_at(lines, c.columns_at + 4, 1), Lines{c.filler}) << c.name;
    }
}

// Date, customer and telephone on the right; thirteen rows; no words and
// no payment amounts; the customer's and the shop's signatures.
TEST(Faktur13, RendersTheFixtureSale) {
    auto job = base_job("FAKTUR13");
    job["telp_pelanggan"] = "0812";
    job["footer_faktur"] = "Barang diterima baik";
    job["footer_faktur2"] = "Terima kasih";
    const Lines expected = concat({
        {
            "TOKO MAJU" + sp(36) + sp(25),
            "Jl. Merdeka 1",
            "Blok B",
            "BANDUNG",
            sp(40) + "     Tanggal    : 2024-06-15" + sp(11),
            sp(40) + "     Customer   : BUDI" + sp(17),
            "Faktur : PJ-0001" + sp(24) + "     No. HP     : 0812" + sp(17),
            rule_of(79, '='),
            "No.: Nama Barang                             :    QTY   :    HARGA  :    JUMLAH",
            rule_of(79, '='),
            "1  : SABUN MANDI" + sp(29) + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000",
            "2  : BERAS 5KG" + sp(31) + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" + ":" + sp(4) + "58,500",
        },
        Lines(11, kFakturFiller),  // 13 page rows - 2
        {
            rule_of(79, '-'),
            "Barang diterima baik" + sp(37) + sp(4) + "Total." + sp(6) + "61,500",
            "Terima kasih",
            "",
            sp(79),
            "Penerima,                                                           Hormat Kami",
        },
    });
    EXPECT_EQ(render_lines(job), expected);
}

// The quantity in the unit sold and in base units, and the price of one
// unit from the line total.
TEST(Faktur14, ConvertedQuantityAndUnitPrice) {
    struct Case {
        std::string qty, konversi, satuan, subtotal;
        std::string expected;
    };
    const std::string name = "SABUN MANDI" + sp(25);  // L(36)
    const Case cases[] = {
        {"2", "1", "PCS", "3000", "1  : 2 PCS" + sp(8) + ": " + name + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000"},
        {"2", "12", "BOX", "3000", "1  : 2 BOX/24 BOX" + sp(1) + ": " + name + ":" + sp(6) + "1,500" + ":" + sp(5) + "3,000"},
        // 10,000 / 3 = 3,333.3333, written with three decimals.
        {"3", "1", "PCS", "10000", "1  : 3 PCS" + sp(8) + ": " + name + ":" + sp(2) + "3,333.333" + ":" + sp(4) + "10,000"},
        // 1.5 x 0.25 = 0.375 in the general format; "1.5 KG/0.375 KG" is cut at 13.
        {"1.5", "0.25", "KG", "15000", "1  : 1.5 KG/0.375 : " + name + ":" + sp(5) + "10,000" + ":" + sp(4) + "15,000"},
    };
    for (const Case& c : cases) {
        auto job = base_job("FAKTUR14");
        job["item"] = {{"8991", "SABUN MANDI", c.satuan, c.qty, "1500", "0", "0", c.subtotal, "", "0", c.konversi, "", ""}};
        const Lines lines = render_lines(job);
        EXPECT_EQ(lines_at(lines, 8, 3),
                  (Lines{"No.: Banyaknya    : Kode/Nama Produk                    :    HARGA  :    JUMLAH",
                         rule_of(79, '='), c.expected}))
            << c.qty << " x " << c.konversi;
        EXPECT_EQ(lines_at(lines, 11, 1),
                  Lines{"   :              :                                     :           :          "});
    }
}

// Totals and signature as "FAKTUR", then nothing: no tail.
TEST(Faktur14, EndsWithTheSignatureNames) {
    const Lines expected = concat({{rule_of(79, '-')}, kFixtureTotals, {kSignatureRule, kFakturSignature}});
    EXPECT_EQ(from_line(render_lines(base_job("FAKTUR14")), rule_of(79, '-')), expected);
}

// A KET column; the footer texts without payment amounts, its own signature
// line and a taller tail.
TEST(Faktur15, NoteColumnAndFooter) {
    auto job = base_job("FAKTUR15");
    job["item"][0][8] = "BONUS";
    job["footer_faktur"] = "Barang diterima baik";
    job["footer_faktur2"] = "Terima kasih";
    job["tax_rupiah"] = "500";
    const Lines lines = render_lines(job);
    EXPECT_EQ(lines_at(lines, 8, 4),
              (Lines{"No.: Kode/Nama Produk               :   KET     :   QTY :    HARGA  :    JUMLAH", rule_of(79, '='),
                     // L(3) + ": " + L(31, name) + ":" + L(11, note) + ":" + L(7, qty) + ":" + R(11) + ":" + R(10)
                     "1  : SABUN MANDI" + sp(20) + ":BONUS" + sp(6) + ":2" + sp(6) + ":" + sp(6) + "1,500" + ":" +
                         sp(5) + "3,000",
                     "2  : BERAS 5KG" + sp(22) + ":" + sp(11) + ":1" + sp(6) + ":" + sp(5) + "65,000" + ":" + sp(4) +
                         "58,500"}));
    EXPECT_EQ(lines_at(lines, 12, 1), Lines{"   :                                :           :       :           :          "});
    const Lines expected = {
        rule_of(79, '-'),
        sp(47) + sp(13) + "PPN Rp." + sp(9) + "500",
        kFixtureTotals[0],
        "Barang diterima baik" + sp(35),
        "Terima kasih" + sp(43),
        "              Penerima,         Gudang,        Hormat kami, ",
        "",
        "",  // for the Disc line left out (the PPN line printed)
        "", "", "", "",
        sp(76) + ".",
    };
    EXPECT_EQ(from_line(lines, rule_of(79, '-')), expected);
}

// The purchase price under "HRG. BELI" beside the selling price; totals,
// signature and tail as "FAKTUR".
TEST(Faktur16, PurchaseAndSellingPrice) {
    const Lines lines = render_lines(base_job("FAKTUR16"));
    EXPECT_EQ(lines_at(lines, 8, 5),
              (Lines{"No.: Kode/Nama Produk             :HRG. BELI :    QTY   :    HARGA  :    JUMLAH", rule_of(79, '='),
                     "1  : SABUN MANDI" + sp(18) + ":" + sp(5) + "1,000" + ": 2 PCS" + sp(4) + ":" + sp(6) + "1,500" +
                         ":" + sp(5) + "3,000",
                     "2  : BERAS 5KG" + sp(20) + ":" + sp(4) + "60,000" + ": 1 KRG" + sp(4) + ":" + sp(5) + "65,000" +
                         ":" + sp(4) + "58,500",
                     "   :                              :          :          :           :          "}));
    EXPECT_EQ(from_line(lines, rule_of(79, '-')), from_line(render_lines(base_job("FAKTUR")), rule_of(79, '-')));
}

// Quantity first; subtotal, discount, shipping and total; the shipping
// service at the end and five empty lines, no Disc or PPN line.
TEST(Faktur18, RendersASaleWithShipping) {
    auto job = base_job("FAKTUR18");
    job["cagen"] = "TOKOPEDIA";
    job["footer_faktur"] = "Lunas";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "500";
    job["ongkoskirim"] = "15000";
    job["totalsetelahongkir"] = "75,500";
    job["jasakirim"] = "JNE";
    const Lines expected = concat({
        {
            "TOKO MAJU" + sp(36) + sp(25),
            "Jl. Merdeka 1",
            "Blok B",
            "BANDUNG" + sp(52) + "Tanggal : 2024-06-15",
            "                                FAKTUR PENJUALAN",
            "Faktur : PJ-0001" + sp(43) + "Kepada Yth." + sp(9),
            "Beli Via : TOKOPEDIA" + sp(39) + "BUDI" + sp(16),
            "Kasir : RINA" + sp(47) + "Jl. Mawar 2" + sp(9),
            rule_of(79, '='),
            "QTY :                    NAMA BARANG                    :  HARGA   :   TOTAL   ",
            rule_of(79, '='),
            // L(4, qty) + ":" + L(51, name) + ":" + R(10, harga) + ":" + R(11, subtotal)
            "2" + sp(3) + ":SABUN MANDI" + sp(40) + ":" + sp(5) + "1,500" + ":" + sp(6) + "3,000",
            "1" + sp(3) + ":BERAS 5KG" + sp(42) + ":" + sp(4) + "65,000" + ":" + sp(5) + "58,500",
        },
        Lines(8, "    :                                                   :          :           "),
        {
            rule_of(79, '-'),
            "Lunas" + sp(48) + sp(2) + "Sub Total Rp." + sp(5) + "61,500",
            sp(53) + sp(5) + "Diskon Rp." + sp(6) + "1,000",
            sp(53) + "Biaya Kirim Rp." + sp(5) + "15,000",
            sp(53) + sp(6) + "Total Rp." + sp(5) + "75,500",
            "         Customer           Hormat Kami              ==========================",
            sp(53) + "Kirim Via : JNE",
            "", "", "", "", "",
        },
    });
    EXPECT_EQ(render_lines(job), expected);

    job["jasakirim"] = nullptr;
    const Lines lines = render_lines(job);
    EXPECT_EQ(lines[lines.size() - 6], sp(53) + "Kirim Via : ");
}

// Amounts the sender writes as free text fail the job naming their key.
TEST(Faktur18, UnreadableAmountsNameTheirKey) {
    for (const char* key : {"ongkoskirim", "totalsetelahongkir"}) {
        auto job = base_job("FAKTUR18");
        job[key] = "15.000,-";
        EXPECT_EQ(failure_of(job), "job key \"" + std::string(key) + "\": \"15.000,-\" is not a number");
    }
}

}  // namespace
