// norvane_tunnel.ini as editors save it, overlaid by the command line.
#include "tunnel/shell/program_options.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

using namespace nt;

TEST(ProgramOptions, ReadsTheIniAsEditorsSaveItAndTheCommandLineWins) {
    ScratchDir dir;
    const std::set<std::string> known = {"server", "code-page"};
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case readable[] = {
        {"plain, CR LF", "server=ws://a:9002/\r\ncode-page=CP1252\r\n"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFserver=ws://a:9002/\ncode-page=CP1252\n"},
    };
    for (const Case& c : readable) {
        SCOPED_TRACE(c.what);
        dir.write("norvane_tunnel.ini", c.bytes);
        const ProgramOptions o = load_program_options(dir.file("norvane_tunnel.ini"), {"--code-page=CP1250"}, known, {});
        EXPECT_EQ(o.get("server"), "ws://a:9002/");
        EXPECT_EQ(o.get("code-page"), "CP1250");
    }

    // "server=x" in UTF-16 LE with its byte order mark.
    dir.write("norvane_tunnel.ini", std::string("\xFF\xFEs\0e\0r\0v\0e\0r\0=\0x\0", 18));
    try {
        load_program_options(dir.file("norvane_tunnel.ini"), {}, known, {});
        ADD_FAILURE() << "a UTF-16 file was read";
    } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find("is not UTF-8 text"), std::string::npos) << e.what();
    }
}
