#pragma once
#include <string>

namespace nt {

inline constexpr const char* kStationIdPrefix = "RIV-EZERODI";

// Runs `program` without arguments, waits for it and returns everything it
// wrote to standard output. Throws when it cannot be started.
std::string run_and_capture(const std::string& program);

// StationId from machinetag's output: every LF and CR removed.
std::string station_id_from_output(const std::string& output);

}  // namespace nt
