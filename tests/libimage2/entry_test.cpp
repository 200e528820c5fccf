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

}  // namespace
