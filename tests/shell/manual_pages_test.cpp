// The manual pages and the programs' own help say the same options, and
// every program says one version.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/run_program.h"

using namespace nt::test;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> long_options(const std::string& text) {
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// What a program's --help offers: its --options, and each "  key=value"
// setting line as the --key=value it may also be given as.
std::set<std::string> help_options(const std::string& help) {
    std::set<std::string> found = long_options(help);
    static const std::regex setting("^  ([a-z][a-z-]*)[=.]", std::regex::multiline);  // printer.NAME=URI too
    for (auto it = std::sregex_iterator(help.begin(), help.end(), setting); it != std::sregex_iterator(); ++it)
        found.insert("--" + (*it)[1].str());
    return found;
}

// A manual page's source with troff's escaped hyphens plain.
std::string manual_text(const std::string& page) {
    return std::regex_replace(read_file(NT_SOURCE_DIR "/packaging/man/" + page), std::regex(R"(\\-)"), "-");
}

// The options a manual page lists: those in the tag line of each .TP entry.
std::set<std::string> listed_options(const std::string& manual) {
    std::set<std::string> found;
    std::istringstream lines(manual);
    std::string line;
    bool tag = false;
    while (std::getline(lines, line)) {
        if (tag)
            for (const std::string& o : long_options(line)) found.insert(o);
        tag = line == ".TP";
    }
    return found;
}

}  // namespace

TEST(ManualPages, EachOptionOfAProgramsHelpIsInItsManualPageAndTheReverse) {
    struct Program {
        const char* page;
        std::vector<std::vector<std::string>> helps;  // every --help the page covers
    };
    const Program programs[] = {
        {"norvane_tunnel.1", {{NT_BIN_DIR "/norvane_tunnel", "--help"},
                               {NT_BIN_DIR "/norvane_tunnel", "render", "--help"},
                               {NT_BIN_DIR "/norvane_tunnel", "journal", "--help"},
                               {NT_BIN_DIR "/norvane_tunnel", "status", "--help"},
                               {NT_BIN_DIR "/norvane_tunnel", "reprint", "--help"}}},
        {"machinetag.1", {{NT_BIN_DIR "/machinetag", "--help"}}},
        {"TILLKICK.1", {{NT_BIN_DIR "/TILLKICK", "--help"}}},
    };
    for (const Program& p : programs) {
        std::set<std::string> offered;
        for (const auto& args : p.helps) {
            ProgramResult help = run_program(args);
            ASSERT_EQ(help.exit_code, 0) << args[0] << help.err;
            for (const std::string& o : help_options(help.out)) offered.insert(o);
        }
        const std::string manual = manual_text(p.page);
        ASSERT_FALSE(manual.empty()) << p.page;
        for (const std::string& o : offered) EXPECT_NE(manual.find(o), std::string::npos) << p.page << " lacks " << o;
        for (const std::string& o : listed_options(manual))
            EXPECT_TRUE(offered.count(o)) << p.page << " lists " << o << ", which --help does not offer";
    }
}

TEST(ProgramVersion, EveryProgramSaysTheVersionOfThePackagesChangelog) {
    // The changelog's top entry, "norvane-tunnel (VERSION) ...", which the
    // build holds to the project's version.
    std::smatch top;
    const std::string changelog = read_file(NT_SOURCE_DIR "/packaging/deb/changelog");
    ASSERT_TRUE(std::regex_search(changelog, top, std::regex(R"(^norvane-tunnel \(([^)]+)\))"))) << changelog;
    std::vector<std::string> programs = {"norvane_tunnel", "machinetag", "TILLKICK"};
    if (std::ifstream(NT_BIN_DIR "/norvane_tunnel_tray")) programs.push_back("norvane_tunnel_tray");
    for (const std::string& name : programs) {
        ProgramResult version = run_program({NT_BIN_DIR "/" + name, "--version"}, {{"DISPLAY", std::nullopt}});
        EXPECT_EQ(version.exit_code, 0) << name << version.err;
        // The tray program is part of norvane_tunnel and says so.
        const std::string said = name == "norvane_tunnel_tray" ? "norvane_tunnel" : name;
        EXPECT_EQ(version.out, said + " " + top[1].str() + "\n") << name;
    }
}
