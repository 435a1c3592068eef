// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_world.h"

#include <algorithm>
#include <array>

namespace {

namespace dt = demo_tile;

// Paints what a demo map shows: 16 by 16 tile pictures, their 6-bit palette, the 320 pixel wide
// backdrop and its sky palettes. The painters choose colours as offsets into the ColourRange
// families through shade, and demo_tile_palette gives those same offsets their colours, so a
// change to one side needs the other. dress hands the pictures and palettes to a map;
// dress_demo_land and dress_demo_sea call it, then swap tiles for ones with another look. The
// texture comes from a fixed hash, so repeated runs paint the same pixels.
struct Rgb6 {
    uint8_t r, g, b;
};

// Runs in a straight line from one colour to the other, both ends exact. pal begins at entry 128,
// so TILE_GRASS, 133 to 140, lands in bytes 15 to 38.
void ramp(std::vector<uint8_t>& pal, ColourRange r, Rgb6 from, Rgb6 to)
{
    const int n = r.last - r.first;
    for (int k = 0; k <= n; ++k) {
        // The difference is taken in int because it can be negative. A range of one entry, such as
        // TILE_SKY, has n = 0, and the max keeps that from dividing by zero.
        auto m = [&](uint8_t a, uint8_t b) { return uint8_t(a + (int(b) - int(a)) * k / std::max(n, 1)); };
        const size_t at = size_t(r.first - 128 + k) * 3;
        pal[at] = m(from.r, to.r);
        pal[at + 1] = m(from.g, to.g);
        pal[at + 2] = m(from.b, to.b);
    }
}

// A deterministic scatter for texture: 0..15 from a tile, x and y.
int noise(int t, int x, int y)
{
    // The hash relies on unsigned arithmetic, which wraps by definition; the same products in int
    // would overflow.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(t) * 1442695041u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) & 15u);
}

// Painters may overshoot, since the clamp holds them inside the family: earth can ask for 2 + 3 +
// 3 = 8, which would be 149, the first rock colour, and gets 148.
uint8_t shade(ColourRange r, int k) { return uint8_t(std::clamp(r.first + k, int(r.first), int(r.last))); }

using Painter = uint8_t (*)(int x, int y);

TilePicture paint(Painter p)
{
    TilePicture t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t[size_t(y) * 16 + size_t(x)] = p(x, y);
    return t;
}

// Dividing x by 3 and y by 2 before hashing gives a whole 3 by 2 block one value, so the lighter
// patches are clumps, not single dots.
uint8_t earth(int x, int y) { return shade(TILE_EARTH, 2 + noise(2, x, y) / 5 + (noise(3, x / 3, y / 2) > 13 ? 3 : 0)); }
uint8_t grass(int x, int y)
{
    const int blade = (x * 5 + 3) % 7 < 3 ? 1 : 0;
    // Row 0 is see-through all along and row 1 wherever blade is 1, which leaves a ragged edge
    // against the backdrop.
    if (y < 1 + blade) return 128;
    if (y < 6) return shade(TILE_GRASS, 6 - y + noise(15, x, y) / 8);
    // Rows 6 and 7 mix dark grass with earth, and the rows below are plain earth, so the tile runs
    // into the ground beneath it without a hard line.
    return y < 8 && noise(16, x, y) < 8 ? shade(TILE_GRASS, 1) : earth(x, y);
}
uint8_t rock(int x, int y)
{
    // The upright seam stands at x = 0 in the upper course and at x = 9 in the lower one, where (9
    // + 7) % 16 is 0.
    const bool seam = (y % 8 == 0) || ((x + (y / 8) * 7) % 16 == 0);
    return seam ? TILE_ROCK.first : shade(TILE_ROCK, 3 + noise(16, x, y) / 6);
}
uint8_t sea(int x, int y)
{
    if (y < 2) return ((x + y * 3) % 8 < 5) ? TILE_SEA.last : shade(TILE_SEA, 6);
    // The water darkens from offset 5 in row 2 to offset 2 in row 15, before the odd lighter
    // speck.
    return shade(TILE_SEA, 5 - y / 4 + (noise(14, x, y) > 13 ? 1 : 0));
}
uint8_t sky(int, int) { return 128; }
uint8_t runway(int x, int y)
{
    // The surface is the tile's top row, where the wheels roll; below it the
    // runway's bed of earth.
    if (y == 0) return shade(TILE_RUNWAY, 5);
    // The palette repaints the family's last two entries white and yellow, so the grey surfaces
    // keep to offsets 0 to 5.
    if (y == 1) return x < 9 ? TILE_RUNWAY.last : shade(TILE_RUNWAY, 2);   // white dashes
    if (y < 4) return shade(TILE_RUNWAY, 1 + noise(3, x, y) / 12);
    if (y == 4) return TILE_RUNWAY.first;
    return earth(x, y);
}
uint8_t deck(int x, int y)
{
    if (y == 0) return shade(TILE_RUNWAY, 5);
    if (y == 1) return x > 3 && x < 12 ? shade(TILE_RUNWAY, 6) : shade(TILE_RUNWAY, 2);   // yellow deck line
    if (y < 4) return shade(TILE_RUNWAY, 2);
    return shade(TILE_ROCK, 5);
}
// The carrier's side: grey plating, a row of portholes under the deck, and
// the red of the keel below the waterline.
uint8_t hull(int x, int y)
{
    if (y == 15 || (x + 8 * (y / 8)) % 16 == 0) return shade(TILE_ROCK, 2);   // plate seams
    return shade(TILE_ROCK, 4 + (noise(12, x, y) > 13));
}
uint8_t portholes(int x, int y)
{
    // The centres are at x = 4 and x = 12 in row 7, with a radius of two pixels.
    const int dx = x % 8 - 4, dy = y - 7;
    if (dx * dx + dy * dy <= 4) return shade(TILE_BUILDING, 6);
    return hull(x, y);
}
// Offsets 1 and 2 of the building family are the roof reds, which the keel borrows.
uint8_t keel(int x, int y) { return y == 0 ? shade(TILE_ROCK, 2) : shade(TILE_BUILDING, 1 + (noise(20, x, y) > 12)); }
uint8_t hangar(int x, int y)
{
    if (y < 2) return x > 12 ? 128 : shade(TILE_BUILDING, 2);                  // red roof
    if (y < 4) return shade(TILE_BUILDING, 1);
    if (x > 2 && x < 12 && y > 6) return shade(TILE_BUILDING, 6 + (x % 3 == 0));   // open door
    return shade(TILE_BUILDING, 4 + (y % 4 == 0));
}
// An emplacement on the surface row: a sandbag ring with what it fires.
TilePicture emplacement(int kind)
{
    TilePicture t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t c = 128;
            // The first branch that matches wins, so the order decides what covers what. The
            // flak's barrels, for instance, show only in rows 1 to 5, because the body tested
            // before them takes over from row 6.
            if (y >= 11) c = shade(TILE_MILITARY, 1 + ((x + y) % 3 == 0));   // sandbags
            else if (kind == 0 && y >= 6 && x >= 4 && x <= 11) c = shade(TILE_MILITARY, 3);   // flak: twin barrels up
            else if (kind == 0 && (x == 6 || x == 9) && y >= 1) c = shade(TILE_MILITARY, 0);
            else if (kind == 1 && y >= 4 && x >= 5 && x <= 9 && x - 5 <= (10 - y)) c = TILE_MILITARY.last;   // SAM: a missile
            else if (kind == 1 && y >= 8 && x >= 3 && x <= 12) c = shade(TILE_MILITARY, 4);
            else if (kind == 2 && y >= 7 && x >= 3 && x <= 11) c = shade(TILE_MILITARY, 3);   // gun: a barrel
            else if (kind == 2 && y >= 5 && y <= 6 && x >= 9) c = shade(TILE_MILITARY, 0);
            t[size_t(y) * 16 + size_t(x)] = c;
        }
    return t;
}

TilePicture target()
{
    // A fuel depot: two tanks with red bands.
    TilePicture t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t c = 128;
            const int dx = x < 8 ? x - 3 : x - 11;
            // The top widens row by row: row 5 allows dx up to 2 (12 <= 16), row 8 up to 3 (27 <=
            // 28).
            if (y >= 5 && dx * dx * 3 <= 16 + (y - 5) * 4) c = shade(TILE_MILITARY, 5 + (y == 8));
            if (y >= 9) c = dx >= -3 && dx <= 3 ? shade(TILE_MILITARY, 5 + (y == 12 ? 3 : 0)) : c;
            if (y == 15) c = shade(TILE_MILITARY, 1);
            t[size_t(y) * 16 + size_t(x)] = c;
        }
    return t;
}

TilePicture wreck_or_crater(bool crater)
{
    TilePicture t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = x - 8;
            uint8_t c = 128;
            // The bowl follows the distance from the middle column: at dx = 0 the dark lining
            // starts in row 5 and earth in row 9, at the left edge in rows 3 and 5.
            if (crater) c = y > 4 + (8 - std::abs(dx)) / 2 ? earth(x, y) : (y > 2 + (8 - std::abs(dx)) / 3 ? shade(TILE_EARTH, 0) : 128);
            else if (y > 9 - (noise(9, x, 0) / 4)) c = shade(TILE_MILITARY, 9 + (noise(9, x, y) > 10));
            t[size_t(y) * 16 + size_t(x)] = c;
        }
    return t;
}

TilePicture bunker()
{
    TilePicture t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t[size_t(y) * 16 + size_t(x)] = (y % 8 == 0 || x % 8 == (y / 8) * 4) ? shade(TILE_MILITARY, 1) : shade(TILE_MILITARY, 3);
    return t;
}

TilePicture cloud(bool right)
{
    TilePicture t{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int cx = right ? x + 16 : x;   // one cloud over two tiles
            // Three overlapping ellipses form the outline across the 32 pixels of the pair. In row
            // 10 the widest still reaches cx = 0, where 256 / 3 = 85 is under 90.
            const int a = (cx - 16) * (cx - 16) / 3 + (y - 10) * (y - 10) * 3;
            const int b = (cx - 10) * (cx - 10) + (y - 8) * (y - 8) * 4;
            const int c = (cx - 22) * (cx - 22) + (y - 9) * (y - 9) * 4;
            uint8_t v = 128;
            if (a < 90 || b < 30 || c < 28) v = y > 11 ? shade(TILE_CLOUD, 1) : (y > 8 ? shade(TILE_CLOUD, 2) : TILE_CLOUD.last);
            // Clearing rows 14 and 15 after the colouring gives the cloud a flat underside.
            if (y > 13) v = 128;
            t[size_t(y) * 16 + size_t(x)] = v;
        }
    return t;
}

// The backdrop: 513 rows of 320; a view on the ground shows rows ~290..490.

std::vector<uint8_t> backdrop(bool storm, bool sea)
{
    // The size is 512 full rows plus 200 pixels of one more.
    std::vector<uint8_t> b(164040);
    for (size_t i = 0; i < b.size(); ++i) {
        const int x = int(i % 320), y = int(i / 320);
        // Sky: 9 bands deepening upwards (192..200).
        int c = 192 + std::clamp((y - 40) * 9 / 420, 0, 8);
        // Mountains with snow, then far green hills (201..207).
        const int ridge = 372 + std::abs((x % 160) - 80) * 3 / 4 + std::abs((x % 46) - 23) / 2;
        const int hills = 440 + (std::abs((x % 71) - 35)) / 2;
        // Snow covers the top 8 rows of a slope, and only where the ridge line is above row 392.
        // The hills are tested afterwards so that they hide the mountains' feet.
        if (y >= ridge) c = y < ridge + 8 && ridge < 392 ? 204 : 201 + std::min(2, (y - ridge) / 24);
        if (y >= hills) c = 205 + std::min(2, (y - hills) / 20);
        if (sea) {
            // Open sea from the horizon: bands deepening towards the viewer,
            // with glints of light.
            c = y < 380 ? 192 + std::clamp((y - 40) * 9 / 420, 0, 8) : 201 + std::min(5, (y - 380) / 22);
            // Dividing x by 6 stretches a glint to as many as six pixels along its row.
            if (y >= 380 && noise(7, x / 6, y) == 0 && noise(8, x / 6, y / 2) < 4) c = 207;
        }
        if (storm && y < 300 && ((x + y * 2) % 97) < 3) c = 193;   // streaks of rain
        b[i] = uint8_t(c);
    }
        return b;
}

// Returns 48 bytes: nine sky colours for entries 192..200, then seven for 201..207 in the order
// backdrop numbers them. The land and sea branches both append seven, so the layout stays the
// same.
std::vector<uint8_t> sky_palette(int kind, bool sea)
{
    // 16 colours of 8-bit components: clear, evening and storm.
    std::vector<uint8_t> p;
    for (int k = 0; k < 9; ++k) {
        if (kind == 2) p.insert(p.end(), {uint8_t(30 + 6 * k), uint8_t(30 + 6 * k), uint8_t(45 + 6 * k)});
        else if (kind == 1) p.insert(p.end(), {uint8_t(150 - 10 * k), uint8_t(170 - 8 * k), uint8_t(230 - 4 * k)});
        else p.insert(p.end(), {uint8_t(160 - 14 * k), uint8_t(205 - 12 * k), uint8_t(250 - 6 * k)});
    }
    const uint8_t dim = kind == 2 ? 2 : 1;
    if (sea) {
        for (int k = 0; k < 6; ++k)   // 201..206 the sea, 207 its glints
            p.insert(p.end(), {uint8_t((40 - 5 * k) / dim), uint8_t((120 - 12 * k) / dim), uint8_t((170 - 14 * k) / dim)});
        p.insert(p.end(), {uint8_t(220 / dim), uint8_t(235 / dim), uint8_t(245 / dim)});
        return p;
    }
    p.insert(p.end(), {uint8_t(120 / dim), uint8_t(110 / dim), uint8_t(150 / dim)});   // 201..203 mountains
    p.insert(p.end(), {uint8_t(100 / dim), uint8_t(90 / dim), uint8_t(130 / dim)});
    p.insert(p.end(), {uint8_t(85 / dim), uint8_t(75 / dim), uint8_t(115 / dim)});
    p.insert(p.end(), {uint8_t(240 / dim), uint8_t(240 / dim), uint8_t(250 / dim)});   // 204 snow
    p.insert(p.end(), {uint8_t(90 / dim), uint8_t(140 / dim), uint8_t(110 / dim)});   // 205..207 far hills
    p.insert(p.end(), {uint8_t(75 / dim), uint8_t(125 / dim), uint8_t(95 / dim)});
    p.insert(p.end(), {uint8_t(60 / dim), uint8_t(110 / dim), uint8_t(80 / dim)});
    return p;
}

void set_attributes_like(MapGame& m, uint8_t tile, uint8_t like)
{
    // An attribute is spread over four pages of 256 entries, one per tile number. The values are
    // copied now, so a later change to `like` does not carry over.
    for (int page = 0; page < 4; ++page) m.val[size_t(page * 256 + tile)] = m.val[size_t(page * 256 + like)];
}

void dress(MapGame& m, bool sea)
{
    m.tile_pictures = demo_tile_pictures();
    m.tile_palette = demo_tile_palette();
    m.backdrop[0] = backdrop(false, sea);
    m.backdrop[1] = backdrop(true, sea);
    for (int k = 0; k < 3; ++k) m.sky_palette[k] = sky_palette(k, sea);
}

// There is no range check, so callers keep x and y inside the map.
uint8_t tile_at(const MapGame& m, int x, int y) { return m.tiles[size_t(y) * m.width + size_t(x)]; }

}  // namespace

std::vector<TilePicture> demo_tile_pictures()
{
    // Every number starts as the see-through sky picture, so a tile without art of its own shows
    // the backdrop.
    std::vector<TilePicture> t(256, paint(sky));
    t[dt::ground] = paint(earth);
    t[dt::runway] = paint(runway);
    t[dt::hangar] = paint(hangar);
    t[dt::flak] = emplacement(0);
    t[dt::sam] = emplacement(1);
    t[dt::gun] = emplacement(2);
    t[dt::target] = ::target();
    t[dt::wreck] = wreck_or_crater(false);
    t[dt::crater] = wreck_or_crater(true);
    t[dt::bunker] = ::bunker();
    t[dt::hull] = paint(hull);
    t[dt::deck] = paint(deck);
    t[dt::portholes] = paint(portholes);
    t[dt::keel] = paint(keel);
    t[dt::sea] = paint(sea);
    t[dt::grass] = paint(grass);
    t[dt::rock] = paint(rock);
    t[dt::cloud_left] = cloud(false);
    t[dt::cloud_right] = cloud(true);
    return t;
}

std::vector<uint8_t> demo_tile_palette()
{
    std::vector<uint8_t> p(192, 0);
    ramp(p, TILE_SKY, {30, 44, 60}, {30, 44, 60});
    ramp(p, TILE_CLOUD, {44, 46, 52}, {63, 63, 63});
    ramp(p, TILE_GRASS, {6, 22, 4}, {30, 52, 14});
    ramp(p, TILE_EARTH, {20, 11, 4}, {50, 38, 20});
    ramp(p, TILE_ROCK, {14, 14, 18}, {40, 40, 46});
    ramp(p, TILE_SEA, {2, 10, 28}, {24, 44, 56});
    ramp(p, TILE_RUNWAY, {6, 6, 6}, {24, 24, 24});
    // This has to follow the ramp, which has just set these entries to greys.
    p[size_t(TILE_RUNWAY.last - 128) * 3 + 0] = 63;   // the white markings
    p[size_t(TILE_RUNWAY.last - 128) * 3 + 1] = 63;
    p[size_t(TILE_RUNWAY.last - 128) * 3 + 2] = 63;
    p[size_t(TILE_RUNWAY.first + 6 - 128) * 3 + 0] = 62;   // the yellow deck line
    p[size_t(TILE_RUNWAY.first + 6 - 128) * 3 + 1] = 54;
    p[size_t(TILE_RUNWAY.first + 6 - 128) * 3 + 2] = 8;
    // The painters depend on these cuts: offsets 0 to 2 are red, 3 to 5 wall, 6 and 7 dark
    // openings, which the portholes use too.
    ramp(p, {TILE_BUILDING.first, uint8_t(TILE_BUILDING.first + 2)}, {36, 6, 4}, {56, 14, 8});    // roofs
    ramp(p, {uint8_t(TILE_BUILDING.first + 3), uint8_t(TILE_BUILDING.first + 5)}, {44, 40, 32}, {56, 52, 44});   // walls
    ramp(p, {uint8_t(TILE_BUILDING.first + 6), TILE_BUILDING.last}, {6, 8, 16}, {12, 16, 28});    // doors, windows
    ramp(p, {TILE_MILITARY.first, uint8_t(TILE_MILITARY.first + 4)}, {20, 24, 10}, {40, 42, 22});   // olive
    // Offset 8 is the red end of this ramp, which target uses for its band in row 12.
    ramp(p, {uint8_t(TILE_MILITARY.first + 5), uint8_t(TILE_MILITARY.first + 8)}, {48, 48, 40}, {58, 10, 8});   // tanks, bands
    ramp(p, {uint8_t(TILE_MILITARY.first + 9), TILE_MILITARY.last}, {10, 9, 8}, {60, 30, 6});   // wreck, the SAM's missile
    return p;
}

void dress_demo_land(MapGame& m)
{
    dress(m, false);
    set_attributes_like(m, dt::grass, dt::ground);
    set_attributes_like(m, dt::rock, dt::ground);
    for (int x = 0; x < m.width; ++x) {
        // The column is walked downwards, and its first ground tile becomes grass even at row 56
        // or deeper, because top is tested first.
        bool top = true;
        for (int y = 0; y < 64; ++y) {
            if (tile_at(m, x, y) != dt::ground) continue;
            if (top) m.set(x, y, dt::grass);
            else if (y >= 56) m.set(x, y, dt::rock);
            top = false;
        }
    }
    // Clouds: pairs of tiles high in the sky.
    for (int k = 0; k < m.width / 12; ++k) {
        // The remainder by width - 1 leaves room for the right half at x + 1. In a wide map k = 3
        // gives x = 36 + 1 = 37 and y = 18 + 21 = 39; a map narrower than 12 gets no clouds.
        const int x = (k * 12 + (k * 5) % 7) % (m.width - 1), y = 18 + (k * 7) % 22;
        // Both places must be sky, so a cloud never appears as one half or covers other tiles.
        if (tile_at(m, x, y) == dt::sky && tile_at(m, x + 1, y) == dt::sky) {
            m.set(x, y, dt::cloud_left);
            m.set(x + 1, y, dt::cloud_right);
        }
    }
}

void dress_demo_sea(MapGame& m)
{
    m.tileset = DEMO_SEA_TILESET;
    dress(m, true);
    set_attributes_like(m, dt::portholes, dt::hull);
    set_attributes_like(m, dt::keel, dt::hull);
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < 64; ++y) {
            if (tile_at(m, x, y) != dt::hull) continue;
            // Only the hull tile directly under the deck gets portholes, and this test comes
            // first, so such a tile keeps them even at row 56 or deeper.
            if (tile_at(m, x, y - 1) == dt::deck) m.set(x, y, dt::portholes);
            else if (y >= 56) m.set(x, y, dt::keel);
        }
    // The sea gets values of its own instead of a copy; the fourth page, from 768, is left as it
    // was.
    m.val[dt::sea] = 0x82;
    m.val[256 + dt::sea] = dt::sea;
    m.val[512 + dt::sea] = 250;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < 64; ++y)
            if (tile_at(m, x, y) == dt::ground) m.set(x, y, dt::sea);
    for (int k = 0; k < m.width / 12; ++k) {
        const int x = (k * 12 + 3) % (m.width - 1), y = 20 + (k * 5) % 18;
        if (tile_at(m, x, y) == dt::sky && tile_at(m, x + 1, y) == dt::sky) {
            m.set(x, y, dt::cloud_left);
            m.set(x + 1, y, dt::cloud_right);
        }
    }
}
