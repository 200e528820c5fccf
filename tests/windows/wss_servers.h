#pragma once
// The TLS WebSocket servers of data/wss_servers.py, one per certificate
// case, with their certificates in a fresh folder under Z:\tmp. Under Wine
// a Windows program can start a Unix one: the servers run on the host's
// Python and websockets, an implementation independent of ours. They end
// when this object leaves its stop file behind.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "windows_fixture.h"

namespace nt::test {

class WssServers {
public:
    WssServers() {
        std::random_device random;
        name_ = "nt-wss-" + std::to_string(random());
        std::filesystem::create_directory(folder());
        std::wstring command = L"/usr/bin/python3 " + wide(std::string(NT_TEST_DATA_DIR) + "/wss_servers.py") +
                               L" /tmp/" + wide(name_);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            throw std::runtime_error("cannot start the test servers (python3 on the host)");
        if (process.hProcess) CloseHandle(process.hProcess);
        if (process.hThread) CloseHandle(process.hThread);
        const auto ports = wait_for_file(file("servers.json"), std::chrono::seconds(30));
        if (!ports) throw std::runtime_error("the test servers did not start");
        ports_ = nlohmann::json::parse(*ports);
    }

    ~WssServers() {
        write_file(file("stop"), "");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the servers see it and let go
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    }

    WssServers(const WssServers&) = delete;
    WssServers& operator=(const WssServers&) = delete;

    // "wss://HOST:PORT/" of the server of a case.
    std::string url(const std::string& server_case, const std::string& host = "127.0.0.1") const {
        return "wss://" + host + ":" + std::to_string(ports_.at(server_case).get<int>()) + "/";
    }

    // A file of the folder as Windows names it (ours.pem, theirs.pem, key-only.pem).
    std::string file(const std::string& name) const { return folder() + "\\" + name; }

    // The name each client asked the server of a case for, in order; "-" for none.
    std::vector<std::string> sni(const std::string& server_case) const {
        std::vector<std::string> names;
        std::istringstream lines(file_bytes(file("sni.txt")).value_or(""));
        std::string c, n;
        while (lines >> c >> n)
            if (c == server_case) names.push_back(n);
        return names;
    }

private:
    static std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
    std::string folder() const { return "Z:\\tmp\\" + name_; }

    std::string name_;
    nlohmann::json ports_;
};

}  // namespace nt::test
