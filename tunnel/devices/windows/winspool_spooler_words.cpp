#include "tunnel/devices/spooler_words.h"

namespace nt {

// A printer is resumed from its queue window's Printer menu; the command
// opens that window on any Windows.
std::string stopped_queue_hint(const std::string& printer) {
    return "start it again in its queue window (rundll32 printui.dll,PrintUIEntry /o /n \"" + printer + "\")";
}

}  // namespace nt
