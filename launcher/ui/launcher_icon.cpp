/*
 * Draws the launcher's icon from a character map: each character becomes one RGB pixel of a 16 x
 * 16 image, which is then scaled to the size asked for. The icon bundle is built from the same
 * bitmaps, so a change to the picture reaches every size.
 */
#include "launcher_icon.h"

#include <wx/image.h>

namespace {
// The drawing loop reads 16 characters from each of the 16 rows, so a shorter row would be read
// past its end.
const char* const kPicture[16] = {
    "................",
    ".......##.......",
    ".......##.......",
    "......#cc#......",
    "......#cc#......",
    "......####......",
    ".....######.....",
    "...##########...",
    ".##############.",
    ".WWWWWW##WWWWWW.",
    ".......##.......",
    ".......##.......",
    ".....######.....",
    "....##WWWW##....",
    ".......oo.......",
    ".......oo.......",
};

void Colour(char c, unsigned char* rgb)
{
    switch (c) {
    case '#': rgb[0] = 170, rgb[1] = 170, rgb[2] = 170; break;
    case 'W': rgb[0] = 85, rgb[1] = 85, rgb[2] = 85; break;
    case 'c': rgb[0] = 85, rgb[1] = 255, rgb[2] = 255; break;
    case 'o': rgb[0] = 255, rgb[1] = 170, rgb[2] = 0; break;
    default: rgb[0] = 0, rgb[1] = 170, rgb[2] = 85; break;  // '.'
    }
}
}  // namespace

wxBitmap LauncherIconBitmap(int size)
{
    wxImage image(16, 16);
    // Three bytes a pixel, row by row: x 2, y 1 starts at byte 3 * (16 + 2) = 54.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) Colour(kPicture[y][x], image.GetData() + 3 * (y * 16 + x));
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
