/*
 * Words the command that restarts a stopped queue, quoting printer names a shell might split or
 * interpret.
 */
#include "tunnel/devices/spooler_words.h"

namespace nt {

std::string stopped_queue_hint(const std::string& printer) {
    const bool plain =
        printer.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.") == std::string::npos;
    return "start it again with: cupsenable " + (plain ? printer : "'" + printer + "'");
}

}  // namespace nt
