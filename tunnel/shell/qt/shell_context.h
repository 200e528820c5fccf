#pragma once
#include <string>

#include "tunnel/shell/window_services.h"

namespace nt {

class UserMessages;

// What the Qt windows and dialogs share for the whole run: the toolkit-free
// services their logic works on, and what only a Qt window needs.
struct ShellContext : WindowServices {
    std::string app_dir;  // the program's folder: the notification sound
    UserMessages* messages = nullptr;
};

}  // namespace nt
