// SPDX-License-Identifier: GPL-2.0-or-later
#include "plane_files.h"

#include <cstring>

#include "dseg_fields.h"
#include "font_writer.h"
#include "pic_writer.h"

namespace {

// Builds the synthetic plane data in memory and writes the picture, sprite, set-up and font files
// below a game folder. The PlaneGame constructor fills its lists with patterned values, and
// write_plane_files hands them to the file writers, matching records, banks and tables by index.
// The plane records and flight data are only returned as bytes by their builders; a caller has to
// write those itself. apply_plane_font_order and fill_plane_sprite_table write no files but change
// the game data of the running process.
constexpr uint32_t k_small_order_at = PLANE_SMALL_ORDER_AT;

// Text longer than `width` is cut and shorter text is filled with `pad`. No terminator is added,
// so a text of exactly `width` characters has no zero behind it.
void put_text(std::vector<uint8_t>& out, const std::string& s, size_t width, char pad)
{
    for (size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(i < s.size() ? s[i] : pad));
}

// The ending has to be four characters with its dot: "P7BANK.OLD" gives "P7BANK".
std::string bank_base(const PlaneRecord& r) { return r.bank.substr(0, r.bank.size() - 4); }

SpriteImage block(int w, int h, uint8_t colour, uint16_t hot_x = 0, uint16_t hot_y = 0)
{
    SpriteImage s;
    s.hot_x = hot_x;
    s.hot_y = hot_y;
    // Width is stored in units of four pixels, so `w` must be a multiple of 4 or the header would
    // disagree with the pixel count.
    s.w4 = static_cast<uint16_t>(w / 4);
    s.h = static_cast<uint16_t>(h);
    s.pixels.assign(size_t(w) * size_t(h), colour);
    return s;
}

}  // namespace

PlaneGame::PlaneGame()
{
    for (int n = 1; n <= 60; ++n) {
        const std::string id = std::to_string(n);
        records.push_back({"PLANE " + id, "P" + id + "BANK.OLD", "DESCRIPTION OF PLANE " + id});
        FlightWords w{};
        // A value tells its plane and its word: word 5 of plane 3 is 3005. The largest, 60120 for
        // plane 60, still fits 16 bits.
        for (int i = 0; i < PLANE_FLIGHT_WORDS; ++i) w[size_t(i)] = static_cast<uint16_t>(n * 1000 + i);
        flight.push_back(w);
    }
    // Plane n gets colours 10n to 10n + 2, cut to a byte: plane 2 has 20 to 22, and plane 26
    // starts at 260 - 256 = 4.
    for (int n = 1; n <= 60; ++n) banks.push_back(plane_bank(3, static_cast<uint8_t>(10 * n)));
    for (int n = 1; n <= 4; ++n) {
        std::vector<uint8_t> table(1600);
        // Adding n shifts the whole pattern, so the four tables differ from each other at every
        // index.
        for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7 + size_t(n));
        setup_tables.push_back(table);
    }
    hangar_pixels.resize(320 * 200);
    // Diagonal stripes in colours 1 to 50: row 10, column 45 gives 55 % 50 + 1 = 6. Colour 0 never
    // occurs.
    for (size_t i = 0; i < hangar_pixels.size(); ++i) hangar_pixels[i] = static_cast<uint8_t>((i / 320 + i % 320) % 50 + 1);
}

std::vector<ImageText> plane_image_texts()
{
    return {
        {df::mission_file_mode.offset, "rb"},
        {df::home_plane_label.offset, "HOME"},
        {df::hangar_picture_name.offset, "hangar.pax"},
        {df::aero_fixed_plane_name.offset, "PLANE 9"},
        {df::weapon_picture_name.offset, "wpn.pax"},
        {df::weapon_page_picture_name.offset, "wpn2.pax"},
        {df::weapon_empty_cell_text.offset, "EMPTY"},
        {df::weapon_stock_label.offset, " STOCK"},
        {df::aero_player_label.offset, "PLAYER 1"},
        {df::plane_folder.offset, "plane\\"},
        {df::plane_setup_ext.offset, ".hd"},
        {df::plane_bank_ext.offset, ".spx"},
    };
}

void apply_plane_font_order()
{
    // The terminating zero is copied too, so the 36 characters take 37 bytes.
    std::memcpy(dseg_at(k_small_order_at, uint32_t(std::strlen(PLANE_SMALL_ORDER) + 1)), PLANE_SMALL_ORDER,
                std::strlen(PLANE_SMALL_ORDER) + 1);
    df::small_font_charset_ptr = dseg_linear(k_small_order_at);
}

std::vector<uint8_t> plane_records_file(const std::vector<PlaneRecord>& records)
{
    std::vector<uint8_t> out;
    for (const PlaneRecord& r : records) {
        // The text fields start at bytes 0, 20, 40 and 160. Only the bank name is padded with
        // blanks; name and description are filled with zeros.
        put_text(out, r.name, 20, 0);
        put_text(out, r.bank, 20, ' ');
        put_text(out, r.description, 120, 0);
        put_text(out, "SCRAMBLED", 20, 'x');
        out.resize(out.size() + 40, 0);   // records are 220 bytes
    }
    return out;
}

std::vector<uint8_t> flight_data_file(const std::vector<FlightWords>& flight)
{
    std::vector<uint8_t> out;
    for (const FlightWords& w : flight) {
        for (uint16_t v : w) {
            // High byte first: 3005 is 0x0BBD and goes out as 0B BD.
            out.push_back(static_cast<uint8_t>(v >> 8));
            out.push_back(static_cast<uint8_t>(v));
        }
        // The 121 words take 242 bytes and 58 filler bytes complete the 300. The filler is not
        // zero, so reading past the words gives a visible value.
        out.resize(out.size() + 300 - 2 * PLANE_FLIGHT_WORDS, 0xEE);
    }
    return out;
}

std::vector<SpriteImage> plane_bank(int count, uint8_t colour)
{
    std::vector<SpriteImage> out;
    for (int k = 0; k < count; ++k) out.push_back(block(8, 2, static_cast<uint8_t>(colour + k)));
    return out;
}

std::vector<SpriteImage> hangar_main_sprites()
{
    std::vector<SpriteImage> out;
    // Sprite n ends up at index n - 1, so every number needs an entry, even those with no special
    // picture; skipping one would shift all later sprites.
    for (int n = 1; n <= 530; ++n) {
        // The icons take numbers 335 to 394 and colours 100 to 159. Their hot spot (4, 2) is the
        // middle of the 8 x 4 block.
        if (n >= PLANE_SPRITE_BASE && n < PLANE_SPRITE_BASE + 60)
            out.push_back(block(8, 4, static_cast<uint8_t>(100 + n - PLANE_SPRITE_BASE), 4, 2));
        else if (n == 453)
            out.push_back(block(4, 2, 240, 0, 0));
        else if (n == 459)
            out.push_back(block(4, 2, 241, 0, 0));
        else if (n == 519)
            out.push_back(block(8, 4, 242, 4, 2));
        else
            out.push_back(block(8, 2, 1));
    }
    return out;
}

std::vector<uint8_t> plane_small_font()
{
    std::vector<FontRows> glyphs;
    const int n = static_cast<int>(std::strlen(PLANE_SMALL_ORDER));
    for (int g = 0; g < n; ++g) {
        FontRows r;
        r.offset = small_glyph_offset(g);
        // Five rows of four columns from the bits of g + 1; column 3 of the
        // first row is always ink, so every glyph is 3 pixels wide.
        for (int row = 0; row < 5; ++row) {
            std::string s;
            // g + 1 runs from 1 to 36 and fits six bits, hence the modulus. Rows 0 to 2 show each
            // bit in at least one cell that is not forced to ink, so no two glyphs match. For g =
            // 0 the first row is "#..#" and the second "....".
            for (int c = 0; c < 4; ++c) s += (((g + 1) >> ((row + c) % 6)) & 1) || (row == 0 && c == 3) ? '#' : '.';
            r.rows.push_back(s);
        }
        glyphs.push_back(r);
    }
    return font_file(4096, glyphs);
}

void write_plane_files(const TempDir& folder, const PlaneGame& game)
{
    folder.write("GFX/HANGAR.PAX", pax_file(game.hangar_pixels));
    folder.write("GFX/HANGAR.PAL", palette_file(test_palette(11)));
    // The weapon screen's picture and the one it reloads on a page change.
    const std::vector<uint8_t> weapon_picture(320 * 200, WEAPON_PICTURE_COLOUR);
    for (const char* name : {"GFX/WPN", "GFX/WPN2"}) {
        folder.write(std::string(name) + ".PAX", pax_file(weapon_picture));
        folder.write(std::string(name) + ".PAL", palette_file(test_palette(5)));
    }
    // Banks and tables may be shorter lists than the records; a record without an entry, or with
    // an empty one, gets no file.
    for (size_t i = 0; i < game.records.size(); ++i) {
        const std::string base = bank_base(game.records[i]);
        if (i < game.banks.size() && !game.banks[i].empty())
            folder.write("PLANE/" + base + ".SPX", spx_file(game.banks[i]));
        // The table's name is the recorded bank name with ".hd" added, which
        // the 8.3 names of the game folder cut back to the recorded name.
        if (i < game.setup_tables.size() && !game.setup_tables[i].empty())
            folder.write("PLANE/" + base + ".OLD", game.setup_tables[i]);
    }
    folder.write("SPR/SPRITES.SPX", spx_file(hangar_main_sprites()));
    folder.write("FNT/SMALL.FNT", plane_small_font());
    folder.write("FNT/BIG.FNT", font_file(8192, {}));
}

void fill_plane_sprite_table()
{
    // Even entries run from 1 to 42 and odd ones from 100 to 141. The ranges don't meet, so a
    // sprite number tells both the pair and which half of it was used.
    for (int k = 0; k < 42; ++k) {
        df::plane_sprite_table[2 * k] = 1 + k;
        df::plane_sprite_table[2 * k + 1] = 100 + k;
    }
}
