#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace nt {

// How the command writes and reads local times: a moment (milliseconds
// since 1970) as "YYYY-MM-DD HH:MM:SS", and the first moment of a day.
struct JournalCalendar {
    std::function<std::string(long long unix_ms)> time_text;
    std::function<long long(int year, int month, int day)> day_start_ms;
};
// The station's local time.
JournalCalendar local_calendar();

// `norvane_tunnel journal [--since=YYYY-MM-DD] [--state=STATE] [--last=N] [--json]`:
// the receipts of the journal file `journal`, newest first, on `out`; read
// only, so it works whether or not the station runs. Returns the exit status.
int run_journal_command(const std::vector<std::string>& args, const std::string& journal, std::ostream& out,
                        std::ostream& err, const JournalCalendar& calendar = local_calendar());
// The same for the journal in this program's state folder.
int run_journal_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nt
