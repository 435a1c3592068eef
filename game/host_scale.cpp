// SPDX-License-Identifier: GPL-2.0-or-later
// Nearest-neighbour scaling for the window-surface presentation.
#include "host_scale.h"

#include <algorithm>
#include <cstring>

#include "host.h"

HostRect host_letterbox(int win_w, int win_h)
{
    if (win_w <= 0 || win_h <= 0) return {0, 0, 0, 0};
    // Compare the aspects without rounding: w / h against 320 / 240.
    if (int64_t(win_w) * HOST_FRAME_H > int64_t(win_h) * HOST_FRAME_W) {
        const int w = static_cast<int>(int64_t(win_h) * HOST_FRAME_W / HOST_FRAME_H);
        return {(win_w - w) / 2, 0, w, win_h};
    }
    const int h = static_cast<int>(int64_t(win_w) * HOST_FRAME_H / HOST_FRAME_W);
    return {0, (win_h - h) / 2, win_w, h};
}

int host_integer_factor(int win_w, int win_h)
{
    if (win_w <= 0 || win_h <= 0) return 0;
    return std::min(win_w / HOST_FRAME_W, win_h / HOST_FRAME_H);
}

HostRect host_integer_box(int win_w, int win_h)
{
    const int k = host_integer_factor(win_w, win_h);
    if (k < 1) return host_letterbox(win_w, win_h);
    const int w = k * HOST_FRAME_W, h = k * HOST_FRAME_H;
    return {(win_w - w) / 2, (win_h - h) / 2, w, h};
}

namespace {

// The source index under the centre of destination pixel i of n.
int centre_source(int i, int n, int src_n) { return static_cast<int>((2 * int64_t(i) + 1) * src_n / (2 * int64_t(n))); }

// The first destination pixel whose centre falls on source pixel s or later.
int first_destination(int s, int n, int src_n)
{
    // Smallest i with (2i + 1) * src_n >= 2 * s * n.
    const int64_t num = 2 * int64_t(s) * n - src_n;
    if (num <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(n, (num + 2 * int64_t(src_n) - 1) / (2 * int64_t(src_n))));
}

}  // namespace

void host_scale_nearest(const uint32_t* src, int src_w, int src_h, int first_row, int end_row, uint32_t* dst,
                        int dst_pitch, HostRect to, std::vector<int>& columns, int* dst_first, int* dst_end)
{
    *dst_first = *dst_end = 0;
    if (to.w <= 0 || to.h <= 0 || first_row >= end_row) return;
    const int y0 = first_destination(first_row, to.h, src_h);
    const int y1 = first_destination(end_row, to.h, src_h);
    *dst_first = to.y + y0;
    *dst_end = to.y + y1;
    uint32_t* base = dst + int64_t(to.y) * dst_pitch + to.x;
    const bool whole_factor = to.w % src_w == 0;
    if (!whole_factor && columns.size() != size_t(to.w)) {
        columns.resize(size_t(to.w));
        for (int x = 0; x < to.w; ++x) columns[size_t(x)] = centre_source(x, to.w, src_w);
    }
    int last_sy = -1;
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = base + int64_t(y) * dst_pitch;
        const int sy = centre_source(y, to.h, src_h);
        if (sy == last_sy) {
            // The same source line again: copy the row just made.
            std::memcpy(out, out - dst_pitch, size_t(to.w) * 4);
            continue;
        }
        last_sy = sy;
        const uint32_t* in = src + int64_t(sy) * src_w;
        if (whole_factor) {
            const int k = to.w / src_w;
            for (int x = 0; x < src_w; ++x, out += k)
                for (int i = 0; i < k; ++i) out[i] = in[x];
        } else {
            for (int x = 0; x < to.w; ++x) out[x] = in[columns[size_t(x)]];
        }
    }
}
