// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's icon: the project's 32 x 32 picture of a jet over a runway.
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The picture scaled (nearest pixel) to `size` x `size`.
wxBitmap LauncherIconBitmap(int size);
// 16, 20, 24, 32, 48, 64 and 256 pixels.
wxIconBundle LauncherIcons();
