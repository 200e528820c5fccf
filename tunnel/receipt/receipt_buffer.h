#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nt {

// The receipt line buffer: the lines the templates append, in order.
class ReceiptBuffer {
public:
    // A CR LF inside the text makes several lines; "" is one empty line.
    void add(std::string_view text);
    void clear() { lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    size_t size() const { return lines_.size(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace nt
