#include "libimage2/logo_job.h"

#include <gtest/gtest.h>

namespace nt::logo {
namespace {

DotImage dots_of(const std::vector<std::string>& rows) {
    DotImage d{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row) d.dots.push_back(c == '#');
    return d;
}

// The "F" with a dot in the far corner. Its columns, top dot in the high
// bit: FE 90 90 90 90 90 80 81; its rows, left dot in the high bit:
// FF 80 80 FC 80 80 80 01.
const DotImage kLetter = dots_of({
    "########", "#.......", "#.......", "######..", "#.......", "#.......", "#.......", ".......#",
});

std::string bytes(std::initializer_list<std::string> parts) {
    std::string all;
    for (const std::string& p : parts) all += p;
    return all;
}

TEST(LogoJob, SmallLogoBesideTheStoreBlockThenTheText) {
    const LogoPage page{kLetter, {"TOKO", "INV-1"}, "A\r\nB", false};
    struct Case {
        PrinterLanguage language;
        std::string expected;
    };
    const Case cases[] = {
        // 9 pins: bands of 8 dots at 24/216 inch; ESC * 4 (80 dpi), 8 columns;
        // the store lines on every other band at 8 * 60 / 80 + 12 = 18/60 inch.
        {PrinterLanguage::Escp9Pin,
         bytes({"\x1B@", "\x1B\x33\x18",
                "\x1B*\x04\x08", std::string(1, '\0'), "\xFE\x90\x90\x90\x90\x90\x80\x81",
                "\x1B$\x12", std::string(1, '\0'), "TOKO\r\n",
                "\r\n",
                "\x1B$\x12", std::string(1, '\0'), "INV-1\r\n",
                "\x1B\x32", "A\r\nB\r\n"})},
        // 24 pins: one band of 24 dots, three bytes a column (the lower two
        // empty), ESC * 39 (180 dpi); a store line on every band, at
        // ceil(8 * 60 / 180) + 12 = 15/60 inch.
        {PrinterLanguage::Escp24Pin,
         bytes({"\x1B@", "\x1B\x33\x18",
                "\x1B*\x27\x08", std::string(1, '\0'),
                std::string("\xFE\0\0\x90\0\0\x90\0\0\x90\0\0\x90\0\0\x90\0\0\x80\0\0\x81\0\0", 24),
                "\x1B$\x0F", std::string(1, '\0'), "TOKO\r\n",
                "\x1B$\x0F", std::string(1, '\0'), "INV-1\r\n",
                "\x1B\x32", "A\r\nB\r\n"})},
        // Thermal: GS v 0, mode 0, 1 byte a row, 8 rows; the store block under
        // the logo; feed and partial cut.
        {PrinterLanguage::EscPos,
         bytes({"\x1B@", "\x1Dv0", std::string("\0\x01\0\x08\0", 5), "\xFF\x80\x80\xFC\x80\x80\x80\x01",
                "TOKO\r\nINV-1\r\n", "A\r\nB\r\n", "\r\n\r\n\x1DV\x01"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logo_job_bytes(page, c.language), c.expected) << static_cast<int>(c.language);
    }
}

// A logo of any size is printed as it is, neither cut nor scaled: 20 x 10
// dots all inked make two 9-pin bands, the second with its top two dots.
TEST(LogoJob, LogoThatIsNot128SquarePrintsAsItIs) {
    const LogoPage page{dots_of(std::vector<std::string>(10, std::string(20, '#'))), {}, "", false};
    const std::string band = std::string("\x1B*\x04\x14", 4) + '\0';
    EXPECT_EQ(logo_job_bytes(page, PrinterLanguage::Escp9Pin),
              bytes({"\x1B@\x1B\x33\x18", band, std::string(20, '\xFF'), "\r\n", band, std::string(20, '\xC0'),
                     "\r\n\x1B\x32"}));
}

TEST(LogoJob, WithoutALogoTheStoreBlockAndTextStandAlone) {
    const LogoPage plain{std::nullopt, {"TOKO", "INV-1"}, "A", false};
    LogoPage fed = plain;
    fed.form_feed = true;
    EXPECT_EQ(logo_job_bytes(plain, PrinterLanguage::Escp9Pin), "\x1B@TOKO\r\nINV-1\r\nA\r\n");
    EXPECT_EQ(logo_job_bytes(fed, PrinterLanguage::Escp24Pin), "\x1B@TOKO\r\nINV-1\r\nA\r\n\f");
    // A thermal job is always cut, never form-fed.
    EXPECT_EQ(logo_job_bytes(fed, PrinterLanguage::EscPos), "\x1B@TOKO\r\nINV-1\r\nA\r\n\r\n\r\n\x1DV\x01");
}

}  // namespace
}  // namespace nt::logo
