// LibImage2.dll as the program loads it: the entry its one export, its
// settings read beside it, one RAW job on the Windows printer they name or
// on the user's default printer, and no failure escaping it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/libimage2/bmp_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/file_printer.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/devices/libimage2_abi.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/app_dir.h"

namespace nt {
namespace {

namespace fs = std::filesystem;

// One band of the 2 x 1 logo "#." (column 1 inked at the top), the store
// block at 2 * 60 / 80 + 12 = 14/60 inch on every other band, the text at
// 1/6 inch lines, and the form feed that the print cycle value 81 asks for.
const std::string kJob("\x1B@\x1B\x33\x18\x1B*\x04\x02\0\x80\0\x1B$\x0E\0TOKO MAJU\r\n"
                       "\r\n\x1B$\x0E\0BANDUNG\r\n\x1B\x32"
                       "FAKTUR\r\nTOTAL\r\n\f",
                       60);

class LibImage2Dll : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder whose name is not ASCII: the library finds its settings
        // by its own wide path, and takes the program's UTF-8 paths.
        fs::create_directory(folder);
        fs::copy_file(fs::path(to_wide(app_dir() + "\\" NT_LIBIMAGE2_FILE)), folder / NT_LIBIMAGE2_FILE);
        module = LoadLibraryW((folder / NT_LIBIMAGE2_FILE).c_str());
        ASSERT_NE(module, nullptr) << GetLastError();
        somenumber = reinterpret_cast<nt_somenumber_fn*>(
            reinterpret_cast<void*>(GetProcAddress(module, NT_LIBIMAGE2_ENTRY)));
        ASSERT_NE(somenumber, nullptr);
        std::ofstream(folder / fs::path(to_wide("logö.bmp")), std::ios::binary) << test::bmp_of({"#."}, 24);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }

    void settings(const std::string& text) { std::ofstream(folder / "LibImage2.ini", std::ios::binary) << text; }

    // Calls the entry as the program does; its result text.
    std::string print() {
        const std::string logo = from_wide((folder / fs::path(to_wide("logö.bmp"))).wstring());
        wchar_t* result = nullptr;
        somenumber(&result, logo.c_str(), "FAKTUR\r\nTOTAL", 81, 0, "TOKO MAJU", nullptr, nullptr, "BANDUNG", nullptr,
                   nullptr);
        if (!result) return "(no result)";
        const std::string said = from_wide(result);
        std::free(result);
        return said;
    }

    test::TempDir dir;
    fs::path folder = fs::path(to_wide(dir.path())) / to_wide("Toko Łuka Bandung");
    std::string port_file = dir.path() + "\\printer.prn";
    test::FilePrinter printer{port_file};
    HMODULE module = nullptr;
    nt_somenumber_fn* somenumber = nullptr;
};

TEST_F(LibImage2Dll, ExportsItsTwoEntriesAlone) {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt_headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt_headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(entry.VirtualAddress, 0u);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    ASSERT_EQ(exports->NumberOfNames, 2u);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);  // sorted
    EXPECT_STREQ(reinterpret_cast<const char*>(base + names[0]), NT_LIBIMAGE2_ENTRY);
    EXPECT_STREQ(reinterpret_cast<const char*>(base + names[1]), NT_LIBIMAGE2_JOB_ENTRY);
}

TEST_F(LibImage2Dll, PrintsOneRawJobOnThePrinterItsSettingsName) {
    std::string name = printer.name();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    settings("# the form printer\r\nprinter=" + name + "\r\n");
    EXPECT_EQ(print(), "Printed on " + printer.name() +
                           " (ESC/P 9-pin): logo 2 x 1, 2 store lines, 2 text lines, form feed");
    const auto printed = test::wait_for_file(port_file);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(*printed == kJob) << printed->size() << " bytes";
}

TEST_F(LibImage2Dll, WithoutAPrinterSetItPrintsOnTheDefaultOneOrSaysWhyNot) {
    {
        test::DefaultPrinter chosen(&printer);
        EXPECT_EQ(print().rfind("Printed on " + printer.name() + " ", 0), 0u);
        const auto printed = test::wait_for_file(port_file);
        ASSERT_TRUE(printed);
        EXPECT_TRUE(*printed == kJob) << printed->size() << " bytes";
    }
    fs::remove(port_file);
    test::DefaultPrinter none(nullptr);
    EXPECT_EQ(print().rfind("Not printed: no printer", 0), 0u);
    settings("printer=NT-TEST-NOT-INSTALLED\r\n");
    const std::string said = print();
    EXPECT_EQ(said.rfind("Not printed: ", 0), 0u) << said;
    EXPECT_NE(said.find("NT-TEST-NOT-INSTALLED"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(port_file));
}

}  // namespace
}  // namespace nt
