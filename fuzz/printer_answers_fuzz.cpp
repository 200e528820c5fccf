// What a direct printer sends back, cut into reads anywhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tunnel/devices/escpos_status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte says where the reads are cut.
    const size_t step = 1 + data[0] % 16;
    nt::EscposAnswers answers;
    for (size_t at = 1; at < size; at += step) {
        answers.feed(std::string(reinterpret_cast<const char*>(data) + at, std::min(step, size - at)));
        while (answers.statuses() >= 4) {
            for (unsigned char b : answers.take_status())
                if (!nt::is_status_byte(b)) __builtin_trap();
        }
    }
    (void)answers.has_process_id(0);
    return 0;
}
