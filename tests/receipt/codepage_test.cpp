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

// 0x80 to 0x9F are the C1 controls in the ISO 8859 code pages (9B is CSI, a
// terminal's and some printers' command start); CP1252 and CP437 print
// characters there, which stay.
TEST(CodePage, OutsideTextLosesTheC1ControlsOfTheCodePage) {
    struct Case { const char* code_page; const char* utf8; const char* printed; };
    const Case cases[] = {
        {"ISO-8859-1", "a\xC2\x85" "b\xC2\x9B" "c\xC3\xA9", "a?b?c\xE9"},  // NEL, CSI, then é
        {"ISO-8859-1", "\xC2\x80\xC2\x9F\xC2\xA0", "??\xA0"},              // the range's ends; A0 prints
        {"ISO-8859-15", "\xC2\x9B" "1\xE2\x82\xAC", "?1\xA4"},              // the euro is A4 here
        {"CP1252", "\xE2\x82\xAC\xE2\x80\xA6\xC5\xB8", "\x80\x85\x9F"},     // euro, ellipsis, Y diaeresis
        {"CP1252", "\xC2\x85", "?"},                                        // no NEL in CP1252 at all
        {"CP437", "\xC3\x87\xC3\xBC\xC6\x92", "\x80\x81\x9F"},              // C cedilla, u umlaut, f hook
    };
    for (const Case& c : cases) {
        const CodePage cp(c.code_page);
        EXPECT_EQ(cp.from_outside(c.utf8), c.printed) << c.code_page << " " << c.utf8;
    }
    EXPECT_EQ(CodePage("ISO-8859-1").from_utf8("\xC2\x85"), "\x85");  // our own text keeps its bytes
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
