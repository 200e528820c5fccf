// Amounts wider than their fields, across the families that print them: a
// field whose whole content is one number drops the number's thousands
// separators when that makes it fit, else prints it whole and the line grows;
// a field that joins a number with a label or a unit is a text and is cut.
// Every line is worked out from the layouts' formulas.
#include <algorithm>

#include <gtest/gtest.h>

#include "job_fixture.h"
#include "layout_cases.h"

using namespace nt;
using namespace nt::test;

namespace {

// One row of 1,500 SAK SEMEN at 1,000,000: a line amount, a total, a payment
// of 1,500,000,000 (13 characters; 1500000000 without its grouping is 10).
nlohmann::json milliard_sale(const std::string& template_name) {
    auto job = base_job(template_name);
    job["item"] = {{"8991", "SEMEN", "SAK", "1500", "1000000", "0", "0", "1500000000", "", "0", "1", "", ""}};
    for (const char* key : {"subtotal", "grandtotal", "bayar", "totalsetelahongkir"}) job[key] = "1500000000";
    job["kembali"] = "0";
    return job;
}

// One row of 12,345,678 SAK: a quantity of ten characters, 12345678 without its grouping.
nlohmann::json large_delivery(const std::string& template_name) {
    auto job = base_job(template_name);
    job["item"] = {{"8991", "SEMEN", "SAK", "12345678", "1", "0", "0", "12345678", "", "0", "1", "", ""}};
    return job;
}

struct Case {
    std::string name;
    nlohmann::json job;
    Lines expected;  // each one a whole line of the receipt
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// "Satu Miliar Lima Ratus  Juta  Rupiah": 36 characters.
const std::string kMilliardWords = "Satu Miliar Lima Ratus  Juta  Rupiah";

class LongAmounts : public ::testing::TestWithParam<Case> {};

TEST_P(LongAmounts, KeepTheirDigits) {
    const Case& c = GetParam();
    const Lines lines = render_lines(c.job);
    for (const std::string& line : c.expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.name << ": no line\n[" << line << "]";
}

INSTANTIATE_TEST_SUITE_P(
    TillReceipts, LongAmounts,
    ::testing::Values(
        // B(2) + L(6, qty + satuan) + B(1) + R(10, harga) + B(3) + R(10, line amount); footer R(3) and R(12).
        Case{"STANDART (Template 1)", milliard_sale("STANDART (Template 1)"),
             {"  1,500S" + sp(1) + " 1,000,000" + sp(3) + "1500000000",
              "ITEM :1500" + sp(2) + "Total   :" + sp(2) + "1500000000",
              "@ITEM:  1" + sp(2) + "Bayar   :" + sp(2) + "1500000000"}},
        // L(7, qty + satuan) + B(1) + R(8, harga) + B(1) + R(10, line amount).
        Case{"STANDART (Template 2)", milliard_sale("STANDART (Template 2)"),
             {"1,500SA" + sp(1) + " 1000000" + sp(1) + "1500000000"}},
        // R(9) of the line amount: 10 characters even without grouping, so whole; "ITEM : " + 1500 cut at 10.
        Case{"STANDART (Template 3)", milliard_sale("STANDART (Template 3)"),
             {"SEMEN" + sp(10) + sp(1) + "1,500" + sp(1) + " 1000000" + sp(1) + "1,500,000,000",
              "ITEM : 150" + sp(8) + "TOTAL   :" + "1,500,000,000"}},
        // R(3, qty) + B(1) + L(3, satuan) + B(1) + L(17, name) + B(1) + L(7, harga) + B(1) + R(8, line amount).
        Case{"STANDART (Template 4)", milliard_sale("STANDART (Template 4)"),
             {"1,500 SAK SEMEN" + sp(12) + sp(1) + "1000000" + sp(1) + "1,500,000,000",
              "        Total Qty      Total :" + sp(2) + "1500000000"}},
        // L(3, qty) + R(9, net price) + " :" + R(9, subtotal_item); the boxed total is label + R(12).
        Case{"STANDART (Template 8)", milliard_sale("STANDART (Template 8)"),
             {"SEMEN" + sp(12) + "1,500" + "1,000,000" + " :" + "1,500,000,000",
              sp(17) + "HARGA JUAL:" + sp(2) + "1500000000"}},
        Case{"STANDART (Template 13)", milliard_sale("STANDART (Template 13)"),
             {"1,500 SAK SEMEN" + sp(10) + "1,000,000" + "1500000000",
              "        Total Qty      Total :" + sp(2) + "1500000000"}},
        // " **" + L(4, qty) + B(1) + R(9, harga) + B(2) + R(9, line amount); "QTY:" + R(3) + R(10) + R(11).
        Case{"SMALL", milliard_sale("SMALL"),
             {" **1500 1,000,000  1,500,000,000", "QTY:1500 Total   : 1500000000"}},
        // L(21, qty + satuan + " x " + name) + R(10, harga) + R(10, subtotal_item).
        Case{"MEDIUM", milliard_sale("MEDIUM"),
             {"1,500SAK x SEMEN" + sp(5) + " 1,000,000" + "1500000000",
              "ITEM : 1500" + sp(11) + "Total   :" + " 1500000000"}},
        Case{"NOTA ANDROID", milliard_sale("NOTA ANDROID"),
             {"1  : SEMEN" + sp(25) + ": 1,500 SA:  1,000,000:" + sp(8) + ":  1500000000",
              "Terbilang : " + sp(45) + "Total Hrg." + "  1500000000"}}),
    [](const auto& info) { return numbered_name("Receipt", info.param.name) + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Invoices, LongAmounts,
    ::testing::Values(
        // The words of 1,500,000,000 beside "Jumlah Rp." and R(12) of the total.
        Case{"FAKTUR", milliard_sale("FAKTUR"),
             {"1  : SEMEN" + sp(35) + ": 1,500 SAK:  1,000,000:1500000000",
              kMilliardWords + sp(21) + "Jumlah Rp." + "  1500000000", sp(55) + "  Tunai  Rp." + "  1500000000"}},
        Case{"FAKTUR12", milliard_sale("FAKTUR12"),
             {"1  : 8991 - SEMEN" + sp(28) + ": 1,500 SAK:  1,000,000:1500000000",
              sp(28) + sp(10) + "QTY : 1500" + sp(10) + "Subtotal." + "  1500000000"}},
        Case{"FAKTUR2", milliard_sale("FAKTUR2"),
             {"1  :  1,500 SA: SEMEN" + sp(25) + ":" + sp(9) + ":  1,000,000:1500000000",
              sp(57) + "Jumlah Rp." + "  1500000000"}},
        Case{"FAKTUR7", milliard_sale("FAKTUR7"),
             {"1  : SEMEN" + sp(25) + ": 1,500 SA:  1,000,000:" + sp(8) + ":  1500000000",
              sp(57) + "Total    : " + " 1500000000"}},
        // R(13) holds the whole amount; L(7) of the quantity holds "1,500".
        Case{"FAKTUR9", milliard_sale("FAKTUR9"),
             {"1  :1,500  :SEMEN" + sp(18) + ":  1,000,000:1,500,000,000",
              sp(41) + "Total.:" + "1,500,000,000"}},
        Case{"FAKTUR19", milliard_sale("FAKTUR19"),
             {"1,500SAK   SEMEN" + sp(34) + "  1,000,000" + " 1500000000"}},
        // R(8) of the unit price 1,000,000: 1000000 fits.
        Case{"FAKTUR20", milliard_sale("FAKTUR20"),
             {"1  : SEMEN" + sp(34) + ":1,500:SAK   :" + " 1000000" + ":  1500000000"}},
        Case{"FAKTUR CONT FORM EPSON LX DENGAN LOGO", milliard_sale("FAKTUR CONT FORM EPSON LX DENGAN LOGO"),
             {"1  : 8991/SEMEN" + sp(23) + ": 1,500 SAK:  1,000,000:" + sp(6) + ":1500000000"}},
        Case{"CONT. FORM 1/2 A4", milliard_sale("CONT. FORM 1/2 A4"),
             {"<small>8991/SEMEN" + sp(30) + ":1,500:  1,000,000:1500000000</small>",
              "<small>" + kMilliardWords + sp(11) + "Jumlah Rp." + "  1500000000</small>"}}),
    [](const auto& info) { return numbered_name("Invoice", info.param.name) + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    DeliveryNotes, LongAmounts,
    ::testing::Values(
        // R(6) of "12,345,678": 8 characters without grouping, still too many, so whole.
        Case{"SURAT JALAN", large_delivery("SURAT JALAN"),
             {"1  : SEMEN" + sp(51) + ":" + "12,345,678" + ":" + sp(7) + "SAK",
              sp(49) + sp(7) + "Total Qty." + "  12,345,678"}},
        // "Total " + the quantity joins a label and a number: a text, cut at 12.
        Case{"SURAT JALAN2", large_delivery("SURAT JALAN2"),
             {"  12,345,678 : SAK" + sp(7) + " : 8991/SEMEN" + sp(41), "Total 123456" + sp(49) + "** Terima Kasih **"}},
        Case{"SURAT JALAN3", large_delivery("SURAT JALAN3"),
             {"1  : SEMEN" + sp(37) + ":SAK" + sp(8) + ":" + sp(11) + ":12,345,678",
              "Enam Puluh Satu Ribu Lima Ratus  Rupiah" + sp(18) + sp(5) + "Total" + "  12,345,678"}},
        Case{"SURAT JALAN4", large_delivery("SURAT JALAN4"),
             {"1  : SEMEN" + sp(18) + ":" + "12,345,678" + ":" + sp(3) + "SAK",
              "                total QTY   " + std::string("  12,345,678")}},
        // L(7) of the quantity and R(4) of the total in general format, both whole.
        Case{"SURAT JALAN5", large_delivery("SURAT JALAN5"),
             {"1" + sp(4) + "SEMEN" + sp(46) + "12,345,678" + sp(6) + "SAK",
              "     Penerima                     Hormat kami             Total Qty." + std::string("12345678")}}),
    [](const auto& info) { return numbered_name("DeliveryNote", info.param.name) + std::to_string(info.index); });

}  // namespace
