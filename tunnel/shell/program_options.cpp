#include "tunnel/shell/program_options.h"

#include <sstream>

#include "tunnel/common/bounded_file.h"
#include "tunnel/platform/utf8_path.h"
#include "tunnel/shell/settings_files.h"

namespace nt {
namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // Without this, substr would throw for a blank line. Otherwise " a b\r" starts at 1 and ends
    // at 3, giving "a b"; the CR that getline leaves from a Windows line ending goes too.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

char one_char(const ProgramOptions& o, const std::string& key, char fallback) {
    if (!o.has(key)) return fallback;
    const std::string v = o.get(key);
    if (v.size() != 1)
        throw UsageError("setting \"" + key + "\": \"" + quoted_part(v) + "\" must be exactly one character");
    return v[0];
}

}  // namespace

std::string ProgramOptions::get(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    // A key set to an empty value counts as present and gives "", not the fallback.
    return it == values.end() ? fallback : it->second;
}

std::string ProgramOptions::named(const std::string& key) const {
    const auto origin = origins.find(key);
    return "setting \"" + key + "\"" + (origin == origins.end() ? std::string() : " (" + origin->second + ")");
}

ProgramOptions load_program_options(const std::string& ini_path, const std::vector<std::string>& args,
                                    const std::set<std::string>& known, const std::set<std::string>& known_flags) {
    ProgramOptions o;
    std::istringstream ini;
    try {
        ini.str(read_bounded_file(utf8_path(ini_path), kMaxSettingsFileBytes, "settings file", ini_path));
    } catch (const BoundedFileError& e) {
        // No ini (or none that can be opened) means no settings from it.
        using Reason = BoundedFileError::Reason;
        if (e.reason() != Reason::Missing && e.reason() != Reason::Unreadable) throw UsageError(e.what());
    }
    std::string line;
    int number = 0;
    while (ini && std::getline(ini, line)) {
        ++number;
        // Editors on Windows save UTF-8 with a byte order mark, or UTF-16,
        // whose ASCII letters come with zero bytes between them.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (line.find('\0') != std::string::npos)
            throw UsageError(ini_path + " is not UTF-8 text (UTF-16, perhaps): save it as UTF-8");
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw UsageError(ini_path + " line " + std::to_string(number) + ": \"" + quoted_part(line) + "\" is not key=value");
        std::string key = trim(line.substr(0, eq));
        if (!known.count(key) && !is_direct_printer_key(key))
            throw UsageError(ini_path + " line " + std::to_string(number) + ": unknown setting \"" + quoted_part(key) + "\"");
        if (!o.values.count(key)) o.order.push_back(key);
        o.values[key] = trim(line.substr(eq + 1));
        o.origins[key] = ini_path + " line " + std::to_string(number);
    }
    for (const std::string& arg : args) {
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            size_t eq = arg.find('=');
            std::string key = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            if (eq == std::string::npos) {
                if (!known_flags.count(key)) throw UsageError("unknown option \"" + quoted_part(arg) + "\"");
                o.flags.insert(key);
                continue;
            }
            if (!known.count(key) && !is_direct_printer_key(key))
                throw UsageError("unknown option \"--" + quoted_part(key) + "\"");
            if (!o.values.count(key)) o.order.push_back(key);
            o.values[key] = arg.substr(eq + 1);
            o.origins[key] = "the command line";
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option \"" + quoted_part(arg) + "\"");
        } else {
            o.positional.push_back(arg);
        }
    }
    return o;
}

const std::vector<SettingHelp>& program_settings() {
    static const std::vector<SettingHelp> settings = {
        {"server", "ws://HOST[:PORT]/", "the tunnel server; wss:// for TLS (default ws://localhost:9002/)"},
        {"ca-file", "FILE.pem", "wss:// only: the one authority trusted (default: the system's)"},
        {"code-page", "NAME", "the printer's code page (default CP1252)"},
        {"decimal-separator", "C", "in amounts (default: the system's)"},
        {"thousands-separator", "C", "in amounts (default: the system's)"},
        {"date-separator", "C", "in dates (default: the system's)"},
        {"time-separator", "C", "in times (default: the system's)"},
        {"month-names", "N1,...,N12", "twelve month names (default: the system's)"},
        {"reprint-mark", "TEXT", "the line atop a receipt printed again (default SALINAN; empty: none)"},
        {"printer.NAME", "URI",
         "a receipt printer the station drives itself, listed after the spooler's: socket://HOST[:PORT] (port 9100 "
         "when none), usb:/dev/usb/lpN (Linux), serial:DEVICE[?baud=N] (default 9600); one line each"},
        {"printer.NAME.drawer-open", "high|low",
         "the drawer connector's level while that printer's cash drawer is open (default high)"},
        {"at", "\"YYYY-MM-DD HH:MM:SS\"", "render only: the job's reading time (default: now)"},
        {"journal-days", "N", "days the receipt journal keeps ended receipts (default 30)"},
        {"journal-sync", "on|off", "off only to measure what the journal's flush costs (default on)"},
    };
    return settings;
}

const std::set<std::string>& program_setting_keys() {
    // Built once from the table, so a row added there is accepted as a key without a second list
    // to maintain.
    static const std::set<std::string> keys = [] {
        std::set<std::string> names;
        for (const SettingHelp& s : program_settings()) names.insert(s.key);
        return names;
    }();
    return keys;
}

bool is_direct_printer_key(const std::string& key) {
    return key.size() > kDirectPrinterPrefix.size() && key.starts_with(kDirectPrinterPrefix);
}

Regional regional_from_options(const ProgramOptions& o) {
    // The locale's values come first and serve as the fallback for each setting that is not given.
    Regional r = Regional::from_os_locale();
    r.decimal_separator = one_char(o, "decimal-separator", r.decimal_separator);
    r.thousands_separator = one_char(o, "thousands-separator", r.thousands_separator);
    r.date_separator = one_char(o, "date-separator", r.date_separator);
    r.time_separator = one_char(o, "time-separator", r.time_separator);
    if (o.has("month-names")) {
        std::vector<std::string> names;
        const std::string list = o.get("month-names");
        size_t start = 0;
        // Empty names count: "a,,b" gives three, and twelve names with a comma after the last give
        // thirteen, which is refused below.
        for (;;) {
            size_t comma = list.find(',', start);
            names.push_back(trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (names.size() != 12)
            throw UsageError("setting \"month-names\" needs twelve comma-separated names, got " +
                             std::to_string(names.size()));
        for (size_t i = 0; i < 12; ++i) r.month_names[i] = names[i];
    }
    // Compared after the overlay, so one setting can clash with the locale: where the locale has
    // "," for decimals and "." for thousands, giving only decimal-separator=. is an error.
    if (r.decimal_separator == r.thousands_separator)
        throw UsageError("the decimal and thousands separators must differ");
    return r;
}

std::string reprint_mark_from_options(const ProgramOptions& options) {
    return code_page_from_options(options).from_outside(trim(options.get("reprint-mark", "SALINAN")));
}

CodePage code_page_from_options(const ProgramOptions& options) {
    try {
        return CodePage(options.get("code-page", "CP1252"));
    } catch (const std::runtime_error& e) {
        throw std::invalid_argument(options.named("code-page") + ": " + e.what());
    }
}

}  // namespace nt
