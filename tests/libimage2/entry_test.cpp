// The library as the program loads it: the exported entry, its result text
// and no failure escaping it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/libimage2_abi.h"

namespace {

TEST(LibImage2Entry, ExportsOnlyTheEntryAndSaysWhyNothingWasPrinted) {
    void* library = dlopen(NT_BIN_DIR "/" NT_LIBIMAGE2_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto* somenumber = reinterpret_cast<nt_somenumber_fn*>(dlsym(library, NT_LIBIMAGE2_ENTRY));
    ASSERT_NE(somenumber, nullptr);
    EXPECT_EQ(dlsym(library, "_ZN2nt4logo14logo_job_bytesB5cxx11ERKNS0_8LogoPageENS0_15PrinterLanguageE"), nullptr);

    // A spooler that is not there: no default printer to print on.
    nt::test::TempDir dir;
    setenv("CUPS_SERVER", (dir / "no-cupsd.sock").c_str(), 1);
    wchar_t* result = nullptr;
    somenumber(&result, nullptr, "FAKTUR", 80, 0, "TOKO", nullptr, nullptr, nullptr, nullptr, "INV-1");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::wstring(result).rfind(L"Not printed: no printer", 0), 0u) << std::wstring(result).size();
    std::free(result);
    dlclose(library);
}

// The second entry renders the same page without a spooler: with none to
// reach it still hands the job back, for the spooler's default printer
// ("" when LibImage2.ini names none), and prints nothing itself.
TEST(LibImage2Entry, TheJobEntryHandsThePageBackWithoutAskingTheSpooler) {
    void* library = dlopen(NT_BIN_DIR "/" NT_LIBIMAGE2_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto* somenumber_job = reinterpret_cast<nt_somenumber_job_fn*>(dlsym(library, NT_LIBIMAGE2_JOB_ENTRY));
    ASSERT_NE(somenumber_job, nullptr);
    nt::test::TempDir dir;
    setenv("CUPS_SERVER", (dir / "no-cupsd.sock").c_str(), 1);
    wchar_t* result = nullptr;
    char* printer = nullptr;
    char* job = nullptr;
    size_t size = 0;
    ASSERT_EQ(somenumber_job(&result, &printer, &job, &size, nullptr, "FAKTUR\r\nTOTAL", 81, 0, "TOKO", nullptr,
                             nullptr, nullptr, nullptr, "INV-1"),
              1);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(std::string(printer), "");
    ASSERT_NE(job, nullptr);
    // No logo: the store block, the text and, for 81, the form feed of the 9-pin default.
    EXPECT_EQ(std::string(job, size), "\x1B@TOKO\r\nINV-1\r\nFAKTUR\r\nTOTAL\r\n\f");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::wstring(result).rfind(L"For the default printer (ESC/P 9-pin): no logo", 0), 0u);
    std::free(result);
    std::free(printer);
    std::free(job);
    dlclose(library);
}

}  // namespace
