#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "libimage2/dots.h"
#include "libimage2/logo_job.h"

namespace nt::logo {

// When a dot-matrix job ends with a form feed, by the print cycle value the
// program passes (80 or 81).
enum class FormFeed { On81, Always, Never };

// The library's settings file, "LibImage2.ini" beside the library: one
// key=value a line, "#" starts a comment. Every setting has a default, so
// no file at all is a working set-up.
struct LibrarySettings {
    std::string printer;  // "": the spooler's default printer
    PrinterLanguage language = PrinterLanguage::Escp9Pin;
    Dithering dithering = Dithering::Auto;
    int threshold = 128;
    FormFeed form_feed = FormFeed::On81;
    // Lines that were not understood; their settings keep the defaults.
    std::vector<std::string> ignored;

    bool ends_with_form_feed(int print_cycle) const {
        return form_feed == FormFeed::Always || (form_feed == FormFeed::On81 && print_cycle == 81);
    }
};

LibrarySettings parse_library_settings(const std::string& text);
// A missing or unreadable file gives the defaults.
LibrarySettings read_library_settings(const std::filesystem::path& path);

}  // namespace nt::logo
