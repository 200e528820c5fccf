/*
 * Checks two things: how settings text becomes a LibrarySettings, and how print_logo_invoice turns
 * an invoice into one raw job plus a sentence describing it. The settings tests need no printer.
 * The printing tests go through a MemorySpooler, which keeps each job's printer and bytes for
 * comparison. A bad bitmap only changes the sentence and drops the logo, while a bad printer name
 * throws and leaves no job.
 */
#include "libimage2/logo_invoice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"
#include "tests/libimage2/bmp_builder.h"
#include "tests/support/memory_spooler.h"

namespace nt::logo {
namespace {

TEST(LibrarySettings, DefaultsUnlessTheFileSaysOtherwise) {
    const LibrarySettings none = parse_library_settings("");
    EXPECT_EQ(none.printer, "");
    EXPECT_EQ(none.language, PrinterLanguage::Escp9Pin);
    EXPECT_EQ(none.dithering, Dithering::Auto);
    EXPECT_EQ(none.threshold, 128);
    EXPECT_EQ(none.form_feed, FormFeed::On81);
    // A settings file that cannot be found gives defaults instead of an exception.
    EXPECT_EQ(read_library_settings("/no/such/LibImage2.ini").language, PrinterLanguage::Escp9Pin);

    // Covers a comment line, CRLF endings, and keys both with and without spaces around the equals
    // sign; the space inside the printer name must survive.
    const LibrarySettings s = parse_library_settings(
        "# shop set-up\r\nprinter = FAKTUR LX\r\nlanguage=thermal\r\ndithering=off\r\nthreshold=90\r\n"
        "form-feed=never\r\n");
    EXPECT_EQ(s.printer, "FAKTUR LX");
    EXPECT_EQ(s.language, PrinterLanguage::EscPos);
    EXPECT_EQ(s.dithering, Dithering::Off);
    EXPECT_EQ(s.threshold, 90);
    EXPECT_EQ(s.form_feed, FormFeed::Never);
    EXPECT_TRUE(s.ignored.empty());

    // Values not understood keep the defaults and are noted.
    const LibrarySettings bad = parse_library_settings("language=laser\nthreshold=0\nthreshold=12x\ncolour=red\nnoise\n");
    EXPECT_EQ(bad.language, PrinterLanguage::Escp9Pin);
    // Both threshold lines are turned down: 0 is not accepted, and 12x is not read as 12, so 128
    // stays.
    EXPECT_EQ(bad.threshold, 128);
    // Ignored lines are kept whole and in file order, including an unknown key and a line with no
    // equals sign.
    EXPECT_EQ(bad.ignored, (std::vector<std::string>{"language=laser", "threshold=0", "threshold=12x", "colour=red",
                                                     "noise"}));
}

TEST(LibrarySettings, FormFeedFollowsThePrintCycle) {
    const std::tuple<FormFeed, int, bool> cases[] = {
        {FormFeed::On81, 80, false}, {FormFeed::On81, 81, true},  {FormFeed::Always, 80, true},
        {FormFeed::Never, 81, false},
    };
    for (const auto& [setting, cycle, fed] : cases) {
        LibrarySettings s;
        s.form_feed = setting;
        EXPECT_EQ(s.ends_with_form_feed(cycle), fed) << static_cast<int>(setting) << " " << cycle;
    }
}

// GoogleTest builds a new fixture for each test, so the spooler starts without jobs and the job
// counts below hold.
class PrintLogoInvoice : public ::testing::Test {
protected:
    LogoInvoice invoice(std::optional<std::string> logo, int cycle = 80) {
        return {std::move(logo), "FAKTUR\r\nTOTAL", cycle, {"TOKO MAJU", "BANDUNG"}};
    }
    test::TempDir dir;
    MemorySpooler spooler{{"KASIR", "FAKTUR LX"}};
    LibrarySettings settings;
};

TEST_F(PrintLogoInvoice, OneRawJobOnTheNamedPrinterAndAShortAccount) {
    const std::string logo = dir / "logo.bmp";
    std::ofstream(logo, std::ios::binary) << test::bmp_of({"#."}, 24);
    // The name is given in lower case, yet the job must carry the spooler's own spelling, FAKTUR
    // LX.
    const std::string said = print_logo_invoice(invoice(logo, 81), settings, spooler, "faktur lx");
    ASSERT_EQ(spooler.jobs().size(), 1u);
    EXPECT_EQ(spooler.jobs()[0].printer, "FAKTUR LX");
    // One band: column 1 inked at the top, column 2 not; ESC $ at 2 * 60 / 80 + 12 = 14/60 inch.
    EXPECT_EQ(spooler.jobs()[0].bytes, std::string("\x1B@\x1B\x33\x18\x1B*\x04\x02\0\x80\0\x1B$\x0E\0TOKO MAJU\r\n"
                                                   "\r\n\x1B$\x0E\0BANDUNG\r\n\x1B\x32"
                                                   "FAKTUR\r\nTOTAL\r\n\f",
                                                   60));
    EXPECT_EQ(said, "Printed on FAKTUR LX (ESC/P 9-pin): logo 2 x 1, 2 store lines, 2 text lines, form feed");
}

// No bitmap, or one the library does not read: the invoice still prints,
// without a logo, and nothing but the account mentions it.
TEST_F(PrintLogoInvoice, WithoutAReadableBitmapTheTextPrintsAlone) {
    const std::string sixteen_bit = dir / "deep.bmp";
    std::string b = test::bmp_of({"#."}, 24);
    // Byte 28 is the low byte of the bit depth: 14 bytes of file header, then 14 into the info
    // header. Changing 24 to 16 leaves the rest of the file as it was.
    b[28] = 16;
    std::ofstream(sixteen_bit, std::ios::binary) << b;
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "no bitmap named"},
        {dir / "missing.bmp", "no bitmap at " + dir / "missing.bmp"},
        {sixteen_bit, "16 bits per pixel are not supported"},
    };
    for (const auto& [logo, reason] : cases) {
        const std::string said = print_logo_invoice(invoice(logo), settings, spooler, "KASIR");
        // Jobs pile up in the one spooler across the cases, so back() picks the one just printed.
        // The cycle is the default 80, hence no form feed at the end.
        EXPECT_EQ(spooler.jobs().back().bytes, "\x1B@TOKO MAJU\r\nBANDUNG\r\nFAKTUR\r\nTOTAL\r\n");
        EXPECT_EQ(said, "Printed on KASIR (ESC/P 9-pin): no logo (" + reason + "), 2 store lines, 2 text lines");
    }
}

TEST_F(PrintLogoInvoice, NoPrinterOrAnUnknownOneIsAPrinterError) {
    // The settings are at their defaults here, so their printer is empty as well.
    EXPECT_THROW(print_logo_invoice(invoice(std::nullopt), settings, spooler, ""), PrinterError);
    EXPECT_THROW(print_logo_invoice(invoice(std::nullopt), settings, spooler, "LASER"), PrinterError);
    EXPECT_TRUE(spooler.jobs().empty());
}

}  // namespace
}  // namespace nt::logo
