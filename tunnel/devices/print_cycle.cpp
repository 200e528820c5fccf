/*
 * Moves the value on by counting the 80s: starting from 81, four calls give 80, 80, 80, 81.
 */
#include "tunnel/devices/print_cycle.h"

namespace nt {

int32_t PrintCycle::advance() {
    if (value_ == 80 && count80_ < 3) {
        ++count80_;
    } else if (value_ == 80) {
        value_ = 81;
        ++count81_;
        count80_ = 0;
    } else {
        value_ = 80;
        ++count80_;
        count81_ = 0;
    }
    return value_;
}

}  // namespace nt
