// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the 320 x 240 frame into a window on the processor: where the
// picture lands (letterboxed at 4:3) and a nearest-neighbour stretch into it.
#pragma once

#include <cstdint>
#include <vector>

struct HostRect {
    int x, y, w, h;
};

// The largest rectangle of the frame's shape that fits a window of w x h,
// centred; the bars on either side stay black.
HostRect host_letterbox(int win_w, int win_h);

// The largest whole multiple of the frame that fits a window of w x h (0
// when not even 1x fits).
int host_integer_factor(int win_w, int win_h);
// The frame at that multiple, centred with black on every side; the plain
// letterbox when the window is smaller than the frame.
HostRect host_integer_box(int win_w, int win_h);

// Stretches source rows [first_row, end_row) of a src_w x src_h frame into
// `to` of the destination (pitch in pixels). Each destination pixel takes the
// source pixel under its centre, as a GPU's nearest sampling does. `columns`
// is scratch that keeps the column map between calls. Returns the destination
// rows written, as [first, end) in *dst_first and *dst_end.
void host_scale_nearest(const uint32_t* src, int src_w, int src_h, int first_row, int end_row, uint32_t* dst,
                        int dst_pitch, HostRect to, std::vector<int>& columns, int* dst_first, int* dst_end);
