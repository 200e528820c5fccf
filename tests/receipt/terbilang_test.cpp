/*
 * Checks the conversion of whole amounts to Indonesian words, both the raw words and the finished
 * phrase, over a table of values and then for negative input.
 */
#include <gtest/gtest.h>

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/terbilang.h"

using namespace nt;

TEST(AmountInWords, WorkedValues) {
    struct Case { int32_t n; const char* raw; const char* phrase; };
    // For 20 the raw text ends in a space, and the phrase drops the leading space, capitalises
    // each word and appends " Rupiah", so two spaces stand before it. From 1000000000 up the raw
    // text is empty and only " Rupiah" remains.
    const Case cases[] = {
        {0, " ", " Rupiah"},
        {1, " satu", "Satu Rupiah"},
        {11, " sebelas", "Sebelas Rupiah"},
        {12, " dua belas", "Dua Belas Rupiah"},
        {20, " dua puluh ", "Dua Puluh  Rupiah"},
        {21, " dua puluh satu", "Dua Puluh Satu Rupiah"},
        {100, " seratus ", "Seratus  Rupiah"},
        {110, " seratus sepuluh", "Seratus Sepuluh Rupiah"},
        {1000, " seribu ", "Seribu  Rupiah"},
        {2000, " dua ribu ", "Dua Ribu  Rupiah"},
        {16830, " enam belas ribu delapan ratus tiga puluh ", "Enam Belas Ribu Delapan Ratus Tiga Puluh  Rupiah"},
        {1500000, " satu juta lima ratus  ribu ", "Satu Juta Lima Ratus  Ribu  Rupiah"},
        {999999999, " sembilan ratus sembilan puluh sembilan juta sembilan ratus sembilan puluh sembilan ribu"
                    " sembilan ratus sembilan puluh sembilan",
         "Sembilan Ratus Sembilan Puluh Sembilan Juta Sembilan Ratus Sembilan Puluh Sembilan Ribu Sembilan Ratus"
         " Sembilan Puluh Sembilan Rupiah"},
        {1000000000, "", " Rupiah"},
        {2147483647, "", " Rupiah"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terbilang(c.n), c.raw) << c.n;
        EXPECT_EQ(terbilang_2(c.n), c.phrase) << c.n;
    }
}

// The raw function throws for -1, while the phrase function gives the same " Rupiah" as for zero.
TEST(AmountInWords, NegativeFailsButThePhraseFallsBack) {
    EXPECT_THROW(Terbilang(-1), JobError);
    EXPECT_EQ(terbilang_2(-1), " Rupiah");
    EXPECT_EQ(terbilang_2(INT32_MIN), " Rupiah");
}
