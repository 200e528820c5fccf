// The delivery notes. Every expected line is worked out from the layouts'
// line formulas for the fixture sale ("2 PCS SABUN MANDI", "1 KRG BERAS 5KG")
// with a third row of 1,500 DUS under a 60-character name, so names are cut
// and the quantity total 1503 shows its grouping where a mask asks for it;
// read at 10:30:05 on 15 June 2024.
#include <algorithm>

#include <gtest/gtest.h>

#include "job_fixture.h"

using namespace nt;
using namespace nt::test;

namespace {

const std::string kLongName = "MINYAK GORENG KEMASAN PREMIUM 2 LITER ISI 6 BOTOL PER KARTON";  // 60 characters

nlohmann::json delivery_job(const std::string& name) {
    auto job = base_job(name);
    job["npwp"] = "01.234";
    job["nama_sales"] = "DEDI";
    job["tgljt"] = "2024-06-20";
    job["jt"] = "14";
    job["footer_faktur"] = "Barang diterima baik";
    job["footer_faktur2"] = "Cek sebelum tanda tangan";
    job["item"].push_back({"8993", kLongName, "DUS", "1500", "20000", "0", "0", "30000000", "", "0", "1", "", ""});
    return job;
}


const std::string kFillerSJ = sp(3) + ": " + sp(56) + ":" + sp(6) + ":" + sp(10);
const std::string kFillerSJ2 = sp(13) + ":" + sp(12) + ":" + sp(52);
const std::string kFillerSJ4 = sp(3) + ":" + sp(24) + ":" + sp(4) + ":" + sp(6);
const std::string kFillerSJ3 = sp(3) + ":" + sp(43) + ":" + sp(11) + ":" + sp(11) + ":" + sp(7);
// The footer line of "SURAT JALAN5" before its quantity total.
const std::string kSj5Signatures = "     Penerima                     Hormat kami             Total Qty.";

}  // namespace

TEST(SuratJalan, RendersTheSale) {
    const Lines expected = join({
        {
            "TOKO MAJU01.234" + sp(48) + sp(5) + "SURAT JALAN",  // name and npwp in 63, title in 16
            "Jl. Merdeka 1",
            "Blok B",
            "BANDUNG",
            "Tanggal : 2024-06-152024-06-20" + sp(38) + "Kepada Yth,",
            "Kasir : RINA, SALES :DEDI" + sp(15) + sp(35) + "BUDI",
            "No. PJ-0001" + sp(7) + sp(50) + "Jl. Mawar 2",
            rule_of(79, '='),
            "No.: Kode/Nama Produk                                           QTY :    SATUAN",
            rule_of(79, '='),
            "1  : SABUN MANDI" + sp(45) + ":" + sp(5) + "2" + ":" + sp(7) + "PCS",
            "2  : BERAS 5KG" + sp(47) + ":" + sp(5) + "1" + ":" + sp(7) + "KRG",
            // The name's first 56 characters.
            "3  : MINYAK GORENG KEMASAN PREMIUM 2 LITER ISI 6 BOTOL PER KA" ":" " 1,500" ":" + sp(7) + "DUS",
        },
        repeat(7, kFillerSJ),  // 10 page rows, 3 used
        {
            rule_of(79),
            // 2 + 1 + 1500 with "#.###,##"; the line is 78 columns.
            "Barang diterima baik" + sp(29) + sp(7) + "Total Qty." + sp(7) + "1,503",
            "Cek sebelum tanda tangan" + sp(25),
            "",
            sp(51) + rule_of(28, '='),
            "Dibuat Oleh,       Menyetujui,       Pemeriksa,       Pengirim,       Penerima,",
            "", "", "", "",
            "(          )       (         )       (        )       (       )       (       )",
            "                     AM / GM         Bag. Gudang        Sopir          Customer",
            "",
        },
    });
    EXPECT_EQ(render_lines(delivery_job("SURAT JALAN")), expected);
}

TEST(SuratJalan2, RendersTheSale) {
    const Lines expected = join({
        {
            sp(34) + "SURAT JALAN" + sp(34),
            "",
            "TOKO MAJU01.234" + sp(37) + sp(16) + "Kepada yth,",
            "Jl. Merdeka 1" + sp(39) + sp(23) + "BUDI",
            "Blok B" + sp(46) + sp(17) + "Jl. Mawar 2",  // R(28): 80 columns
            "Tanggal : 2024-06-152024-06-20" + sp(38),
            "Kasir : RINA" + sp(28),
            "No. PJ-0001" + sp(7),
            rule_of(79, '='),
            "         QTY : SATUAN     : KODE/NAMA PRODUK                                   ",
            rule_of(79, '='),
            sp(11) + "2" + " : " + "PCS" + sp(7) + " : " + "8991/SABUN MANDI" + sp(35),
            sp(11) + "1" + " : " + "KRG" + sp(7) + " : " + "8992/BERAS 5KG" + sp(37),
            // Code, "/" and the name cut to 51 characters.
            sp(7) + "1,500" + " : " + "DUS" + sp(7) + " : " + "8993/MINYAK GORENG KEMASAN PREMIUM 2 LITER ISI 6 BO",
        },
        repeat(7, kFillerSJ2),
        {
            rule_of(79),
            // The total in general format: no grouping. The thanks' trailing blank moves to the front.
            sp(2) + "Total 1503" + sp(49) + "** Terima Kasih **",
            "", "", "",
            "Penerima," + sp(11) + sp(47) + "Hormat Kami,",
        },
    });
    EXPECT_EQ(render_lines(delivery_job("SURAT JALAN2")), expected);
}

// A credit sale ("jt" 14) under the cash invoice's header: the title says
// cash all the same, and "tgljt" is not printed.
TEST(SuratJalan4, RendersTheSale) {
    const Lines expected = join({
        {
            "TOKO MAJU" + sp(10) + "FAKTUR PENJUALAN CASH",  // L(19) + L(21) of 21
            "Jl. Merdeka 1",
            "Blok B",
            "Tanggal : 2024-06-15" + sp(9) + "Kepada Yth,",
            "Kasir : RINA, SALES : " + std::string("DEDI") + sp(17),  // 43 columns
            "No. PJ-0001",
            rule_of(40, '='),
            "No.: Kode/Nama Produk" + sp(7) + ":QTY :SATUAN",
            rule_of(40, '='),
            "1  : SABUN MANDI" + sp(12) + ":" + "2" + sp(3) + ":" + sp(3) + "PCS",
            "2  : BERAS 5KG" + sp(14) + ":" + "1" + sp(3) + ":" + sp(3) + "KRG",
            // The name's first 23 characters; the quantity "1,500" fits its 4 columns without its grouping.
            "3  : MINYAK GORENG KEMASAN P" ":" "1500" ":" + sp(3) + "DUS",
        },
        repeat(7, kFillerSJ4),  // 10 page rows, 3 used
        {
            rule_of(40),
            sp(16) + "total QTY" + sp(3) + sp(7) + "1,503",  // 2 + 1 + 1500 with "#.###,##"
            "",
            "Terima Kasih" + sp(28),
            "",
            sp(17) + rule_of(23, '='),
            "Dibuat Oleh," + sp(19) + "Penerima,",
            "", "", "",
            "(" + sp(10) + ")" + sp(19) + "(" + sp(7) + ")",
            sp(32) + "Customer",
        },
    });
    EXPECT_EQ(render_lines(delivery_job("SURAT JALAN4")), expected);
}

// The invoice's header (a credit sale: "jt" 14) and the invoice's totals, with
// the grand total in words beside the quantity total.
TEST(SuratJalan3, RendersTheSale) {
    const Lines expected = join({
        {
            "TOKO MAJU01.234" + sp(39) + "  FAKTUR PENJUALAN KREDIT",
            "Jl. Merdeka 1",
            "Blok B",
            "BANDUNG",
            "Tanggal : 2024-06-152024-06-20" + sp(38) + "Kepada Yth,",
            "Kasir : RINA, SALES :DEDI" + sp(15) + sp(34) + "/BUDI",  // no "kode_pelanggan"
            "No. PJ-0001" + sp(13) + sp(44) + "Jl. Mawar 2",
            rule_of(79, '='),
            "No.: Kode/Nama Produk                          :   SATUAN  :   KET     :   QTY ",
            rule_of(79, '='),
            "1  : SABUN MANDI" + sp(31) + ":PCS" + sp(8) + ":" + sp(11) + ":" + sp(6) + "2",
            "2  : BERAS 5KG" + sp(33) + ":KRG" + sp(8) + ":" + sp(11) + ":" + sp(6) + "1",
            // The name's first 42 characters end with a blank.
            "3  : MINYAK GORENG KEMASAN PREMIUM 2 LITER ISI :DUS" + sp(8) + ":" + sp(11) + ":" + sp(2) + "1,500",
        },
        repeat(7, kFillerSJ3),
        {
            rule_of(79),
            // 61,500 in words (39 characters) in 57; the quantities 2 + 1 + 1,500.
            "Enam Puluh Satu Ribu Lima Ratus  Rupiah" + sp(18) + sp(5) + "Total" + sp(7) + "1,503",
            "Barang diterima baik" + sp(35),
            "Cek sebelum tanda tangan" + sp(31),
            "              Penerima,                        Hormat kami, ",
            "",
        },
        // No PPN and no Disc line: an empty line for each, then four, then the end mark.
        repeat(6, ""),
        {sp(76) + "."},
    });
    EXPECT_EQ(render_lines(delivery_job("SURAT JALAN3")), expected);
}

TEST(SuratJalan3, DiscountAndTaxLinesTakeTheTailsEmptyLines) {
    auto job = delivery_job("SURAT JALAN3");
    job["disc_persen"] = "2.5";
    job["disc_rupiah"] = "1500";
    job["tax_rupiah"] = "6000";
    const Lines lines = render_lines(job);
    const Lines expected = join({
        {
            rule_of(79),
            sp(47) + sp(5) + "Disc (2.5%) Rp." + sp(7) + "1,500",
            sp(47) + sp(13) + "PPN Rp." + sp(7) + "6,000",
            "Enam Puluh Satu Ribu Lima Ratus  Rupiah" + sp(18) + sp(5) + "Total" + sp(7) + "1,503",
            "Barang diterima baik" + sp(35),
            "Cek sebelum tanda tangan" + sp(31),
            "              Penerima,                        Hormat kami, ",
            "",
        },
        repeat(4, ""),
        {sp(76) + "."},
    });
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()), expected);
}

TEST(SuratJalan5, RendersTheSale) {
    const Lines expected = join({
        {
            "TOKO MAJU" + sp(28) + sp(24) + "SURAT JALAN",
            // The first 34-character chunk of the address holds its CR LF, which
            // counts as two of the 72 columns and breaks the line.
            "Jl. Merdeka 1",
            "Blok B" + sp(51),
            "BANDUNG" + sp(30) + sp(24) + "Kepada Yth,",
            sp(37) + sp(31) + "BUDI",
            "TGL   : 2024-06-15" + sp(19) + sp(24) + "Jl. Mawar 2",
            // 14 days after 15 June 2024; "tgljt" itself is not printed.
            "Kasir : RINA" + sp(11) + "JT  : " + "29/06/2024" + sp(17) + "No.TRX : PJ-0001",
            rule_of(72, '='),
            "No.| Kode/Nama Produk                                  | QTY  |   SATUAN",
            rule_of(72, '='),
            "1" + sp(4) + "SABUN MANDI" + sp(40) + "2" + sp(6) + sp(6) + "PCS",
            "2" + sp(4) + "BERAS 5KG" + sp(42) + "1" + sp(6) + sp(6) + "KRG",
            "3" + sp(4) + "MINYAK GORENG KEMASAN PREMIUM 2 LITER ISI 6 BOTOL P" + "1,500" + sp(2) + sp(6) + "DUS",
        },
        repeat(13, ""),  // 16 page rows, 3 used
        {
            rule_of(72),
            kSj5Signatures + "1503",
            sp(72), sp(72), sp(72),
        },
    });
    EXPECT_EQ(render_lines(delivery_job("SURAT JALAN5")), expected);
}

// The item area is padded to the form's page rows; with the rows filling the
// page or more, the footer's rule follows the last item line directly.
TEST(DeliveryNote, FillerRowsPadTheItemArea) {
    struct Case {
        std::string name;
        size_t header_lines;
        int page_rows;
        std::string filler;
        int width;
    };
    const Case cases[] = {
        {"SURAT JALAN", 10, 10, kFillerSJ, 79},
        {"SURAT JALAN2", 11, 10, kFillerSJ2, 79},
        {"SURAT JALAN4", 9, 10, kFillerSJ4, 40},
        {"SURAT JALAN3", 10, 10, kFillerSJ3, 79},
        {"SURAT JALAN5", 10, 16, "", 72},
    };
    const nlohmann::json row = {"1", "X", "PCS", "5", "10", "0", "0", "50", "", "0", "1", "", ""};
    for (const Case& c : cases) {
        for (int rows : {0, 3, c.page_rows - 1, c.page_rows, c.page_rows + 2}) {
            auto job = base_job(c.name);
            job["item"] = nlohmann::json::array();
            for (int i = 0; i < rows; ++i) job["item"].push_back(row);
            const Lines lines = render_lines(job);
            const size_t fillers = static_cast<size_t>(std::max(0, c.page_rows - rows));
            const size_t first_filler = c.header_lines + static_cast<size_t>(rows);
            ASSERT_GT(lines.size(), first_filler + fillers) << c.name << ", " << rows << " rows";
            EXPECT_EQ(Lines(lines.begin() + static_cast<std::ptrdiff_t>(first_filler),
                            lines.begin() + static_cast<std::ptrdiff_t>(first_filler + fillers)),
                      repeat(static_cast<int>(fillers), c.filler))
                << c.name << ", " << rows << " rows";
            EXPECT_EQ(lines[first_filler + fillers], rule_of(c.width)) << c.name << ", " << rows << " rows";
        }
    }
}

// Indonesian separators reach the quantities, the totals and the due date.
// The rows hold 2.5 and 1500, so the total is 1502.5: "1.502,5" with the
// mask, "1502,5" in general format, also in the 4 columns of "SURAT JALAN5",
// which it overflows by two.
TEST(DeliveryNote, IndonesianSeparators) {
    auto job_for = [](const std::string& name) {
        auto job = base_job(name);
        job["tgljt"] = "2024-06-20";
        job["jt"] = "1.000";  // grouped: a thousand days
        job["item"] = {{"8991", "SABUN MANDI", "PCS", "2.5", "1500", "0", "0", "3750", "", "0", "1", "", ""},
                       {"8993", "GULA", "KG", "1500", "10", "0", "0", "15000", "", "0", "1", "", ""}};
        return job;
    };
    struct Case {
        std::string name;
        size_t item_line;
        std::string item;
        size_t total_line;
        std::string total;
    };
    const Case cases[] = {
        {"SURAT JALAN", 10, "1  : SABUN MANDI" + sp(45) + ":" + sp(3) + "2,5" + ":" + sp(7) + "PCS", 21,
         sp(49) + sp(7) + "Total Qty." + sp(5) + "1.502,5"},
        {"SURAT JALAN2", 12, sp(7) + "1.500" + " : " + "KG" + sp(8) + " : " + "8993/GULA" + sp(42), 22,
         sp(0) + "Total 1502,5" + sp(49) + "** Terima Kasih **"},
        {"SURAT JALAN4", 9, "1  : SABUN MANDI" + sp(12) + ":" + "2,5" + sp(1) + ":" + sp(3) + "PCS", 20,
         sp(16) + "total QTY" + sp(3) + sp(5) + "1.502,5"},
        {"SURAT JALAN5", 10, "1" + sp(4) + "SABUN MANDI" + sp(40) + "2,5" + sp(4) + sp(6) + "PCS", 27,
         kSj5Signatures + "1502,5"},
    };
    for (const Case& c : cases) {
        const Lines lines = render_lines_in(job_for(c.name), indonesian_regional());
        ASSERT_GT(lines.size(), c.total_line) << c.name;
        EXPECT_EQ(lines[c.item_line], c.item) << c.name;
        EXPECT_EQ(lines[c.total_line], c.total) << c.name;
    }
    // 1000 days after 15 June 2024 is 12 March 2027, with "-" between the parts.
    const Lines sj5 = render_lines_in(job_for("SURAT JALAN5"), indonesian_regional());
    EXPECT_EQ(sj5[6], "Kasir : RINA" + sp(11) + "JT  : 12-03-2027" + sp(17) + "No.TRX : PJ-0001");
}

// "jt" counts the days only when "tgljt" holds something; an empty "tgljt"
// leaves the field blank and "jt" unread.
TEST(SuratJalan5, DueDateFromThePaymentTerm) {
    struct Case {
        std::string tgljt;
        std::string jt;
        std::string field;
    };
    const Case cases[] = {
        {"2024-06-20", "14", "29/06/2024"},
        {"kapan saja", "0", "15/06/2024"},  // whatever "tgljt" held
        {"2024-06-20", "", "15/06/2024"},   // an empty term normalises to 0 days
        {"2024-06-20", "1,000", "12/03/2027"},
        {"", "14", sp(10)},
        {"", "dua minggu", sp(10)},
    };
    for (const Case& c : cases) {
        auto job = base_job("SURAT JALAN5");
        job["tgljt"] = c.tgljt;
        job["jt"] = c.jt;
        const Lines lines = render_lines(job);
        ASSERT_GT(lines.size(), 6u) << c.tgljt << " / " << c.jt;
        EXPECT_EQ(lines[6], "Kasir : RINA" + sp(11) + "JT  : " + c.field + sp(17) + "No.TRX : PJ-0001")
            << c.tgljt << " / " << c.jt;
    }
}

// A delivery note fails only where its own header reads something: the
// payment term of "SURAT JALAN5", and its store address cut in 34-character
// pieces. Nothing has been written when it fails.
TEST(SuratJalan5, FailuresNameTheCause) {
    struct Case {
        std::string tgljt;
        std::string jt;
        std::string alamat_toko;
        std::string message;
    };
    const std::string long_address(34 * 16 + 1, 'A');  // one line, 17 pieces
    const Case cases[] = {
        {"2024-06-20", "14 hari", "Jl. Merdeka 1", "job key \"jt\": \"14 hari\" is not a whole number of days"},
        {"2024-06-20", "1.5", "Jl. Merdeka 1", "job key \"jt\": \"1.5\" is not a whole number of days"},
        {"2024-06-20", "99999999", "Jl. Merdeka 1",
         "job key \"jt\": \"99999999\" days from the printing date is not a date"},
        {"", "0", long_address, "store address has more than 16 lines"},
    };
    for (const Case& c : cases) {
        auto job = base_job("SURAT JALAN5");
        job["tgljt"] = c.tgljt;
        job["jt"] = c.jt;
        job["alamat_toko"] = c.alamat_toko;
        const auto failure = job_failure(job);
        if (!failure) {
            ADD_FAILURE() << c.message;
            continue;
        }
        EXPECT_EQ(std::string(failure->what()), c.message);
        EXPECT_EQ(failure->lines, Lines{}) << c.message;
    }
}

// The store address in the headers: "SURAT JALAN2" prints the first two
// lines, the second blank for a one-line address; "SURAT JALAN5" prints the
// first 34 characters after the leading blanks.
TEST(DeliveryNote, StoreAddressFields) {
    auto sj2 = base_job("SURAT JALAN2");
    sj2["alamat_toko"] = "Jl. Merdeka 1";
    const Lines lines2 = render_lines(sj2);
    ASSERT_GT(lines2.size(), 4u);
    EXPECT_EQ(lines2[3], "Jl. Merdeka 1" + sp(39) + sp(23) + "BUDI");
    EXPECT_EQ(lines2[4], sp(52) + sp(17) + "Jl. Mawar 2");

    auto sj5 = base_job("SURAT JALAN5");
    sj5["alamat_toko"] = "   Jl. Jendral Sudirman Kav. 52-53 Blok C";
    const Lines lines5 = render_lines(sj5);
    ASSERT_GT(lines5.size(), 2u);
    EXPECT_EQ(lines5[1], "Jl. Jendral Sudirman Kav. 52-53 Bl" + sp(38));
    EXPECT_EQ(lines5[2], "BANDUNG" + sp(30) + sp(24) + "Kepada Yth,");
}
