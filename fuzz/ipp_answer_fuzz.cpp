// The scheduler's answers: the same bytes read as an HTTP answer and as an
// IPP message. Only PrinterError may come out.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "tunnel/devices/http_answer.h"
#include "tunnel/devices/ipp_message.h"
#include "tunnel/devices/printer_spooler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        nt::ipp::decode_response(bytes);
    } catch (const nt::PrinterError&) {
    }
    size_t at = 0;
    const nt::ReadSome source = [&](char* buffer, size_t room) {
        const size_t n = std::min<size_t>({room, bytes.size() - at, 13});
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return n;
    };
    try {
        const nt::HttpAnswer answer = nt::read_http_answer(source, 1 << 16);
        nt::ipp::decode_response(answer.body);
    } catch (const nt::PrinterError&) {
    }
    return 0;
}
