#pragma once
#include <cstdint>

namespace nt {

// The value handed to the image library with every logo print: three
// times 80, then 81, over and over. It advances once per print request,
// whatever the template.
class PrintCycle {
public:
    int32_t advance();
    int32_t value() const { return value_; }
    void reset() { *this = PrintCycle{}; }

private:
    int32_t value_ = 81;
    int count80_ = 0;
    int count81_ = 0;
};

}  // namespace nt
