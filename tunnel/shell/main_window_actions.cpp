/*
 * Does the button work that needs the shared services, and maps a link state to what the window
 * shows for it.
 */
#include "tunnel/shell/main_window_actions.h"

#include <filesystem>

#include "tunnel/platform/utf8_path.h"
#include "tunnel/shell/rollback.h"
#include "tunnel/shell/station_settings.h"

namespace nt {

void MainWindowActions::test_print(const std::string& printer) {
    services_.devices->print_raw(printer, kTestPrintText);
}

std::string MainWindowActions::take_logo(const std::string& chosen_file) {
    // Made absolute first, so the remembered path does not depend on the current folder.
    services_.settings->logo_path = utf8_text(std::filesystem::absolute(utf8_path(chosen_file)).lexically_normal());
    write_logo_path(services_.settings_dir, services_.settings->logo_path);
    return services_.settings->logo_path;
}

LinkStateLook link_state_look(LinkState state) {
    if (state == LinkState::Connected) return {"Connected", false, 0x00FF00};
    // States between the two get "Connect" greyed out, on red.
    return {"Connect", state == LinkState::Disconnected, 0xFF0000};
}

}  // namespace nt
