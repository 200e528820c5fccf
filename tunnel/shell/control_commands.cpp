/*
 * Puts two requests to a running station from the command line: how it is, and to print a receipt
 * again. The arguments are checked against a CommandForm, then one JSON line goes over the control
 * channel and one comes back. Failures on the way are thrown by ask and turned by ask_then into a
 * message and an exit status; a good answer goes to the callback of the command, which prints it
 * and picks the status. The overloads that take a state folder do the work, and the shorter ones
 * at the end look the folder up first.
 */
#include "tunnel/shell/control_commands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "tunnel/common/visible_text.h"
#include "tunnel/devices/local_time_text.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/control_channel.h"
#include "tunnel/shell/settings_dir.h"
#include "tunnel/shell/station_control.h"

namespace nt {
namespace {

// The exit statuses are written as digits here and in the reprint text, while the code returns
// kNoStationStatus and kStationNotWellStatus, so a change to either constant has to reach both
// texts.
constexpr const char* kStatusUsage =
    "usage: norvane_tunnel status [--json]\n"
    "\n"
    "Asks the running station (tray or headless) how it is: its link to the tunnel\n"
    "server and why there is none, each printer's fault, the receipts waiting to\n"
    "print (count and sale codes) and the last receipt (time, sale code, state).\n"
    "\n"
    "  --json   the station's answer as one JSON object instead\n"
    "  --help   this text and where the station answers\n"
    "\n"
    "Exit status: 0 linked and no printer at fault, 4 running but not linked or a\n"
    "printer at fault, 5 no station running, 1 no answer, 2 usage.\n";

constexpr const char* kReprintUsage =
    "usage: norvane_tunnel reprint CODE\n"
    "\n"
    "Asks the running station (tray or headless) to print the latest receipt of\n"
    "CODE, a sale code or a request id, again, marked as a copy, and says what\n"
    "became of it.\n"
    "\n"
    "  --help   this text and where the station answers\n"
    "\n"
    "Exit status: 0 printed, 4 not printed (the message says why), 5 no station\n"
    "running, 1 no answer, 2 usage.\n";

// The longest answer taken: a status names at most a hundred sale codes.
constexpr size_t kAnswerBytes = 1 << 20;
// Longer than the station waits for its main thread, or for the copy to reach the spooler.
constexpr std::chrono::milliseconds kStatusTime = StationControl::kMainThreadTime + std::chrono::seconds(10);
constexpr std::chrono::milliseconds kReprintTime = StationControl::kReprintTime + std::chrono::seconds(10);

// Stays within read_command_line, which throws it, catches it and answers with the usage text and
// status 2.
class Usage : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The station's answer to `request`; throws NoStationListening, and
// std::runtime_error with what went wrong (the station's own error too).
nlohmann::json ask(const std::string& state_dir, const nlohmann::json& request, std::chrono::milliseconds time) {
    // Connecting, writing and reading each get the full time, so the whole exchange may last
    // longer than one such span.
    const std::unique_ptr<ControlConnection> connection = connect_control(state_dir, time);
    // The newline ends the request. dump() escapes line breaks inside strings, so a code
    // containing one still travels as a single line.
    if (!connection->write_all(request.dump() + "\n", time))
        throw std::runtime_error("the station did not take the request");
    const ControlConnection::Received received = connection->read_line(kAnswerBytes, time);
    switch (received.outcome) {
        case ControlConnection::Read::Line: break;
        case ControlConnection::Read::TimedOut:
            throw std::runtime_error("the station did not answer within " +
                                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time).count()) + " s");
        case ControlConnection::Read::TooLong: throw std::runtime_error("the station's answer is too long");
        case ControlConnection::Read::Closed: throw std::runtime_error("the station hung up without an answer");
    }
    nlohmann::json answer;
    try {
        answer = nlohmann::json::parse(received.line);
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error("the station's answer is not JSON");
    }
    // Has to come before the search for "error": find on an array or a number finds nothing, and
    // the answer would pass as a good one.
    if (!answer.is_object()) throw std::runtime_error("the station's answer is not a JSON object");
    // An error member makes the answer a refusal, whatever else it holds. If it is not a string,
    // get throws a JSON exception, which ask_then also reports with status 1.
    if (const auto error = answer.find("error"); error != answer.end())
        throw std::runtime_error("the station says: " + error->get<std::string>());
    return answer;
}

// Asks and hands the answer on; the exit status of a question without an answer.
int ask_then(const char* command, const std::string& state_dir, const nlohmann::json& request,
             std::chrono::milliseconds time, std::ostream& err, const std::function<int(const nlohmann::json&)>& then) {
    // Two try blocks keep two failures apart: no usable answer came, or one came in which the
    // callback misses a member or meets a wrong type.
    nlohmann::json answer;
    try {
        answer = ask(state_dir, request, time);
    } catch (const NoStationListening& e) {
        // NoStationListening is a std::runtime_error too, so it must be caught ahead of
        // std::exception, or a station that is not running would give status 1.
        err << command << ": no station is running on " << state_dir << " (" << e.what() << ")\n";
        return kNoStationStatus;
    } catch (const std::exception& e) {
        err << command << ": " << e.what() << "\n";
        return 1;
    }
    try {
        return then(answer);
    } catch (const nlohmann::json::exception&) {
        err << command << ": the station's answer lacks what it should say\n";
        return 1;
    }
}

std::string text_of(const nlohmann::json& value) { return visible_text(value.get<std::string>()); }

std::string printer_name(const nlohmann::json& printer) {
    const std::string name = printer.at("printer").get<std::string>();
    return name.empty() ? "the default printer" : "printer \"" + visible_text(name) + "\"";
}

// The link must read exactly "linked" and no printer may have a fault. An empty printer list
// passes; a journal problem or waiting receipts do not count against the station.
bool well(const nlohmann::json& status) {
    if (status.at("link") != "linked") return false;
    for (const nlohmann::json& printer : status.at("printers"))
        if (!printer.at("fault").is_null()) return false;
    return true;
}

// Members are read with at(), so a missing one throws and ask_then returns 1; lines written before
// that stay written.
void write_status(const nlohmann::json& status, std::ostream& out, const std::function<std::string(long long)>& time_text) {
    out << "link: " << text_of(status.at("link")) << "\n";
    if (const std::string trouble = text_of(status.at("trouble")); !trouble.empty()) out << "link trouble: " << trouble << "\n";
    for (const nlohmann::json& printer : status.at("printers")) {
        const nlohmann::json& fault = printer.at("fault");
        out << printer_name(printer) << ": " << (fault.is_null() ? std::string("ready") : text_of(fault)) << "\n";
    }
    if (const nlohmann::json& problem = status.at("journal"); !problem.is_null())
        out << "journal: " << text_of(problem) << "\n";
    if (const nlohmann::json& waiting = status.at("waiting"); !waiting.is_null()) {
        const size_t count = waiting.at("count").get<size_t>();
        const nlohmann::json& codes = waiting.at("sale_codes");
        out << "receipts waiting: " << count;
        // A count of 3 with the codes A1 and B2 reads "receipts waiting: 3: A1 B2 and 1 more".
        for (size_t i = 0; i < codes.size(); ++i) out << (i ? " " : ": ") << text_of(codes[i]);
        // Both numbers are unsigned, so the comparison also keeps the subtraction from wrapping
        // round should the codes outnumber the count.
        if (count > codes.size()) out << " and " << count - codes.size() << " more";
        out << "\n";
    }
    if (const nlohmann::json& last = status.at("last_receipt"); !last.is_null()) {
        out << "last receipt: " << time_text(last.at("received_ms").get<long long>()) << " " << text_of(last.at("sale_code"))
            << " " << text_of(last.at("state"));
        if (const std::string reason = text_of(last.at("reason")); !reason.empty()) out << " (" << reason << ")";
        out << "\n";
    } else if (status.at("journal").is_null()) {
        // Said only when the journal reports no problem, since otherwise a missing last receipt
        // would not prove there was none.
        out << "last receipt: none yet\n";
    }
}

struct Parsed {
    bool help = false;
    bool json = false;
    std::vector<std::string> words;
};

// A command's command line: its name, its usage, whether it takes --json,
// and how many words it takes besides its options.
struct CommandForm {
    const char* name;
    const char* usage;
    bool takes_json;
    // An exact number, not a minimum.
    size_t words;
    const char* words_wanted;  // what it says when they are not so many
};

// The command line read; an exit status when that was all (usage, --help).
std::optional<int> read_command_line(const CommandForm& form, const std::vector<std::string>& args,
                                     const std::string& state_dir, std::ostream& out, std::ostream& err,
                                     Parsed& parsed) {
    try {
        for (const std::string& arg : args) {
            // Options and words may come in any order. For a command that does not take it, --json
            // falls through to the unknown options, and a word starting with two dashes is never
            // taken as a code.
            if (arg == "--help") parsed.help = true;
            else if (arg == "--json" && form.takes_json) parsed.json = true;
            else if (arg.starts_with("--")) throw Usage("unknown option \"" + arg + "\"");
            else parsed.words.push_back(arg);
        }
        // --help excuses a wrong number of words but not an unknown option, which has thrown by
        // now.
        if (!parsed.help && parsed.words.size() != form.words) throw Usage(form.words_wanted);
    } catch (const Usage& e) {
        err << form.name << ": " << e.what() << "\n\n" << form.usage;
        return 2;
    }
    // No value tells the caller to go on with the command.
    if (!parsed.help) return std::nullopt;
    out << form.usage << "\nThe station answers at " << control_address(state_dir) << "\n";
    return 0;
}

// The state folder of this program: where its station answers.
int with_state_dir(const char* command, std::ostream& err, const std::function<int(const std::string&)>& run) {
    std::string dir;
    try {
        dir = state_dir(app_dir());
    } catch (const std::exception& e) {
        err << command << ": " << e.what() << "\n";
        return 1;
    }
    // Kept outside the try, so what the command itself throws is not reported as a failure to find
    // the folder.
    return run(dir);
}

}  // namespace

int run_status_command(const std::vector<std::string>& args, const std::string& state_dir, std::ostream& out,
                       std::ostream& err, const std::function<std::string(long long)>& time_text) {
    Parsed parsed;
    const CommandForm form = {"status", kStatusUsage, true, 0, "status takes no argument"};
    if (const std::optional<int> done = read_command_line(form, args, state_dir, out, err, parsed)) return *done;
    return ask_then("status", state_dir, {{"command", "status"}}, kStatusTime, err, [&](const nlohmann::json& status) {
        // Judged before anything is printed and alike for text and --json, so a script can rely on
        // the exit status in either form.
        const int exit_status = well(status) ? 0 : kStationNotWellStatus;
        if (parsed.json) {
            // A copy, because the answer is const and the JSON form gains a readable time beside
            // received_ms.
            nlohmann::json shown = status;
            if (nlohmann::json& last = shown.at("last_receipt"); !last.is_null())
                last["time"] = time_text(last.at("received_ms").get<long long>());
            // No indent, so the object stays on one line. The replace handler turns bytes that are
            // not UTF-8 into the replacement character, where dump would otherwise throw.
            out << shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            write_status(status, out, time_text);
        }
        out.flush();
        return exit_status;
    });
}

int run_reprint_command(const std::vector<std::string>& args, const std::string& state_dir, std::ostream& out,
                        std::ostream& err) {
    Parsed parsed;
    const CommandForm form = {"reprint", kReprintUsage, false, 1, "reprint takes one sale code or request id"};
    if (const std::optional<int> done = read_command_line(form, args, state_dir, out, err, parsed)) return *done;
    // words[0] exists, because the form demands exactly one word and the --help case has already
    // returned.
    const nlohmann::json request = {{"command", "reprint"}, {"code", parsed.words[0]}};
    return ask_then("reprint", state_dir, request, kReprintTime, err, [&](const nlohmann::json& outcome) {
        // A copy that was not printed is still a proper answer: its message goes to err behind the
        // command's name, with kStationNotWellStatus, while a success goes to out.
        const bool printed = outcome.at("printed").get<bool>();
        std::string message = text_of(outcome.at("message"));
        if (message.empty()) message = printed ? "printed again" : "not printed again";
        (printed ? out : err) << (printed ? "" : "reprint: ") << message << "\n";
        return printed ? 0 : kStationNotWellStatus;
    });
}

int run_status_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Supplies what the longer overload leaves open: this program's state folder and local time
    // for the time stamps.
    return with_state_dir("status", err, [&](const std::string& dir) { return run_status_command(args, dir, out, err, local_time_text); });
}

int run_reprint_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return with_state_dir("reprint", err, [&](const std::string& dir) { return run_reprint_command(args, dir, out, err); });
}

}  // namespace nt
