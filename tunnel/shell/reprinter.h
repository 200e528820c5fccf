#pragma once
#include <functional>
#include <string>

namespace nt {

// What became of a receipt printed again, in words for the cashier or the
// integrator who asked.
struct ReprintOutcome {
    bool printed = false;
    std::string message;
};

// Prints a receipt of the journal again, marked as a copy, as a receipt of
// its own: the window's list, the offer in a message and `reprint CODE`
// all come here.
class Reprinter {
public:
    virtual ~Reprinter() = default;
    // `code` is a sale code or a request id; the latest receipt of it is
    // printed. `done` runs once, on any thread, when the spooler took the
    // copy or it failed (an unknown code fails at once).
    virtual void reprint(const std::string& code, std::function<void(const ReprintOutcome&)> done) = 0;
};

}  // namespace nt
