#pragma once
#include <cstdint>
#include <string>

#include "tunnel/devices/journal_receipt.h"

namespace nt::test {

// A journal row as the window's list gets it: request "REQ-<id>" of sale
// `kode`, on "SMALL" at KASIR, received `id` seconds after 1970.
inline JournalReceipt listed_receipt(int64_t id, const std::string& kode,
                                     ReceiptState state = ReceiptState::Printed) {
    JournalReceipt r;
    r.id = id;
    r.request_id = "REQ-" + std::to_string(id);
    r.kode = kode;
    r.template_name = "SMALL";
    r.printer = "KASIR";
    r.received_ms = id * 1000;
    r.state = state;
    return r;
}

}  // namespace nt::test
