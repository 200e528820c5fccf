// Argument vectors survive the trip through one Windows command line.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "tunnel/platform/windows/command_line.h"

using namespace nt;

TEST(CommandLine, SystemReadsBackEveryArgument) {
    const std::vector<std::vector<std::wstring>> cases = {
        {L"C:\\App Dir\\TILLKICK.exe", L"C:\\App Dir\\TILLKICK.exe"},
        {L"prog", L""},
        {L"prog", L"a\"b", L"tail\\", L"sp ace\\"},
        {L"prog", L"\\\\server\\share\\x\\\\\"y"},
    };
    for (const auto& args : cases) {
        int count = 0;
        // "x " first: the program name is read by other rules.
        const std::wstring line = L"x " + command_line(args);
        wchar_t** read = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(read, nullptr);
        std::vector<std::wstring> back(read + 1, read + count);
        LocalFree(read);
        EXPECT_EQ(back, args) << std::string(line.begin(), line.end());
    }
}
