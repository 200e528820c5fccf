#pragma once
// What the end-to-end tests of a whole station share: a private CUPS whose
// raw queue goes to a receipt printer emulator, a folder of the test's own,
// and the project's demo tunnel server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "background_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/child_processes.h"
#include "demo/printer_emulator.h"
#include "demo/private_cupsd.h"

namespace nt::test {

// The address a demo server says it listens on; "" when it does not start.
inline std::string demo_server_url(const Background& server) {
    std::smatch m;
    std::string out;
    bool listening = eventually([&] {
        out = server.output();
        return std::regex_search(out, m, std::regex("listening on (wss?://127\\.0\\.0\\.1:[0-9]+/)"));
    });
    return listening ? m[1].str() : std::string();
}

// How often `part` stands in `text`.
inline size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The option that makes the station trust a demo server started with --tls.
inline std::string demo_ca_file_option(const Background& server) {
    std::smatch m;
    const std::string out = server.output();
    return std::regex_search(out, m, std::regex("(--ca-file=[^)\\s]+)")) ? m[1].str() : std::string();
}

// Libraries the headless station must not map: no GUI toolkit, and no
// second TLS stack beside the one the printing library brings.
inline const std::vector<std::string> kLibrariesHeadlessNeverMaps = {"libQt6", "libssl.so", "libcrypto.so"};

// Those of names that the running process pid maps.
inline std::vector<std::string> mapped_libraries(pid_t pid, const std::vector<std::string>& names) {
    const std::string maps = file_content("/proc/" + std::to_string(pid) + "/maps").value_or("");
    std::vector<std::string> mapped;
    for (const auto& name : names)
        if (maps.find("/" + name) != std::string::npos) mapped.push_back(name);
    return mapped;
}

// A private CUPS, the emulator, a scratch folder, and the demo server
// sending one sale and ending the station once it is acknowledged.
class DemoStationTest : public ::testing::Test {
protected:
    // The server's address; "" when it did not start.
    std::string start_demo_server(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"/usr/bin/python3", NT_SOURCE_DIR "/scripts/demo-server", "--port", "0",
                                         "--every", "1", "--count", "1", "--exit-after-acks", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<Background>(args, dir.file("server.log"));
        return demo_server_url(*server);
    }

    PrivateCupsd cupsd;
    ReceiptPrinterEmulator printer;
    ScratchDir dir;
    std::unique_ptr<Background> server;
};

}  // namespace nt::test
