/*
 * Counts arrivals by exact text: the first returns true, later ones raise the number, and closed()
 * forgets it so that counting starts again.
 */
#include "tunnel/shell/repeated_messages.h"

namespace nt {

bool RepeatedMessages::arrived(const std::string& text) {
    return ++on_screen_[text] == 1;
}

std::string RepeatedMessages::shown_text(const std::string& text) const {
    const auto found = on_screen_.find(text);
    if (found == on_screen_.end() || found->second < 2) return text;
    return text + "\n\n(this happened " + std::to_string(found->second) + " times)";
}

void RepeatedMessages::closed(const std::string& text) { on_screen_.erase(text); }

}  // namespace nt
