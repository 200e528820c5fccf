#pragma once
#include <windows.h>

#include <optional>

namespace nt::win32 {

// 0xRRGGBB as GDI takes it.
inline COLORREF colour_ref(unsigned rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// `base` drawn at `size` pixels with a round mark of `colour` in its
// lower right corner, as the connection panel shows the link, and one of
// `fault` in its upper left while a printer is at fault: the tray tells
// both with the window hidden. The caller destroys it.
HICON marked_icon(HICON base, COLORREF colour, int size, std::optional<COLORREF> fault = std::nullopt);

}  // namespace nt::win32
