#pragma once
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// A command line or settings line the program cannot use.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings of norvane_tunnel.ini (key=value lines) overlaid by the
// command line's --key=value options; the command line wins.
struct ProgramOptions {
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;  // arguments that are not options, in order
    std::set<std::string> flags;          // --name options without a value

    // Where each value was set: "FILE line N" or "the command line".
    std::map<std::string, std::string> origins;
    // The keys in the order they were first set, the file's before the command line's.
    std::vector<std::string> order;

    bool has(const std::string& key) const { return values.count(key) != 0; }
    std::string get(const std::string& key, const std::string& fallback = "") const;
    // "setting \"KEY\" (FILE line N)", for a message about that setting's value.
    std::string named(const std::string& key) const;
};

// Reads ini_path (a missing file is no error) and then args. Keys outside
// `known` (and not printer.NAME) are a UsageError naming them; so is a bare
// --name outside `known_flags`. "-" alone is positional.
ProgramOptions load_program_options(const std::string& ini_path, const std::vector<std::string>& args,
                                    const std::set<std::string>& known, const std::set<std::string>& known_flags);

// One setting of norvane_tunnel.ini, as --help lists it.
struct SettingHelp {
    const char* key;
    const char* value;    // the form of its value
    const char* meaning;  // with its default
};
const std::vector<SettingHelp>& program_settings();

// Every setting of norvane_tunnel.ini; each may also be given as --key=value.
// "printer.NAME" stands for the family of printer.KASIR1, printer.DAPUR, ...
const std::set<std::string>& program_setting_keys();

// "printer.": the keys of the printers the station drives itself.
inline constexpr std::string_view kDirectPrinterPrefix = "printer.";
// printer.NAME.drawer-open=high|low: the drawer connector's level while that printer's drawer is open.
inline constexpr std::string_view kDrawerOpenSuffix = ".drawer-open";
// Whether `key` is one of them (a name after the prefix).
bool is_direct_printer_key(const std::string& key);

// The code page of the code-page setting (CP1252 when none is given); a
// name the system does not know is std::invalid_argument naming the setting.
CodePage code_page_from_options(const ProgramOptions& options);

// The reprint-mark setting in that code page ("SALINAN" when none is given,
// "" when it is set empty): the line atop a receipt printed again.
std::string reprint_mark_from_options(const ProgramOptions& options);

// OS locale overlaid by decimal-separator, thousands-separator,
// date-separator, time-separator and month-names (twelve, comma-separated).
Regional regional_from_options(const ProgramOptions& options);

}  // namespace nt
