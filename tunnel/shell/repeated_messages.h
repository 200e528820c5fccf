#pragma once
#include <map>
#include <string>

namespace nt {

// Error messages of one kind while one is on screen are counted into it: a
// printer that is off fails every request, and a box per request would
// bury the counter in boxes to close. The kind is the message's text.
class RepeatedMessages {
public:
    // True when `text` is not on screen: the caller shows it and calls
    // closed() when it goes. Otherwise the one on screen counts it.
    bool arrived(const std::string& text);
    // What the box of `text` says now: the text, and how often it came.
    std::string shown_text(const std::string& text) const;
    void closed(const std::string& text);

private:
    std::map<std::string, int> on_screen_;  // text -> times it came
};

}  // namespace nt
