// SPDX-License-Identifier: GPL-2.0-or-later
#include "launcher_icon.h"

#include <wx/image.h>

#include "talonvane_icon.h"

// Builds a bitmap of the requested size from the packed pixels, and the icon bundle is filled from
// it, one call per size.
wxBitmap LauncherIconBitmap(int size)
{
    using talonvane_icon::kSize;
    const auto px = talonvane_icon::Pixels();
    wxImage image(kSize, kSize);
    image.InitAlpha();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint32_t argb = px[y * kSize + x];
            // Alpha is the top byte, then red, green, blue: 0x80FF0000 gives red 255 and alpha
            // 128.
            image.SetRGB(x, y, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            image.SetAlpha(x, y, argb >> 24);
        }
    return wxBitmap(image.Scale(size, size, wxIMAGE_QUALITY_NEAREST));
}

wxIconBundle LauncherIcons()
{
    wxIconBundle icons;
    for (int size : {16, 20, 24, 32, 48, 64, 256}) {
        wxIcon icon;
        icon.CopyFromBitmap(LauncherIconBitmap(size));
        icons.AddIcon(icon);
    }
    return icons;
}
