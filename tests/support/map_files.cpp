// SPDX-License-Identifier: GPL-2.0-or-later
#include "map_files.h"

#include <algorithm>
#include <cctype>

#include "dseg_fields.h"
#include "lzw_pack.h"

namespace {

// Builds a small synthetic mission and writes its map, tileset, backdrop and palette files.
// MapGame's constructor fills in the unpacked contents, a test may change them, and
// write_map_files then encodes and names them. Grid, tiles and backdrops go through lzw_pack,
// while attributes, extra data and palettes are stored unpacked. map_image_texts gives the name
// parts separately, so its folders and extensions have to correspond to the names written here.
constexpr size_t k_backdrop_stored = 163840;

}  // namespace

std::vector<ImageText> map_image_texts()
{
    return {
        {df::read_mode_text.offset, "rb"},
        {df::not_found_text.offset, " not found"},
        {df::hud_panel_palette_ext.offset, ".pal"},
        {df::tileset_folder.offset, "gfx\\"},
        {df::tile_nomem_tail_text.offset, " (tiles)"},
        {df::tile_nomem_text.offset, "No memory"},
        {df::tileset_loaded_ext.offset, ".TLX"},
        {df::parallax_nomem_tail_text.offset, "!"},
        {df::parallax_nomem_text.offset, "No backdrop memory"},
        {df::val_ext_text.offset, ".val"},
        {df::map_folder.offset, "map\\"},
        {df::mp2_ext_text.offset, ".mp2"},
        {df::mxp_ext_text.offset, ".mxp"},
        {df::vehicle_bank_name.offset, "vehicx.spx"},
        {df::vehicle_bank_folder.offset, "spr\\"},
        {df::convoy_bank_stem.offset, "convoy"},  // six characters; the extension follows directly
        {df::convoy_bank_ext.offset, ".spx"},
        {df::convoy_bank_folder.offset, "spr\\"},
    };
}

// Width 40 is stored as 00 28. The tile count is not checked against the width, so a test can make
// a grid that is too short or too long.
std::vector<uint8_t> mxp_grid(uint16_t width, const std::vector<uint8_t>& tiles)
{
    std::vector<uint8_t> g(4 + tiles.size());
    g[0] = static_cast<uint8_t>(width >> 8);
    g[1] = static_cast<uint8_t>(width);
    g[2] = g[3] = 0xEE;
    std::copy(tiles.begin(), tiles.end(), g.begin() + 4);
    return g;
}

std::vector<uint8_t> mxp_file(uint16_t width, const std::vector<uint8_t>& tiles)
{
    return lzw_pack(mxp_grid(width, tiles));
}

// Each plane p takes every fourth column from p on, 64 bytes in all. The pixel at row 2, column 6
// has p = 2 and j = 1, so it lands at byte 2 * 64 + 4 * 2 + 1 = 137 of its tile.
std::vector<uint8_t> tlx_tiles(const std::vector<TilePicture>& tiles)
{
    std::vector<uint8_t> out;
    for (const TilePicture& t : tiles)
        for (int p = 0; p < 4; ++p)
            for (int row = 0; row < 16; ++row)
                for (int j = 0; j < 4; ++j) out.push_back(t[size_t(row) * 16 + size_t(p + 4 * j)]);
    return out;
}

std::vector<uint8_t> tlx_file(const std::vector<TilePicture>& tiles) { return lzw_pack(tlx_tiles(tiles)); }

std::vector<uint8_t> backdrop_file(const std::vector<uint8_t>& colours)
{
    std::vector<uint8_t> stored = colours;
    // The sum wraps at 256, so MapGame's colours 192 to 207 are stored as 0 to 15. Its 200 colours
    // past the limit stay as they are.
    for (size_t i = 0; i < stored.size() && i < k_backdrop_stored; ++i) stored[i] = static_cast<uint8_t>(stored[i] + 64);
    return lzw_pack(stored);
}

std::vector<uint8_t> backdrop_palette_file(const std::vector<uint8_t>& components)
{
    std::vector<uint8_t> out;
    for (uint8_t c : components) {
        // The high bytes are noise the game ignores.
        out.insert(out.end(), {c, 0x5A, 0xA5, 0x01});
    }
    return out;
}

MapGame::MapGame()
{
    // Sized from width before set() writes into it. A test that changes width later has to lay out
    // tiles again, because set() computes its index from the current width.
    tiles.assign(size_t(width) * 64, 1);
    for (int y = 50; y < 64; ++y)
        for (int x = 0; x < width; ++x) set(x, y, 2);
    for (int x = 20; x < 30; ++x) set(x, 49, 3);
    set(19, 49, 4);
    val.assign(5048, 0);
    // The index is the tile number: ground, runway and hangar; tile 1 keeps the 0 from assign.
    val[2] = 5;
    val[3] = 0x81;
    val[4] = 0x40;
    for (int i = 0; i < 2000; ++i) val[1024 + i] = 99;  // to be replaced by the loader
    mp2.assign(2000, 0);
    for (size_t i = 0; i < mp2.size(); ++i) mp2[i] = static_cast<uint8_t>(i * 7);
    for (int t = 0; t < 256; ++t) {
        TilePicture pic{};
        for (int i = 0; i < 256; ++i) {
            const int x = i % 16, y = i / 16;
            // Distinct colours per tile, column and row; a see-through hole
            // (colour 128) in the upper left of every odd tile.
            pic[size_t(i)] = static_cast<uint8_t>((t * 37 + x * 5 + y * 11) % 120 + 1);
            // The formula above gives 1 to 120, so 128 appears nowhere but in the holes.
            if ((t & 1) && x < 6 && y < 7) pic[size_t(i)] = 128;
        }
        tile_pictures.push_back(pic);
    }
    tile_palette.resize(192);
    for (size_t i = 0; i < tile_palette.size(); ++i) tile_palette[i] = static_cast<uint8_t>(i % 64);
    for (int s = 0; s < 2; ++s) {
        backdrop[s].resize(164040);
        for (size_t i = 0; i < backdrop[s].size(); ++i)
            backdrop[s][i] = static_cast<uint8_t>(192 + (i / 320 + i % 320 + 5 * s) % 16);
    }
    for (int k = 0; k < 3; ++k) {
        sky_palette[k].resize(48);
        // Each palette starts 40 higher than the one before. The third passes 255 and wraps:
        // component 43 is 255, component 44 is 3.
        for (size_t i = 0; i < 48; ++i) sky_palette[k][i] = static_cast<uint8_t>(4 * (i + 10 * k) + 3);
    }
}

void write_map_files(const TempDir& folder, const MapGame& g)
{
    // Upper-case names, as the game's CD has them.
    auto upper = [](std::string s) {
        // The cast matters because toupper is undefined for negative char values.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string map = std::string(MAP_DIR);
    // Two digits with a leading zero, so variant must lie in 0 to 99; 7 gives "07".
    char digits[3] = {static_cast<char>('0' + g.variant / 10), static_cast<char>('0' + g.variant % 10), 0};
    // At most six characters of the map name are kept, which with the two digits makes an
    // eight-character DOS name. The VAL file takes the whole name without digits, so variants of a
    // map share it.
    const std::string variant = upper(g.map.substr(0, 6) + digits);
    folder.write(map + upper(g.map) + ".VAL", g.val);
    folder.write(map + variant + ".MP2", g.mp2);
    folder.write(map + variant + ".MXP", mxp_file(g.width, g.tiles));
    // Cuts the last four characters, so the tileset name needs a dot and a three-letter extension:
    // scene.tlx becomes SCENE.
    const std::string stem = std::string(GFX_DIR) + upper(g.tileset.substr(0, g.tileset.size() - 4));
    folder.write(stem + ".TLX", tlx_file(g.tile_pictures));
    folder.write(stem + ".PAL", g.tile_palette);
    folder.write(stem + ".DX0", backdrop_file(g.backdrop[0]));
    folder.write(stem + ".DX1", backdrop_file(g.backdrop[1]));
    folder.write(stem + ".P00", backdrop_palette_file(g.sky_palette[0]));
    folder.write(stem + ".P01", backdrop_palette_file(g.sky_palette[1]));
    folder.write(stem + ".P10", backdrop_palette_file(g.sky_palette[2]));
}

// Picture 3 of tag 2 is filled with colour 23. Beyond ten pictures the colours run into those of
// the next tag.
std::vector<SpriteImage> tagged_sprites(int count, int tag)
{
    std::vector<SpriteImage> out;
    for (int n = 0; n < count; ++n) {
        SpriteImage s;
        s.hot_x = 1;
        s.hot_y = 1;
        s.w4 = 1;
        s.h = 2;
        s.pixels.assign(8, static_cast<uint8_t>(10 * tag + n));
        out.push_back(s);
    }
    return out;
}
