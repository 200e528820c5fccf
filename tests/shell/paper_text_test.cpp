// A printer job as its paper shows it: text decoded, commands by name.
#include "tunnel/shell/paper_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "../receipt/job_fixture.h"
#include "tests/support/temp_dir.h"
#include "tunnel/shell/render_command.h"

using namespace nt;

TEST(PaperText, NamesEachCommandAndDecodesTheText) {
    struct Case {
        const char* what;
        std::string job;
        std::string text;
    };
    // Jobs holding a zero byte need an explicit length, or the string would end there. Literals
    // are split after an escape such as \x1B where the next letter is a hex digit and would be
    // read into it. The raster header gives 1 + 0*256 bytes a row and 2 + 0*256 rows, so 8 x 2
    // dots and two data bytes. A final line feed is expected only where the text does not already
    // end in one.
    const Case cases[] = {
        {"an empty receipt", std::string("\x1B@\r\n\r\n\x1DV\x01", 9), "<ESC @>\n\n<GS V 1>\n"},
        {"CP1252 letters", "CAF\xC9 \x80 5\r\n", "CAF\xC3\x89 \xE2\x82\xAC 5\n"},
        {"a drawer kick", std::string("\x1Bp\x00\x19\xFA", 5), "<ESC p 0 25 250>\n"},
        {"a cut with a feed", std::string("\x1DVB\x03", 4), "<GS V 66 3>\n"},
        {"bold on and off", std::string("\x1B" "E\x01" "A\x1B" "E\x00", 7), "<ESC E 1>A<ESC E 0>\n"},
        {"a lone CR, a tab, a bell", "a\rb\tc\x07", "a<CR>b<HT>c<BEL>\n"},
        {"a bit image of two columns", std::string("\x1B*\x00\x02\x00\xFF\x81" "x", 8),
         "<ESC * 0 2 0: bit image 2 x 8 dots>x\n"},
        {"a raster image", std::string("\x1Dv0\x00\x01\x00\x02\x00\xAA\x55", 10),
         "<GS v 48 0 1 0 2 0: raster image 8 x 2 dots>\n"},
        {"an image whose data stops early", std::string("\x1B*\x21\x05\x00\x01", 6),
         "<ESC * 33 5 0 (cut short)>\n"},
        {"a command not known here", std::string("\x1B(A", 3), "<ESC>(A\n"},
        {"ESC as the last byte", "x\x1B", "x<ESC>\n"},
    };
    const CodePage cp1252("CP1252");
    for (const Case& c : cases) EXPECT_EQ(paper_text(c.job, cp1252), c.text) << c.what;
}

TEST(PaperText, RenderTextShowsTheReceiptInUtf8FramedByItsCommands) {
    nlohmann::json sale = test::base_job();
    sale["nama_toko"] = "CAF\xC3\x89 MAJU";  // UTF-8 in the request, CP1252 on the printer
    test::TempDir dir("nt-paper");
    const std::string file = dir / "sale.json";
    // Closed at the end of the statement, so both runs below read the whole file.
    std::ofstream(file) << sale.dump();

    std::ostringstream bytes, text, err;
    // Both runs get the same fixed time, so they render the same receipt and differ only in form.
    ASSERT_EQ(run_render_command({"--at=2024-06-15 10:30:05", file}, bytes, err), 0) << err.str();
    ASSERT_EQ(run_render_command({"--text", "--at=2024-06-15 10:30:05", file}, text, err), 0) << err.str();
    // Split after \x40 because C, A and F are hex digits too.
    EXPECT_TRUE(bytes.str().starts_with("\x1B\x40" "CAF\xC9 MAJU\r\n")) << bytes.str();
    EXPECT_TRUE(text.str().starts_with("<ESC @>CAF\xC3\x89 MAJU\nJl. Merdeka 1\nBlok B\nBANDUNG\n")) << text.str();
    // footer text, five empty lines, two feed lines, cut
    EXPECT_TRUE(text.str().ends_with("TERIMA KASIH\n\n\n\n\n\n\n\n<GS V 1>\n")) << text.str();
    // Each CR LF becomes one line feed and a lone CR is spelled <CR>, so no raw CR may remain.
    EXPECT_EQ(text.str().find('\r'), std::string::npos);
}
