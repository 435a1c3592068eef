// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_intro.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "demo_canvas.h"
#include "demo_sprites.h"
#include "intro_files.h"
#include "pixel_font.h"

namespace {

// Fills one IntroFiles value and a set of loose files with generated pictures, sounds and tables.
// Pixels are made first as Sprite or Canvas grids of colour numbers, then repacked: sprites into a
// bank with headers, the background into tiles split by plane, glyphs into a font.
// write_demo_intro drives it all: it patches letters, palettes, sample lengths and captions into
// the executable at fixed offsets, hands the value to write_intro_game, then writes the sprite
// bank and the zoom pictures. The colour numbers below tie the painters to the palettes set there,
// so both must change together.
constexpr double k_pi = 3.14159265358979323846;

// Intro colours: 0..31 for sprites and captions (6-bit components / 4 in
// the image), 32..191 for the background (8-bit components).
constexpr uint8_t k_ink_black = 1, k_ink_white = 2, k_ink_grey = 3, k_ink_dark = 4, k_ink_red = 5,
                  k_ink_dark_red = 6, k_ink_light_red = 7, k_ink_canopy = 8, k_ink_smoke = 9, k_ink_smoke_dark = 10,
                  k_ink_gold = 11;
constexpr uint8_t k_sky = 40;     // 40..55 the sky, dark to light
constexpr uint8_t k_hill = 60;    // 60..67 far hills
constexpr uint8_t k_field = 70;   // 70..77 fields
constexpr uint8_t k_cloud = 80;   // 80..82

// Rows lie top to bottom without padding, so px holds w * h bytes. The bank stores w / 16, hence
// the width rule, and overwrites the first four pixels with the header.
struct Sprite {
    int w, h;                      // w a multiple of 16
    std::vector<uint8_t> px;       // 0 see-through
};

// Filler for unused numbers: it keeps later sprites at their numbers for only 16 bytes each.
Sprite blank() { return {16, 1, std::vector<uint8_t>(16, 0)}; }

// Any other letter, such as the art's '.', becomes 0, see-through.
uint8_t ink_of(char c)
{
    switch (c) {
    case 'o': return k_ink_black;
    case 'r': return k_ink_red;
    case 'd': return k_ink_dark_red;
    case 'l': return k_ink_light_red;
    case 'c': return k_ink_canopy;
    default: return 0;
    }
}

// The demo's aircraft, nose right, turned `degrees` anticlockwise (nose up)
// and scaled, in a box of w x h.
Sprite jet(double degrees, double scale, int w, int h)
{
    // The first row's length stands for all rows, so the art must be non-empty and rectangular.
    const std::vector<std::string>& art = demo_jet_art();
    const int aw = int(art[0].size()), ah = int(art.size());
    Sprite s{w, h, std::vector<uint8_t>(size_t(w) * size_t(h), 0)};
    const double a = degrees * k_pi / 180, c = std::cos(a), sn = std::sin(a);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Works backwards from each target pixel's centre to the drawing, so scaling up leaves
            // no holes. At 90 degrees ux = -dy: pixels above the centre read from the nose half.
            // scale must not be 0.
            const double dx = (x - w / 2 + 0.5) / scale, dy = (y - h / 2 + 0.5) / scale;
            // Back to the drawing: undo the turn, then mirror (the art faces left).
            const double ux = dx * c - dy * sn, uy = dx * sn + dy * c;
            // floor, not a plain cast: -0.5 must become -1 and be rejected, where a cast would
            // give column 0.
            const int sx = int(std::floor(aw / 2.0 - ux)), sy = int(std::floor(ah / 2.0 + uy));
            if (sx < 0 || sy < 0 || sx >= aw || sy >= ah) continue;
            s.px[size_t(y) * size_t(w) + size_t(x)] = ink_of(art[size_t(sy)][size_t(sx)]);
        }
    return s;
}

Sprite puff(int r, uint8_t ink)
{
    // Rounds 2r up to a multiple of 16; radii 2 to 8 all give 16.
    const int w = 16 * ((2 * r + 15) / 16), h = 2 * r + 1;
    Sprite s{w, h, std::vector<uint8_t>(size_t(w) * size_t(h), 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x - w / 2) * (x - w / 2) + (y - r) * (y - r) <= r * r) s.px[size_t(y) * size_t(w) + size_t(x)] = ink;
    return s;
}

Sprite title()
{
    Canvas c(320, 64, 0);
    c.text_centred(160, 4, "RZPORT", PixelFace::big, k_ink_white, 6, k_ink_black);
    c.text_centred(160, 52, "A DEMO GAME OF OUR OWN", PixelFace::small, k_ink_gold, 2);
    return {320, 64, c.px};
}

std::vector<uint8_t> sprite_bank()
{
    // Sprite numbers count from 1, so number n sits at index n - 1.
    std::vector<Sprite> s(96, blank());
    // 1..21: level, then the nose coming up to the vertical as it climbs away.
    for (int n = 1; n <= 21; ++n) s[size_t(n - 1)] = jet((n - 1) * 4.5, 1.4, 48, 48);
    s[21] = jet(0, 1.4, 48, 48);
    // 23..34: a climbing turn; 35..49: the rise from below, levelling off;
    // 50..65: away into the distance.
    for (int n = 23; n <= 34; ++n) s[size_t(n - 1)] = jet((n - 23) * 2.5, 1.4, 48, 48);
    // From 80 degrees down to 10.
    for (int n = 35; n <= 49; ++n) s[size_t(n - 1)] = jet(80 - (n - 35) * 5.0, 1.4, 48, 48);
    // The scale shrinks from 1.6 to 0.4; a longer run would approach 0, which jet divides by.
    for (int n = 50; n <= 65; ++n) s[size_t(n - 1)] = jet(0, 1.6 - (n - 50) * 0.08, 48, 32);
    s[65] = title();
    for (int n = 68; n <= 71; ++n) s[size_t(n - 1)] = puff(2 + 2 * (n - 68), n < 70 ? k_ink_smoke : k_ink_smoke_dark);
    // The size is fixed and the copy below is unchecked. The 96 sprites take 159072 bytes, the
    // rest stays 0; larger pictures must still fit.
    std::vector<uint8_t> bank(221984, 0);
    size_t at = 0;
    for (const Sprite& p : s) {
        // A header of width in 16-pixel units and height (big-endian), then
        // the rows; the header's bytes are the first four pixels.
        std::copy(p.px.begin(), p.px.end(), bank.begin() + long(at));
        // Written after the copy, which would otherwise overwrite it. The 320 x 64 title gets 0,
        // 20, 0, 64.
        bank[at] = uint8_t(p.w / 16 >> 8);
        bank[at + 1] = uint8_t(p.w / 16);
        bank[at + 2] = uint8_t(p.h >> 8);
        bank[at + 3] = uint8_t(p.h);
        // No extra 4 for the header, as it lies inside the pixels.
        at += p.px.size();
    }
    return bank;
}

// The caption font: 16 x 9 glyphs of the big face at double width.
std::vector<uint8_t> caption_font(const std::string& order)
{
    std::vector<uint8_t> f(5712, 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const PixelGlyph& g = pixel_glyph(PixelFace::big, order[k]);
        // Glyphs are 144 bytes apart, but 16 more are skipped after the 17th: k = 16 starts at
        // 2320, k = 17 at 2480.
        const size_t base = k * 144 + (k <= 16 ? 16 : 32);
        for (size_t y = 0; y < g.size(); ++y)
            for (size_t x = 0; x < g[y].size(); ++x) {
                if (g[y][x] != '#') continue;
                for (size_t d = 0; d < 2; ++d) {
                    f[base + y * 16 + 2 * x + d] = k_ink_white;
                    // The shadow falls one pixel right and down, only on empty bytes, so it cannot
                    // cover ink; later ink may cover it.
                    const size_t sh = base + (y + 1) * 16 + 2 * x + d + 1;
                    if (sh < f.size() && f[sh] == 0) f[sh] = k_ink_black;
                }
            }
    }
    return f;
}

// Sums the advance of each letter, a space counting 11. "DRAWN IN CODE" is 11 x 11 + 12 + 7 = 140.
int caption_width(const std::string& line)
{
    int w = 0;
    for (char c : line) w += c == 'I' ? 7 : c == 'W' ? 12 : 11;
    return w;
}

// The background: 24 x 16 tiles of a sky over hills and fields, which the
// intro scrolls left and wraps.
std::vector<uint8_t> tiles()
{
    Canvas c(384, 256, k_sky);
    for (int y = 0; y < 256; ++y) c.box(0, y, 383, y, uint8_t(k_sky + std::min(15, y / 12)));
    for (int k = 0; k < 6; ++k) {
        const int cx = 30 + 64 * k, cy = 30 + (k * 29) % 60;
        c.disc(cx, cy, 9, k_cloud + 2);
        c.disc(cx + 10, cy + 3, 7, k_cloud + 1);
        c.disc(cx - 10, cy + 4, 6, k_cloud);
    }
    for (int x = 0; x < 384; ++x) {
        // The periods 192 and 64, and 128 for the fields, divide the width of 384, so the outlines
        // meet where the picture wraps. Hills reach down to row 198 at most and fields start at
        // 208 or below, so a strip of hill stays visible.
        const int hill = 180 + int(12 * std::sin(x * 2 * k_pi / 192)) + int(6 * std::sin(x * 2 * k_pi / 64));
        for (int y = hill; y < 256; ++y) c.put(x, y, uint8_t(k_hill + std::min(7, (y - hill) / 5)));
        const int field = 212 + int(4 * std::sin(x * 2 * k_pi / 128));
        for (int y = field; y < 256; ++y) c.put(x, y, uint8_t(k_field + ((x / 24 + y / 10) % 2) * 3 + std::min(3, (y - field) / 8)));
    }
    std::vector<uint8_t> t(98304);
    for (int n = 0; n < 384; ++n) {
        const int tx = (n % 24) * 16, ty = (n / 24) * 16;
        // Each 256-byte tile is four planes of 64 bytes, plane p holding pixels p, p + 4, p + 8
        // and p + 12 of each row. Pixel (5, 2) lands at 64 + 8 + 1 = 73.
        for (int p = 0; p < 4; ++p)
            for (int y = 0; y < 16; ++y)
                for (int i = 0; i < 4; ++i) t[size_t(n) * 256 + size_t(p * 64 + y * 4 + i)] = c.at(tx + p + 4 * i, ty + y);
    }
    return t;
}

// The title's flash: rings of light that open out, one picture a step.
std::vector<uint8_t> zoom_picture(int k, int height)
{
    Canvas c(320, height, 0);
    // The radius grows from 10 to 136 over the eight steps; whatever passes the picture's edge is
    // cut off.
    const int r = 10 + k * 18;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 320; ++x) {
            const int d = int(std::sqrt(double((x - 160) * (x - 160) + (y - height / 2) * (y - height / 2))));
            if (d >= r - 2 && d <= r) c.put(x, y, k_ink_gold);
            if (d >= r - 6 && d <= r - 5) c.put(x, y, k_ink_white);
        }
    return c.px;
}

std::vector<uint8_t> samples(const std::vector<int32_t>& lengths)
{
    // Stored with the top bit inverted; sample 6 is the background loop.
    std::vector<uint8_t> out(259076, 0x80);
    size_t at = 0;
    // A fixed seed makes the same bytes on every run.
    uint32_t seed = 7;
    double low = 0;
    for (size_t k = 0; k < lengths.size(); ++k) {
        const int n = lengths[k];
        for (int i = 0; i < n; ++i) {
            const double t = i / 13333.0, left = 1.0 - double(i) / n;
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits scaled to -1 up to just below 1; the low bits of such a generator
            // repeat quickly.
            const double noise = double(seed >> 8) / double(1u << 23) - 1.0;
            double v;
            if (k == 6) {
                v = 0.3 * std::sin(2 * k_pi * 66.666 * t) + 0.15 * std::sin(2 * k_pi * 133.333 * t);   // whole periods in the loop
            } else {
                // A low-pass filter on the noise that opens towards the middle of the sample, from
                // 0.05 to 0.30, so the sound brightens and dulls again.
                low += (0.05 + 0.25 * std::sin(k_pi * i / n)) * (noise - low);
                // The sine brings the volume to nothing at both ends, which avoids clicks.
                v = 3.0 * low * std::sin(k_pi * i / n) * (0.5 + 0.5 * left);
            }
            // Full swing is 110, inside int8_t; the clamp is needed because the gain of 3 can pass
            // 1. Silence becomes 0x80, +1 becomes 238 and -1 becomes 18.
            out[at + size_t(i)] = uint8_t(int8_t(std::lround(std::clamp(v, -1.0, 1.0) * 110))) ^ 0x80;
        }
        at += size_t(n);
    }
    return out;
}

}  // namespace

// The pointer table has room for twelve entries before the width table begins. Only letters in
// write_demo_intro's order string get a glyph.
std::vector<std::string> demo_intro_captions()
{
    return {"RZPORT PRESENTS", "A DEMO GAME\\OF OUR OWN", "EVERY PICTURE", "DRAWN IN CODE",
            "EVERY SOUND\\SYNTHESISED", "FLY THE CAMPAIGN", "TAKE OFF, FIND\\THE TARGETS", "LAND ON THE RUNWAY",
            "OR ON THE CARRIER", "PRESS ESC\\TO PLAY", "RZPORT DEMO"};
}

void write_demo_intro(const TempDir& game)
{
    IntroFiles intro;
    // Goes into the executable and into caption_font, so that letter k and glyph k agree.
    const std::string order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!";
    intro.exe.set_text(608, order);
    // Sprite and caption colours (stored a quarter of their 6-bit values).
    static const uint8_t low[12][3] = {{0, 0, 0},    {0, 0, 1},    {15, 15, 15}, {10, 10, 11}, {6, 6, 7},  {15, 4, 3},
                                       {10, 2, 2},  {15, 10, 8},  {8, 14, 15},  {12, 12, 12}, {7, 7, 8},  {15, 12, 3}};
    for (int i = 0; i < 32; ++i)
        for (int k = 0; k < 3; ++k) intro.palette_low[size_t(i * 3 + k)] = i < 12 ? low[i][k] : 0;
    // The background's colours (8-bit), entries 32..191.
    std::fill(intro.palette_high.begin(), intro.palette_high.end(), 0);
    // entry must be 32 or more, as the table starts there.
    auto set = [&](int entry, int r, int g, int b) {
        const size_t at = size_t(entry - 32) * 3;
        intro.palette_high[at] = uint8_t(r);
        intro.palette_high[at + 1] = uint8_t(g);
        intro.palette_high[at + 2] = uint8_t(b);
    };
    for (int k = 0; k < 16; ++k) set(k_sky + k, 30 + 8 * k, 60 + 9 * k, 140 + 7 * k);
    for (int k = 0; k < 8; ++k) set(k_hill + k, 90 - 6 * k, 120 - 6 * k, 150 - 8 * k);
    for (int k = 0; k < 8; ++k) set(k_field + k, 60 + 8 * (k % 4), 140 - 10 * (k % 4) + 20 * (k / 4), 40);
    // The last cloud colour reaches 255 in green and blue; larger steps would wrap round in
    // uint8_t.
    for (int k = 0; k < 3; ++k) set(k_cloud + k, 220 + 15 * k, 225 + 15 * k, 235 + 10 * k);
    // The low palette's 32 x 3 = 96 bytes end at 972, where the high one starts.
    intro.exe.set_bytes(876, intro.palette_low);
    intro.exe.set_bytes(972, intro.palette_high);

    intro.sample_lengths = {20000, 20000, 16000, 16000, 16000, 8000, 26666};
    for (int k = 0; k < 7; ++k) intro.exe.set_u32(1805 + 4 * uint32_t(k), uint32_t(intro.sample_lengths[size_t(k)]));
    intro.samples = samples(intro.sample_lengths);

    uint32_t at = 2000;
    const std::vector<std::string> captions = demo_intro_captions();
    for (size_t c = 0; c < captions.size(); ++c) {
        const std::string& text = captions[c];
        const size_t cut = text.find('\\');
        // Without a backslash the first line is the whole text and the second is empty, with width
        // 0.
        const std::string one = text.substr(0, cut), two = cut == std::string::npos ? "" : text.substr(cut + 1);
        intro.exe.set_text(at, text);
        intro.exe.add_pointer(1837 + 4 * uint32_t(c), at);
        // Two widths a caption, 8 bytes: "A DEMO GAME" gives 121 and "OF OUR OWN" 111.
        intro.exe.set_u32(1885 + 8 * uint32_t(c), uint32_t(caption_width(one)));
        intro.exe.set_u32(1885 + 8 * uint32_t(c) + 4, uint32_t(caption_width(two)));
        at += uint32_t(text.size() + 1);
    }
    intro.font = caption_font(order);
    intro.tiles = tiles();
    write_intro_game(game, intro);
    game.write("INTRO/SPR.RAW", sprite_bank());
    static const int heights[8] = {21, 40, 86, 151, 180, 203, 217, 240};
    // Each size is 320 times its height, so the resize below changes nothing while both tables
    // agree.
    static const uint32_t sizes[8] = {6720, 12800, 27520, 48320, 57600, 64960, 69440, 76800};
    for (int k = 0; k < 8; ++k) {
        std::vector<uint8_t> pic = zoom_picture(k, heights[k]);
        pic.resize(sizes[k], 0);
        game.write("INTRO/ZOOM" + std::to_string(k) + ".PIC", pic);
    }
}
