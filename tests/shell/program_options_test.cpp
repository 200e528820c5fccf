// norvane_tunnel.ini as editors save it, overlaid by the command line.
#include "tunnel/shell/program_options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_dir.h"
#include "tunnel/shell/program_main.h"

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
        // Both sources give code-page, and CP1250 from the command line beats CP1252 from the
        // file; server is in the file alone and comes through. With the byte order mark left on,
        // the first key would not match server.
        const ProgramOptions o = load_program_options(dir.file("norvane_tunnel.ini"), {"--code-page=CP1250"}, known, {});
        EXPECT_EQ(o.get("server"), "ws://a:9002/");
        EXPECT_EQ(o.get("code-page"), "CP1250");
    }

    // "server=x" in UTF-16 LE with its byte order mark.
    dir.write("norvane_tunnel.ini", std::string("\xFF\xFEs\0e\0r\0v\0e\0r\0=\0x\0", 18));
    // The explicit length of 18 is 2 bytes of mark and 8 characters of 2 bytes; without it the
    // string would end at the first zero byte.
    try {
        load_program_options(dir.file("norvane_tunnel.ini"), {}, known, {});
        ADD_FAILURE() << "a UTF-16 file was read";
    } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find("is not UTF-8 text"), std::string::npos) << e.what();
    }
}

// The copy's mark is SALINAN unless set, may be set empty, and is printed in
// the printer's code page with no control byte of its own.
TEST(ProgramOptions, TheReprintMarkIsInThePrintersCodePage) {
    struct Case {
        std::map<std::string, std::string> values;
        std::string mark;
    };
    const Case cases[] = {
        {{}, "SALINAN"},
        {{{"reprint-mark", ""}}, ""},
        {{{"reprint-mark", "COPIE \xC3\x89T\xC3\x89"}, {"code-page", "CP1252"}}, "COPIE \xC9T\xC9"},
        {{{"reprint-mark", "SALINAN\x1B\x69"}}, "SALINAN?i"},  // no cut from a setting
    };
    for (const Case& c : cases) {
        ProgramOptions options;
        options.values = c.values;
        EXPECT_EQ(reprint_mark_from_options(options), c.mark);
    }
}

// The settings example, --help and the keys the program takes are one list.
TEST(ProgramOptions, HelpAndTheSettingsExampleNameEveryKeyTheProgramTakes) {
    const std::string usage = program_usage();
    for (const std::string& key : program_setting_keys())
        EXPECT_NE(usage.find("\n  " + key + "="), std::string::npos) << key;

    std::ifstream example(NT_SOURCE_DIR "/packaging/norvane_tunnel.ini.example.in");
    ASSERT_TRUE(example);
    std::set<std::string> shown;
    for (std::string line; std::getline(example, line);) {
        const size_t eq = line.find('=');
        if (line.starts_with("# ") && eq != std::string::npos && line.find(' ', 2) > eq) {
            const std::string key = line.substr(2, eq - 2);
            // The example's printer.KASIR1 and its like stand for printer.NAME.
            if (!is_direct_printer_key(key)) shown.insert(key);
            else shown.insert(key.ends_with(kDrawerOpenSuffix) ? "printer.NAME.drawer-open" : "printer.NAME");
        }
    }
    std::set<std::string> settings = program_setting_keys();
    settings.erase("at");  // render's alone
    EXPECT_EQ(shown, settings);
}
