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
    // The same, keeping the text's storage when it is one line (most are).
    void add(std::string&& text);
    void add(const std::string& text) { add(std::string_view(text)); }
    void add(const char* text) { add(std::string_view(text)); }
    void clear() { lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    size_t size() const { return lines_.size(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace nt
