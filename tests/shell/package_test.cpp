// The Debian package of this build tree, unpacked into a temporary root (no
// root rights needed): what it holds, and its programs at work.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_station.h"
#include "tests/support/run_program.h"

using namespace nt::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramDir = "/usr/lib/norvane-tunnel";

class PackageTest : public DemoStationTest {
protected:
    // Packs the tree the tests run in, keeps the .deb's path and unpacks it
    // into root/; nothing on failure (the reason is a test failure).
    void build_and_unpack() {
        ProgramResult packed = run_program(
            {NT_CPACK_COMMAND, "--config", NT_BUILD_DIR "/CPackConfig.cmake", "-G", "DEB", "-B", dir.file("out")}, {},
            std::chrono::minutes(5));
        ASSERT_EQ(packed.exit_code, 0) << packed.out << packed.err;
        for (const auto& entry : fs::directory_iterator(dir.file("out")))
            if (entry.path().extension() == ".deb") deb = entry.path().string();
        ASSERT_FALSE(deb.empty()) << packed.out;
        ProgramResult unpacked = run_program({"dpkg-deb", "-x", deb, dir.file("root")});
        ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
    }
    std::string installed(const std::string& path) const { return dir.file("root") + path; }
    std::string program() const { return installed(std::string(kProgramDir) + "/norvane_tunnel"); }
    // The user's settings folder of the runs below.
    std::string settings_dir() const { return dir.file("config/norvane-tunnel"); }
    std::map<std::string, std::optional<std::string>> user_environment() const {
        return {{"XDG_CONFIG_HOME", dir.file("config")}, {"HOME", dir.file("home")}};
    }

    std::string deb;
};

}  // namespace

TEST_F(PackageTest, HoldsTheProgramsEntriesAndUserServiceAndNamesItsDependencies) {
    ASSERT_NO_FATAL_FAILURE(build_and_unpack());
    EXPECT_NE(fs::path(deb).filename().string().find("norvane-tunnel_"), std::string::npos) << deb;

    ProgramResult info = run_program({"dpkg-deb", "--info", deb});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    for (const char* field :
         {"Package: norvane-tunnel", "Recommends: cups", "libcups2", "libgnutls30", "libnettle8", "libstdc++6"})
        EXPECT_NE(info.out.find(field), std::string::npos) << field << "\n" << info.out;
    // One TLS stack: the one the printing library brings.
    EXPECT_EQ(info.out.find("libssl"), std::string::npos) << info.out;
    // The window's libraries come with the tray program only.
    if (fs::exists(NT_BIN_DIR "/norvane_tunnel_tray")) {
        EXPECT_NE(info.out.find("libqt6widgets6"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("libqt6multimedia6"), std::string::npos) << info.out;
        EXPECT_TRUE(fs::is_regular_file(installed(std::string(kProgramDir) + "/norvane_tunnel_tray")));
    }
    for (const char* name : {"norvane_tunnel", "machinetag", "TILLKICK"}) {
        const fs::path path = installed(std::string(kProgramDir) + "/" + name);
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_NE(fs::status(path).permissions() & fs::perms::others_exec, fs::perms::none) << path;
    }
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(installed("/usr/bin/norvane_tunnel"), ec).string(), "../lib/norvane-tunnel/norvane_tunnel");
    EXPECT_TRUE(fs::equivalent(installed("/usr/bin/norvane_tunnel"), program(), ec)) << ec.message();
    // The notification sound beside the program, the manual pages and the
    // documentation where Debian keeps them.
    for (const char* path : {"/usr/lib/norvane-tunnel/ding-printer.wav", "/usr/share/man/man1/norvane_tunnel.1.gz",
                             "/usr/share/man/man1/machinetag.1.gz", "/usr/share/man/man1/TILLKICK.1.gz",
                             "/usr/share/doc/norvane-tunnel/copyright", "/usr/share/doc/norvane-tunnel/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(installed(path))) << path;
    EXPECT_TRUE(fs::is_regular_file(installed("/usr/share/icons/hicolor/scalable/apps/norvane-tunnel.svg")));
    // The autostart entry waits under share/ for an integrator; nothing in /etc starts it for everyone.
    EXPECT_FALSE(fs::exists(installed("/etc")));

    struct Entry {
        const char* path;
        const char* line;
    };
    const Entry entries[] = {
        {"/usr/share/applications/norvane_tunnel.desktop", "Exec=/usr/lib/norvane-tunnel/norvane_tunnel\n"},
        {"/usr/share/applications/norvane_tunnel.desktop", "Icon=norvane-tunnel\n"},
        {"/usr/share/norvane-tunnel/autostart/norvane_tunnel.desktop", "Exec=/usr/lib/norvane-tunnel/norvane_tunnel\n"},
        {"/usr/lib/systemd/user/norvane-tunnel.service", "ExecStart=/usr/lib/norvane-tunnel/norvane_tunnel --headless\n"},
        {"/usr/lib/systemd/user/norvane-tunnel.service", "WantedBy=default.target\n"},
    };
    for (const Entry& e : entries) {
        const std::string text = file_content(installed(e.path)).value_or("");
        EXPECT_NE(text.find(e.line), std::string::npos) << e.path << " lacks " << e.line << text;
    }
}

// Debian's package checker has nothing to say but its notes; the tags it
// cannot be kept from are overridden in the package, each with its reason.
TEST_F(PackageTest, LintianFindsNoErrorsOrWarnings) {
    ASSERT_NO_FATAL_FAILURE(build_and_unpack());
    ProgramResult lintian = run_program({"lintian", "--fail-on", "error,warning", "--tag-display-limit", "0", deb}, {},
                                        std::chrono::minutes(5));
    EXPECT_EQ(lintian.exit_code, 0) << lintian.out << lintian.err;
}

// The package's version is the one each packed program says.
TEST_F(PackageTest, ThePackedProgramsSayThePackagesVersion) {
    ASSERT_NO_FATAL_FAILURE(build_and_unpack());
    ProgramResult field = run_program({"dpkg-deb", "--field", deb, "Version"});
    ASSERT_EQ(field.exit_code, 0) << field.err;
    ASSERT_FALSE(field.out.empty());
    std::vector<std::pair<std::string, std::string>> programs = {
        {"norvane_tunnel", "norvane_tunnel"}, {"machinetag", "machinetag"}, {"TILLKICK", "TILLKICK"}};
    if (fs::exists(installed(std::string(kProgramDir) + "/norvane_tunnel_tray")))
        programs.push_back({"norvane_tunnel_tray", "norvane_tunnel"});
    for (const auto& [file, name] : programs) {
        ProgramResult version = run_program({installed(std::string(kProgramDir) + "/" + file), "--version"},
                                            {{"DISPLAY", std::nullopt}, {"XDG_CONFIG_HOME", dir.file("config")}});
        EXPECT_EQ(version.exit_code, 0) << file << version.err;
        EXPECT_EQ(version.out, name + " " + field.out) << file;
    }
}

TEST_F(PackageTest, UnpackedProgramRendersAndItsStationPrintsWithSettingsInTheUserFolder) {
    NT_REQUIRE_CUPSD(cupsd);
    ASSERT_NO_FATAL_FAILURE(build_and_unpack());

    // The same bytes as the program of the build tree.
    const std::vector<std::string> render = {"render", "--at=2024-06-15 10:30:05", NT_SOURCE_DIR "/examples/sale.json"};
    std::vector<std::string> args = {program()};
    args.insert(args.end(), render.begin(), render.end());
    ProgramResult unpacked = run_program(args, user_environment());
    args[0] = NT_BIN_DIR "/norvane_tunnel";
    ProgramResult built = run_program(args, user_environment());
    ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
    EXPECT_GT(unpacked.out.size(), 100u);
    EXPECT_EQ(unpacked.out, built.out);

    ProgramResult help = run_program({program(), "--help"}, user_environment());
    EXPECT_EQ(help.exit_code, 0) << help.err;
    EXPECT_NE(help.out.find("Settings folder: " + settings_dir() + "\n"), std::string::npos) << help.out;

    // The server comes from norvane_tunnel.ini in the user's folder, and the
    // shop's drawer opener from there too.
    cupsd.add_raw_queue("KASIR", printer.port());
    const std::string url = start_demo_server({"--printer", "KASIR"});
    ASSERT_FALSE(url.empty()) << server->output();
    fs::create_directories(settings_dir());
    dir.write("config/norvane-tunnel/norvane_tunnel.ini", "server=" + url + "\n");
    dir.write("config/norvane-tunnel/OPEN.sh", "touch \"$1.ran\"\n");
    const auto program_files = std::distance(fs::directory_iterator(installed(kProgramDir)), fs::directory_iterator());

    auto env = user_environment();
    env["CUPS_SERVER"] = cupsd.socket_path();
    // The packed machinetag names this station, whether or not the machine has a machine id.
    dir.write("machine-id", "0123456789abcdef0123456789abcdef\n");
    env["MACHINETAG_ID_FILE"] = dir.file("machine-id");
    ProgramResult run = run_program({program(), "--headless"}, env, std::chrono::seconds(60));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "KODE OTORISASI: 482913\nLINKED: TOKO DEMO\n") << run.err;
    EXPECT_NE(run.err.find("settings in " + settings_dir()), std::string::npos) << run.err;
    auto jobs = printer.wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1u) << cupsd.log_tail();
    EXPECT_NE(jobs[0].find("SABUN MANDI"), std::string::npos);

    EXPECT_TRUE(eventually([&] { return dir.exists("config/norvane-tunnel/OPEN.sh.ran"); }));
    EXPECT_EQ(dir.read("config/norvane-tunnel/setting_drawer.ini"), "True\r\nOPEN\r\n");
    EXPECT_EQ(dir.read("config/norvane-tunnel/setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(installed(kProgramDir)), fs::directory_iterator()), program_files);
}
