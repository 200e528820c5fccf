#include <gtest/gtest.h>

#include "job_fixture.h"
#include "tunnel/receipt/money_text_notice.h"

using namespace nt;
using namespace nt::test;

// The normaliser's grouping character is "," under a "." decimal point and
// "." under a "," one; it is in place only between groups of three digits.
TEST(MoneyTextNotice, GroupingOutOfPlace) {
    const Regional dot;
    const Regional comma = indonesian_regional();
    struct Case { const char* text; const Regional& rg; bool doubtful; };
    const Case cases[] = {
        {"61500.00", comma, true},    // five digits before, two after
        {"61.500,00", comma, false},
        {"1.500.000", comma, false},
        {"-1.500", comma, false},
        {" 1.500 ", comma, false},
        {"1.5", comma, true},
        {"1.500.00", comma, true},    // the last group is short
        {"1.5000", comma, true},      // and here long
        {".500", comma, true},        // no digit before it
        {"1..500", comma, true},
        {"1,5.000", comma, true},     // among the decimals
        {"61500", comma, false},
        {"12.5@1.5", comma, true},    // before "@", where the normaliser reads
        {"12@1.5", comma, false},     // after it: never read
        {"61500,00", dot, true},
        {"61,500.00", dot, false},
        {"61.50", dot, false},        // "." is the decimal point here
        {"", dot, false},
    };
    for (const Case& c : cases) EXPECT_EQ(grouping_out_of_place(c.text, c.rg), c.doubtful) << c.text;
}

// Under Indonesian settings "61500.00" reads as 6150000: said once for the
// sale, with the first field in full and the others named.
TEST(MoneyTextNotice, RenderedJobCarriesOneNoticeForTheSale) {
    auto job = base_job();
    job["grandtotal"] = "61500.00";
    job["bayar"] = "100000.00";
    job["card_rupiah"] = "5.5";
    job["item"][1][5] = "10.5";  // the percent cell, a Money text too
    Context c;
    c.ctx.regional = indonesian_regional();
    const auto out = render_job(job.dump(), c.ctx);
    ASSERT_TRUE(out);
    const std::vector<std::string> expected = {
        "sale \"PJ-0001\": item row 2, column 5 (\"diskon_persen\") \"10.5\" is read as 105, because the decimal "
        "separator of the regional settings is \",\" and so \".\" groups thousands (setting \"decimal-separator\"); "
        "check the amounts on the receipt; the same for job key \"grandtotal\", job key \"bayar\", "
        "job key \"card_rupiah\""};
    EXPECT_EQ(out->notices, expected);

    // Read as the settings say: a grouped text, a plain one, nothing to say.
    auto clean = base_job();
    clean["grandtotal"] = "61.500";
    const auto plain = render_job(clean.dump(), c.ctx);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->notices.empty());
}
