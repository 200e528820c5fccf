/*
 * Turns the direct printer settings into a list and wraps the system's spooler in one that also
 * drives those printers. The printers are read first, their drawer levels second, and then the
 * names are held against the queues the system reports. Refusals go through refuse(), which puts
 * the place a key was set in front of the reason.
 */
#include "tunnel/shell/direct_printer_settings.h"

#include <algorithm>
#include <stdexcept>

#include "tunnel/common/ascii_text.h"
#include "tunnel/devices/direct_connection.h"

namespace nt {
namespace {

// A key without a recorded origin gives the same message without the place.
[[noreturn]] void refuse(const ProgramOptions& options, const std::string& key, const std::string& why) {
    const auto origin = options.origins.find(key);
    const std::string where = origin == options.origins.end() ? "" : origin->second + ": ";
    throw std::invalid_argument(where + "setting \"" + key + "\": " + why);
}

}  // namespace

std::vector<DirectPrinterSetting> direct_printer_settings(const ProgramOptions& options) {
    std::vector<DirectPrinterSetting> settings;
    for (const std::string& key : options.order) {
        // Drawer keys wait for the second pass, so one may stand before its printer in the
        // settings.
        if (!is_direct_printer_key(key) || key.ends_with(kDrawerOpenSuffix)) continue;
        const std::string name = key.substr(kDirectPrinterPrefix.size());
        for (const DirectPrinterSetting& earlier : settings)
            if (same_ignoring_case(earlier.name, name))
                refuse(options, key, "the printer \"" + earlier.name + "\" is set already");
        try {
            DirectUri uri = parse_direct_uri(options.get(key));
            check_direct_uri_here(uri);
            settings.push_back({name, std::move(uri)});
        } catch (const std::invalid_argument& e) {
            refuse(options, key, e.what());
        }
    }
    for (const std::string& key : options.order) {
        if (!is_direct_printer_key(key) || !key.ends_with(kDrawerOpenSuffix)) continue;
        // The name is what remains between prefix and suffix, so both lengths come off the key's.
        const std::string name =
            key.substr(kDirectPrinterPrefix.size(), key.size() - kDirectPrinterPrefix.size() - kDrawerOpenSuffix.size());
        auto setting = std::find_if(settings.begin(), settings.end(),
                                    [&](const DirectPrinterSetting& s) { return same_ignoring_case(s.name, name); });
        if (setting == settings.end()) refuse(options, key, "no printer \"" + name + "\" is set");
        try {
            setting->drawer_open = parse_drawer_open_level(options.get(key));
        } catch (const std::invalid_argument& e) {
            refuse(options, key, e.what());
        }
    }
    return settings;
}

std::unique_ptr<PrinterSpooler> with_direct_printers(std::unique_ptr<PrinterSpooler> system,
                                                     const ProgramOptions& options, DirectSpooler*& joined) {
    // Set first, so it is null on the early return and whenever something below throws.
    joined = nullptr;
    const std::vector<DirectPrinterSetting> direct = direct_printer_settings(options);
    if (direct.empty()) return system;
    std::vector<std::string> queues;
    try {
        queues = system->printers();
    } catch (const std::exception&) {
        // Down at start: its printers are not known, so none can clash yet.
    }
    try {
        check_direct_names(direct, queues);
    } catch (const std::invalid_argument& e) {
        // Blames the first setting whose name is among the queues; if none is, the error goes on
        // as it came.
        for (const DirectPrinterSetting& setting : direct)
            if (installed_spelling(queues, setting.name))
                refuse(options, std::string(kDirectPrinterPrefix) + setting.name, e.what());
        throw;
    }
    auto spooler = std::make_unique<DirectSpooler>(std::move(system), direct);
    // Borrowed: the returned pointer owns the spooler, so `joined` is valid only while that lives.
    joined = spooler.get();
    return spooler;
}

}  // namespace nt
