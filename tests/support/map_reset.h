// SPDX-License-Identifier: GPL-2.0-or-later
// A clean start for tests of the mission map: a zeroed image and an empty map.
#pragma once

// Zeroes the image, allocates the map buffers on first use and empties them:
// `width` columns of tile 0 with no attributes, and map_width set to match.
void reset_image_and_map(int width);
// The same for the map alone: the image is left as it is.
void empty_map(int width);
