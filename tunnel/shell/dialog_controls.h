#pragma once
#include <span>

#include "tunnel/shell/main_window_controls.h"

namespace nt {

// A fixed-size dialog as both windows make it: its title, its client area
// at 96 dpi, and each control with the font designed for it.
struct DialogControlSpec {
    int id;            // the Win32 identifier
    const char* name;  // the Qt object name
    ControlKind kind;
    const char* caption;
    Rect designed;  // at 96 dpi
    FontSpec font;  // where the face is missing, the font shrinks until the caption fits
};

struct DialogSpec {
    const char* title;
    Size designed;
    std::span<const DialogControlSpec> controls;
};

// The paper rollback dialog ("Auto Rollback"). Button1 is the default
// button, so ENTER presses it.
enum RollbackControlId : int {
    kRollbackButton1 = 1,  // IDOK
    kRollbackLabel1 = 301,
    kRollbackLabel2,
    kRollbackLabel3,  // in red
};
const DialogSpec& rollback_dialog_spec();

}  // namespace nt
