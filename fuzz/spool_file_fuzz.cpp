// Spool files as a crash or a damaged disk may leave them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tunnel/devices/spool_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    try {
        const nt::SpooledJob job = nt::decode_spool_file(content);
        // What is read back is written again as the same job.
        const nt::SpooledJob again = nt::decode_spool_file(nt::encode_spool_file(job));
        if (again.bytes != job.bytes || again.kode != job.kode || again.printer != job.printer ||
            again.job_name != job.job_name || again.time_ms != job.time_ms || again.sequence != job.sequence)
            __builtin_trap();
    } catch (const nt::SpoolFileError&) {
        // refused with a message: the file is set aside
    }
    return 0;
}
