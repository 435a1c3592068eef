// SPDX-License-Identifier: GPL-2.0-or-later
// Palette effects: the timed fades between screens, the lightning flash and
// the colour cycle run by the page flip, and the night palette.
//
// The game never redraws for a change of brightness: it recomputes DAC
// entries between retraces, one step per retrace, and the card shows the
// same memory in other colours.
#include <algorithm>
#include <cstring>

#include "dseg_fields.h"
#include "host.h"
#include "video.h"

namespace {

constexpr int k_palette_bytes = 768;
constexpr int k_flash_first = 192;     // the sixteen background colours the lightning lights
constexpr int k_flash_colours = 16;
constexpr int32_t k_flash_armed = 101;
constexpr int32_t k_flash_peak = 104;
constexpr int32_t k_flash_end = 108;
constexpr int k_cycle_colour = 64;
constexpr int k_night_colour = 254;    // dark red text of night missions

int clamp_entry(int i) { return std::clamp(i, 0, 256); }

// r(x) of the night tables: rounding half up by truncation.
int round_half(double x) { return static_cast<int>(x + 0.5); }

// Sixteen grey levels of one row of the night ramps, for n = 14 down to 0.
void night_ramp(int n, int level[16])
{
    if (n >= 12) {
        const float f = static_cast<float>((n - 10) * 0.2 + 0.30000001192092896);
        const double a = double(f) + n / 12.0 + 1;
        const int row[16] = {round_half(13 / a), 5, round_half(11 / a) + 2, round_half(10 / a) + 3, 7,
                             round_half(8 / a) + 5, round_half(7 / a) + 6, 9, 10, 10, 11, 12, 12, 13, 14, 15};
        std::copy(row, row + 16, level);
        return;
    }
    const double d = n / 12.0 + 1;
    const double a = d + 0.30000001192092896;
    for (int k = 0; k <= 12; ++k) level[k] = round_half((13 - k) / a) + k;
    level[7] = round_half(6 / d) + 7;
    level[13] = 13;
    level[14] = 14;
    level[15] = 15 + static_cast<int>(0.5 - 2 / a);
}

}  // namespace

// The fade factors, one per retrace: out from full to 1/n, in from 0 to
// (n - 1)/n, half out from full to (n + 1)/2n, half in from 1/2 up. A fade
// out therefore ends just short of black, and the DAC keeps that last step.
void Pal_Fade(int first, int end, int type, int steps)
{
    if (type == df::last_fade_type) return;
    df::last_fade_type = type;
    uint8_t saved[k_palette_bytes];
    std::memcpy(saved, df::palette.ptr(), sizeof saved);

    const int n = steps;
    int b_first = 0, b_end = 0;
    double unit = 0.0;
    bool down = false;
    switch (type) {
    case 0: b_end = n; unit = 1.0 / n; down = true; break;
    case 1: b_end = n; unit = 1.0 / n; break;
    case 2:
        if (n <= 0) return;
        b_end = n; unit = 1.0 / (2 * n); down = true;
        break;
    case 3: b_first = n; b_end = 2 * n; unit = 1.0 / (2 * n); break;
    default: break;
    }
    if (n <= 0) b_end = b_first;

    const int lo = clamp_entry(first);
    const int hi = clamp_entry(end);
    const int target = df::fade_target_colour;
    uint8_t* pal = df::palette.ptr();
    for (int b = b_first; b < b_end; ++b) {
        const double f = down ? unit * ((type == 2 ? 2 * n : n) - b) : unit * b;
        for (int j = lo * 3; j < hi * 3; ++j) {
            const double v = saved[j];
            if (target == 0) {
                pal[j] = static_cast<uint8_t>(static_cast<int>(v * f));
            } else {
                const double w = saved[target * 3 + j % 3];
                pal[j] = static_cast<uint8_t>(static_cast<int>((v - w) * f + w));
            }
        }
        Pal_Upload(first, end);
        host_wait_vretrace();
    }

    std::memcpy(pal, saved, sizeof saved);
    // A fade in ends at full colour; a fade out leaves the DAC at its last step.
    if (type & 1) Pal_Upload(first, end);
}

// One step per page flip while palette_cycle_step is nonzero. With the
// detail option the sixteen background colours flash white and back (a
// lightning strike); without it palette entry 64 steps through a table of
// 12-bit colours until a black one.
void Pal_CycleEffects()
{
    if (df::storm == 0) return;
    const int32_t step = df::palette_cycle_step + 1;
    df::palette_cycle_step = step;
    if (df::parallax_detail != 0) {
        if (step < 100) {
            df::palette_cycle_step = k_flash_armed;
            return;
        }
        for (int i = 0; i < k_flash_colours; ++i) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                const double v = df::sky_base_colours[i * 3 + k];
                c[k] = step <= k_flash_peak ? static_cast<int>(v + (63 - v) * 0.25 * (step - 100))
                                            : static_cast<int>(63 - (63 - v) * 0.25 * (step - k_flash_peak));
            }
            Pal_SetColor(k_flash_first + i, c[0], c[1], c[2]);
        }
        if (step >= k_flash_end) df::palette_cycle_step = 0;
        return;
    }
    const uint32_t colour = df::flash_colour_cycle[step];
    Pal_SetColor(k_cycle_colour, int((colour >> 8) * 4) & 0x3C, int((colour >> 4) * 4) & 0x3C, int(colour * 4) & 0x3C);
    if (colour == 0) df::palette_cycle_step = 0;
}

void Pal_SaveNight()
{
    std::memcpy(df::saved_palette.ptr(), df::palette.ptr(), k_palette_bytes);
    Pal_SetColor(k_night_colour, 48, 0, 0);
    for (int r = 0; r < 15; ++r) {
        int level[16];
        night_ramp(14 - r, level);
        for (int k = 0; k < 16; ++k) df::night_grey_ramps[r * 16 + k] = uint32_t(level[k]) * 0x111;
    }
    for (int k = 0; k < 16; ++k) {
        const uint32_t red = df::palette[k * 3], green = df::palette[k * 3 + 1], blue = df::palette[k * 3 + 2];
        df::palette_low12[k] = ((red * 16 + green) * 16 + blue) & 0xFFFF;
    }
    df::fog_level_applied = -2;
}

// The night shade: the sprite and object colours (64 to 79 and 128 to 143)
// lighten toward white with the fog level, the sky colours (192 to 207) with
// the height of the view.
void Pal_NightAltitude()
{
    const int32_t s = df::fog_level;
    df::fog_level_applied = s;
    const int32_t t = std::clamp<int32_t>((df::camera_y + 150) / 33 + 1, 0, 31);
    const uint8_t* saved = df::saved_palette.ptr();
    auto shade = [saved](int entry, double unit, int32_t amount) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            const double v = saved[entry * 3 + k];
            c[k] = static_cast<int>((63 - v) * unit * amount + v);
        }
        Pal_SetColor(entry, c[0], c[1], c[2]);
    };
    for (int k = 0; k < 16; ++k) {
        shade(64 + k, 0.04761904761904762, s);
        shade(128 + k, 0.04761904761904762, s);
        shade(192 + k, 0.03225806451612903, t);
    }
}

void Pal_Restore() { std::memcpy(df::palette.ptr(), df::saved_palette.ptr(), k_palette_bytes); }
