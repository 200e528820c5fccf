// TILLKICK: opens every drawer of a USB cash drawer controller through the
// maker's library and traces each step on standard output. Arguments are
// ignored but --help and --version (the tray program passes its own path).
// Exit code 1 when the library cannot be loaded, else 0.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tillkick/usbcr_library.h"
#include "tunnel/shell/tool_options.h"

namespace {

using StatusFn = int32_t (*)();
using DrawerFn = int32_t (*)(int32_t);

void* look_up(const nt::UsbcrLibrary& library, const char* name, const char* label) {
    unsigned long error = 0;
    void* entry = library.entry(name, error);
    std::printf(" %s = %p, %lu \n", label, entry, error);
    return entry;
}

void trace_drawer(const char* step, int32_t drawer, int32_t result) {
    std::printf(" %s(%ld) = %ld \n", step, static_cast<long>(drawer), static_cast<long>(result));
}

void report_missing(const char* name) {
    std::fprintf(stderr, "TILLKICK: %s has no entry %s; that step is skipped\n", nt::UsbcrLibrary::file_name(), name);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = std::string("usage: TILLKICK [PATH]      opens every drawer through ") +
                              nt::UsbcrLibrary::file_name() +
                              ", tracing each step\n"
                              "       TILLKICK --help      this text\n"
                              "       TILLKICK --version   the program's version\n";
    if (nt::answer_tool_option(argc, argv, "TILLKICK", usage.c_str())) return 0;

    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each step visible even if the library crashes

    const nt::UsbcrLibrary library;
    std::printf(" hm = %p, %lu \n", library.handle(), library.load_error());
    if (!library.handle()) {
        std::fprintf(stderr, "TILLKICK: cannot load %s: %s\n", nt::UsbcrLibrary::file_name(),
                     library.load_failure().c_str());
        return 1;
    }

    auto open_cr = reinterpret_cast<StatusFn>(look_up(library, "OpenUSBcr", "ou"));
    auto close_cr = reinterpret_cast<StatusFn>(look_up(library, "CloseUSBcr", "cu"));
    auto drawer_open = reinterpret_cast<DrawerFn>(look_up(library, "DrawerOpen", "wp"));
    auto drawer_state = reinterpret_cast<DrawerFn>(look_up(library, "DrawerState", "ps"));
    if (!open_cr) report_missing("OpenUSBcr");
    if (!close_cr) report_missing("CloseUSBcr");
    if (!drawer_open) report_missing("DrawerOpen");
    if (!drawer_state) report_missing("DrawerState");

    if (open_cr) std::printf(" OpenUSBcr = %ld \n", static_cast<long>(open_cr()));
    for (int32_t drawer = 0; drawer <= 7; ++drawer) {
        // Every drawer is kicked, whatever the states say.
        if (drawer_state) trace_drawer("st1", drawer, drawer_state(drawer));
        if (drawer_open) trace_drawer("ocr", drawer, drawer_open(drawer));
        if (drawer_state) trace_drawer("st2", drawer, drawer_state(drawer));
    }
    if (close_cr) std::printf(" CloseUSBcr = %ld \n", static_cast<long>(close_cr()));
    return 0;
}
