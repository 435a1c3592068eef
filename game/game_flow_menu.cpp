// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu, its aero-contest options and the hit zones of the menu
// screens; the game's lists and texts are re-read on every pass.
#include "game_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow_io.h"
#include "host.h"
#include "level.h"
#include "pic.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

using namespace gf;

// ---------------------------------------------------------------------------
// Hit zones: 64 zones of five words (id, x1, y1, x2, y2) in a table of 320
// words, ended by the first word that is -1.

namespace {
// A zone takes five words, so the table has room for exactly 64 of them (64 * 5 = 320).
constexpr int k_zone_words = 320;
}

// Every word is set, not just the first, because Zone_Add and Zone_HitTest find the end of the
// list by its first -1; a leftover word behind a new zone would be read as the start of another
// zone.
void Zone_Clear()
{
    for (int i = 0; i < k_zone_words; ++i) df::zone_table[i] = -1;
}

// Appends behind the last zone. The search for the end goes word by word, so no id or coordinate
// may be -1, or the next call would write into the middle of this zone. With 64 zones stored, i
// reaches 320 and the call ends in FatalError.
void Zone_Add(int id, int x1, int y1, int x2, int y2)
{
    int i = 0;
    while (i < k_zone_words && df::zone_table[i] != -1) ++i;
    // Mended: the DOS program wrote the zone before checking for room; a zone that does
    // not fit whole is refused here before any of it is written.
    if (i + 5 > k_zone_words) FatalError(df::zone_full_text, df::zone_full_suffix, 7);
    df::zone_table[i] = id;
    df::zone_table[i + 1] = x1;
    df::zone_table[i + 2] = y1;
    df::zone_table[i + 3] = x2;
    df::zone_table[i + 4] = y2;
}

// All four edges belong to the zone, and where zones overlap the one added first wins. A miss
// gives 0, so 0 is no use as a zone id.
int Zone_HitTest(int x, int y)
{
    for (int i = 0; i + 5 <= k_zone_words && df::zone_table[i] != -1; i += 5) {
        if (x >= df::zone_table[i + 1] && x <= df::zone_table[i + 3] && y >= df::zone_table[i + 2] &&
            y <= df::zone_table[i + 4])
            return df::zone_table[i];
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The main menu: the game's lists and texts, read on every pass.

namespace {

// Rows of the image's list tables. Mended: each list stops at its table's end, where
// the DOS program read on over the fields that follow.
constexpr int k_plane_rows = 60;  // plane_wear and its neighbours hold planes 1..60
// The row limit follows from the distance to the field placed next in the image, so it shrinks or
// grows with the offsets; a part row at the end is not counted.
constexpr int k_weapon_rows = rows_between(df::weapon_names.offset, df::hud_message_texts.offset, 40);
constexpr int k_message_rows = rows_between(df::message_texts.offset, df::new_game_words_50104.offset, 80);
constexpr int k_flash_rows = rows_between(df::flash_colour_cycle.offset, df::plane_flown.offset, 4);

// The file holds a count and then one name a line. scan_int leaves the character that ended the
// number in the stream unless the format has white space after the conversion, so the format
// decides where the first read_line starts.
void read_plane_list()
{
    FILE* f = open_or_fail(df::plane_list_name, df::list_read_mode, df::plane_list_name, df::file_missing_suffix);
    scan_into(f, df::count_scan_format, df::plane_count);
    // The bound is inclusive: a count of 5 reads rows 0 to 5. feof turns true after a read has met
    // the end, so one more read_line can fail, which leaves that slot's old text in place.
    for (int w = 0; w <= df::plane_count && w < k_plane_rows && !std::feof(f); ++w) {
        char* slot = image_slot(df::plane_names.offset_of(w), 80);
        read_line(f, slot, 80, true);
        // Rows count from 0 but wear from 1: the marker in row 4 sets plane_wear[5] to 9999 and
        // home_plane to 4. reset_new_game clears plane_wear, so it has to run before this list is
        // read, as MainMenu does.
        if (std::strcmp(slot, df::home_plane_marker) == 0) {
            df::plane_wear[w + 1] = 9999;
            df::home_plane = w;
        }
    }
    std::fclose(f);
}

void read_weapon_list()
{
    FILE* f = open_or_fail(df::weapon_list_name, df::list_read_mode, df::weapon_list_missing_text,
                           df::list_missing_suffix);
    scan_into(f, df::count_scan_format, df::weapon_count);
    // Two formats are in use. The count format serves the numbers directly before a text line: the
    // count itself, weapon_per_slot and weapon_column_g. Whether the line end after them is
    // swallowed depends on it, so the two are not interchangeable.
    const char* wf = df::weapon_scan_format;
    const char* cf = df::count_scan_format;
    if (df::weapon_count >= -1) {
        // Reads two rows more than the count says: a count of 3 gives rows 0 to 4, and -1 still
        // gives row 0. The sum is made in 64 bits so that the largest count does not overflow an
        // int.
        for (int F = 0; F <= wrap32(int64_t{df::weapon_count} + 1) && F < k_weapon_rows && !std::feof(f); ++F) {
            read_line(f, image_slot(df::weapon_names.offset_of(F), 40), 40, true);
            // The six numbers of a weapon lie side by side, so weapon 2 fills entries 12 to 17. A
            // number that cannot be read leaves its entry as it was.
            for (int i = 0; i < 6; ++i) scan_into(f, wf, df::weapon_numbers[6 * F + i]);
            scan_into(f, wf, df::weapon_blast_w[F]);
            scan_into(f, wf, df::weapon_blast_h[F]);
            scan_into(f, wf, df::weapon_burn[F]);
            scan_into(f, wf, df::weapon_icon[F]);
            scan_into(f, wf, df::weapon_units[F]);
            scan_into(f, wf, df::weapon_weight[F]);
            scan_into(f, cf, df::weapon_per_slot[F]);
            read_line(f, image_slot(df::weapon_descriptions.offset_of(F), 160), 160, true);
            scan_into(f, wf, df::weapon_stock[F]);
            scan_into(f, cf, df::weapon_column_g[F]);
        }
    }
    std::fclose(f);
}

void read_message_texts()
{
    FILE* f = open_or_fail(df::message_file_name, df::list_read_mode, df::message_missing_text,
                           df::list_missing_suffix);
    for (int k = 0; k < k_message_rows && !std::feof(f); ++k) {
        char* slot = image_slot(df::message_texts.offset_of(k), 80);
        // fgets is called here directly, because read_line does not report a failed read and this
        // loop must stop at one.
        if (!std::fgets(slot, 80, f)) break;
        const size_t n = std::strlen(slot);
        // The last character goes whatever it is. A line must therefore fit in 79 characters with
        // its line end; the rest of a longer one would land in the next row.
        if (n > 0) slot[n - 1] = 0;
    }
    std::fclose(f);
}

void read_wear_limits()
{
    FILE* f = open_or_fail(df::wear_limit_file_name, df::binary_read_mode, df::wear_limit_missing_text,
                           df::file_missing_suffix);
    // One byte a plane, the first for plane 1. A short file ends the loop and leaves the limits of
    // the remaining planes unchanged.
    for (int i = 0; i < 60; ++i) {
        const int c = std::fgetc(f);
        if (c == EOF) break;
        df::plane_wear_limit[i + 1] = c;
    }
    std::fclose(f);
}

void read_damage_texts()
{
    FILE* f = open_or_fail(df::damage_text_file_name, df::list_read_mode, df::damage_missing_text,
                           df::list_missing_suffix);
    // These lines keep their line ends, unlike the other lists, since strip is false.
    for (int i = 0; i < 16; ++i) read_line(f, image_slot(df::damage_texts.offset_of(i), 40), 40, false);
    std::fclose(f);
}

// Loads one file into g_MapBuf and deals its words out to several tables in file order. The reads
// share one position in the reader, so moving or dropping one shifts all the tables after it.
void read_flight_tables()
{
    uint8_t* buf = g_MapBuf;
    const int32_t size = File_LoadWhole(df::flight_table_folder, df::flight_table_name, buf, 0);
    // The size is cut to the buffer's length so that the reader cannot run past g_MapBuf.
    const uint32_t loaded = static_cast<uint32_t>(size) < MAP_BUF_SIZE ? static_cast<uint32_t>(size) : MAP_BUF_SIZE;
    // The first 102 words are stored big-endian; the game swapped them in place.
    for (uint32_t i = 0; i < 102 && 2 * i + 1 < MAP_BUF_SIZE; ++i) std::swap(buf[2 * i], buf[2 * i + 1]);
    // The list has no length of its own. Mended: a file that ends inside it ends it
    // (the DOS program read on through whatever the buffer held).
    WordReader r(buf, loaded, false);
    // n is the place in the list, and its colour goes to entry 1 + n. The value 35 ends a group of
    // ten: it is stored as 0 and n moves to the next multiple of ten. Read at n = 13, it clears
    // entry 14 and the next value goes to entry 21. Entries skipped this way keep what they held.
    int n = 0;
    for (;;) {
        const uint32_t v = r.next();
        if (v == 0xFFFF) break;
        // Values past the table's end are read and dropped, so the tables
        // after the list still start where the file has them.
        if (1 + n < k_flash_rows) df::flash_colour_cycle[1 + n] = v == 35 ? 0 : v;
        n = v == 35 ? n / 10 * 10 + 10 : n + 1;
    }
    // The file has this 3 by 3 table column by column: its first three words go to entries 0, 3
    // and 6. The cast to int16_t turns words from 0x8000 up into negative numbers, so 0xFFFF
    // becomes -1.
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 3; ++k) df::dir8_table[3 * k + b] = static_cast<int16_t>(r.next());
    // The file stores the 26 first halves of the pairs and then the 26 second halves; these two
    // loops interleave them.
    for (int i = 0; i < 26; ++i) df::flight_pairs[2 * i] = static_cast<int16_t>(r.next());
    for (int i = 0; i < 26; ++i) df::flight_pairs[2 * i + 1] = static_cast<int16_t>(r.next());
    // Without the int16_t step used above, these words stay in the range 0 to 65535.
    for (int i = 0; i < 16; ++i) df::proj_sprite_base[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 6; ++i) df::flight_six[i] = static_cast<int32_t>(r.next());
    const int32_t fixed[6] = {54, 55, 175, 176, 177, 69};
    for (int i = 0; i < 6; ++i) df::flight_six[i] = fixed[i];
}

void build_direction_tables()
{
    for (int n = 0; n < 16; ++n) {
        // Sixteen steps of 22.5 degrees. Rounding the angle to float is part of the result: at n =
        // 4 the sine comes out just below 1, and the cut to an integer gives -5 where a double
        // angle would give -6.
        const float a = static_cast<float>(n * 0.39269908125);
        df::direction_step = a;
        const double c = n == 0 ? 1.0 : std::cos(static_cast<double>(a));
        // The casts cut towards zero. At n = 2 the cosine gives -5.66 and is stored as -5, the
        // sine gives -4.24 and is stored as -4. The doubled tables are built from the cut values,
        // so they hold -10 and -8 rather than -11 and -8.
        df::dir_cos8[n] = static_cast<int32_t>(-c * 8);
        df::dir_sin6[n] = static_cast<int32_t>(-std::sin(static_cast<double>(a)) * 6);
        df::dir_dx2_table[n] = 2 * df::dir_cos8[n];
        df::dir_dy2_pairs[2 * n] = 2 * df::dir_sin6[n];
        df::dir_dy2_pairs[2 * n + 1] = 3;
    }
    // Evenly spaced caps starting at 1: with a top_speed of 108, entry 3 is 31 and entry 9 is 91.
    // top_speed must hold its value before this runs.
    for (int n = 0; n < 10; ++n)
        df::speed_cap_table[n] = static_cast<float>(n * df::top_speed / 10.8 + 1);
}

// Fills pairs 0 to 41, two sprite numbers a pair. The loops with both() come first and the
// variant() calls then replace second entries, so the two groups must stay in this order.
void build_plane_sprite_table()
{
    auto both = [](int pair, int s) {
        df::plane_sprite_table[2 * pair] = s;
        df::plane_sprite_table[2 * pair + 1] = s;
    };
    auto variant = [](int pair, int s) { df::plane_sprite_table[2 * pair + 1] = s; };
    for (int k = 0; k <= 8; ++k) both(k, k + 1);
    // Pairs 16 down to 9 mirror sprites 1 to 8, so pair 16 shows the mirror of pair 0's sprite and
    // pair 9 that of pair 7's.
    for (int k = 0; k <= 7; ++k) both(16 - k, Sprite_Mirror(k + 1));
    for (int k = 17; k <= 24; ++k) both(k, k - 7);
    // Runs backwards as well: pair 31 gets the mirror of sprite 10 and pair 25 the mirror of
    // sprite 16.
    for (int k = 17; k <= 23; ++k) both(48 - k, Sprite_Mirror(k - 7));
    for (int k = 32; k <= 41; ++k) both(k, k + 13);
    // Replaces the second entry of pairs 34 to 39, where the loop before stored k + 13: pair 34
    // ends up with 47 and 33.
    for (int k = 34; k <= 39; ++k) variant(k, k - 1);
    variant(0, 18);
    variant(1, 19);
    variant(2, 20);
    variant(14, Sprite_Mirror(20));
    variant(15, Sprite_Mirror(19));
    variant(16, Sprite_Mirror(18));
    variant(17, Sprite_Mirror(21));
    variant(18, Sprite_Mirror(21));
    variant(31, 21);
    variant(30, 22);
}

}  // namespace

// The three lists are read on each call. The other tables and the lives are set when restart_flag
// is 0, so a restarted mission keeps the lives that are left. The flag must still have its old
// value here, which is why MainMenu clears it later.
void MainMenu_ReadGameFiles()
{
    read_plane_list();
    read_weapon_list();
    read_message_texts();
    if (df::restart_flag == 0) {
        read_wear_limits();
        read_damage_texts();
        read_flight_tables();
        build_direction_tables();
        build_plane_sprite_table();
        df::lives = 7;
    }
}

// RZ_SEED: decimal, 0x hexadecimal or 0 octal, as strtoul reads it.
void MainMenu_SeedRandom()
{
    // An empty RZ_SEED counts as unset and the clock is used. Text that is not a number makes
    // strtoul return 0, which then is the seed.
    const char* seed = std::getenv("RZ_SEED");
    if (seed && *seed)
        srand_rz(static_cast<uint32_t>(std::strtoul(seed, nullptr, 0)));
    else
        srand_rz(static_cast<uint32_t>(std::time(nullptr)));
}

namespace {

// Runs on a restart too, and before the lists are read, because read_plane_list puts the home
// plane's 9999 into the plane_wear cleared here.
void reset_new_game()
{
    df::new_game_word_67588 = 0;
    for (int i = 0; i < 8; ++i) df::new_game_words_50104[i] = 0;
    df::night_request = 0;
    df::heats_played = 0;
    for (int i = 0; i < 5; ++i) df::waypoint_x[i] = 0;
    df::big_bonus_threshold = 250000;
    df::bonus_threshold = 10000;
    df::bonus_step = 12000;
    for (int n = 1; n <= 71; ++n) df::plane_wear[n] = 0;
    df::new_game_word_67308 = 0;
    df::player_scores[0] = 0;
    df::player_scores[1] = 0;
    df::kill_count = 0;
    df::bonus_active = 0;
}

// Must come before run_menu: the menu sets mission_number, and a reset afterwards would undo the
// choice.
void reset_mission_state()
{
    df::mission_pool = 0xFFFFE;
    df::menu_word_63504 = 48;
    df::menu_word_64024 = 176;
    df::flares_active = 0;
    df::photo_count = 0;
    df::photo_column = 0;
    df::map_name.str()[0] = 0;
    df::loaded_tileset_name.str()[0] = 0;
    df::scenery_loaded = -1;
    df::mission_number = 0;
    df::briefed_mission = -1;
    df::plane_chosen = 0;
    df::extra_tanks = 0;
    df::ejection_seat = 0;
    df::save_byte_67344 = 0;
    df::bombers_to_spawn = 0;
    df::enemy_air_active = 0;
    df::enemy_pad_col = 0;
    set_bytes_zero(df::armour_upgrade.ptr(), 8);
    set_bytes_zero(df::bomber_timer.ptr(), 8);
    set_bytes_zero(df::mission_result.ptr(), 8);
}

}  // namespace

// RZ_MISSION starts a new campaign at a later mission. The map of that
// mission is the map named by the nearest mission record at or before it
// that names one.
void MainMenu_ApplyStartMission()
{
    // Depends on the mode and choice that the menu has settled, so MainMenu calls it last.
    const char* start = std::getenv("RZ_MISSION");
    if (!start || df::game_mode != 0 || df::menu_choice != 11) return;
    // The number is taken even when the mission file cannot be opened; in that case the map names
    // stay as they are. Text without a leading number gives mission 0.
    df::mission_number = std::atoi(start);
    FILE* f = Platform_Fopen("data/m0", "rb");
    if (!f) return;
    // Records are 450 bytes apart with two 20-byte names at offset 320, so those of mission 3
    // start at byte 1670. If records 3 and 2 have a blank first name and record 1 has one, record
    // 1 supplies both names. A failed seek or read ends the search with nothing set.
    for (int j = df::mission_number; j >= 0; --j) {
        char names[40];
        if (std::fseek(f, 320L + 450L * j, SEEK_SET) != 0 || std::fread(names, 1, sizeof names, f) != sizeof names)
            break;
        char a[20], b[20];
        copy_padded(reinterpret_cast<const uint8_t*>(names), 20, a);
        copy_padded(reinterpret_cast<const uint8_t*>(names) + 20, 20, b);
        if (a[0] == 0) continue;
        // The wanted mission names its own map, so no older name has to be carried forward.
        if (j == df::mission_number) break;
        // Besides shortening the name this sets df::map_variant: a name ending in 12 sets it to 2
        // and then to 1. A name without a final digit leaves the variant alone.
        strip_map_variant(a);
        df::map_name.set(a);
        replace_ext(b, sizeof b, df::tileset_ext_text);
        df::tileset_name.set(b);
        break;
    }
    std::fclose(f);
}

namespace {

// Cursor cells of the menu: two columns of eight rows, except row 2 (the
// load button) which has one wide cell.
int cell_x(int col, int row) { return row == 2 ? df::menu_col_x[2] : df::menu_col_x[col]; }
int cell_y(int row) { return df::menu_row_y[row]; }

constexpr int k_cursor_sprite = 458;
constexpr int k_cursor_w = 80;
constexpr int k_cursor_h = 18;

// The picture under the cursor is kept in video memory at (0, 240).
void cursor_restore(int x, int y) { Video_CopyRect(0, 0, 240, k_cursor_w - 1, 240 + k_cursor_h, 0, x, y); }
// There is room for one saved cell, so the old cell must be restored before the next is saved, and
// the save must come before the cursor is drawn, or the cursor would become part of the saved
// picture.
void cursor_save(int x, int y) { Video_CopyRect(0, x, y, x + k_cursor_w - 1, y + k_cursor_h, 0, 0, 240); }

// Tells whether a select input is down now, not whether it was just pressed. Callers that want one
// action a press wait for the release themselves.
bool select_held()
{
    return df::fire_held != 0 || df::key_down[0x1C] != 0 || df::key_down[0x39] != 0;
}

// Makes the cursor move one cell a key press. The loop calls nothing but Video_WaitVSync, so
// key_down has to be updated during that call or alongside it.
void wait_until_no_key()
{
    for (;;) {
        bool any = false;
        for (int k = 0; k < 128 && !any; ++k) any = df::key_down[k] != 0;
        if (!any) return;
        Video_WaitVSync();
    }
}

void run_menu()
{
    // Has to come first: it clears menu_done, fills the zones and sets the cell positions that
    // cell_x and cell_y read.
    MainMenu_Draw();
    df::cursor_col = 0;
    df::cursor_row = 0;
    // A column of -1 means that no picture has been saved yet. It makes the first pass draw the
    // cursor and skip the restore.
    df::drawn_col = -1;
    df::drawn_row = 0;
    while (!df::menu_done) {
        // Waits until select is released, so that one long press is not taken as a second choice
        // after a branch that stays in the menu.
        Input_PollMenu();
        while (select_held()) Input_PollMenu();
        Input_PollMenu();
        while (!select_held()) {
            if (df::cursor_col != df::drawn_col || df::cursor_row != df::drawn_row) {
                if (df::drawn_col >= 0) cursor_restore(cell_x(df::drawn_col, df::drawn_row), cell_y(df::drawn_row));
                const int x = cell_x(df::cursor_col, df::cursor_row);
                const int y = cell_y(df::cursor_row);
                cursor_save(x, y);
                Sprite_DrawNow(x, y, k_cursor_sprite);
                df::drawn_col = df::cursor_col;
                df::drawn_row = df::cursor_row;
                wait_until_no_key();
            }
            Input_PollMenu();
            // The cursor stops at the edges instead of wrapping round.
            df::cursor_col = Clamp(df::cursor_col + df::player_vx, 0, 1);
            df::cursor_row = Clamp(df::cursor_row + df::player_vy, 0, 7);
        }
        const int x = cell_x(df::cursor_col, df::cursor_row);
        const int y = cell_y(df::cursor_row);
        // The cell becomes a zone by testing a point a little inside its corner. Column 1, row 1
        // lies at (74, 71), so (82, 75) is tested, which falls in zone 4. Cell positions and zones
        // in MainMenu_Draw must be changed together.
        df::clicked_zone = Zone_HitTest(x + 8, y + 4);
        const int zone = df::clicked_zone;
        // This branch does not set menu_done, so the menu goes on unless SaveGame_LoadMenu ended
        // it.
        if (zone == 5) {
            SaveGame_LoadMenu();
            df::clicked_zone = 0;
            df::menu_choice = 11;
        } else if (zone == 4) {
            df::quit_requested = 1;
            df::menu_done = 1;
        } else if (zone == 3) {
            // The options screen uses the same menu_done and cursor_row as this loop, so the
            // choice is recorded after it returns.
            AeroOptions_Menu();
            df::menu_choice = 12;
            df::menu_done = 1;
        } else if (zone == 2) {
            df::menu_choice = 10;
            df::menu_done = 1;
        } else if (zone >= 6 && zone <= 15) {
            // Zones 6 to 15 become choices 0 to 9, which are used below as mission numbers.
            df::menu_choice = zone - 6;
            df::menu_done = 1;
        } else if (zone == 1) {
            df::menu_choice = 11;
            df::menu_done = 1;
        }
    }
    // After choice 12 the screen shows the options picture, and the patch saved from the menu
    // picture would spoil it.
    if (df::menu_choice != 12 && df::drawn_col >= 0)
        cursor_restore(cell_x(df::drawn_col, df::drawn_row), cell_y(df::drawn_row));
    df::menu_word_65968 = 0;
    df::game_mode = 0;
    df::refills_left = 0;
    const int choice = df::menu_choice;
    if (choice == 12) {
        df::game_mode = 3;
    } else if (choice == 10) {
        df::game_mode = 2;
        df::refills_left = 3;
    } else if (choice >= 0 && choice <= 9) {
        df::game_mode = 1;
        df::restart_mission = choice;
        // Makes MainMenu copy restart_mission into mission_number once the menu is over; the flag
        // is cleared there.
        df::restart_flag = 1;
        df::autothrottle = 1;
        df::ejection_seat = 0;
        df::menu_word_65904 = 0;
        df::mission_number = choice;
    }
}

}  // namespace

void MainMenu_Draw()
{
    Pic_LoadPax(df::menu_picture_name, 0, 0);
    Pal_Fade(0, 64, 1, 32);
    Zone_Clear();
    // The default, which stays when the menu is left through zone 4; run_menu then keeps game_mode
    // at 0.
    df::menu_choice = 11;
    df::menu_done = 0;
    df::burst_x = 16;
    df::burst_y = 183;
    // Numbers the zones row by row, two to a row: a = 3 gives zone 4 from (74, 71) to (141, 83).
    for (int a = 0; a < 5; ++a) {
        const int x = (a % 2) * 69, y = (a / 2) * 19;
        Zone_Add(a + 1, x + 5, y + 52, x + 72, y + 64);
    }
    // Covers zones 3 and 4 completely. They were added earlier, so Zone_HitTest still finds them
    // first; adding this one sooner would hide them.
    Zone_Add(5, 5, 70, 142, 89);
    for (int c = 0; c < 10; ++c) {
        const int x = (c % 2) * 69, y = (c / 2) * 19;
        Zone_Add(c + 6, x + 5, y + 121, x + 72, y + 133);
    }
    df::cursor_col = 0;
    df::player_vx = 0;
    const int32_t rows[8] = {52, 71, 89, 121, 140, 159, 178, 197};
    for (int i = 0; i < 8; ++i) df::menu_row_y[i] = rows[i];
    df::menu_col_x[0] = 4;
    df::menu_col_x[1] = 74;
    df::menu_col_x[2] = 37;
}

void MainMenu()
{
    if (df::menu_entered == 0) df::menu_entered = 1;
    df::effects_on = static_cast<int16_t>(df::config_image[1]);
    // The sound device is started once, on the first pass with effects on; sound_started keeps
    // later passes from doing it again.
    if (df::effects_on && df::sound_started == 0) {
        Sound_Init();
        if (g_SoundDevice == 0) FatalError(df::sound_fail_text, df::sound_fail_suffix, 3);
        df::sound_started = 1;
    }
    df::cd_music_on = df::config_image[0];
    MainMenu_SeedRandom();
    reset_new_game();
    // Kept in a local because run_menu may set restart_flag for a chosen mission, and that must
    // not count as a restart in this pass.
    const bool restart = df::restart_flag != 0;
    if (!restart) {
        // Three bytes a colour: colours 0 to 63 and 128 to 255 turn black, while 64 to 127 keep
        // their values.
        std::memset(df::palette.ptr(), 0, 64 * 3);
        std::memset(df::palette.ptr() + 128 * 3, 0, 128 * 3);
        Pal_UploadAll();
    }
    df::gun_range = 65536;
    Video_ShowPage(0);
    df::menu_word_68088 = -1;
    if (df::fonts_loaded == 0 && !restart) {
        Fonts_Load();
        df::fonts_loaded = df::font_load_pending;
        df::font_load_pending = 0;
    }
    MainMenu_ReadGameFiles();
    reset_mission_state();
    if (!restart) {
        df::restart_mission = 0;
        df::game_loaded = 0;
        run_menu();
    }
    df::ejection_seat = 0;
    df::menu_word_65904 = 0;
    // reset_mission_state has set mission_number to 0, so a restart gets its mission back here.
    if (df::restart_flag == 1) df::mission_number = df::restart_mission;
    df::restart_flag = 0;
    df::current_player = 0;
    MainMenu_ApplyStartMission();
}

// ---------------------------------------------------------------------------
// The aero contest's options: number of heats and of players.

namespace {

constexpr int k_aero_rows = 3;
constexpr int k_aero_text_y[k_aero_rows] = {123, 143, 183};
constexpr int k_aero_band_y[k_aero_rows] = {120, 140, 180};
constexpr int k_highlight_y = 480;  // the highlight band, off screen

// Built from the current values on each call, so a changed setting shows as soon as its row is
// drawn again.
std::string aero_row_text(int row)
{
    if (row == 0) return std::string(df::aero_heats_label) + std::to_string(df::heat_counts[df::heat_choice]);
    if (row == 1) return std::string(df::aero_players_label) + std::to_string(df::player_count);
    return df::aero_done_text.get();
}

void aero_draw_centred(int y, const std::string& text)
{
    Text_DrawBig(160 - Text_WidthBig(text.c_str()) / 2, y, text.c_str(), 0);
}

// The whole band is replaced before the text is drawn, from the off-screen highlight or from the
// untouched picture on page 1. Otherwise a new number would be drawn over the old one.
void aero_draw_row(int row, bool highlighted)
{
    const int band = k_aero_band_y[row];
    if (highlighted)
        Video_CopyRect(0, 0, k_highlight_y, 319, k_highlight_y + 15, 0, 0, band);
    else
        Video_CopyRect(1, 0, band, 319, band + 16, 0, 0, band);
    aero_draw_centred(k_aero_text_y[row], aero_row_text(row));
}

}  // namespace

void AeroOptions_Menu()
{
    Pal_Fade(0, 256, 0, 32);
    Pic_LoadPax(df::aero_picture_name, 0, 0);
    // The second copy, on page 1, is the source from which aero_draw_row restores a row without
    // highlight.
    Pic_LoadPax(df::aero_picture_name, 1, 0);
    df::menu_done = 0;
    df::cursor_row = 0;
    // No row is highlighted yet, so the first pass has none to put back.
    df::drawn_row = -1;
    df::player_count = 2;
    df::heat_choice = 2;
    Video_SetStartAndPan(0, 10, 0);
    Pal_Fade(0, 256, 1, 32);
    aero_draw_centred(k_aero_text_y[0], df::aero_title_1.get());
    aero_draw_centred(k_aero_text_y[1], df::aero_title_2.get());
    aero_draw_centred(k_aero_text_y[2], df::aero_done_text.get());
    // Must be filled before the loop, since highlighted rows copy their background from it.
    Video_FillRect(0, k_highlight_y, 319, k_highlight_y + 14, 15);
    bool changed = true;
    while (!df::menu_done) {
        if (changed || df::cursor_row != df::drawn_row) {
            if (df::drawn_row >= 0 && df::drawn_row != df::cursor_row) aero_draw_row(df::drawn_row, false);
            aero_draw_row(df::cursor_row, true);
            df::drawn_row = df::cursor_row;
            changed = false;
        }
        Input_PollMenu();
        if (df::player_vy == -1 && df::cursor_row > 0) --df::cursor_row;
        if (df::player_vy == 1 && df::cursor_row < k_aero_rows - 1) ++df::cursor_row;
        if (select_held()) {
            if (df::cursor_row == 0) {
                // Choosing a row steps its value and starts again after the last one, so a single
                // button reaches all values.
                df::heat_choice = Wrap(df::heat_choice + 1, 0, 3);
                changed = true;
            } else if (df::cursor_row == 1) {
                df::player_count = Wrap(df::player_count + 1, 1, 8);
                changed = true;
            } else {
                // Returns without waiting for the release; run_menu then sets choice 12 and leaves
                // its own loop.
                df::menu_done = 1;
                return;
            }
            while (select_held()) Input_PollMenu();
        }
    }
}
