/*
 * Fixes the exact text that amounts and times get on a receipt, and which time strings are
 * accepted. Each formatting check passes a value, a Regional and usually a mask, then compares the
 * whole string. A default Regional writes '.' before decimals and ',' between thousands. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tunnel/receipt/date_format.h"
#include "tunnel/receipt/number_format.h"

using namespace nt;

namespace {
// The text must parse, because the result is dereferenced at once. Its decimal point is '.'
// whatever Regional the test formats with.
Amount a(const char* t) { return *Amount::parse(t, '.'); }
Regional comma_decimal() {
    Regional r;
    r.decimal_separator = ',';
    r.thousands_separator = '.';
    return r;
}
}  // namespace

TEST(NumberMask, WritesEachMaskAsTheReceiptsUseIt) {
    const Regional en;
    struct Case { const char* value; const char* mask; const char* text; };
    // A mask with only # writes zero as nothing, also when rounding gives zero (0.004); a 0 in the
    // mask keeps the digit. Halves round away from zero, so -2.5 gives -3. The '.' starts the
    // decimals even in "#.###,##", which keeps all of 1.2345, while "#,###,##" has none and rounds
    // 1234.5 to 1,235.
    const Case cases[] = {
        {"1500000", "#,###.##", "1,500,000"}, {"1500.5", "#,###.##", "1,500.5"},
        {"0", "#,###.##", ""},                {"0.5", "#,###.##", ".5"},
        {"-1234.5", "#,###.##", "-1,234.5"},  {"1234.567", "#,###.##", "1,234.57"},
        {"0.005", "#,###.##", ".01"},         {"-0.005", "#,###.##", "-.01"},
        {"0.004", "#,###.##", ""},            {"16830", "#.###,##", "16,830"},
        {"1.2345", "#.###,##", "1.2345"},     {"999.9999", "###,###,###.##", "1,000"},
        {"1234.5678", "###,###,###.###", "1,234.568"}, {"1234.5", "#,###,##", "1,235"},
        {"1234.4", "###", "1234"},            {"0", "###", ""},
        {"0", "##0", "0"},                    {"2.5", "##0", "3"},
        {"-2.5", "##0", "-3"},                {"123", "##0", "123"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_mask(a(c.value), c.mask, en), c.text) << c.value << " " << c.mask;
}

TEST(NumberMask, UsesTheRegionalSeparators) {
    EXPECT_EQ(format_mask(a("1500000.25"), "#,###.##", comma_decimal()), "1.500.000,25");
    EXPECT_EQ(format_general(a("1.5"), comma_decimal()), "1,5");
}

TEST(NumberMask, ExtremesDoNotOverflow) {
    const Regional en;
    // Amount keeps four decimals in an int64_t, so this is -922337203685477.5808. Its magnitude
    // does not fit int64_t, so plain negation would overflow.
    EXPECT_EQ(format_mask(Amount::from_raw(std::numeric_limits<int64_t>::min()), "#,###.##", en),
              "-922,337,203,685,477.58");
    EXPECT_EQ(format_mask(Amount::from_raw(std::numeric_limits<int64_t>::max()), "##0", en), "922337203685478");
}

TEST(GeneralFormat, HasNoGroupingAndNoTrailingZeros) {
    const Regional en;
    EXPECT_EQ(format_general(a("16830"), en), "16830");
    EXPECT_EQ(format_general(a("1.5"), en), "1.5");
    EXPECT_EQ(format_general(a("0"), en), "0");
    EXPECT_EQ(format_general(a("-3.25"), en), "-3.25");
    // Fifteen significant digits at most: exact below that, rounded above it.
    EXPECT_EQ(format_general(a("0.0001"), en), "0.0001");
    EXPECT_EQ(format_general(a("-0.5"), en), "-0.5");
    EXPECT_EQ(format_general(a("1000.2500"), en), "1000.25");
    EXPECT_EQ(format_general(a("99999999999.9999"), en), "99999999999.9999");
    EXPECT_EQ(format_general(a("-99999999999.9999"), en), "-99999999999.9999");
    EXPECT_EQ(format_general(a("100000000000.5"), en), "100000000000.5");
    // Sixteen digits: twelve before the point leave three after it, so .3456 becomes .346.
    EXPECT_EQ(format_general(a("123456789012.3456"), en), "123456789012.346");
    EXPECT_EQ(format_general(Amount::from_raw(std::numeric_limits<int64_t>::max()), en), "922337203685478");
    EXPECT_EQ(format_general(Amount::from_raw(std::numeric_limits<int64_t>::min()), en), "-922337203685478");
    EXPECT_EQ(format_whole(-42), "-42");
}

TEST(DateMask, WritesEachMaskWithTheRegionalSeparators) {
    Regional rg;
    rg.date_separator = '.';
    rg.time_separator = '.';
    rg.month_names[5] = "Juni";
    const LocalTime t{2021, 6, 5, 7, 8, 9};
    // mm means minutes after hh but the month after dd: the same t gives 08 here and 06 below.
    EXPECT_EQ(format_datetime(t, "hh:mm:ss", Regional{}), "07:08:09");
    EXPECT_EQ(format_datetime(t, "hh:mm:ss", rg), "07.08.09");
    EXPECT_EQ(format_datetime(t, " hh:mm:ss", Regional{}), " 07:08:09");
    EXPECT_EQ(format_datetime(t, "hh:mm:ss ", Regional{}), "07:08:09 ");
    EXPECT_EQ(format_datetime(t, "dd/mm/yyyy", rg), "05.06.2021");
    EXPECT_EQ(format_datetime(t, "dd/mm/yy", Regional{}), "05/06/21");
    // '/' and ':' stand for the Regional's separators, but '-' is copied as it is.
    EXPECT_EQ(format_datetime(t, "dd-mm-yyyy", rg), "05-06-2021");
    EXPECT_EQ(format_datetime(t, "dd mmmm yyyy", rg), "05 Juni 2021");
}

TEST(DateMask, ParsesTheReadingTimeOption) {
    const LocalTime t = LocalTime::parse("2024-02-29 23:59:58");
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.second, 58);
    // 2023 has no 29 February, and text after the seconds is refused too.
    for (const char* bad : {"", "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00",
                            "2024-01-01T10:00:00", "2024-01-01 10:00:00x"})
        EXPECT_THROW(LocalTime::parse(bad), std::invalid_argument) << bad;
}
