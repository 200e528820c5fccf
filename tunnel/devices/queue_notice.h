#pragma once
#include <string>

namespace nt {

// What the print queue tells the cashier: the words, the sale they are
// about, and whether a window should offer to print that receipt again
// (given up, failed or unconfirmed).
struct QueueNotice {
    std::string message;
    std::string kode;  // the sale's code ("": none)
    bool offer_reprint = false;
};

}  // namespace nt
