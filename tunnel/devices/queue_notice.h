#pragma once
#include <string>

namespace nt {

// What the print queue tells the cashier about one receipt: said once, and
// where the station cannot know whether it printed (given up, unconfirmed)
// with the offer to print that sale again.
struct QueueNotice {
    std::string message;
    std::string kode;  // the sale's code ("": none)
    bool offer_reprint = false;
};

}  // namespace nt
