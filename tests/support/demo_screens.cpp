// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_screens.h"

#include <array>
#include <cctype>
#include <cmath>

#include "demo_canvas.h"
#include "demo_sprites.h"
#include "dseg.h"
#include "dseg_fields.h"
#include "pixel_font.h"

namespace {

// One palette for every picture and the panel: during a mission the panel's
// palette is the one in force, and the screens that follow a flight show in
// it, so the colours the instruments draw with keep their places (3 the
// brackets, 14 the score boxes, 22 the radar's ground, 26 the warning, 30
// and 31 the radar dots, 33..48 the speed bar) and the pictures use the rest.
constexpr uint8_t k_black = 0, k_white = 1, k_cream = 2;
constexpr uint8_t k_blue = 4;     // 4..11 navy to sky
constexpr uint8_t k_light = 12, k_dark = 13;   // button edges
constexpr uint8_t k_green = 15;   // 15..21 dark to light
constexpr uint8_t k_face = SCREEN_BUTTON_FACE;
constexpr uint8_t k_sea = 24, k_canopy = 25;
constexpr uint8_t k_red = 27;     // 27..29 dark to light
constexpr uint8_t k_grey = 49;    // 49..56 dark to light
constexpr uint8_t k_gold = 57;    // 57..60
constexpr uint8_t k_yellow = 61;  // 61..63

Rgb8 mix(Rgb8 a, Rgb8 b, int k, int n)
{
    auto m = [&](uint8_t x, uint8_t y) { return uint8_t(x + (int(y) - int(x)) * k / n); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void ramp(Palette64& p, int first, int count, Rgb8 from, Rgb8 to)
{
    for (int k = 0; k < count; ++k) p[size_t(first + k)] = mix(from, to, k, count - 1);
}

std::vector<uint8_t> pal_bytes() { return palette_file(demo_screen_palette()); }

// The extension takes the stem's case: the story file names its picture in
// lower case, and the folder then holds just that one.
void write_picture(const TempDir& game, const std::string& stem, const Canvas& c)
{
    const bool lower = !stem.empty() && std::islower(static_cast<unsigned char>(stem[0]));
    game.write("GFX/" + stem + (lower ? ".pax" : ".PAX"), pax_file(c.px));
    game.write("GFX/" + stem + (lower ? ".pal" : ".PAL"), pal_bytes());
}

// Sky above rolling green land, a sun and a few clouds.
void landscape(Canvas& c, int horizon)
{
    c.gradient(0, horizon, k_blue + 1, k_blue + 7);
    c.disc(270, 40, 12, k_yellow + 2);
    for (int k = 0; k < 5; ++k) {
        const int cx = 30 + 67 * k, cy = 30 + (k * 37) % 50;
        c.disc(cx, cy, 7, k_grey + 7);
        c.disc(cx + 8, cy + 2, 6, k_grey + 7);
        c.disc(cx - 8, cy + 3, 5, k_grey + 7);
    }
    for (int x = 0; x < c.w; ++x) {
        const int top = horizon - 8 + ((x * 7) % 23 + (x / 9) % 7) / 3;
        for (int y = top; y < c.h; ++y) c.put(x, y, uint8_t(k_green + 2 + std::min(4, (y - top) / 8)));
    }
}

// The demo's aircraft as its sprites draw it, `s` pixels a dot, nose left.
void aircraft(Canvas& c, int x, int y, int s)
{
    const std::vector<std::string>& art = demo_jet_art();
    for (size_t r = 0; r < art.size(); ++r)
        for (size_t k = 0; k < art[r].size(); ++k) {
            const char ch = art[r][k];
            if (ch == '.') continue;
            const uint8_t col = ch == 'o' ? k_black : ch == 'r' ? uint8_t(k_red + 1) : ch == 'd' ? k_red
                              : ch == 'l' ? uint8_t(k_red + 2) : k_canopy;
            c.box(x + int(k) * s, y + int(r) * s, x + int(k + 1) * s - 1, y + int(r + 1) * s - 1, col);
        }
}

void title_bar(Canvas& c, const std::string& title)
{
    c.box(0, 0, c.w - 1, 15, k_blue);
    c.box(0, 16, c.w - 1, 16, k_gold + 3);
    c.text_centred(c.w / 2, 4, title, PixelFace::big, k_white, 1, k_black);
}

void window_frame(Canvas& c, int x0, int y0, int x1, int y1, uint8_t inside)
{
    c.box(x0, y0, x1, y1, inside);
    c.frame(x0, y0, x1, y1, k_gold + 3);
    c.frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, k_blue + 1);
}

Canvas menu_picture()
{
    Canvas c(320, 200);
    landscape(c, 150);
    // The menu's column on the left, the title on the right.
    window_frame(c, 0, 0, 147, 199, k_blue);
    c.text_centred(74, 4, "MAIN MENU", PixelFace::big, k_yellow + 2, 1, k_black);
    c.text_centred(74, 90, "TRAINING", PixelFace::small, k_yellow + 2);
    for (const MenuLabel& m : demo_menu_labels()) {
        const int y0 = m.y0 - MENU_PICTURE_TOP, y1 = m.y1 - MENU_PICTURE_TOP;
        c.bevel(m.x0, y0, m.x1, y1, k_face, k_light, k_dark);
        c.text_centred((m.x0 + m.x1 + 1) / 2, y0 + 4, m.text, PixelFace::small, SCREEN_LABEL_INK);
    }
    window_frame(c, 156, 6, 312, 54, k_blue);
    c.text_centred(234, 14, "RZPORT", PixelFace::big, k_white, 3, k_black);
    c.text_centred(234, 42, "A DEMO GAME OF OUR OWN", PixelFace::small, k_white);
    aircraft(c, 184, 84, 5);
    c.box(150, 176, 319, 199, k_blue);
    c.text_centred(234, 180, "ARROWS MOVE  ENTER SELECTS", PixelFace::small, k_white);
    c.text_centred(234, 189, "IN FLIGHT P PAUSES, E EJECTS", PixelFace::small, k_white);
    return c;
}

Canvas aero_picture()
{
    Canvas c(320, 200);
    landscape(c, 100);
    title_bar(c, "AERO CONTEST");
    // The page's texts go at lines 123, 143 and 183 (picture rows 103, 123, 163) on a dark band.
    window_frame(c, 60, 94, 259, 199, k_blue);
    c.text_centred(160, 30, "FLY THROUGH EVERY GATE AS FAST AS YOU CAN", PixelFace::small, k_white);
    return c;
}

Canvas story_picture()
{
    Canvas c(320, 200, k_blue);
    c.gradient(0, 199, k_blue, k_blue + 3);
    for (int k = 0; k < 60; ++k) c.put((k * 97) % 320, (k * 61) % 120, k % 3 ? k_grey + 6 : k_white);
    c.disc(280, 30, 10, k_cream);
    c.disc(285, 27, 9, k_blue);
    for (int x = 0; x < 320; ++x) {
        const int top = 160 - ((x * 13) % 31) / 3 - (x > 200 && x < 260 ? 18 : 0);
        c.box(x, top, x, 199, k_blue);
    }
    c.frame(0, 0, 319, 199, k_gold + 3);
    c.text(8, 188, "THE STORY SO FAR", PixelFace::small, k_gold + 3);
    c.text(200, 188, "PRESS ENTER", PixelFace::small, k_gold + 3);
    return c;
}

Canvas briefing_picture()
{
    Canvas c(320, 200, k_blue + 1);
    for (int y = 0; y < 200; y += 8) c.box(0, y, 319, y, k_blue + 2);
    for (int x = 0; x < 320; x += 8) c.box(x, 0, x, 199, k_blue + 2);
    c.frame(0, 0, 319, 199, k_gold + 3);
    c.frame(2, 2, 317, 197, k_gold + 1);
    c.box(3, 186, 316, 196, k_blue);
    c.text(8, 189, "MISSION BRIEFING", PixelFace::small, k_yellow + 2);
    c.text(190, 189, "ENTER TO GO ON", PixelFace::small, k_yellow + 2);
    return c;
}

Canvas hangar_picture()
{
    Canvas c(320, 200, k_grey + 1);
    // A hangar: girders, a floor and the doors open on the sky.
    for (int x = 0; x < 320; x += 20) c.box(x, 0, x + 1, 199, k_grey + 2);
    c.box(0, 170, 319, 199, k_grey + 3);
    for (int x = 0; x < 320; x += 40) c.line(x, 170, x - 30, 199, k_grey + 2);
    c.frame(0, 0, 319, 199, k_gold + 3);
    c.box(2, 186, 317, 197, k_grey);
    c.text(8, 189, "HANGAR  CHOOSE YOUR AIRCRAFT", PixelFace::small, k_yellow + 2);
    return c;
}

Canvas weapon_picture()
{
    Canvas c(320, 200, k_grey);
    for (int y = 7; y < 200; y += 10) c.box(0, y, 319, y, k_grey + 1);
    c.frame(0, 0, 319, 199, k_gold + 3);
    c.box(2, 186, 317, 197, k_grey + 2);
    c.text(8, 189, "ARMOURY  LOAD THE RACKS", PixelFace::small, k_yellow + 2);
    return c;
}

// End pictures: a light band for the comment at the top (drawn in black),
// then a scene of how the flight ended.
Canvas end_picture(int n)
{
    static const char* titles[] = {"EJECTED", "IN THE SEA", "CRASHED", "CRASHED", "RUNWAY CRASH", "ENGINE FIRE",
                                   "PILOT LOST", "", "TRAINING DONE", "TRAINING DONE", "SCORES"};
    Canvas c(320, 200);
    landscape(c, 150);
    c.box(0, 0, 319, 60, k_cream);
    c.box(0, 61, 319, 61, k_gold + 3);
    if (n == 1) c.box(0, 150, 319, 199, k_sea);
    if (n == 0 || n == 6) {
        c.disc(160, 100, 18, k_white);   // a parachute
        c.box(142, 100, 178, 104, k_cream);
        c.line(144, 104, 160, 130, k_grey);
        c.line(176, 104, 160, 130, k_grey);
        c.box(158, 130, 162, 138, k_gold);
    } else if (n >= 2 && n <= 5) {
        c.disc(160, 150, 20, k_red + 2);
        c.disc(160, 146, 12, k_yellow + 2);
        c.disc(150, 120, 9, k_grey + 4);
        c.disc(170, 110, 7, k_grey + 5);
    } else {
        aircraft(c, 110, 90, 4);
    }
    c.text_centred(160, 170, titles[n], PixelFace::big, k_white, 2, k_black);
    return c;
}

// The campaign's finish: a night of fireworks over the base, the title
// across the middle; the sky stays one colour round the edges and the centre.
Canvas finish_picture()
{
    Canvas c(320, 200, k_blue + 1);
    const int bursts[3][3] = {{70, 50, 12}, {250, 60, 14}, {240, 165, 10}};
    for (const auto& b : bursts)
        for (int k = 0; k < 12; ++k) {
            const double a = k * 3.14159265358979 / 6;
            c.line(b[0], b[1], b[0] + int(b[2] * std::cos(a)), b[1] + int(b[2] * std::sin(a)), uint8_t(k_gold + k % 4));
        }
    c.text_centred(160, 106, "CAMPAIGN WON", PixelFace::big, k_yellow + 2, 2, k_black);
    c.text_centred(160, 130, "THE COAST IS SAFE. THANK YOU FOR FLYING.", PixelFace::small, k_white);
    aircraft(c, 40, 150, 2);
    return c;
}

Canvas panel_picture()
{
    Canvas c(320, 66, k_grey + 2);
    c.box(0, 0, 319, 0, k_grey + 4);
    c.box(0, 65, 319, 65, k_grey);
    auto slot = [&](int x0, int y0, int x1, int y1) {
        c.box(x0, y0, x1, y1, k_black);
        c.frame(x0 - 1, y0 - 1, x1 + 1, y1 + 1, k_grey);
    };
    c.text(12, 2, "SPEED", PixelFace::small, k_white);
    slot(12, 8, 59, 10);
    c.text(2, 23, "FUEL", PixelFace::small, k_white);
    slot(23, 23, 45, 28);
    c.text(12, 36, "SYSTEMS", PixelFace::small, k_white);
    slot(11, 43, 68, 58);
    c.text(66, 2, "GUN", PixelFace::small, k_white);
    slot(87, 10, 102, 16);
    c.text(66, 24, "L", PixelFace::small, k_white);
    c.text(66, 42, "R", PixelFace::small, k_white);
    slot(87, 31, 98, 37);
    slot(87, 49, 98, 55);
    slot(104, 20, 128, 32);
    slot(104, 40, 128, 52);
    c.text(146, 12, "ALT", PixelFace::small, k_white);
    slot(149, 20, 159, 55);
    for (int y = 24; y < 56; y += 6) c.box(149, y, 150, y, k_grey + 3);
    c.text(171, 33, "SCORE", PixelFace::small, k_white);
    c.box(170, 39, 213, 46, 14);
    c.text(166, 49, "KILLS", PixelFace::small, k_white);
    c.box(165, 55, 213, 61, 14);
    // The radar: the whole map in 62 pixels from x 221, the ground in colour 22.
    slot(220, 5, 283, 30);
    c.frame(219, 4, 284, 31, k_green + 5);
    c.text(238, 36, "RADAR", PixelFace::small, k_white);
    c.text(288, 2, "LIVES", PixelFace::small, k_white);
    return c;
}

}  // namespace

const std::vector<std::string>& demo_comment_lines()
{
    static const std::vector<std::string> lines = {
        "A HARD LANDING IS STILL A CRASH.",
        "THE GROUND WON THAT ONE.",
        "THE AIRCRAFT IS A WRECK. YOU ARE NOT.",
        "TOO LOW, TOO FAST.",
        "NOSE FIRST INTO THE HILLSIDE.",
        "THE SEA TOOK THE AIRCRAFT.",
        "SALT WATER AND JET ENGINES DO NOT MIX.",
        "A SWIM WAS NOT IN THE BRIEFING.",
        "THE RUNWAY NEEDS REPAIRS NOW.",
        "LOWER THE WHEELS BEFORE YOU LAND.",
        "THE RUNWAY IS FOR LANDING, NOT CRASHING.",
        "TOUCH DOWN SLOWER NEXT TIME.",
        "A CLEAN EJECTION. THE AIRCRAFT IS LOST.",
        "THE SEAT WORKED. THE AIRCRAFT DID NOT.",
        "THE PILOT DID NOT COME BACK.",
        "TOO MANY HITS TO FLY HOME.",
        "THE ENEMY GUNS FOUND YOU.",
        "LOST AT SEA.",
        "A SAD DAY AT THE BASE.",
        "NO LIVES LEFT.",
        "THE CAMPAIGN IS OVER.",
        "THE LAST PILOT IS LOST. THE GAME IS OVER.",
        "MISSION ACCOMPLISHED. WELL FLOWN.",
        "BACK ON THE GROUND IN ONE PIECE.",
        "THE JOB IS DONE.",
        "A FINE FLIGHT.",
        "THE BASE CHEERS.",
        "SEE YOU ON THE NEXT MISSION.",
    };
    return lines;
}

namespace {

std::string comments()
{
    std::string s;
    for (const std::string& l : demo_comment_lines()) s += l + "\n";
    return s;
}

}  // namespace

std::vector<MenuLabel> demo_menu_labels()
{
    // The cells of the menu's hit zones: buttons 1..5 two a row from line
    // 52, the load button as wide as the cursor on row 2, and the training
    // missions 0..9 two a row from line 121.
    std::vector<MenuLabel> m = {
        {5, 52, 72, 64, "CAMPAIGN"},   {74, 52, 141, 64, "TRAINING 2"}, {5, 71, 72, 83, "AERO CONTEST"},
        {74, 71, 141, 83, "QUIT"},     {38, 90, 109, 102, "LOAD GAME"},
    };
    static const char* training[10] = {"STORM",  "GROUND UNITS", "LONG GUN",     "CARRIER",      "FREE FLIGHT",
                                       "FREE FLIGHT", "FREE FLIGHT", "FREE FLIGHT", "FREE FLIGHT", "FREE FLIGHT"};
    for (int c = 0; c < 10; ++c) {
        const int x = (c % 2) * 69, y = (c / 2) * 19;
        m.push_back({x + 5, y + 121, x + 72, y + 133, training[c]});
    }
    return m;
}

Palette64 demo_screen_palette()
{
    Palette64 p{};
    p[k_black] = {0, 0, 0};
    p[k_white] = {255, 255, 255};
    p[k_cream] = {245, 235, 200};
    ramp(p, k_blue, 8, {10, 20, 70}, {150, 200, 250});
    p[k_light] = {120, 160, 220};
    p[k_dark] = {10, 20, 50};
    ramp(p, k_green, 7, {20, 60, 20}, {140, 210, 90});
    p[k_face] = {40, 70, 130};
    p[k_sea] = {30, 90, 140};
    p[k_canopy] = {80, 200, 230};
    ramp(p, k_red, 3, {150, 30, 20}, {250, 90, 60});
    ramp(p, k_grey, 8, {30, 30, 35}, {235, 235, 240});
    ramp(p, k_gold, 4, {120, 80, 10}, {250, 200, 60});
    ramp(p, k_yellow, 3, {230, 210, 60}, {255, 250, 180});
    // The instruments' colours.
    p[3] = {255, 220, 40};    // target brackets
    p[14] = {20, 30, 40};     // score and kill boxes
    p[22] = {40, 150, 60};    // the radar's ground
    p[26] = {220, 40, 30};    // warning flash
    p[30] = {230, 40, 40};    // enemies on the radar
    p[31] = {230, 230, 230};  // own dot
    ramp(p, 33, 8, {40, 200, 60}, {240, 230, 40});   // the speed bar, green to yellow to red
    ramp(p, 41, 8, {240, 200, 40}, {230, 40, 30});
    return p;
}

void set_demo_font_orders(LeImageBuilder& exe)
{
    exe.set_text(DSEG_LAYOUT.marker_offset, DEMO_SMALL_ORDER);
    // The big order's place: spare room at the end of the data object.
    constexpr uint32_t big_at = 83100;
    exe.set_text(big_at, DEMO_BIG_ORDER);
    exe.add_pointer(df::big_font_charset_ptr.offset, big_at);
}

void write_demo_screens(const TempDir& game)
{
    game.write("FNT/SMALL.FNT", demo_small_font_file());
    game.write("FNT/BIG.FNT", demo_big_font_file());
    write_picture(game, "MENU", menu_picture());
    write_picture(game, "AERO", aero_picture());
    write_picture(game, "story", story_picture());   // the name the story file gives
    write_picture(game, "BRIEF", briefing_picture());
    write_picture(game, "HANGAR", hangar_picture());
    write_picture(game, "WPN", weapon_picture());
    write_picture(game, "WPN2", weapon_picture());
    for (int n = 0; n <= 6; ++n) write_picture(game, "DEATHPC" + std::to_string(n), end_picture(n));
    write_picture(game, "FINISH", finish_picture());
    write_picture(game, "CRED1", end_picture(8));
    write_picture(game, "CRED2", end_picture(9));
    write_picture(game, "SCORES", end_picture(10));
    const Canvas panel = panel_picture();
    game.write("GFX/PANEL.PAX", pax_file(panel.px));
    game.write("GFX/PANEL.PAL", pal_bytes());
    game.write("DATA/COM.TXT", comments());
}
