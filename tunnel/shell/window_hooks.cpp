/*
 * Ties a window's controls to the running station by filling each hook with a small lambda that
 * forwards to one RunningStation method.
 */
#include "tunnel/shell/window_hooks.h"

#include "tunnel/shell/main_screen.h"
#include "tunnel/shell/station.h"

namespace nt {

// The lambdas hold `running` by reference, so no hook may be called once that station is
// destroyed.
void connect_window_hooks(WindowHooks& hooks, RunningStation& running) {
    hooks.start_link = [&running] { running.connect_now(); };
    hooks.render_payload = [&running] { running.print_payload_again(); };
    hooks.before_exit = [&running] { running.say_goodbye(); };
    hooks.sample_request = [&running] { running.receive_sample_request(); };
    hooks.sound_switched = [&running](bool on) { running.set_notification_sound(on); };
    hooks.latest_receipts = [&running] { return running.latest_receipts(MainScreen::kLatestReceipts); };
    hooks.reprint = [&running](const std::string& code) { running.reprint(code); };
}

}  // namespace nt
