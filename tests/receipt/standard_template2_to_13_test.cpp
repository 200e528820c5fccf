// The standard till receipts 2 to 8 and 10 to 13. Every expected line is
// worked out from the layout's line formulas for the fixture sale: two rows,
// "2 PCS SABUN MANDI at 1,500" and "1 KRG BERAS 5KG at 65,000" with a 10%
// member discount of 6,500 (subtotal 58,500); grand total 61,500, paid
// 100,000, change 38,500; read at 10:30:05 on 15 June 2024.
#include <algorithm>

#include <gtest/gtest.h>

#include "job_fixture.h"
#include "layout_cases.h"

using namespace nt;
using namespace nt::test;

namespace {

// Builds the expected receipt by copying the four store lines and appending the layout's own
// lines, so a body starts at index 4. Templates 12 and 13 spell out their tops instead: 13 has no
// city line, so these four would not fit it.
Lines store_header_and(const Lines& rest) {
    Lines out = {"TOKO MAJU", "Jl. Merdeka 1", "Blok B", "BANDUNG"};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}


// The last n lines of a receipt (the footer, for the footer tests).
Lines tail(const Lines& lines, size_t n) {
    // When n exceeds the receipt's length the whole receipt comes back, because stepping back past
    // begin() would be undefined; the caller's comparison then fails in the normal way on the
    // differing sizes. For Template 2's 13-line footer block this returns the last 13 lines.
    return n > lines.size() ? lines : Lines(lines.end() - static_cast<std::ptrdiff_t>(n), lines.end());
}


// Gives googletest the suffix for a parameterised test. Suffixes must be unique within a suite and
// hold nothing but letters, digits and underscores, so a layout name with its blanks and
// parentheses cannot serve as it stands.
std::string test_name(const testing::TestParamInfo<Layout>& info) { return numbered_name("Template", info.param.name); }

// Pairs a layout name, passed to base_job, with the complete receipt expected for it. Padding is
// written as sp(n) beside the text so the field widths can be checked by adding: on Template 5,
// sp(8) + "1,500" and sp(7) + "65,000" both fill 13 columns. Trailing blanks are part of the
// comparison. The discounted row shows its gross 65,000 on most layouts, but its net 58,500 on
// Templates 7, 8 and 13. The "3" beside the totals is the quantity 2 + 1, while the "2" on
// Templates 11 and 12 counts rows.
const Layout kFixtureSale[] = {
    {"STANDART (Template 2)", store_header_and({
         "No. Stk : PJ-0001" + sp(6),  // "tgljt" (empty here) follows the number
         "Kasir   : RINA" + sp(29),
         "Nama Ang: BUDI / Cash" + sp(22),
         rule_of(33),
         "8991 SABUN MANDI" + sp(17),
         "2PCS" + sp(3) + " " + sp(3) + "1,500" + " " + sp(5) + "3,000",
         "8992 BERAS 5KG" + sp(19),
         "1KRG" + sp(3) + " " + sp(2) + "65,000" + " " + sp(4) + "65,000",
         "DISC : 10%",
         rule_of(33),
         "Total   : 61,500",
         "Bayar   : 100,000",
         rule_of(33),
         "Kembali : 38,500",
         rule_of(33),
         "TERIMA KASIH",
         "",
         "******** TERIMAKASIH *******",
     })},
    {"STANDART (Template 3)", store_header_and({
         "Kasir: RINA" + sp(4) + " 2024-06-15 10:30:05",
         "No nota: PJ-0001",
         rule_of(40, '='),
         "SABUN MANDI" + sp(4) + " " + " 2PCS" + " " + sp(3) + "1,500" + " " + sp(4) + "3,000",
         "BERAS 5KG" + sp(6) + " " + " 1KRG" + " " + sp(2) + "65,000" + " " + sp(3) + "65,000",
         rule_of(40),
         "ITEM : 3" + sp(2) + sp(8) + "TOTAL   :" + sp(7) + "61,500",
         sp(18) + "TUNAI   :" + sp(6) + "100,000",
         sp(18) + "KEMBALI :" + sp(7) + "38,500",
         rule_of(40),
         "TERIMA KASIH",
     })},
    {"STANDART (Template 4)", store_header_and({
         "PEMBELI: BUDI" + sp(38),
         "KASIR  : RINA" + sp(38),
         "TGL    : 2024-06-15",
         sp(9) + "10:30:05" + sp(7) + "No.PJ-0001" + sp(8),
         rule_of(42, '='),
         "QTY Sat Nama barang       Harga      Jlh",
         rule_of(42, '='),
         // The unit price stands left in its 7 columns.
         "  2 PCS SABUN MANDI" + sp(6) + " " + "1,500" + sp(2) + " " + sp(3) + "3,000",
         "  1 KRG BERAS 5KG" + sp(8) + " " + "65,000" + sp(1) + " " + sp(2) + "65,000",
         "DISC : 10%",
         rule_of(42),
         sp(8) + "Total Qty      Total :" + sp(6) + "61,500",
         sp(8) + "3" + sp(8) + "      Bayar :" + sp(5) + "100,000",
         sp(32) + "----------",
         sp(21) + "Kembali :" + sp(6) + "38,500",
         "TERIMA KASIH",
     })},
    {"STANDART (Template 5)", store_header_and({
         "NO : PJ-0001" + sp(8) + sp(3) + "2024-06-15 10:30:05",
         rule_of(42),
         "SABUN MANDI" + sp(31),
         " **2 PCS" + sp(3) + " x " + sp(8) + "1,500" + sp(2) + sp(8) + "3,000",
         "BERAS 5KG" + sp(33),
         " **1 KRG" + sp(3) + " x " + sp(7) + "65,000" + sp(2) + sp(7) + "65,000",
         rule_of(42),
         sp(21) + "Total   :" + sp(6) + "61,500",
         sp(21) + "Bayar   :" + sp(5) + "100,000",
         sp(21) + "Kmbl    :" + sp(6) + "38,500",
         rule_of(42),
         "TERIMA KASIH",
         "", "", "", "", "",
     })},
    {"STANDART (Template 6)", store_header_and({
         "PEMBELI: BUDI" + sp(38),
         "KASIR  : RINA" + sp(38),
         "TGL    : 2024-06-15",
         sp(6) + "10:30:05" + sp(7) + "No.PJ-0001" + sp(8),
         rule_of(39, '='),
         "QTY Sat Nama barang                 Jlh",
         rule_of(39, '='),
         "  2 PCS SABUN MANDI" + sp(5) + sp(2) + sp(8) + "3,000",
         "  1 KRG BERAS 5KG" + sp(7) + sp(2) + sp(7) + "65,000",
         "DISC : 10%",
         rule_of(39),
         sp(5) + "Total Qty      Total :" + sp(6) + "61,500",
         sp(5) + "3" + sp(8) + "      Bayar :" + sp(5) + "100,000",
         sp(29) + "----------",
         sp(19) + "Kembali:" + sp(6) + "38,500",
     })},
    {"STANDART (Template 7)", store_header_and({
         rule_of(40, '='),
         "Tgl   : 2024-06-15" + sp(5) + "Jam  : 10:30:05" + sp(2),
         "Stroke: PJ-0001" + sp(8) + "Kasir: RINA" + sp(6),
         rule_of(40, '='),
         "2" + sp(3) + "SABUN MANDI" + sp(13) + sp(7) + "3,000",
         "1" + sp(3) + "BERAS 5KG" + sp(15) + sp(6) + "58,500",
         "",
         sp(20) + "Total   :" + sp(5) + "61,500",
         sp(20) + "Tunai   :" + sp(4) + "100,000",
         sp(20) + "Kembali :" + sp(5) + "38,500",
         rule_of(40),
         "TERIMA KASIH",
         rule_of(40),
         "", "", "", "", "",
     })},
    {"STANDART (Template 8)", store_header_and({
         "RINA PJ-0001" + sp(8) + sp(3) + "15/06/24 10:30:05",
         rule_of(40, '='),
         // Net unit price: 3,000 / 2 and 58,500 / 1.
         "SABUN MANDI" + sp(6) + "2  " + sp(4) + "1,500" + " :" + sp(4) + "3,000",
         "BERAS 5KG" + sp(8) + "1  " + sp(3) + "58,500" + " :" + sp(3) + "58,500",
         sp(23) + "DISKON" + " :" + sp(4) + "(10%)",
         sp(17) + rule_of(23),
         sp(17) + "HARGA JUAL:" + sp(6) + "61,500",
         sp(17) + rule_of(23),
         sp(17) + "TUNAI     :" + sp(5) + "100,000",
         sp(17) + "ANDA HEMAT:" + sp(7) + "6,500",  // "disc_rupiah" 0 + the row's 6,500
         sp(17) + "KEMBALI   :" + sp(6) + "38,500",
         sp(10) + rule_of(30),
         "TERIMA KASIH",
     })},
    {"STANDART (Template 10)", store_header_and({
         "",
         "PEMBELI: BUDI" + sp(38),
         "KASIR  : RINA" + sp(38),
         "TGL    : 2024-06-15 10:30:05",
         rule_of(51, '='),
         "QTY Sat Nama Barang              Harga       JUMLAH",
         rule_of(51, '='),
         "  2 PCS SABUN MANDI" + sp(6) + " " + sp(7) + "1,500" + " " + sp(7) + "3,000",
         "  1 KRG BERAS 5KG" + sp(8) + " " + sp(6) + "65,000" + " " + sp(6) + "65,000",
         "DISC : 10%",
         rule_of(51),
         sp(16) + "Total Qty      Total :" + sp(7) + "61,500",
         sp(16) + "3" + sp(8) + sp(13) + "-------------",
         "TERIMA KASIH",  // no paid amount and no change
     })},
    {"STANDART (Template 11)", store_header_and({
         "",
         "PEMBELI: BUDI" + sp(38),
         "KASIR  : RINA" + sp(38),
         "TGL    : 2024-06-15" + sp(15) + "JAM : 10:30:05",
         rule_of(48, '='),
         "QTY Sat Nama Barang            Harga      JUMLAH",
         rule_of(48, '='),
         "  2 PCS SABUN MANDI" + sp(6) + " " + sp(5) + "1,500" + " " + sp(6) + "3,000",
         "  1 KRG BERAS 5KG" + sp(8) + " " + sp(4) + "65,000" + " " + sp(5) + "65,000",
         "DISC : 10%",
         rule_of(48),
         "Total Item   Total Qty      Total :" + sp(7) + "61,500",
         "2" + sp(4) + sp(8) + "3" + sp(8) + sp(13) + "-------------",
         sp(29) + "Bayar:" + sp(6) + "100,000",
         sp(25) + "Kembalian:" + sp(7) + "38,500",
         "",
         "TERIMA KASIH",
     })},
    {"STANDART (Template 12)", {
         "TOKO MAJU",
         "Jl. Merdeka 1",
         "Blok B",
         "BANDUNG",
         "KEPADA : BUDI",
         "ALAMAT : Jl. Mawar 2",
         "RINA",
         "PJ-0001" + sp(9) + "2024-06-15" + sp(4) + "10:30:05",
         rule_of(39),
         sp(4) + "2 PCS SABUN MANDI" + sp(5) + " " + sp(7) + "3,000",
         sp(4) + "1 KRG BERAS 5KG" + sp(7) + " " + sp(6) + "65,000",
         rule_of(39),
         sp(19) + "Total :" + sp(7) + "61,500",
         "3" + sp(7) + "Qty        Bayar :" + sp(6) + "100,000",
         "2" + sp(7) + "Item     Kembali :" + sp(7) + "38,500",
         rule_of(39),
     }},
    {"STANDART (Template 13)", {
         "TOKO MAJU",
         "Jl. Merdeka 1",
         "Blok B",  // no city line
         "PEMBELI: BUDI",
         "KASIR  : RINA",
         "TGL    : 2024-06-15     No.PJ-0001",
         rule_of(42, '='),
         "  2 PCS SABUN MANDI" + sp(4) + sp(4) + "1,500" + sp(5) + "3,000",
         "",
         "  1 KRG BERAS 5KG" + sp(6) + sp(3) + "65,000" + sp(4) + "58,500",
         "",
         "", "", "", "", "", "", "", "", "", "", "", "",  // six missing rows of eight, two lines each
         "",
         rule_of(42),
         sp(8) + "Total Qty      Total :" + sp(6) + "61,500",
         sp(22) + "Kurang :" + sp(12),  // "totalpiutang" 0 writes as nothing
         sp(32) + "----------",
         sp(15) + "Total Seluruh :" + sp(6) + "61,500",
         sp(23) + "Bayar :" + sp(5) + "100,000",
         sp(21) + "Kembali :" + sp(6) + "38,500",
     }},
};

}  // namespace

// Carries one Layout per test through GetParam(). It needs no set-up because the test builds a
// fresh job from the layout's name, so one layout's run leaves nothing behind for the next.
class StandardReceipt : public testing::TestWithParam<Layout> {};

TEST_P(StandardReceipt, RendersTheFixtureSale) {
    // Compares the full list of lines, so a missing line, an extra blank line at the end or a
    // single blank too many within a line fails the layout.
    EXPECT_EQ(render_lines(base_job(GetParam().name)), GetParam().expected);
}

// A TEST_P runs nothing until its suite is instantiated. Each row of kFixtureSale becomes a test
// of its own here, so a layout added to the table is covered without further code.
INSTANTIATE_TEST_SUITE_P(FixtureSale, StandardReceipt, testing::ValuesIn(kFixtureSale), test_name);

// With a transaction discount, tax, card payment and a negative rounding:
// the footers that have them show Subtotal, Disc., PPN and the rounding line
// (a rounding other than 0 counts, except on Template 5, which wants above 0).
namespace {
// Holds the end of the receipt, from the rule under the items to the last line; the number of
// lines in a block also decides how many are compared, so the five empty lines of Template 5 must
// stay. The total remains 61,500 although 61,500 - 1,000 + 500 - 100 would be 60,900: the footer
// prints the job's amounts and does not work them out again. Among these layouts the card amount
// appears on Template 5 alone, and Template 10 shows neither payment nor change.
const Layout kFooterBlocks[] = {
    {"STANDART (Template 2)", {
         rule_of(33),
         "Subtotal: 61,500",
         "Disc.   : 1,000",
         "PPN.    : 500",
         "Pembltn : -100",
         "Total   : 61,500",
         "Bayar   : 100,000",
         rule_of(33),
         "Kembali : 38,500",
         rule_of(33),
         "TERIMA KASIH",
         "",
         "******** TERIMAKASIH *******",
     }},
    {"STANDART (Template 3)", {
         rule_of(40),
         sp(18) + "Subtotal:" + sp(7) + "61,500",
         sp(18) + "Disc.   :" + sp(8) + "1,000",
         sp(18) + "PPN     :" + sp(10) + "500",
         sp(18) + "PEMB.   :" + sp(9) + "-100",
         "ITEM : 3" + sp(10) + "TOTAL   :" + sp(7) + "61,500",
         sp(18) + "TUNAI   :" + sp(6) + "100,000",
         sp(18) + "KEMBALI :" + sp(7) + "38,500",
         rule_of(40),
         "TERIMA KASIH",
     }},
    {"STANDART (Template 4)", {
         rule_of(42),
         sp(21) + "Subtotal:" + sp(6) + "61,500",
         sp(24) + "Disc :" + sp(7) + "1,000",
         sp(25) + "PPN :" + sp(9) + "500",
         sp(18) + "Pembulatan :" + sp(9) + "-100",
         sp(8) + "Total Qty      Total :" + sp(6) + "61,500",
         sp(8) + "3" + sp(8) + "      Bayar :" + sp(5) + "100,000",
         sp(32) + "----------",
         sp(21) + "Kembali :" + sp(6) + "38,500",
         "TERIMA KASIH",
     }},
    {"STANDART (Template 5)", {
         rule_of(42),
         sp(21) + "Subtotal:" + sp(6) + "61,500",
         sp(21) + "Disc.   :" + sp(7) + "1,000",
         sp(21) + "PPN.    :" + sp(9) + "500",
         sp(21) + "Card.   :" + sp(6) + "20,000",
         // -100 is not above 0: no rounding line.
         sp(21) + "Total   :" + sp(6) + "61,500",
         sp(21) + "Bayar   :" + sp(5) + "100,000",
         sp(21) + "Kmbl    :" + sp(6) + "38,500",
         rule_of(42),
         "TERIMA KASIH",
         "", "", "", "", "",
     }},
    {"STANDART (Template 10)", {
         rule_of(51),
         sp(29) + "Subtotal:" + sp(7) + "61,500",
         sp(32) + "Disc :" + sp(8) + "1,000",
         sp(33) + "PPN :" + sp(10) + "500",
         sp(26) + "Pembulatan :" + sp(9) + "-100",
         sp(16) + "Total Qty      Total :" + sp(7) + "61,500",
         sp(16) + "3" + sp(8) + sp(13) + "-------------",
         "TERIMA KASIH",
     }},
    {"STANDART (Template 11)", {
         rule_of(48),
         sp(26) + "Subtotal:" + sp(7) + "61,500",
         sp(29) + "Disc :" + sp(8) + "1,000",
         sp(30) + "PPN :" + sp(10) + "500",
         sp(23) + "Pembulatan :" + sp(9) + "-100",
         "Total Item   Total Qty      Total :" + sp(7) + "61,500",
         "2" + sp(4) + sp(8) + "3" + sp(8) + sp(13) + "-------------",
         sp(29) + "Bayar:" + sp(6) + "100,000",
         sp(25) + "Kembalian:" + sp(7) + "38,500",
         "",
         "TERIMA KASIH",
     }},
};
}  // namespace

// Kept apart from StandardReceipt because a TEST_P runs for every instantiation of its suite. In
// one shared class, the footer test would also run against the whole receipts of kFixtureSale, and
// the plain sale against the footer blocks.
class StandardFooter : public testing::TestWithParam<Layout> {};

TEST_P(StandardFooter, ShowsDiscountTaxCardAndRounding) {
    auto job = base_job(GetParam().name);
    // These four overrides are made on top of the fixture sale, as strings like the job's other
    // amounts. Subtotal, paid amount and change keep their fixture values.
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "500";
    job["card_rupiah"] = "20000";
    // A negative value separates the two conditions for the rounding line: -100 differs from 0, so
    // the line is printed on the layouts that test for that, but it is not above 0, so Template 5
    // leaves it out.
    job["pembulatan"] = "-100";
    // The block begins with the rule under the items, which fixes its upper edge: one footer line
    // too many would push that rule out of the tail, and one too few would bring in an item line
    // above it.
    EXPECT_EQ(tail(render_lines(job), GetParam().expected.size()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FooterBlocks, StandardFooter, testing::ValuesIn(kFooterBlocks), test_name);

// The other half of Template 5's rounding condition, which the footer blocks cover with -100: a
// value above 0 does bring the line.
TEST(StandardTemplate5, PrintsAPositiveRoundingAsAPlainNumber) {
    auto job = base_job("STANDART (Template 5)");
    // Above a thousand and with a fraction, so that a grouping mask would show itself by a comma.
    // "1234.5" and "61,500" are both six characters and end in the same column.
    job["pembulatan"] = "1234.5";
    const Lines lines = render_lines(job);
    const Lines expected = {
        rule_of(42),
        sp(21) + "Pemb.   :" + sp(6) + "1234.5",  // general format: no grouping
        sp(21) + "Total   :" + sp(6) + "61,500",
    };
    // Ten lines come before the slice: four store lines, the number line, a rule and two lines for
    // each of the two rows. Index 10 is then the rule, 11 the rounding and 12 the total, which
    // also shows that no Subtotal line stands between them when there is no discount or tax.
    EXPECT_EQ(Lines(lines.begin() + 10, lines.begin() + 13), expected);
}

TEST(StandardTemplate2, PrintsTheDueDateAndPaymentTerms) {
    auto job = base_job("STANDART (Template 2)");
    // The due date agrees with the term, 15 June plus 7 days, and is printed as the job holds it,
    // right after the number's 13 columns ("PJ-0001" and six blanks).
    job["tgljt"] = "2024-06-22";
    job["jt"] = "7";
    const Lines lines = render_lines(job);
    EXPECT_EQ(lines[4], "No. Stk : PJ-0001" + sp(6) + "2024-06-22");
    // A term of 7 days is written as one week where the fixture sale has "Cash". The line stays 43
    // columns wide: the text grows from 21 to 25 characters and the padding shrinks from 22 to 18.
    EXPECT_EQ(lines[6], "Nama Ang: BUDI / 1 Minggu" + sp(18));
}

// A row without a discount amount saves nothing, even when its subtotal is
// below qty x harga; the net unit price keeps four decimals before it is
// written with two; the transaction discount joins the saving; tax adds the
// DPP line.
TEST(StandardTemplate8, NetPriceSavingAndTax) {
    auto job = base_job("STANDART (Template 8)");
    // Quantity 3 at 4,000 makes 12,000, but the row's subtotal is 10,000. The gap of 2,000 is
    // there to show that the saving is not derived from it, and the division by 3 gives a unit
    // price that does not come out even.
    job["item"].push_back({"8993", "GULA 1KG", "PCS", "3", "4000", "0", "0", "10000", "", "0", "1", "", ""});
    job["disc_rupiah"] = "1000";
    // Tax and "totaldpp" add up to the grand total, 5,591 + 55,909 = 61,500. A tax other than 0
    // brings the "+PPN" line and a second 30-column rule beneath it.
    job["tax_rupiah"] = "5591";
    job["totaldpp"] = "55909";
    // The rows now add up to 71,500, yet the sale price stays 61,500, since it comes from the job
    // and is not summed from the rows. An item line is 40 columns: name 17, quantity 3, price 9, "
    // :" 2 and amount 9, so "3,333.33" leaves one blank in its field.
    const Lines expected = store_header_and({
        "RINA PJ-0001" + sp(8) + sp(3) + "15/06/24 10:30:05",
        rule_of(40, '='),
        "SABUN MANDI" + sp(6) + "2  " + sp(4) + "1,500" + " :" + sp(4) + "3,000",
        "BERAS 5KG" + sp(8) + "1  " + sp(3) + "58,500" + " :" + sp(3) + "58,500",
        sp(23) + "DISKON" + " :" + sp(4) + "(10%)",
        "GULA 1KG" + sp(9) + "3  " + sp(1) + "3,333.33" + " :" + sp(3) + "10,000",  // 10,000 / 3
        sp(17) + rule_of(23),
        sp(17) + "HARGA JUAL:" + sp(6) + "61,500",
        sp(17) + rule_of(23),
        sp(17) + "TUNAI     :" + sp(5) + "100,000",
        sp(17) + "ANDA HEMAT:" + sp(7) + "7,500",  // 1,000 + 6,500; GULA's 2,000 does not count
        sp(17) + "KEMBALI   :" + sp(6) + "38,500",
        sp(10) + rule_of(30),
        "+PPN :DPP = 55,909 PPN (5,591)" + sp(10),
        sp(10) + rule_of(30),
        "TERIMA KASIH",
    });
    EXPECT_EQ(render_lines(job), expected);
}

TEST(StandardTemplate8, NoSavingNoSavingLine) {
    auto job = base_job("STANDART (Template 8)");
    // Replaces the whole item list, which removes the discounted row and its 6,500. The remaining
    // row costs 2 x 1,500 = 3,000 with no discount, and the 1000 in its tenth field must not be
    // taken for a saving.
    job["item"] = {{"8991", "SABUN MANDI", "PCS", "2", "1500", "0", "0", "3000", "", "1000", "1", "", ""}};
    const Lines lines = render_lines(job);
    // Searches inside the lines because the label stands after 17 blanks; comparing whole lines
    // would miss it.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("ANDA HEMAT") != std::string::npos; }));
}

// Template 8 divides a row's subtotal by its quantity to get the net unit price, so a quantity of
// 0 has no price to print and has to end the job with an error.
TEST(StandardTemplate8, ZeroQuantityFailsTheJob) {
    auto job = base_job("STANDART (Template 8)");
    // Field 3 of a row is the quantity. The index 1 counts from 0 while the message counts rows
    // from 1, hence "item row 2" below.
    job["item"][1][3] = "0";
    Context c;
    try {
        render_job(job.dump(), c.ctx);
        // Reached when render_job returns without throwing. An exception of another type is not
        // caught here, and googletest reports it as a failure of the test.
        FAIL() << "a row with qty 0 must fail the job";
    } catch (const JobFailure& e) {
        // what() returns a C string, so the text is compared with STREQ; EXPECT_EQ would compare
        // the two pointers.
        EXPECT_STREQ(e.what(), "item row 2: \"qty\" is zero");
        // Header and the first row stay for the window; the failing row wrote nothing.
        EXPECT_EQ(e.lines.back(), "SABUN MANDI" + sp(6) + "2  " + sp(4) + "1,500" + " :" + sp(4) + "3,000");
    }
}

// The item area takes the room of eight rows, two lines each, then one
// empty line before the rule; more rows add nothing.
TEST(StandardTemplate13, FillsTheItemAreaToEightRows) {
    const nlohmann::json row = {"1", "X", "PCS", "1", "10", "0", "0", "10", "", "0", "1", "", ""};
    // Pairs a number of rows with the empty lines expected between the last row's own two lines
    // and the rule. Three rows leave five of the eight unused, 2 * 5 + 1 = 11; eight and nine rows
    // leave just the closing one. The rule therefore stands at index 24 for both three and eight
    // rows (13 + 11 and 23 + 1), and moves down to 26 for nine.
    for (const auto& [rows, empty_before_rule] : {std::pair{3, 2 * 5 + 1}, {8, 1}, {9, 1}}) {
        auto job = base_job("STANDART (Template 13)");
        job["item"] = nlohmann::json::array();
        for (int i = 0; i < rows; ++i) job["item"].push_back(row);
        const Lines lines = render_lines(job);
        // 7 header lines, then each row's line and its empty line.
        const size_t after_rows = 7 + 2 * static_cast<size_t>(rows);
        // Stops this test before the indexing below if the receipt is too short to hold the rule
        // at after_rows + empty_before_rule.
        ASSERT_GT(lines.size(), after_rows + static_cast<size_t>(empty_before_rule));
        // after_rows - 2 is the last row's item line and after_rows - 1 its empty line. With nine
        // rows this shows that the ninth is still printed and not cut off at eight.
        EXPECT_EQ(lines[after_rows - 2], "  1 PCS X" + sp(14) + sp(7) + "10" + sp(8) + "10") << rows;
        // Takes one line more than the empty ones, so the rule is part of the comparison: an empty
        // line too many or too few puts it in the wrong place.
        EXPECT_EQ(Lines(lines.begin() + static_cast<std::ptrdiff_t>(after_rows),
                        lines.begin() + static_cast<std::ptrdiff_t>(after_rows) + empty_before_rule + 1),
                  [&] {
                      // Round brackets make this a count of empty strings; the rule is then added
                      // as the last line.
                      Lines l(static_cast<size_t>(empty_before_rule), "");
                      l.push_back(rule_of(42));
                      return l;
                  }())
            << rows;
    }
}

// Templates 12 and 13 write the store lines themselves: no "npwp2". On 13 a
// second address line is printed only when it holds something.
TEST(StandardBareHeader, NoTaxNumberAndOnlyUsedAddressLines) {
    auto job12 = base_job("STANDART (Template 12)");
    // A tax number is set so that its absence means something. Printed among the store lines, it
    // would displace one of the four compared below.
    job12["npwp2"] = "01.234.567.8-901.000";
    const Lines lines12 = render_lines(job12);
    EXPECT_EQ(Lines(lines12.begin(), lines12.begin() + 4),
              (Lines{"TOKO MAJU", "Jl. Merdeka 1", "Blok B", "BANDUNG"}));

    auto job13 = base_job("STANDART (Template 13)");
    job13["npwp2"] = "01.234.567.8-901.000";
    // Replaces the fixture's two-line address with a single line. The customer line then follows
    // directly as the third line: no blank line is kept for the unused address line, and no city
    // is printed.
    job13["alamat_toko"] = "Jl. Merdeka 1";
    const Lines lines13 = render_lines(job13);
    EXPECT_EQ(Lines(lines13.begin(), lines13.begin() + 3), (Lines{"TOKO MAJU", "Jl. Merdeka 1", "PEMBELI: BUDI"}));
}

TEST(StandardTemplate13, UnreadableReceivableFailsTheJob) {
    auto job = base_job("STANDART (Template 13)");
    // Template 13 writes the receivable on its "Kurang" line, where 0 comes out blank. Text that
    // is not a number must not end up as the same blank, so the job fails.
    job["totalpiutang"] = "banyak";
    Context c;
    try {
        render_job(job.dump(), c.ctx);
        FAIL() << "an unreadable receivable must fail the job";
    } catch (const JobFailure& e) {
        // The message names the job key and quotes the value as it was given, which lets the
        // sender find the field at fault.
        EXPECT_STREQ(e.what(), "job key \"totalpiutang\": \"banyak\" is not a number");
    }
}
