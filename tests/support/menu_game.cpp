// SPDX-License-Identifier: GPL-2.0-or-later
#include "menu_game.h"

#include <string>

#include "dseg_fields.h"
#include "font_writer.h"
#include "game_folder.h"

namespace {

// The big font's character order, placed in the image after the small
// font's order (the loader's marker).
constexpr uint32_t k_big_order_offset = 3070;
constexpr const char* k_big_order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint32_t k_spare_offset = 83100;

}  // namespace

std::vector<ImageText> menu_loader_texts()
{
    return {
        {df::sprite_folder.offset, "spr\\"},
        {df::sprite_nomem_tail_text.offset, "!"},
        {df::sprite_nomem_text.offset, "No memory for sprites"},
        {df::colour_file_name.offset, "spr\\colours.dat"},
        {df::not_found_text.offset, " not found"},
        {df::colour_missing_text.offset, "Colour file"},
        {df::small_font_name.offset, "small.fnt"},
        {df::font_folder.offset, "fnt\\"},
        {df::big_font_name.offset, "big.fnt"},
    };
}

namespace {

// A big glyph: a block of ink with a shadow column, so texts show.
FontRows big_block(int g)
{
    FontRows r;
    r.offset = big_glyph_offset(g);
    for (int i = 0; i < 9; ++i) r.rows.push_back(i < 7 ? "111111.5" : "........");
    return r;
}

}  // namespace

LeImageBuilder menu_game_exe(bool full_small_order)
{
    LeImageBuilder exe;
    for (const ImageText& t : flow_image_texts()) exe.set_text(t.offset, t.text);
    for (const ImageText& t : menu_loader_texts()) exe.set_text(t.offset, t.text);
    // The small order begins with the loader's marker; written whole it takes
    // the big order's place, which then moves to spare room at the object's end.
    const uint32_t big_at = full_small_order ? k_spare_offset : k_big_order_offset;
    if (full_small_order) exe.set_text(DSEG_LAYOUT.marker_offset, k_big_order);
    exe.set_text(big_at, k_big_order);
    exe.add_pointer(df::big_font_charset_ptr.offset, big_at);
    exe.set_u8(df::picture_palette_mode.offset, 1);
    return exe;
}

std::vector<SpriteImage> menu_game_sprites()
{
    std::vector<SpriteImage> sprites;
    for (int n = 1; n < MENU_CURSOR_SPRITE; ++n) sprites.push_back(sprite_from_rows({"...."}, 0, 0));
    // The cursor: a frame of 76 x 18 pixels in colour 69 (colour file entry 5).
    std::vector<std::string> rows;
    for (int y = 0; y < 18; ++y)
        rows.push_back(y == 0 || y == 17 ? std::string(76, '5') : "55" + std::string(72, '.') + "55");
    sprites.push_back(sprite_from_rows(rows, 0, 0, 64));
    return sprites;
}

std::vector<uint8_t> menu_colour_file()
{
    std::vector<uint8_t> out;
    for (int i = 0; i < 32; ++i) {
        out.push_back(static_cast<uint8_t>(63 - i));
        out.push_back(static_cast<uint8_t>((i * 7) & 63));
        out.push_back(static_cast<uint8_t>(i * 2));
    }
    return out;
}

void write_menu_game(const TempDir& game, const FlowGame& flow)
{
    write_game_exe(game, menu_game_exe());
    write_menu_files(game, flow);
}

void write_menu_files(const TempDir& game, const FlowGame& flow)
{
    write_flow_files(game, flow);
    game.write("SPR/SPRITES.SPX", spx_file(menu_game_sprites()));
    game.write("SPR/COLOURS.DAT", menu_colour_file());
    game.write("FNT/SMALL.FNT", font_file(4096, {}));
    std::vector<FontRows> big;
    for (int g = 0; g < 36; ++g) big.push_back(big_block(g));
    game.write("FNT/BIG.FNT", font_file(8192, big));
}
