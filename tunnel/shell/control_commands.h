#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace nt {

// Exit statuses of `status` and `reprint` beside the program's own (0 done,
// 1 no answer could be had, 2 usage, 3 a station already runs).
// status: the station runs but is not linked, or a printer is at fault;
// reprint: the receipt was not printed again.
inline constexpr int kStationNotWellStatus = 4;
// No station runs on this state folder.
inline constexpr int kNoStationStatus = 5;

// `norvane_tunnel status [--json]`: the running station's link, each
// printer's fault, the receipts waiting and the last receipt, asked of the
// station on `state_dir`. `time_text` writes a moment (milliseconds since
// 1970) as local time. Returns the exit status.
int run_status_command(const std::vector<std::string>& args, const std::string& state_dir, std::ostream& out,
                       std::ostream& err, const std::function<std::string(long long)>& time_text);
// `norvane_tunnel reprint CODE`: the station on `state_dir` prints that
// receipt (a sale code or request id) again; what became of it.
int run_reprint_command(const std::vector<std::string>& args, const std::string& state_dir, std::ostream& out,
                        std::ostream& err);

// The same for the station of this program's state folder.
int run_status_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_reprint_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nt
