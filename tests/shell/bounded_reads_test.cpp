// Files a user or integrator names (settings files, the ini, the ca-file,
// the logo) are read only when they are regular files of a bounded size:
// a pipe, a device or a huge file is refused at once with a message naming
// it, and a bad line is quoted in part.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/logo_file.h"
#include "tunnel/link/transport/ca_file.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/settings_files.h"

namespace nt {
namespace {

std::string refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(read without a word)";
}

TEST(BoundedReads, APipeADeviceOrAHugeFileIsRefusedNamingItWithoutWaiting) {
    test::TempDir dir("nt-bounded");
    const std::string fifo = dir / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // opening it would wait for a writer
    const std::string huge = dir / "huge.ini";
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, 64ull << 20);  // sparse: 64 MiB of nothing
    struct Reader {
        const char* name;
        std::function<void(const std::string&)> read;
    };
    const Reader readers[] = {
        {"settings file", [](const std::string& p) { read_settings_lines(p); }},
        {"ini", [](const std::string& p) { load_program_options(p, {}, program_setting_keys(), {}); }},
        {"ca-file", [](const std::string& p) { read_ca_file(p); }},
        {"logo", [](const std::string& p) { read_logo_file(p); }},
    };
    for (const Reader& reader : readers) {
        for (const std::string& path : {fifo, std::string("/dev/zero"), huge, dir.path()}) {
            const std::string said = refusal([&] { reader.read(path); });
            EXPECT_NE(said.find(path), std::string::npos) << reader.name << ": " << said;
            EXPECT_LT(said.size(), 400u) << reader.name << ": " << said;
        }
    }
}

TEST(BoundedReads, ABadLineIsQuotedInPart) {
    test::TempDir dir("nt-bounded");
    const std::string ini = dir / "norvane_tunnel.ini";
    const std::string bad(500 * 1024, 'x');
    std::ofstream(ini) << "server=ws://localhost:9002/\n" << bad << "\n";
    const std::string said = refusal([&] { load_program_options(ini, {}, program_setting_keys(), {}); });
    EXPECT_NE(said.find(ini + " line 2"), std::string::npos) << said.substr(0, 200);
    EXPECT_NE(said.find("xxxxxxxxxx"), std::string::npos) << said.substr(0, 200);
    EXPECT_LT(said.size(), 300u);
    const std::string unknown = refusal([&] { load_program_options("", {"--" + bad + "=1"}, program_setting_keys(), {}); });
    EXPECT_LT(unknown.size(), 300u);
}

}  // namespace
}  // namespace nt
