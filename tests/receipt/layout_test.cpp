#include <gtest/gtest.h>

#include "tunnel/receipt/layout.h"

using namespace nt;

TEST(FieldMakers, CutPadAndAlign) {
    EXPECT_EQ(rata_kiri(5, "PANADOL"), "PANAD");
    EXPECT_EQ(rata_kiri(5, "AB"), "AB   ");
    EXPECT_EQ(rata_kiri(3, ""), "   ");
    EXPECT_EQ(rata_kiri(0, "AB"), "");
    EXPECT_EQ(rata_kiri(-4, "AB"), "");
    EXPECT_EQ(R(8, "1,500"), "   1,500");
    EXPECT_EQ(R(4, "123456"), "1234");  // R is a text's field: it cuts
    EXPECT_EQ(R(3, ""), "   ");
    EXPECT_EQ(rata_kanan("ab  "), "  ab");
    EXPECT_EQ(rata_kanan("ab"), "ab");
    EXPECT_EQ(rata_kanan("   "), "   ");
    EXPECT_EQ(rata_kanan(" a b "), "  a b");
    EXPECT_EQ(B(3), "   ");
    EXPECT_EQ(B(-1), "");
    EXPECT_EQ(L(6, "2PCS") + B(1) + R(4, "7"), "2PCS      7");
}

// A number's field never cuts: too long, the number drops its thousands
// separators when that makes it fit, else it stands whole.
TEST(FieldMakers, NumbersKeepTheirDigits) {
    Regional dot;  // "," groups
    const Regional comma = [] {
        Regional r;
        r.decimal_separator = ',';
        r.thousands_separator = '.';
        return r;
    }();
    struct Case { int n; const char* number; const Regional& rg; const char* right; const char* left; };
    const Case cases[] = {
        {8, "1,500", dot, "   1,500", "1,500   "},              // fits: as R and L
        {5, "1,500", dot, "1,500", "1,500"},                    // exactly
        {4, "1,500", dot, "1500", "1500"},                      // without grouping it fits
        {10, "100,000,000", dot, " 100000000", "100000000 "},
        {12, "1,500,000,000", dot, "  1500000000", "1500000000  "},
        {9, "1,500,000,000", dot, "1,500,000,000", "1,500,000,000"},  // even so too long: whole
        {4, "-12,500.5", dot, "-12,500.5", "-12,500.5"},
        {8, "-12,500.5", dot, "-12500.5", "-12500.5"},
        {6, "1.234.567,5", comma, "1.234.567,5", "1.234.567,5"},
        {9, "1.234.567,5", comma, "1234567,5", "1234567,5"},
        {4, "1,500", comma, "1,500", "1,500"},                  // "," is the decimal point here: nothing to drop
        {3, "1000", dot, "1000", "1000"},                       // a row number
        {0, "7", dot, "7", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RN(c.n, c.number, c.rg), c.right) << c.n << " " << c.number;
        EXPECT_EQ(LN(c.n, c.number, c.rg), c.left) << c.n << " " << c.number;
    }
}

TEST(FieldMakers, FillAndCentre) {
    EXPECT_EQ(rata_kiri_isi(5, ".", "AB"), "AB...");
    // The fill is repeated once per missing column, here three times two characters.
    EXPECT_EQ(rata_kiri_isi(3, "-=", ""), "-=-=-=");  // a longer fill makes a longer text
    EXPECT_EQ(rata_kiri_isi(2, ".", "ABC"), "AB");
    // Eleven letters in 16 columns leave five blanks; the odd one goes to the right.
    EXPECT_EQ(rata_tengah("SURAT JALAN", 16, " "), "  SURAT JALAN   ");
    EXPECT_EQ(rata_tengah("AB", 5, "*"), "*AB**");
    EXPECT_EQ(rata_tengah("ABCDEF", 4, " "), "ABCD");
    EXPECT_EQ(rata_tengah("AB", 0, " "), "");
}

TEST(TextCleaners, FollowTheFirstCharacterRule) {
    struct Case { const char* in; bool hapus; bool akhiri; const char* out; };
    // With hapus set, a break becomes "-", or vanishes when the text starts with a blank. Leading
    // blanks go either way. A lone CR does not stop akhiri from appending CR LF.
    const Case cases[] = {
        {"", false, true, "\r\n"},
        {"", false, false, ""},
        {"  ab\r\ncd", true, false, "abcd"},
        {"  ab\r\ncd", false, false, "ab\r\ncd"},
        {"ab\r\ncd", true, false, "ab-cd"},
        {"ab\r\ncd", false, true, "ab\r\ncd"},      // holds an LF: no CR LF appended
        {"ab\rcd", false, true, "ab\rcd\r\n"},
        {"ab", true, true, "ab\r\n"},
        {"   ", true, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(bersihkan_teks(c.in, c.hapus, c.akhiri), c.out) << c.in;
    EXPECT_EQ(bersihkan_teks_1("a\nb", true), "a-b");
}

TEST(NumberNormaliser, DropsTheGroupingCharacterOfTheRegion) {
    Regional dot;  // decimal "."
    Regional comma;
    comma.decimal_separator = ',';
    comma.thousands_separator = '.';
    EXPECT_EQ(bersihkan_angka("1.500.000", comma), "1500000");
    EXPECT_EQ(bersihkan_angka("1,500,000", dot), "1500000");
    EXPECT_EQ(bersihkan_angka("1,500.25", dot), "1500.25");
    EXPECT_EQ(bersihkan_angka("    ", dot), "0");
    EXPECT_EQ(bersihkan_angka("", dot), "0");
    EXPECT_EQ(bersihkan_angka("      ", dot), "      ");  // six blanks are not "empty"
    // Text from "@" on is dropped. With nothing before it the result stays empty instead of
    // becoming "0".
    EXPECT_EQ(bersihkan_angka("12@34", dot), "12");
    EXPECT_EQ(bersihkan_angka("@", dot), "");
}
