/*
 * Lists the receipts of a journal file as tab-separated lines or as a JSON array. The arguments
 * become a query first, the reader then fetches all matching receipts, and only after that is
 * anything listed. The calendar is passed in, so turning days into moments and moments into text
 * does not depend on the machine's time zone unless local_calendar() is used. Mistakes in the
 * arguments end with status 2 and the usage text, failures with the journal with status 1.
 */
#include "tunnel/shell/journal_command.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "tunnel/devices/journal_reader.h"
#include "tunnel/devices/local_time_text.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/platform/utf8_path.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/settings_dir.h"

namespace nt {
namespace {

constexpr const char* kUsage =
    "usage: norvane_tunnel journal [--since=YYYY-MM-DD] [--state=STATE] [--last=N] [--json]\n"
    "\n"
    "Lists the receipts the station acknowledged, newest first, one line each:\n"
    "the time it was received, request id, sale code, template, printer, state\n"
    "and the reason in words, separated by tabs. Reads the journal of the state\n"
    "folder, whether or not the station runs; changes nothing.\n"
    "\n"
    "  --since=YYYY-MM-DD   received on that day (local time) or later\n"
    "  --state=STATE        in that state: kept, at-spooler, printed, given-up,\n"
    "                       failed or unconfirmed\n"
    "  --last=N             the newest N only\n"
    "  --json               a JSON array instead, one receipt per line\n"
    "  --help               this text and the journal's file\n"
    "\n"
    "Exit status: 0 listed, 1 the journal cannot be read, 2 usage.\n";

// A type of its own, so that the command can tell a mistake in the arguments from other failures.
class Usage : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct Options {
    JournalQuery query;
    bool json = false;
    bool help = false;
};

// The whole text must be one decimal int: "12" gives 12, while "12a", "+5", an empty text and a
// value too large for int are all refused.
int number(std::string_view text, std::string_view what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) throw Usage(std::string(what) + " is not a number");
    return value;
}

// Checks the shape, then the digits, then the calendar: "2023-02-30" has the right shape and gives
// 2023, 2 and 30, but is refused because February has no such day. The result is the day's first
// moment in milliseconds, as the calendar sees it.
long long day_start(std::string_view date, const JournalCalendar& calendar) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        throw Usage("--since takes a date as YYYY-MM-DD, not \"" + std::string(date) + "\"");
    const int year = number(date.substr(0, 4), "--since's year");
    const int month = number(date.substr(5, 2), "--since's month");
    const int day = number(date.substr(8, 2), "--since's day");
    using namespace std::chrono;
    if (!year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day)))
             .ok())
        throw Usage("--since: there is no day " + std::string(date));
    return calendar.day_start_ms(year, month, day);
}

// Options are taken in order, so a repeated one overrides the earlier value. A switch given a
// value ("--json=1") and an option lacking one ("--last") both fall through to the unknown option
// error.
Options parse(const std::vector<std::string>& args, const JournalCalendar& calendar) {
    Options options;
    for (const std::string& arg : args) {
        // Only the first "=" splits; later ones belong to the value.
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        const std::optional<std::string> value =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(arg.substr(equals + 1));
        if ((key == "--json" || key == "--help") && !value) {
            (key == "--json" ? options.json : options.help) = true;
        } else if (key == "--since" && value) {
            options.query.since_ms = day_start(*value, calendar);
        } else if (key == "--state" && value) {
            options.query.state = state_from_word(*value);
            // An empty state in the query would not tell a misspelt word from no filter, so it is
            // refused here.
            if (!options.query.state) throw Usage("--state: no state \"" + *value + "\"");
        } else if (key == "--last" && value) {
            const int n = number(*value, "--last");
            if (n < 1) throw Usage("--last takes a count of 1 or more");
            options.query.latest = static_cast<size_t>(n);
        } else {
            throw Usage("unknown option \"" + arg + "\"");
        }
    }
    return options;
}

// Tabs and line ends in a sale's fields would break the line apart.
std::string field(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        // A tab (0x09) becomes the four characters \x09. Bytes from 0x80 up pass unchanged, which
        // keeps UTF-8 text whole; c is unsigned so that they do not count as below 0x20.
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == '\\') {
            // Doubled, so that a backslash already in the text cannot be mistaken for the start of
            // an escape written above.
            out += "\\\\";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A missing number is written as null, so each receipt has the same keys.
nlohmann::json optional_number(const std::optional<int64_t>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// The time stands twice: as the calendar's text for people and as received_ms for programs.
// nlohmann::json sorts an object's keys, so the order here is not the order printed.
nlohmann::json as_json(const JournalReceipt& r, const JournalCalendar& calendar) {
    return {{"id", r.id},
            {"time", calendar.time_text(r.received_ms)},
            {"request_id", r.request_id},
            {"sale_code", r.kode},
            {"template", r.template_name},
            {"printer", r.printer},
            {"state", state_word(r.state)},
            {"reason", r.reason},
            {"job_name", r.job_name},
            {"received_ms", r.received_ms},
            {"kept_ms", r.kept_ms},
            {"sent_ms", optional_number(r.sent_ms)},
            {"ended_ms", optional_number(r.ended_ms)},
            {"spooler_job_id", optional_number(r.spooler_job_id)},
            {"reprint_of", optional_number(r.reprint_of)}};
}

// With the error code, a path that cannot be examined counts as not existing instead of throwing.
bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(utf8_path(path), ec);
}

}  // namespace

JournalCalendar local_calendar() {
    return {local_time_text, [](int year, int month, int day) {
                std::tm t{};
                // struct tm counts years from 1900 and months from 0: 2024-03-05 becomes 124, 2
                // and 5. The hours, minutes and seconds stay zero, which makes it midnight.
                t.tm_year = year - 1900;
                t.tm_mon = month - 1;
                t.tm_mday = day;
                t.tm_isdst = -1;  // whatever the day's clock says
                // mktime reads the fields as local time and gives seconds; the calendar deals in
                // milliseconds.
                return static_cast<long long>(std::mktime(&t)) * 1000;
            }};
}

int run_journal_command(const std::vector<std::string>& args, const std::string& journal, std::ostream& out,
                        std::ostream& err, const JournalCalendar& calendar) {
    Options options;
    try {
        options = parse(args, calendar);
    } catch (const Usage& e) {
        err << "journal: " << e.what() << "\n\n" << kUsage;
        return 2;
    }
    // Comes after parsing, so a wrong option beside --help is still a usage error, and before the
    // journal is touched, so help needs no journal.
    if (options.help) {
        out << kUsage << "\nJournal: " << journal << "\n";
        return 0;
    }
    try {
        if (!file_exists(journal)) {
            err << "journal: there is no journal at " << journal << ": no station has kept a receipt there yet\n";
            return 1;
        }
        JournalReader reader(journal);
        // Read completely before the first output, so a failing read leaves `out` empty.
        const std::vector<JournalReceipt> receipts = reader.latest(options.query);
        if (options.json) {
            out << "[";
            // The separator goes before each receipt: two give "[", a line ending in a comma, a
            // line without one, then "]"; none gives "[]" on one line. Bytes that are not UTF-8
            // are replaced, since dump() would otherwise throw in the middle of the array.
            for (size_t i = 0; i < receipts.size(); ++i)
                out << (i ? ",\n" : "\n")
                    << as_json(receipts[i], calendar).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out << (receipts.empty() ? "]\n" : "\n]\n");
        } else {
            for (const JournalReceipt& r : receipts) {
                out << calendar.time_text(r.received_ms) << '\t' << field(r.request_id) << '\t' << field(r.kode)
                    << '\t' << field(r.template_name) << '\t' << field(r.printer) << '\t' << state_word(r.state)
                    << '\t' << field(r.reason) << '\n';
            }
        }
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        err << "journal: " << e.what() << "\n";
        return 1;
    }
}

int run_journal_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string journal;
    try {
        // Finding the state folder can fail before there is a path to read; that is reported in
        // the same form and with the same status as an unreadable journal.
        journal = journal_file(state_dir(app_dir()));
    } catch (const std::exception& e) {
        err << "journal: " << e.what() << "\n";
        return 1;
    }
    return run_journal_command(args, journal, out, err);
}

}  // namespace nt
