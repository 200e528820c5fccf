// The pre-printed form "CUSTOM NOTA" and the custom-header receipt "CUSTOM".
// Expected lines are worked out from their line formulas for the fixture
// sale (two rows, grand total 61,500, read on 15 June 2024).
#include <gtest/gtest.h>

#include "job_fixture.h"

using namespace nt;
using namespace nt::test;

namespace {

}  // namespace

TEST(CustomNota, RendersTheFixtureSaleOnTheForm) {
    const Lines expected = join({
        {
            sp(71) + "PJ-0001",
            "",
            "",
            sp(67) + "TOKO MAJU",
            sp(67) + "Jl. Merdeka 1",  // address slots 0 and 1
            sp(67) + "Blok B",
            // "jt" 0: the due date is the printing date.
            sp(27) + "15-06-2024 15-06-2024" + sp(19) + "BANDUNG",
            "", "", "",
            // qty, unit, name, price, discount percent (0 writes as nothing), subtotal
            sp(6) + "2" + sp(5) + "PCS" + sp(3) + "SABUN MANDI" + sp(23) + sp(6) + "1,500" + sp(7) + sp(8) + "3,000",
            sp(6) + "1" + sp(5) + "KRG" + sp(3) + "BERAS 5KG" + sp(25) + sp(5) + "65,000" + sp(5) + "10" + sp(7) +
                "58,500",
        },
        repeat(8, ""),  // two rows of ten
        {
            "",
            sp(16) + "61,500" + sp(22) + sp(20),  // subtotal; discount and tax 0 write as nothing
            "",
            sp(78) + "61,500",
            "",
            "",
            sp(71) + "15 June 2024",
        },
    });
    EXPECT_EQ(render_lines(base_job("CUSTOM NOTA")), expected);
}

// Rows fill the form's ten; then one empty line before the totals line.
TEST(CustomNota, FillsTheItemAreaToTenRows) {
    const nlohmann::json row = {"1", "X", "PCS", "1", "10", "0", "0", "10", "", "0", "1", "", ""};
    const std::string row_line = sp(6) + "1" + sp(5) + "PCS" + sp(3) + "X" + sp(33) + sp(9) + "10" + sp(7) + sp(11) + "10";
    const std::string totals = sp(16) + "61,500" + sp(42);
    for (const auto& [rows, fillers] : {std::pair{0, 10}, {4, 6}, {10, 0}, {12, 0}}) {
        auto job = base_job("CUSTOM NOTA");
        job["item"] = nlohmann::json::array();
        for (int i = 0; i < rows; ++i) job["item"].push_back(row);
        const Lines lines = render_lines(job);
        // 10 header lines, the rows, the fillers, one empty line, the totals line.
        const Lines expected_area =
            join({Lines(static_cast<size_t>(rows), row_line), repeat(fillers, ""), {"", totals}});
        ASSERT_GE(lines.size(), 10 + expected_area.size()) << rows;
        EXPECT_EQ(Lines(lines.begin() + 10, lines.begin() + 10 + static_cast<std::ptrdiff_t>(expected_area.size())),
                  expected_area)
            << rows;
    }
}

// Indonesian regional settings: the month name comes from them, and so do
// the separators of the amounts; "jt" days move the due date.
TEST(CustomNota, IndonesianMonthNameSeparatorsAndDueDate) {
    auto job = base_job("CUSTOM NOTA");
    job["jt"] = "14";
    job["disc_rupiah"] = "1000";
    job["tax_rupiah"] = "5591,5";
    Context c;
    c.ctx.regional = indonesian_regional();
    const auto out = render_job(job.dump(), c.ctx);
    ASSERT_TRUE(out);
    const Lines& lines = out->lines;
    ASSERT_EQ(lines.size(), 10u + 2 + 8 + 7);
    EXPECT_EQ(lines[6], sp(27) + "15-06-2024 29-06-2024" + sp(19) + "BANDUNG");  // 15 June + 14 days
    EXPECT_EQ(lines[10], sp(6) + "2" + sp(5) + "PCS" + sp(3) + "SABUN MANDI" + sp(23) + sp(6) + "1.500" + sp(7) +
                             sp(8) + "3.000");
    EXPECT_EQ(lines[21], sp(16) + "61.500" + sp(17) + "1.000" + sp(13) + "5.591,5");
    EXPECT_EQ(lines[23], sp(78) + "61.500");
    EXPECT_EQ(lines[26], sp(71) + "15 Juni 2024");
}

// "jt" is read as a whole number of days after normalising; anything else
// fails the job naming "jt".
TEST(CustomNota, DueDaysFromJt) {
    const std::pair<const char*, const char*> dates[] = {
        {"", "15-06-2024"},        // empty means cash: no days
        {"7", "22-06-2024"},
        {"1,000", "12-03-2027"},   // grouping dropped: 1000 days
        {"-5", "10-06-2024"},
    };
    for (const auto& [jt, due] : dates) {
        auto job = base_job("CUSTOM NOTA");
        job["jt"] = jt;
        const Lines lines = render_lines(job);
        ASSERT_GT(lines.size(), 6u) << jt;
        EXPECT_EQ(lines[6], sp(27) + "15-06-2024 " + due + sp(19) + "BANDUNG") << jt;
    }
    for (const char* jt : {"7.5", "dua", "99999999999"}) {
        auto job = base_job("CUSTOM NOTA");
        job["jt"] = jt;
        EXPECT_NE(failure_of(job).find("job key \"jt\": \"" + std::string(jt) + "\""), std::string::npos) << jt;
    }
}

TEST(Custom, CustomerHeaderAndItemLinesWithoutFooter) {
    auto job = base_job("CUSTOM");
    job["telp_pelanggan"] = "08123";
    const Lines expected = join({
        repeat(6, ""),
        {
            sp(25) + "BUDI" + sp(25) + "08123",
            sp(25) + "BUDI" + sp(25),
            sp(25) + "BUDI" + sp(25),
        },
        repeat(2, ""),
        {
            "1  " + sp(1) + "xxx" + sp(12) + sp(1) + "SABUN MANDI" + sp(29) + sp(1) + " 2 PCS" + sp(4) + sp(1) + sp(6) +
                "1,500" + sp(1) + sp(5) + "3,000",
            "2  " + sp(1) + "xxx" + sp(12) + sp(1) + "BERAS 5KG" + sp(31) + sp(1) + " 1 KRG" + sp(4) + sp(1) + sp(5) +
                "65,000" + sp(1) + sp(4) + "58,500",
        },
    });
    EXPECT_EQ(render_lines(job), expected);
}
