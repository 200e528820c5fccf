#include "tunnel/shell/render_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "tunnel/platform/utf8_path.h"
#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/render.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/paper_text.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/sale_faults.h"
#include "tunnel/shell/settings_dir.h"

namespace nt {
namespace {

constexpr const char* kUsage =
    "usage: norvane_tunnel render [OPTIONS] FILE\n"
    "\n"
    "Renders one print document (the JSON of a print request) and writes the\n"
    "exact bytes of its printer job to standard output: ESC @, every receipt\n"
    "line followed by CR LF (two feed lines included), GS V 1. For the logo\n"
    "template the plain text the image library receives is written instead.\n"
    "FILE is a path, or - for standard input.\n"
    "\n"
    "Options (each also a key=value line of norvane_tunnel.ini in the\n"
    "settings folder, named at the end; the command line wins):\n"
    "  --at=\"YYYY-MM-DD HH:MM:SS\"   the job's reading time (default: now)\n"
    "  --code-page=NAME              printer code page (default CP1252)\n"
    "  --decimal-separator=C         default from the system locale, else .\n"
    "  --thousands-separator=C       default from the system locale, else ,\n"
    "  --date-separator=C            default from the system locale, else /\n"
    "  --time-separator=C            default from the system locale, else :\n"
    "  --month-names=N1,...,N12      full month names (default from the locale)\n"
    "  --text                        the receipt as the paper shows it instead: UTF-8\n"
    "                                text, control bytes by name (<ESC @>, <GS V 1>)\n"
    "  --help                        this text\n"
    "\n"
    "Exit status: 0 printed (or nothing to print: \"transaksi\" is not\n"
    "\"cetaknota\"), 1 the job failed (the reason on standard error), 2 usage.\n"
    "\n"
    "Example:\n"
    "  norvane_tunnel render --at=\"2024-06-15 10:30:00\" sale.json | xxd\n";

std::string read_input(const std::string& path) {
    if (path == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        return ss.str();
    }
    // A folder opens as a stream on this system and then fails to read.
    std::error_code ec;
    if (std::filesystem::is_directory(utf8_path(path), ec))
        throw JobError("\"" + path + "\" is a folder, not a print document");
    std::ifstream in(utf8_path(path), std::ios::binary);
    if (!in) throw JobError("cannot read \"" + path + "\"");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rethrows with the option's name in front, so the user sees which value was refused; the type
// stays invalid_argument, which ends in status 2.
LocalTime reading_time(const std::string& text) {
    try {
        return LocalTime::parse(text);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("--at: ") + e.what());
    }
}

}  // namespace

int run_render_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ProgramOptions options;
    try {
        const std::string ini = settings_dir(app_dir()) + "/norvane_tunnel.ini";
        options = load_program_options(ini, args, program_setting_keys(), {"help", "text"});
        if (options.flags.count("help")) {
            out << kUsage << "\nSettings: " << ini << "\n";
            return 0;
        }
        if (options.positional.size() != 1)
            throw UsageError(options.positional.empty() ? "no FILE given" : "more than one FILE given");
    } catch (const UsageError& e) {
        err << "render: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "render: " << e.what() << "\n";
        return 1;
    }
    try {
        Regional rg = regional_from_options(options);
        const CodePage code_page = code_page_from_options(options);
        for (auto& month : rg.month_names) month = code_page.from_utf8(month);
        RenderContext ctx{rg, &code_page, LocalTime::now(), {}};
        if (options.has("at")) ctx.reading_time = reading_time(options.get("at"));
        const std::string json = read_input(options.positional[0]);
        auto job = render_job(json, ctx);
        if (!job) return 0;
        // Printed as the station prints it, but worth a word: a misspelt name lands here.
        if (!find_template(job->template_name)) err << "render: " << no_layout_message(job->template_name) << "\n";
        const std::string bytes = printer_output(*job);
        if (options.flags.count("text")) {
            out << paper_text(bytes, code_page);
            return 0;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        return 0;
    } catch (const UsageError& e) {
        err << "render: " << e.what() << "\n";
        return 2;
    } catch (const std::invalid_argument& e) {  // an option's value that cannot be used
        err << "render: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "render: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace nt
