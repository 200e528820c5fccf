/*
 * Joins twelve copies of a three-byte command into one string.
 */
#include "tunnel/shell/rollback.h"

namespace nt {

std::string rollback_bytes() {
    std::string bytes;
    for (int i = 0; i < 12; ++i) bytes += "\x1b\x6a\x24";
    return bytes;
}

}  // namespace nt
