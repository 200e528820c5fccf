/*
 * Draws an existing icon into a 32-bit bitmap, paints one or two round marks straight into its
 * pixels, and turns the bitmap and a mask into a new icon. The GDI objects made on the way are
 * released here, so just the returned handle outlives the call.
 */
#include "tunnel/shell/windows/win32/marked_icon.h"

#include <cstdint>
#include <cstring>

namespace nt::win32 {

HICON marked_icon(HICON base, COLORREF colour, int size, std::optional<COLORREF> fault) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!picture) return nullptr;
    // Alpha 0 throughout first, so what the base icon leaves untouched stays transparent.
    std::memset(bits, 0, static_cast<size_t>(size) * size * 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    DrawIconEx(dc, 0, 0, base, size, size, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteDC(dc);

    // The marks are set pixel by pixel: GDI's shapes leave the alpha channel empty.
    auto* pixels = static_cast<uint32_t*>(bits);
    // At size 16 the radius is 3.52: the lower right centre is 11.98 and its circle ends at 15.5,
    // the upper left centre is 3.02 and its circle starts at -0.5, so both just touch the edges.
    const double radius = size * 0.22;
    const auto mark = [&](COLORREF c, double centre) {
        // A COLORREF keeps red in its low byte, a pixel here keeps blue there, so the channels are
        // reordered under full alpha.
        const uint32_t fill = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        const uint32_t rim = 0xFF282828u;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x - centre, dy = y - centre, d2 = dx * dx + dy * dy;
                if (d2 <= radius * radius) pixels[y * size + x] = d2 >= (radius - 1.2) * (radius - 1.2) ? rim : fill;
            }
        }
    };
    mark(colour, size - radius - 0.5);
    if (fault) mark(*fault, radius - 0.5);
    // An all-zero mask: the picture's alpha decides what shows.
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HDC mask_dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    PatBlt(mask_dc, 0, 0, size, size, BLACKNESS);
    SelectObject(mask_dc, old_mask);
    DeleteDC(mask_dc);
    ICONINFO parts{TRUE, 0, 0, mask, picture};
    HICON icon = CreateIconIndirect(&parts);
    // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it succeeded.
    DeleteObject(mask);
    DeleteObject(picture);
    return icon;
}

}  // namespace nt::win32
