#pragma once
#include <string>

namespace nt {

inline constexpr const char* kStationIdPrefix = "RIV-EZERODI";

struct CapturedRun {
    std::string output;  // everything written to standard output
    int exit_code = 0;   // -1: ended by a signal
};

// Runs `program` without arguments and waits for it. Throws when it cannot
// be started.
CapturedRun run_and_capture(const std::string& program);

// StationId from machinetag's output: every LF and CR removed.
std::string station_id_from_output(const std::string& output);

}  // namespace nt
