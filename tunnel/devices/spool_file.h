#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// A spool file that cannot be read back; the message says what is wrong.
class SpoolFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One print job as it waits on disk: a few header lines, an empty line,
// then the job's bytes exactly as they go to the printer.
//
//     norvane-tunnel spool 1
//     printer: KASIR
//     kode: TRX-0001
//     time: 1765843200123          (milliseconds since 1970, UTC)
//     sequence: 17
//     job-name: RIV-EZERODI...-1765843100000-17
//     length: 412
//
// Header values are percent-encoded where they hold '%', CR or LF.
struct SpooledJob {
    std::string printer;
    std::string kode;  // the sale's code, for the cashier
    int64_t time_ms = 0;
    uint64_t sequence = 0;
    std::string job_name;  // the job's name in the spooler's list
    std::string bytes;
};

std::string encode_spool_file(const SpooledJob& job);
// Throws SpoolFileError for a file that is not one, is cut short or has
// something after the job.
SpooledJob decode_spool_file(std::string_view content);

}  // namespace nt
