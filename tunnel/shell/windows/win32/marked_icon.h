#pragma once
#include <windows.h>

namespace nt::win32 {

// `base` drawn at `size` pixels with a round mark of `colour` in its
// lower right corner, as the connection panel shows the link: the tray
// tells the link's state with the window hidden. The caller destroys it.
HICON marked_icon(HICON base, COLORREF colour, int size);

}  // namespace nt::win32
