#include <gtest/gtest.h>

#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/regional.h"

using namespace nt;

TEST(CodePage, ConvertsToSingleBytesAndMarksWhatItCannot) {
    const CodePage cp("CP1252");
    EXPECT_EQ(cp.from_utf8("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xE9 \x80");  // é and the euro sign
    EXPECT_EQ(cp.from_utf8("\xE4\xB8\xAD!"), "?!");                       // no CJK in CP1252
    EXPECT_EQ(cp.from_utf8("a\xFF" "b\xC3"), "a?b?");                     // not UTF-8
    EXPECT_EQ(cp.to_utf8("Caf\xE9"), "Caf\xC3\xA9");
}

TEST(CodePage, PlainTextIsConvertedWhereTheCodePageDoesNotKeepAscii) {
    // EBCDIC writes "A" as C1: plain text must not pass through unchanged there.
    const CodePage ebcdic("IBM037");
    EXPECT_EQ(ebcdic.from_utf8("AB1"), "\xC1\xC2\xF1");
    EXPECT_EQ(CodePage("CP437").from_utf8("AB1"), "AB1");
}

TEST(CodePage, OutsideTextCannotCarryPrinterCommands) {
    const CodePage cp;
    EXPECT_EQ(cp.from_outside("Budi\x1B" "d\x1D" "V\x01\x7F"), "Budi?d?V??");
    EXPECT_EQ(cp.from_outside("a\r\nb\tc"), "a\r\nb\tc");
    EXPECT_EQ(cp.from_utf8("a\x1B"), "a\x1B");  // our own text keeps its bytes
}

TEST(CodePage, UnknownNameIsAClearError) {
    try {
        CodePage cp("NO-SUCH-CP");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NO-SUCH-CP"), std::string::npos);
    }
}

#ifndef _WIN32  // the POSIX locale variables
TEST(Regional, CLocaleKeepsTheEnglishDefaults) {
    setenv("LC_ALL", "C", 1);
    const Regional r = Regional::from_os_locale();
    EXPECT_EQ(r.decimal_separator, '.');
    EXPECT_EQ(r.thousands_separator, ',');
    EXPECT_EQ(r.date_separator, '/');
    EXPECT_EQ(r.time_separator, ':');
    EXPECT_EQ(r.month_names[0], "January");
    EXPECT_EQ(r.month_names[11], "December");
}
#endif
