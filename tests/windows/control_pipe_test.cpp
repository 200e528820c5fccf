// The station's named pipe: named after its state folder, held by the
// station alone from its first instance, open to the current user only,
// and what `status` reaches.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/control_channel.h"
#include "tunnel/shell/control_commands.h"
#include "tunnel/shell/control_server.h"

using namespace nt;
using namespace std::chrono_literals;

namespace {

// Each question gets its own connection, closed on return. The newline ends the request, and the
// answer is read as one line.
std::string ask(const std::string& state_dir, const std::string& line) {
    const std::unique_ptr<ControlConnection> connection = connect_control(state_dir, 30s);
    EXPECT_TRUE(connection->write_all(line + "\n", 30s));
    return connection->read_line(1000, 30s).line;
}

// The listener is opened first, so a name that can't be had throws here before any server exists.
// The prefix shows that the answer came from this handler and is not the request read back.
std::unique_ptr<ControlServer> echo_server(const std::string& state_dir) {
    return std::make_unique<ControlServer>(ControlListener::open(state_dir),
                                           [](const std::string& request, AnswerWaits&) { return "echo " + request; });
}

// Turns C:\Temp\a into C:/TEMP/A/, another spelling of the same folder on Windows. The cast to
// unsigned char is needed because toupper is undefined for negative values, which a char beyond
// ASCII may have.
std::string other_spelling(std::string folder) {
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return folder + "/";
}

TEST(ControlPipe, AnswersEachClientAndIsGoneWithTheStation) {
    test::TempDir dir;
    EXPECT_TRUE(control_address(dir.path()).starts_with("\\\\.\\pipe\\norvane-tunnel-control-")) << control_address(dir.path());
    EXPECT_EQ(control_address(dir.path()), control_address(other_spelling(dir.path())));
    {
        const auto server = echo_server(dir.path());
        for (const char* line : {"one", "two", "three"}) EXPECT_EQ(ask(dir.path(), line), std::string("echo ") + line);
        // A client that asks nothing holds nobody up.
        const auto silent = connect_control(dir.path(), 30s);
        // The silent connection is still open here, so the server has to answer a second client
        // while the first has sent nothing.
        EXPECT_EQ(ask(dir.path(), "after a silent one"), "echo after a silent one");
    }
    // The server went with the block above, so the same address now has no listener and connecting
    // throws instead of waiting for an answer.
    EXPECT_THROW(connect_control(dir.path(), 30s), NoStationListening);
    std::ostringstream out, err;
    EXPECT_EQ(run_status_command({}, dir.path(), out, err, [](long long) { return std::string(); }), kNoStationStatus);
    EXPECT_TRUE(err.str().starts_with("status: no station is running on ")) << err.str();
}

// Nobody can take the name first and have the station's clients come to them.
TEST(ControlPipe, ANameAlreadyHeldIsRefused) {
    test::TempDir dir;
    {
        const auto server = echo_server(dir.path());
        // The other spelling gives the same pipe address, so this second open meets the name the
        // server already holds. The question after it shows that the refused attempt left the
        // first server working.
        EXPECT_THROW(ControlListener::open(other_spelling(dir.path())), std::runtime_error);
        EXPECT_EQ(ask(dir.path(), "still"), "echo still");
    }
    // This pipe is made outside ControlListener and leaves room for further instances, so a full
    // pipe is not what makes open() throw.
    const HANDLE squatter = CreateNamedPipeW(to_wide(control_address(dir.path())).c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    EXPECT_THROW(ControlListener::open(dir.path()), std::runtime_error);
    CloseHandle(squatter);
}

TEST(ControlPipe, GrantsTheCurrentUserAlone) {
    test::TempDir dir;
    const auto server = echo_server(dir.path());
    // READ_CONTROL is the right to read the security descriptor; the test needs no right to read
    // or write data.
    const HANDLE client = CreateFileW(to_wide(control_address(dir.path())).c_str(), READ_CONTROL, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE) << GetLastError();
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                              &descriptor),
              ERROR_SUCCESS);
    // A null DACL would grant everyone full access, so it has to be ruled out before the entries
    // are counted.
    ASSERT_NE(dacl, nullptr);
    ASSERT_EQ(dacl->AceCount, 1);
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, &ace));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    // Called without a buffer, this fails but sets size to the bytes needed; the second call then
    // fills a buffer of that size.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string user(size, '\0');
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    // SidStart is only the first DWORD of a SID that runs on past the struct, so its address is
    // what gets compared.
    EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart), reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid));
    // dacl and allowed point into this one allocation, so it is freed once, after their last use.
    LocalFree(descriptor);
    CloseHandle(client);
}

// The program as an integrator calls it, against a headless station that cannot link.
TEST(ControlPipe, StatusReachesTheRunningHeadlessStation) {
    // The station and every status call run from this one copy, which is what lets them meet at
    // the same control address.
    test::TempDir dir{"nt-program"};
    for (const char* name : {"norvane_tunnel.exe"})
        std::filesystem::copy_file(std::filesystem::path(to_wide(std::string(NT_BIN_DIR "/") + name)),
                                   std::filesystem::path(to_wide(dir / name)));
    const std::wstring program = L"\"" + to_wide(dir / "norvane_tunnel.exe") + L"\"";
    const auto start = [](const std::wstring& command) {
        const HANDLE process = test::start_program(command);
        EXPECT_NE(process, nullptr);
        return process;
    };
    // Waits without a limit for the process to end, then closes its handle, so a handle passed in
    // must not be used again.
    const auto exit_code = [](HANDLE process) {
        WaitForSingleObject(process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        return code;
    };
    const HANDLE station = start(program + L" --headless --server=ws://127.0.0.1:9/");
    // The pipe is there once the station runs; until then nothing listens.
    DWORD status = kNoStationStatus;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Each pass runs a whole status process. Only the "no station" code is tried again; another
    // code ends the loop at once and is judged below.
    while (status == kNoStationStatus && std::chrono::steady_clock::now() < deadline) {
        status = exit_code(start(program + L" status"));
        if (status == kNoStationStatus) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(status, static_cast<DWORD>(kStationNotWellStatus));  // running, not linked
    TerminateProcess(station, 9);
    // TerminateProcess only starts the ending. Once this wait returns, the system has closed the
    // station's handles, its pipe among them, so the last status call can't reach a station that
    // is still dying.
    WaitForSingleObject(station, INFINITE);
    CloseHandle(station);
    // Ended as a crash ends it: nothing is left that answers.
    EXPECT_EQ(exit_code(start(program + L" status")), static_cast<DWORD>(kNoStationStatus));
}

}  // namespace
