// SPDX-License-Identifier: GPL-2.0-or-later
#include "flow_files.h"

#include <cstring>

#include "dseg_fields.h"
#include "pic_writer.h"

namespace {

// Builds a small synthetic game folder and the matching texts for the data segment. The FlowGame
// constructor fills a model with recognisable numbers and names, which a test can alter before
// write_flow_files turns it into files. flow_image_texts lists the texts and file names, and
// apply_image_texts copies them into the segment; the names have to agree with the paths
// write_flow_files uses. Byte order differs between the files, so the two put helpers are not
// interchangeable.
void put_be16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Low byte first: 0x1234 goes out as 34 12.
void put_le16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The last text gets its line end too, and an empty list gives an empty file.
std::string lines(const std::vector<std::string>& texts)
{
    std::string s;
    for (const std::string& t : texts) s += t + "\n";
    return s;
}

// A picture with a frame, bands of colour and a few boxes where the menu's
// buttons are, so that a snapshot shows which picture is up.
std::vector<uint8_t> menu_picture(uint8_t base)
{
    std::vector<uint8_t> px(320 * 200);
    // Colour steps up by one every 25 rows and every 40 columns, so base 3 covers 3 to 17 and base
    // 30 covers 30 to 44. Neither reaches 63, which keeps the button marks distinct.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) px[size_t(y) * 320 + x] = static_cast<uint8_t>((base + y / 25 + x / 40) % 64);
    // Draws eight lines one pixel high, in rows 50, 69 and so on to 183.
    for (int y = 50; y < 200; y += 19)
        for (int x = 5; x < 142; ++x) px[size_t(y) * 320 + x] = 63;
    return px;
}

}  // namespace

// Pairs a data segment offset with the text that belongs there; nothing is written until
// apply_image_texts runs. A renamed file has to change here and in write_flow_files: "data\\" with
// "start.tab" stands for DATA/START.TAB.
std::vector<ImageText> flow_image_texts()
{
    return {
        {df::zone_full_suffix.offset, ": no room"},
        {df::zone_full_text.offset, "Zone table"},
        {df::out_of_memory_suffix.offset, " (load buffers)"},
        {df::out_of_memory_text.offset, "Not enough memory"},
        {df::sprite_bank_name.offset, "sprites.spx"},
        {df::config_file_name.offset, "rz.cfg"},
        {df::config_missing_suffix.offset, " - run the set-up program first"},
        {df::config_missing_text.offset, "Cannot find RZ.CFG"},
        {df::closing_lines.offset, "Thank you for playing.\n"},
        {df::closing_line_2.offset, "Synthetic game folder of the rzport tests.\n"},
        {df::closing_line_3.offset, "Line three.\n"},
        {df::closing_line_4.offset, "Line four.\n"},
        {df::closing_line_5.offset, "Goodbye.\n"},
        {df::game_data_mode.offset, "r"},
        {df::game_data_name.offset, "data\\game.dat"},
        {df::game_data_missing_suffix.offset, " missing"},
        {df::game_data_missing_text.offset, "Game data"},
        {df::int_scan_format.offset, "%d\n"},
        {df::default_caption_a.offset, "CAPTION A"},
        {df::default_caption_b.offset, "CAPT B"},
        {df::startup_table_name.offset, "start.tab"},
        {df::data_folder.offset, "data\\"},
        {df::main_sprite_bank_name.offset, "sprites.spx"},
        {df::misc_data_name.offset, "p1.d"},
        {df::misc_z_data_name.offset, "p2.d"},
        {df::tileset_ext_text.offset, ".tlx"},
        {df::save_file_name.offset, FLOW_SAVE_BASE},
        {df::save_read_mode.offset, "rb"},
        {df::save_missing_text.offset, "No saved game there"},
        {df::save_write_mode.offset, "wb"},
        {df::load_prompt_text.offset, "Press F1 to F10"},
        {df::sound_fail_suffix.offset, " (sound card)"},
        {df::sound_fail_text.offset, "Sound will not start"},
        {df::list_read_mode.offset, "r"},
        {df::plane_list_name.offset, "data\\pl.txt"},
        {df::file_missing_suffix.offset, " is missing"},
        {df::count_scan_format.offset, "%d\n"},
        {df::home_plane_marker.offset, "HOME"},
        {df::weapon_list_name.offset, "data\\weapons.lst"},
        {df::list_missing_suffix.offset, " is bad"},
        {df::weapon_list_missing_text.offset, "Weapon list"},
        {df::weapon_scan_format.offset, "%d"},
        {df::message_file_name.offset, "data\\msgs.txt"},
        {df::message_missing_text.offset, "Messages"},
        {df::binary_read_mode.offset, "rb"},
        {df::wear_limit_file_name.offset, "data\\w.bn"},
        {df::wear_limit_missing_text.offset, "Wear"},
        {df::damage_text_file_name.offset, "data\\damage.txt"},
        {df::damage_missing_text.offset, "Damage texts"},
        {df::flight_table_name.offset, "flight.tab"},
        {df::flight_table_folder.offset, "data\\"},
        {df::menu_picture_name.offset, "menu.pax"},
        {df::aero_picture_name.offset, "aero.pax"},
        {df::aero_title_1.offset, "AERO"},
        {df::aero_title_2.offset, "CONTEST"},
        {df::aero_done_text.offset, "PLAY"},
        {df::aero_heats_label.offset, "HEATS "},
        {df::aero_players_label.offset, "PLAYERS "},
        {df::read_mode_text.offset, "rb"},
    };
}

void apply_image_texts(const std::vector<ImageText>& texts)
{
    // The extra byte is the closing zero, so "rb" takes three bytes. The text is not shortened
    // here, so it has to fit the room at its offset.
    for (const ImageText& t : texts) std::memcpy(dseg_at(t.offset, uint32_t(t.text.size() + 1)), t.text.c_str(), t.text.size() + 1);
}

std::vector<int32_t> flow_game_data_numbers()
{
    // 5 pairs, 18 pairs, 6; the heat counts; 27; 4; 3 pairs; 6; 5; 5 pairs;
    // 8 pairs; 7 pairs: 144 numbers, each distinct, the heat counts usable.
    std::vector<int32_t> n;
    // The value tells its own position: index 7 holds 1007, so a reader that slips by one number
    // shows it at once.
    for (int i = 0; i < 52; ++i) n.push_back(1000 + i);
    const int32_t heats[4] = {1, 2, 3, 5};
    for (int32_t h : heats) n.push_back(h);
    // Starts at 56 because the 52 numbers and 4 heat counts are already in, which keeps value and
    // index in step.
    for (int i = 56; i < 144; ++i) n.push_back(1000 + i);
    return n;
}

FlowGame::FlowGame()
{
    const std::vector<int32_t> n = flow_game_data_numbers();
    std::string text;
    size_t k = 0;
    // Writes the next count numbers as one line and moves k on, so the calls below must keep the
    // file's order and add up to the 144 numbers of n.
    auto take = [&](int count) {
        for (int i = 0; i < count; ++i) text += std::to_string(n[k++]) + (i + 1 < count ? " " : "\n");
    };
    take(10);
    take(36);
    take(6);
    // Four lines of text stand between the first 52 numbers and the heat counts, so the numbers
    // are not one unbroken run.
    text += "; the heats of an aero contest\n; short, medium, long and marathon\n;\n;\n";
    take(4);
    take(27);
    take(4);
    take(6);
    take(6);
    take(5);
    take(10);
    take(16);
    take(14);
    // Seven records of two text lines and a number, 500 to 506.
    for (int i = 0; i < 7; ++i) text += "Record " + std::to_string(i) + " line one\nRecord line two\n" + std::to_string(500 + i) + "\n";
    game_data = text;

    // The values run from 0x100 to 0x159, so both bytes are non-zero except in the first, and
    // swapped bytes would show.
    for (uint16_t i = 0; i < 90; ++i) startup_table.push_back(static_cast<uint16_t>(0x100 + i));

    weapon_count = 0;
    for (int f = 0; f < 2; ++f) {
        FlowWeapon w{};
        w.name = f == 0 ? "Cannon" : "Rockets";
        // The first weapon gets 0 to 5 here and the second 10 to 15; the singles below are 100 to
        // 106 and 200 to 206, so no two of these fields share a value.
        for (int i = 0; i < 6; ++i) w.columns[i] = 10 * f + i;
        for (int i = 0; i < 7; ++i) w.singles[i] = 100 * (f + 1) + i;
        w.description = "Weapon " + std::to_string(f) + " description";
        w.stock = 40 + f;
        w.last = 7 - f;
        weapons.push_back(w);
    }

    // The first two limits are a low 5, the others 200 to 249. The remainder keeps the sum within
    // a byte: i = 49 gives 249 and i = 50 starts again at 200.
    for (int i = 0; i < 60; ++i) wear_limits.push_back(static_cast<uint8_t>(i < 2 ? 5 : 200 + i % 50));
    for (int i = 0; i < 16; ++i) damage_texts.push_back("Damage " + std::to_string(i));

    // A list of 30 values with one 35 (a jump to the next ten), its end mark,
    // then 9 + 52 + 16 + 6 values: 114 words, so the big-endian first 102
    // end inside the 26-value columns.
    for (uint16_t i = 0; i < 30; ++i) flight_tables.push_back(i == 12 ? 35 : static_cast<uint16_t>(200 + i));
    // The end mark lies far above the list's own values, which stop at 229.
    flight_tables.push_back(0xFFFF);
    for (uint16_t i = 0; i < 9 + 52 + 16 + 6; ++i) flight_tables.push_back(static_cast<uint16_t>(0x300 + i));

    config = rz_cfg_bytes();
    // The two bases have no band colour in common, so a snapshot can tell the menu from the aero
    // picture.
    menu_pixels = menu_picture(3);
    aero_pixels = menu_picture(30);
}

std::vector<uint8_t> flight_table_file(const std::vector<uint16_t>& words)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < words.size(); ++i) {
        // The byte order changes at word 102, counted from the start of the file. With FlowGame's
        // tables word 101 is 0x346 and goes out as 03 46, while word 102 is 0x347 and goes out as
        // 47 03.
        if (i < 102)
            put_be16(out, words[i]);
        else
            put_le16(out, words[i]);
    }
    return out;
}

std::vector<uint8_t> rz_cfg_bytes(bool music, bool effects)
{
    // Words that are not assigned below, such as w[4] and w[29], stay zero.
    uint16_t w[30] = {};
    w[0] = music;
    w[1] = effects;
    // Key bindings of the launcher's defaults that the menus use: arrows for
    // the cursor, Ctrl to fire.
    w[2] = 0x12;   // eject: E
    w[3] = 0x1E;   // agile: A
    w[5] = 0x16;   // undercarriage: U
    w[8] = 0x19;   // pause: P
    w[9] = 0x14;   // autothrottle: T
    w[10] = 0x30;  // briefing: B
    w[11] = 0x1F;  // self-destruct: S
    w[12] = 0x48;  // rotate anti-clockwise: Up
    w[13] = 0x50;  // rotate clockwise: Down
    w[14] = 0x4B;  // throttle down: Left
    w[15] = 0x4D;  // throttle up: Right
    w[16] = 0x33;  // helicopter turn left: ,
    w[17] = 0x34;  // helicopter turn right: .
    w[18] = 0;     // no joystick
    w[19] = 10;
    w[20] = 11;
    w[21] = 12;
    w[22] = 13;
    w[23] = 1;     // detail on
    w[24] = 0x1D;  // fire guns: Ctrl
    w[25] = 0x2C;  // fire left weapon: Z
    w[26] = 0x2D;  // fire right weapon: X
    w[27] = 0x26;  // look: L
    w[28] = 0x14;  // change target
    std::vector<uint8_t> out;
    // Thirty words make 60 bytes, low byte first, so w[k] sits at byte 2 * k.
    for (uint16_t v : w) put_le16(out, v);
    return out;
}

// A record takes five lines: name, six columns, seven singles, description, then stock and last.
// The count is written as given and is not taken from the number of records.
void write_weapon_list(const TempDir& folder, int count, const std::vector<FlowWeapon>& weapons)
{
    std::string wl = std::to_string(count) + "\n";
    for (const FlowWeapon& w : weapons) {
        wl += w.name + "\n";
        for (int i = 0; i < 6; ++i) wl += std::to_string(w.columns[i]) + " ";
        wl += "\n";
        for (int i = 0; i < 7; ++i) wl += std::to_string(w.singles[i]) + (i < 6 ? " " : "\n");
        wl += w.description + "\n" + std::to_string(w.stock) + " " + std::to_string(w.last) + "\n";
    }
    folder.write("DATA/WEAPONS.LST", wl);
}

std::vector<FlowWeapon> support_weapon_list()
{
    // Starts with the two ordinary weapons, so their indexes 0 and 1 stay as in the plain game.
    std::vector<FlowWeapon> list = FlowGame().weapons;
    const auto record = [](const std::string& name, int kind, int blast_w, int blast_h, int weight, int stock) {
        // The braces zero the fields that are not set below, among them last and the remaining
        // columns.
        FlowWeapon w{};
        w.name = name;
        // Type, arming frames, speed rule, guidance 1 (none: it falls as it
        // was let go), no air burst, no ground rule.
        w.columns[0] = kind;
        w.columns[3] = 1;
        w.singles[0] = blast_w;
        w.singles[1] = blast_h;
        w.singles[4] = 1;   // one to a unit of stock
        w.singles[5] = weight;
        w.singles[6] = 1;
        w.description = name + " description";
        w.stock = stock;
        return w;
    };
    while (list.size() < size_t(SUPPORT_PARATROOPERS + 1)) list.push_back(record("Spare", 0, 0, 0, 0, 0));
    // These assignments replace the spare records by index. The list is only sure to reach
    // SUPPORT_PARATROOPERS, so that has to be the highest of the four indexes.
    list[SUPPORT_CALL_B52] = record("B52 marker", 0, -20, 0, 50, 10);
    list[SUPPORT_CALL_TRANSPORT] = record("Paradrop marker", 0, -30, 0, 50, 10);
    // The bomb and the paratroopers have a stock of 0, while the two markers that call for support
    // have 10.
    list[SUPPORT_HEAVY_BOMB] = record("Heavy bomb", 0, 1000, 1000, 500, 0);
    list[SUPPORT_PARATROOPERS] = record("Paratroopers", 10, 0, 0, 100, 0);
    return list;
}

void write_flow_files(const TempDir& folder, const FlowGame& g)
{
    folder.write("DATA/GAME.DAT", g.game_data);
    std::vector<uint8_t> table;
    // This table is big-endian throughout, unlike the flight table, which changes order part way.
    for (uint16_t v : g.startup_table) put_be16(table, v);
    folder.write("DATA/START.TAB", table);
    // The two data files differ in length, 660 and 900 bytes, and in their filler, so one cannot
    // pass for the other.
    folder.write("DATA/P1.D", std::vector<uint8_t>(220 * 3, 0x11));
    folder.write("DATA/P2.D", std::vector<uint8_t>(300 * 3, 0x22));

    // The count comes from its own field, so a test that changes plane_names has to set
    // plane_count as well.
    folder.write("DATA/PL.TXT", std::to_string(g.plane_count) + "\n" + lines(g.plane_names));
    write_weapon_list(folder, g.weapon_count, g.weapons);
    folder.write("DATA/MSGS.TXT", lines(g.messages));
    folder.write("DATA/W.BN", g.wear_limits);
    folder.write("DATA/DAMAGE.TXT", lines(g.damage_texts));
    folder.write("DATA/FLIGHT.TAB", flight_table_file(g.flight_tables));
    // Clearing config leaves RZ.CFG out of the folder, which lets a test run without a
    // configuration file.
    if (!g.config.empty()) folder.write("RZ.CFG", g.config);
    const Palette64 pal = test_palette(7);
    folder.write("GFX/MENU.PAX", pax_file(g.menu_pixels));
    folder.write("GFX/MENU.PAL", palette_file(pal));
    folder.write("GFX/AERO.PAX", pax_file(g.aero_pixels));
    // A different seed from the menu's 7 goes with the different picture.
    folder.write("GFX/AERO.PAL", palette_file(test_palette(9)));
}
