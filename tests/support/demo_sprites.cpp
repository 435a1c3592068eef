// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "menu_game.h"

namespace {

using namespace sprite_ink;

// The value of pixels that no drawing covers. Pictures start out filled with it, and a '.' in the
// art leaves it in place.
constexpr uint8_t k_clear = 64;

// The key of the sprite art.
const std::map<char, uint8_t>& art_key()
{
    // The '.' is missing on purpose, since sprite_art skips it before the lookup; any other letter
    // without an entry makes at() throw.
    static const std::map<char, uint8_t> key = {
        {'o', outline},     {'w', white},        {'L', light_grey}, {'g', grey},        {'G', dark_grey},
        {'r', red},         {'d', dark_red},     {'l', light_red},  {'c', canopy},      {'b', blue},
        {'B', dark_blue},   {'v', olive},        {'V', dark_olive}, {'u', light_olive}, {'y', fire_yellow},
        {'f', fire_orange}, {'F', fire_red},     {'s', smoke},      {'S', dark_smoke},  {'k', khaki},
        {'K', dark_khaki},  {'p', skin},         {'n', suit},       {'h', chute},       {'1', lamp_green},
        {'2', lamp_red},    {'i', silver},       {'I', dark_silver}, {'$', gold},       {'Y', cursor},
    };
    return key;
}

// The player's aircraft nose left, the hot spot at (12, 6): with the
// undercarriage down the wheels stand 4 pixels below it.
const std::vector<std::string> k_jet = {
    "...................oo....",
    "..................orro...",
    ".........ooo.....orrro...",
    "......oooccco...orrrro...",
    "..oooolllllllllllllllroo.",
    "oolrrrrrrrrrrrrrrrrrrrrro",
    ".oddddddrrrrrrrrdddddddo.",
    "..ooooooddddddddoooooo...",
    "........oooooooo.........",
};
// Appended below k_jet by jet(), so these rows must be as long as the aircraft's, 25 characters,
// or sprite_art throws.
const std::vector<std::string> k_wheels = {
    "........o........o.......",
    ".......ooo......ooo......",
};
constexpr int k_jet_hot_x = 12, k_jet_hot_y = 6;

const std::vector<std::string> k_fighter = {
    "..............oo....",
    ".............ovo....",
    "......oo....ovvo....",
    "...ooocco..ovvvo....",
    "oouuuuuuuuuuuuuuuoo.",
    ".oovvvvvvvvvvvvvvvvo",
    "...ooVVVVVVVVVoooo..",
    "......oooooooo......",
};

const std::vector<std::string> k_big_plane = {
    "......................................oo........",
    ".....................................oiio.......",
    "....................................oiiio.......",
    "......oooooooooooooooooooooooooooooiiiiio.......",
    "...ooocccciiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiooo....",
    ".ooiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiioo..",
    "oiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiio.",
    ".oIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIo..",
    "..oooooooooIIIIIIIIIIIIIIIIIIIoooooooooooooo....",
    "..........oooooooooooooooooooo..................",
    "................oGGGGo..oGGGGo..................",
    "................ooooo....ooooo..................",
};

const std::vector<std::string> k_prop_plane = {
    "................oo..",
    "...............o$o..",
    ".g....oooo....o$$o..",
    ".g...occ$$oooo$$$o..",
    "og$$$$$$$$$$$$$$$$o.",
    ".g$$$$$$$$$$$$$$$$oo",
    ".g.oooooooooooooooo.",
    "......o......o......",
};

// Used with two hot spots: (3, 4) in the middle of the body, and (3, 7) on the bottom row, at the
// feet.
const std::vector<std::string> k_pilot = {
    "..pp..",
    "..pp..",
    ".nnnn.",
    "n.nn.n",
    "..nn..",
    "..nn..",
    ".n..n.",
    ".n..n.",
};

const std::vector<std::string> k_chute = {
    "....hhhhhhhh....",
    "..hhwwhhhhwwhh..",
    ".hhwwwhhhhwwwhh.",
    "hhhhhhhhhhhhhhhh",
    "o..o........o..o",
    ".o..o......o..o.",
    "..o..o....o..o..",
    "...o..o..o..o...",
    "....o..oo..o....",
    "......oppo......",
    "......onno......",
    ".......nn.......",
    "......n..n......",
};

// The small pictures from here to the rocket are 4 or 8 pixels wide, so sprite_art adds no padding
// to them.
const std::vector<std::string> k_lamp_ok = {".11.", "1111", "1111", ".11."};
const std::vector<std::string> k_lamp_bad = {".22.", "2222", "2222", ".22."};
const std::vector<std::string> k_tally = {"....o...", "o..ovo..", "ovvvvvvo", "...oo..."};
const std::vector<std::string> k_life = {"..o.....", "oorooooo", ".orrrrro", "..oooo.."};
const std::vector<std::string> k_arrow = {"...y....", "...yy...", "yyyyyy..", "yyyyyyy.", "yyyyyy..", "...yy...",
                                          "...y...."};
const std::vector<std::string> k_bomb = {".oooo...", "oggggooo", "oggggooo", ".oooo..."};
const std::vector<std::string> k_rocket = {"oowwwwrr", "oowwwwrr"};

}  // namespace

const std::vector<std::string>& demo_jet_art() { return k_jet; }

// Turns rows of letters into a picture with its hot spot at (hx, hy), counted from the top left of
// the drawing. No rows give an empty picture; rows of unequal length throw.
SpriteImage sprite_art(const std::vector<std::string>& rows, int hx, int hy)
{
    SpriteImage s;
    const size_t w = rows.empty() ? 0 : rows[0].size();
    // Widths are stored in units of four pixels, so the row is rounded up: the jet's 25 columns
    // become 7 units, 28 pixels. The extra columns are clear and on the right, which leaves the
    // hot spot where it was.
    const size_t w4 = (w + 3) / 4;
    s.w4 = uint16_t(w4);
    s.h = uint16_t(rows.size());
    s.hot_x = uint16_t(hx);
    s.hot_y = uint16_t(hy);
    s.pixels.assign(w4 * 4 * rows.size(), k_clear);
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != w) throw std::invalid_argument("sprite art rows differ in length");
        for (size_t x = 0; x < w; ++x)
            if (rows[y][x] != '.') s.pixels[y * w4 * 4 + x] = art_key().at(rows[y][x]);
    }
    return s;
}

// Draws `base` turned about its hot spot into a square picture with the hot spot in the middle.
// `size` must be a multiple of 4, or the stored width would not match the rows. 90 degrees takes a
// nose that points left to the top; `mirror` then swaps left and right.
SpriteImage turned(const SpriteImage& base, double degrees, bool mirror, int size)
{
    SpriteImage s;
    s.w4 = uint16_t(size / 4);
    s.h = uint16_t(size);
    s.hot_x = s.hot_y = uint16_t(size / 2);
    s.pixels.assign(size_t(size) * size_t(size), k_clear);
    const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), sn = std::sin(a);
    const int bw = base.w4 * 4;
    // Going over the target's pixels and looking each up in the drawing leaves no holes, which
    // pushing the drawing's pixels forward could.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Back from the turned picture to the drawing (y grows downwards,
            // so the usual turn is clockwise on the screen).
            const double dx = x - size / 2 + 0.5, dy = y - size / 2 + 0.5;
            const int sx = int(std::floor(dx * c + dy * sn + base.hot_x));
            const int sy = int(std::floor(-dx * sn + dy * c + base.hot_y));
            // Places outside the drawing stay clear; parts that are turned beyond the square are
            // cut off.
            if (sx < 0 || sy < 0 || sx >= bw || sy >= base.h) continue;
            const int tx = mirror ? size - 1 - x : x;
            s.pixels[size_t(y) * size_t(size) + size_t(tx)] = base.pixels[size_t(sy) * size_t(bw) + size_t(sx)];
        }
    return s;
}

namespace {

// Changes the body letters r, d and l: livery 0 keeps the red, 1 is blue, any other value gold.
// Outline and canopy keep their letters. The rows come by value, so the shared art is not altered.
std::vector<std::string> recoloured(std::vector<std::string> rows, int livery)
{
    if (livery == 0) return rows;
    const char to[3] = {livery == 1 ? 'b' : '$', livery == 1 ? 'B' : 'K', livery == 1 ? 'w' : 'y'};
    for (std::string& r : rows)
        for (char& ch : r) ch = ch == 'r' ? to[0] : ch == 'd' ? to[1] : ch == 'l' ? to[2] : ch;
    return rows;
}

SpriteImage jet(int livery, bool gear, bool engine_frame)
{
    std::vector<std::string> rows = recoloured(k_jet, livery);
    if (engine_frame) rows[5].back() = 'y';   // the exhaust glows
    // Added at the end, so that row 5 and the hot spot mean the same with and without wheels.
    if (gear) rows.insert(rows.end(), k_wheels.begin(), k_wheels.end());
    return sprite_art(rows, k_jet_hot_x, k_jet_hot_y);
}

// Upright pictures for a turn: past the vertical the drawing is mirrored
// rather than flown upside down. `step` degrees per heading, `count` headings.
SpriteImage heading_picture(const SpriteImage& base, int k, int count, int size)
{
    const double step = 360.0 / count;
    const int quarter = count / 4;
    if (k <= quarter) return turned(base, k * step, false, size);
    if (k <= 2 * quarter) return turned(base, (2 * quarter - k) * step, true, size);
    if (k <= 3 * quarter) return turned(base, -(k - 2 * quarter) * step, true, size);
    return turned(base, -(count - k) * step, false, size);
}

// A ball of fire that grows and fades: frame 0..5.
SpriteImage fireball(int frame, int size)
{
    SpriteImage s;
    s.w4 = uint16_t(size / 4);
    s.h = uint16_t(size);
    s.hot_x = s.hot_y = uint16_t(size / 2);
    s.pixels.assign(size_t(size) * size_t(size), k_clear);
    // The radius grows by 2 a frame until the picture's edge stops it: at size 28 it runs 3, 5 ..
    // 13, at size 12 it stays at 5 from frame 1 on.
    const int r = std::min(size / 2 - 1, 3 + 2 * frame);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x - size / 2, dy = y - size / 2;
            // Ragged edge: a few pixels in or out by position.
            const int d2 = dx * dx + dy * dy + ((x * 7 + y * 3) % 5) * 2;
            if (d2 > r * r) continue;
            // As d2 is at most r * r here, dividing by one more keeps the ring at 3 or less: r = 3
            // and d2 = 9 give 36 / 10 = 3.
            const int ring = r ? d2 * 4 / (r * r + 1) : 0;   // 0 the core .. 3 the rim
            uint8_t c;
            if (frame >= 4) c = ring < 2 ? (frame == 4 ? fire_red : dark_smoke) : smoke;
            else c = ring == 0 ? (frame < 2 ? white : fire_yellow) : ring == 1 ? fire_yellow : ring == 2 ? fire_orange : fire_red;
            s.pixels[size_t(y) * size_t(size) + size_t(x)] = c;
        }
    return s;
}

SpriteImage puff(int radius, uint8_t colour)
{
    // The multiple of four that holds the whole disc of 2 * radius + 1 pixels: radius 3 gives 8,
    // radius 4 gives 12.
    const int size = (2 * radius + 4) / 4 * 4;
    SpriteImage s;
    s.w4 = uint16_t(size / 4);
    s.h = uint16_t(size);
    s.hot_x = s.hot_y = uint16_t(size / 2);
    s.pixels.assign(size_t(size) * size_t(size), k_clear);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x - size / 2, dy = y - size / 2;
            if (dx * dx + dy * dy <= radius * radius) s.pixels[size_t(y) * size_t(size) + size_t(x)] = colour;
        }
    return s;
}

// Four shapes, repeated for higher n; n must not be negative.
SpriteImage fragment(int n)
{
    static const std::vector<std::string> shapes[4] = {
        {"oGG.", ".GGo"}, {".o..", "oGgo", ".Go."}, {"ooG.", "Ggo."}, {"G...", "oGGo", "..oG"}};
    return sprite_art(shapes[n % 4], 2, 1);
}

}  // namespace

std::vector<SpriteImage> demo_aircraft_sprites(int livery)
{
    // Pairs of the heading table: sprites 1..9 the half-directions 0..8 (nose
    // left, turning clockwise to nose up); 10..17 the half-directions 17..24,
    // drawn as the mirror of the nose-down turns (so 25..31, their mirrors,
    // fly upright nose left); 18..20 half-directions 0..2 and 21, 22 the
    // half-directions 31, 30 with the wheels down; 23..44 the same with the
    // engine's other frame.
    constexpr int size = 32;
    const double step = 360.0 / 32;
    std::vector<SpriteImage> out;
    // Each pass adds 9 + 8 + 3 + 2 = 22 pictures, 44 in all. The sprite number is the place in
    // this list, so the order of the pushes must not change.
    for (int frame = 0; frame < 2; ++frame) {
        const SpriteImage up = jet(livery, false, frame == 1), down = jet(livery, true, frame == 1);
        for (int k = 0; k <= 8; ++k) out.push_back(turned(up, k * step, false, size));
        // j = 0 is nose right and dipped by 11.25 degrees; j = 7 is 90 degrees, nose straight
        // down.
        for (int j = 0; j < 8; ++j) out.push_back(turned(up, -(j + 1) * step, true, size));
        for (int k = 0; k <= 2; ++k) out.push_back(turned(down, k * step, false, size));
        out.push_back(turned(down, -step, false, size));
        out.push_back(turned(down, -2 * step, false, size));
    }
    return out;
}

// Gives 23 pictures: 0..15 the headings, 16 the parked aircraft, 17..22 the fire.
// demo_main_sprites picks them out by these positions.
std::vector<SpriteImage> demo_enemy_bank()
{
    std::vector<SpriteImage> out;
    const SpriteImage fighter = sprite_art(k_fighter, 10, 4);
    for (int k = 0; k < 16; ++k) out.push_back(heading_picture(fighter, k, 16, 28));
    out.push_back(turned(fighter, 0, false, 28));   // parked on its pad
    for (int f = 0; f < 6; ++f) out.push_back(fireball(f, 28));
    return out;
}

std::vector<SpriteImage> demo_main_sprites()
{
    // Numbers that get no picture of their own below still hold a valid small one.
    std::vector<SpriteImage> s(530, fragment(0));
    // Sprite numbers count from 1, so n must lie in 1..530; it is not checked. A later call
    // replaces an earlier one, which some of the ranges below rely on.
    auto set = [&](int n, const SpriteImage& img) { s[size_t(n - 1)] = img; };
    const std::vector<SpriteImage> jet_sprites = demo_aircraft_sprites(0);
    for (size_t i = 0; i < jet_sprites.size(); ++i) set(int(i) + 1, jet_sprites[i]);
    // The agile aircraft's extra pictures: small turns of the same drawing.
    for (int k = 0; k < 10; ++k) set(45 + k, turned(jet(0, false, false), k * 11.25, false, 32));
    set(53, sprite_art(k_pilot, 3, 4));
    // These eight are the tumbling splinters of demo_particle_animations, which names them by
    // number.
    for (int n = 0; n < 8; ++n) set(62 + n, fragment(n));
    set(75, sprite_art(k_pilot, 3, 4));
    const std::vector<SpriteImage> enemy = demo_enemy_bank();
    for (int k = 0; k < 16; ++k) set(90 + k, enemy[size_t(k)]);
    set(219, enemy[16]);
    for (int f = 0; f < 6; ++f) set(195 + f, enemy[size_t(17 + f)]);
    // Every second heading, as 106..113. The last two are then overwritten by the rocket and the
    // first bomb, so this must come before them.
    for (int k = 0; k < 8; ++k) set(106 + k, heading_picture(sprite_art(k_fighter, 10, 4), k * 2, 16, 28));
    set(112, sprite_art(k_rocket, 4, 1));
    for (int n = 113; n <= 121; ++n) set(n, sprite_art(k_bomb, 4, 2));
    set(138, sprite_art(k_lamp_ok, 2, 2));
    set(139, sprite_art(k_lamp_bad, 2, 2));
    for (int k = 0; k < 7; ++k) set(148 + k, sprite_art(k_tally, 4, 2));
    set(158, puff(4, smoke));
    set(159, puff(5, dark_smoke));
    set(160, puff(2, fire_yellow));
    for (int k = 0; k < 3; ++k) set(164 + k, puff(3 - k, k ? fire_orange : fire_yellow));
    set(167, sprite_art(k_arrow, 3, 3));
    for (int k = 0; k < 6; ++k) set(201 + k, puff(3 + k, k < 3 ? smoke : dark_smoke));
    for (int k = 0; k < 16; ++k) set(254 + k, fireball(k % 3, 12));
    const SpriteImage big = sprite_art(k_big_plane, 24, 6);
    for (int n : {305, 306, 307, 312}) set(n, turned(big, 0, false, 48));
    // Odd numbers climb by 20 degrees, even ones dip by 15.
    for (int n : {308, 309, 313, 408}) set(n, turned(big, n % 2 ? 20 : -15, false, 48));
    // The hot spot is on the hanging man, not on the canopy.
    for (int n = 398; n <= 405; ++n) set(n, sprite_art(k_chute, 8, 11));
    for (int n = 464; n <= 476; ++n) set(n, sprite_art(k_pilot, 3, 7));
    for (int n = 478; n <= 480; ++n) set(n, sprite_art(k_prop_plane, 10, 4));
    set(481, sprite_art({"gggg"}, 2, 0));
    // Fire frames 2 and 3.
    for (int n = 516; n <= 517; ++n) set(n, fireball(n - 514, 24));
    set(507, sprite_art(k_life, 4, 0));
    // Nine numbers in a row, six of fire and three of smoke, from which demo_particle_animations
    // builds its lists.
    for (int f = 0; f < 6; ++f) set(DEMO_FIRE_SPRITE + f, fireball(f, 24));
    set(DEMO_FIRE_SPRITE + 6, puff(5, smoke));
    set(DEMO_FIRE_SPRITE + 7, puff(7, smoke));
    set(DEMO_FIRE_SPRITE + 8, puff(8, dark_smoke));
    // The hangar's plane icons and the random plane: side views.
    for (int p = 0; p < 60; ++p) set(335 + p, sprite_art(recoloured(k_jet, p % 3), 12, 4));
    set(519, sprite_art(recoloured(k_jet, 2), 12, 4));
    set(453, sprite_art({"YYYY", "YYYY"}, 0, 0));
    set(459, sprite_art({"YYYY", "YYYY"}, 0, 0));
    set(MENU_CURSOR_SPRITE, menu_game_sprites().back());
    return s;
}

// Gives 26 lists of eight sprite numbers, one after another, so list k starts at entry 8 * k.
// Shorter lists are filled up with -1; a list of another length would shift all that follow.
std::vector<int16_t> demo_particle_animations()
{
    const int fire = DEMO_FIRE_SPRITE, smoke_puff = DEMO_FIRE_SPRITE + 6;
    const std::vector<int16_t> blast = {int16_t(fire), int16_t(fire + 1), int16_t(fire + 2), int16_t(fire + 3),
                                        int16_t(fire + 4), int16_t(fire + 5), int16_t(smoke_puff + 1), -1};
    const std::vector<int16_t> small = {int16_t(fire + 1), int16_t(fire + 2), int16_t(fire + 4),
                                        int16_t(fire + 5), int16_t(smoke_puff), int16_t(smoke_puff + 1), -1, -1};
    const std::vector<int16_t> smoke_rise = {int16_t(smoke_puff), int16_t(smoke_puff + 1), int16_t(smoke_puff + 2),
                                             int16_t(smoke_puff + 1), -1, -1, -1, -1};
    std::vector<int16_t> out;
    for (int kind = 0; kind < 26; ++kind) {
        // Kind 2 is the small blast, 4..9 are left empty for the splinters, 13 and up are smoke,
        // and 0, 1, 3 and 10..12 the full blast.
        std::vector<int16_t> steps = kind == 2 ? small : (kind >= 4 && kind <= 9) ? std::vector<int16_t>{} :
                                     (kind == 16 || kind > 12) ? smoke_rise : blast;
        if (steps.empty())   // splinters tumble
            for (int k = 0; k < 8; ++k) steps.push_back(int16_t(62 + (kind + k) % 8));
        out.insert(out.end(), steps.begin(), steps.end());
    }
    return out;
}

std::vector<uint8_t> demo_sprite_colours()
{
    // Entry e is colour 64 + e; 6-bit components.
    static const uint8_t c[32][3] = {
        {0, 0, 0},    {2, 2, 4},    {63, 63, 63}, {48, 48, 50}, {34, 34, 38}, {63, 56, 10}, {20, 20, 24},
        {60, 14, 10}, {38, 6, 6},   {63, 40, 30}, {30, 56, 63}, {14, 30, 60}, {6, 14, 36},  {40, 52, 63},
        {26, 30, 14}, {16, 19, 8},  {40, 44, 24}, {63, 60, 20}, {63, 36, 4},  {52, 12, 4},  {44, 44, 44},
        {24, 24, 26}, {40, 36, 20}, {26, 22, 12}, {60, 46, 36}, {12, 20, 44}, {63, 40, 10}, {10, 60, 10},
        {63, 6, 6},   {52, 54, 58}, {34, 36, 42}, {60, 48, 12},
    };
    std::vector<uint8_t> out;
    for (const auto& e : c) out.insert(out.end(), {e[0], e[1], e[2]});
    return out;
}

// Plane files are numbered from 1 and take the liveries in turn, so plane 4 is red again like
// plane 1. With `planes` at 0 the shared files are still written.
void write_demo_sprites(const TempDir& game, int planes)
{
    game.write("SPR/SPRITES.SPX", spx_file(demo_main_sprites()));
    game.write("SPR/COLOURS.DAT", demo_sprite_colours());
    game.write("SPR/VEHICA.SPX", spx_file(demo_enemy_bank()));
    for (int n = 1; n <= planes; ++n)
        game.write("PLANE/P" + std::to_string(n) + "BANK.SPX", spx_file(demo_aircraft_sprites((n - 1) % 3)));
}
