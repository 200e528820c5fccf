// Tunnel texts as the receive side and the dispatcher take them apart.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tunnel/link/protocol/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nt::classify_link_text(text);
    if (nt::classify_inbox_text(text) == nt::InboxText::PrintRequest) nt::extract_print_document(text);
    nt::extract_field(text);
    nt::extract_print_document(text);
    return 0;
}
