/*
 * Checks that Amount keeps decimal numbers as 64-bit integers counting ten-thousandths, through
 * parsing, arithmetic and rounding. Bad text makes parse() return no value, while arithmetic that
 * cannot give a result throws JobError.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/job_error.h"

using nt::Amount;
using nt::JobError;

TEST(Amount, ParsesWithTheGivenDecimalSeparator) {
    // raw is the value times 10000: "1500.5" gives 15005000. A fifth decimal is rounded, so
    // "1.00005" (10000.5) becomes 10001.
    struct Case { const char* text; char sep; int64_t raw; };
    const Case cases[] = {
        {"0", '.', 0},          {"1500000", '.', 15000000000},  {"1500.5", '.', 15005000},
        {"1500,5", ',', 15005000}, {"  -12.25 ", '.', -122500}, {"+3", '.', 30000},
        {".5", '.', 5000},      {"2.", '.', 20000},             {"1.00005", '.', 10001},
        {"-1.00005", '.', -10001}, {"1E3", '.', 10000000},      {"2.5e-1", '.', 2500},
        // Around the longest plain shape read in 64 bits: 14 integer and 4 decimal digits.
        {"-99999999999999.9999", '.', -999999999999999999}, {"922337203685477.5807", '.', INT64_MAX},
        {"1.23456", '.', 12346},  {"-0", '.', 0},
    };
    for (const auto& c : cases) {
        auto a = Amount::parse(c.text, c.sep);
        ASSERT_TRUE(a.has_value()) << c.text;
        EXPECT_EQ(a->raw(), c.raw) << c.text;
    }
}

TEST(Amount, RejectsWhatIsNotANumber) {
    for (const char* text : {"", " ", "12a", "1,500.00", "--1", "e5", "1e", "abc", "1 2"})
        EXPECT_FALSE(Amount::parse(text, ',').has_value()) << text;
    EXPECT_FALSE(Amount::parse("1.5", ',').has_value());
    // Twenty digits fit no 64-bit integer, even before scaling.
    EXPECT_FALSE(Amount::parse("99999999999999999999", '.').has_value());
    EXPECT_FALSE(Amount::parse("1e300", '.').has_value());
    // Too small is not an error, unlike too large: the value rounds to zero.
    EXPECT_EQ(Amount::parse("1e-300", '.')->raw(), 0);
}

TEST(Amount, ArithmeticRoundsHalfAwayFromZeroAndReportsOverflow) {
    auto a = [](const char* t) { return *Amount::parse(t, '.'); };
    EXPECT_EQ((a("2") * a("1500")).raw(), a("3000").raw());
    // In raw units 1 * 5000 / 10000 is 0.5, which rounds to 1.
    EXPECT_EQ((a("0.0001") * a("0.5")).raw(), 1);     // 0.00005 rounds up
    EXPECT_EQ((a("-0.0001") * a("0.5")).raw(), -1);   // and away from zero
    EXPECT_EQ((a("10") / a("3")).raw(), 33333);
    EXPECT_EQ((a("20") / a("3")).raw(), 66667);
    EXPECT_EQ(a("2.5").round_to_whole(), 3);
    EXPECT_EQ(a("-2.5").round_to_whole(), -3);
    EXPECT_THROW(a("1") / Amount(), JobError);
    const Amount big = Amount::from_raw(std::numeric_limits<int64_t>::max());
    EXPECT_THROW(big + a("1"), JobError);
    EXPECT_THROW(big * a("2"), JobError);
    // The lowest 64-bit value has no positive counterpart, so negating it overflows.
    EXPECT_THROW(-Amount::from_raw(std::numeric_limits<int64_t>::min()), JobError);
}
