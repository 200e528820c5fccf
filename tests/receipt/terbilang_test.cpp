/*
 * Checks the two functions that spell a whole number in Indonesian words. Terbilang gives the bare
 * lower-case words with their spacing, and terbilang_2 gives the same words capitalised and
 * followed by " Rupiah". Two tables put each number through the functions, the first up to 999 999
 * 999 and the second from one milliard to the 64-bit limit. The last test goes below zero, where
 * the two part ways: one throws, the other still returns a phrase.
 */
#include <gtest/gtest.h>

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/terbilang.h"

using namespace nt;

TEST(AmountInWords, WorkedValues) {
    struct Case { int64_t n; const char* raw; const char* phrase; };
    // The spaces are part of the expected text. Words carry a leading space, and a rest of zero
    // leaves one trailing space, so 20 is " dua puluh ". The phrase drops the leading space but
    // keeps the trailing one in front of " Rupiah", hence the two spaces in "Dua Puluh  Rupiah";
    // for 0 only " Rupiah" remains.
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terbilang(c.n), c.raw) << c.n;
        EXPECT_EQ(terbilang_2(c.n), c.phrase) << c.n;
    }
}

// From one milliard on, as " juta" does: the words of n div 10^9 and
// " miliar", from 10^12 on those of n div 10^12 and " triliun", then the rest.
TEST(AmountInWords, MiliarAndTriliun) {
    const std::string nines = " sembilan ratus sembilan puluh sembilan";
    const std::string nine_nines = nines + " juta" + nines + " ribu" + nines;  // 999 999 999
    // An empty phrase means that only the raw words are compared for that number.
    struct Case { int64_t n; std::string raw; std::string phrase; };
    // A group of zeros adds no words: 2 000 001 000 000 goes from triliun straight to juta.
    const Case cases[] = {
        {1'000'000'000, " satu miliar ", "Satu Miliar  Rupiah"},
        {1'500'000'000, " satu miliar lima ratus  juta ", "Satu Miliar Lima Ratus  Juta  Rupiah"},
        {2'147'483'647,
         " dua miliar seratus empat puluh tujuh juta empat ratus delapan puluh tiga ribu enam ratus empat puluh tujuh",
         "Dua Miliar Seratus Empat Puluh Tujuh Juta Empat Ratus Delapan Puluh Tiga Ribu Enam Ratus Empat Puluh Tujuh"
         " Rupiah"},
        {999'999'999'999, nines + " miliar" + nine_nines, ""},
        {1'000'000'000'000, " satu triliun ", "Satu Triliun  Rupiah"},
        {1'000'000'000'001, " satu triliun satu", "Satu Triliun Satu Rupiah"},
        {2'000'001'000'000, " dua triliun satu juta ", "Dua Triliun Satu Juta  Rupiah"},
        // The largest whole Amount: 922 337 203 685 477.
        {922'337'203'685'477,
         " sembilan ratus dua puluh dua triliun tiga ratus tiga puluh tujuh miliar dua ratus tiga juta"
         " enam ratus delapan puluh lima ribu empat ratus tujuh puluh tujuh",
         ""},
        // The largest 64-bit number: 9 223 372 triliun and 036 854 775 807.
        {INT64_MAX,
         " sembilan juta dua ratus dua puluh tiga ribu tiga ratus tujuh puluh dua triliun tiga puluh enam miliar"
         " delapan ratus lima puluh empat juta tujuh ratus tujuh puluh lima ribu delapan ratus tujuh",
         ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terbilang(c.n), c.raw) << c.n;
        if (!c.phrase.empty()) {
            EXPECT_EQ(terbilang_2(c.n), c.phrase) << c.n;
        }
    }
}

// The fallback is the same text that zero gives. INT64_MIN is tried as well because it has no
// positive counterpart in 64 bits, so negating it would overflow.
TEST(AmountInWords, NegativeFailsButThePhraseFallsBack) {
    EXPECT_THROW(Terbilang(-1), JobError);
    EXPECT_EQ(terbilang_2(-1), " Rupiah");
    EXPECT_EQ(terbilang_2(INT32_MIN), " Rupiah");
    EXPECT_EQ(terbilang_2(INT64_MIN), " Rupiah");
}
