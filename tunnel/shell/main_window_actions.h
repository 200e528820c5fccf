#pragma once
#include <string>

#include "tunnel/link/protocol/link_view.h"
#include "tunnel/shell/window_services.h"

namespace nt {

// The main window's buttons beyond widget work, the same in every window.
class MainWindowActions {
public:
    explicit MainWindowActions(const WindowServices& services) : services_(services) {}

    // The hidden test "Print": the digits on the printer currently selected.
    void test_print(const std::string& printer);
    // "load bmp", once the window has loaded the chosen file as a picture:
    // it becomes the logo and is remembered in "logo.ini". Returns the full path.
    std::string take_logo(const std::string& chosen_file);

private:
    WindowServices services_;
};

// How the connect button and the connection panel show a link state.
struct LinkStateLook {
    const char* caption;     // of the connect button
    bool button_enabled;     // only a link that is down can be started
    unsigned colour;         // of the panel, 0xRRGGBB
};
LinkStateLook link_state_look(LinkState state);

}  // namespace nt
