// SPDX-License-Identifier: GPL-2.0-or-later
// Mission set-up: the mission record and its briefing, the story screen, the
// loading of the weapon racks, and the player's starting state on the runway.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "enemies.h"
#include "files.h"
#include "game_flow.h"
#include "game_flow_io.h"
#include "hud.h"
#include "level.h"
#include "pic.h"
#include "platform.h"
#include "level_mission.h"
#include "player.h"
#include "sound.h"
#include "video.h"
#include "weaponsel.h"

using namespace gf;

// The mission file of a game mode: the name text with its 6th character
// 'M' and its 7th the mode's digit, ended there.
std::string Mission_FileName(int game_mode)
{
    char name[16] = {};
    std::strncpy(name, df::mission_folder, sizeof name - 1);
    name[5] = 'M';
    name[6] = static_cast<char>('0' + game_mode);
    name[7] = 0;
    return name;
}

namespace {

// Turns a fixed-size mission record into a running mission, in two stages joined by Mission_Setup.
// Mission_LoadBriefing runs only when the mission number differs from the briefed one; it reads
// the record, unpacks it, shows the texts, loads the map and stamps objects on it. Set-up then
// picks the plane, fills the racks and resets the flight fields, also on a retry. The mission
// words are shared working state: many hold two values, and each decoder rewrites or clears what
// it has used, so the steps cannot be reordered freely. Rack loads are moved out of the weapon
// stock and back, so returning must precede refilling.
constexpr int k_record_size = 450;
constexpr int k_scenery_record_size = 7;

// Mission parameter word k (stored big-endian in the file, swapped on reading).

bool campaign_like() { return df::game_mode <= 2; }

// Reads record mission_number into the image; the record's story name into `story`.
void read_mission_record(char (&story)[21])
{
    const std::string name = Mission_FileName(df::game_mode);
    FILE* f = Platform_Fopen(name.c_str(), df::mission_file_mode);
    if (!f) FatalError(name.c_str(), df::mission_missing_text, 1);
    uint8_t rec[k_record_size] = {};
    // A record past the file's end reads as far as the file goes, the rest as
    // blanks and zeros, as a short fread left the DOS program's buffer.
    if (std::fseek(f, long(k_record_size) * df::mission_number, SEEK_SET) == 0)
        (void)std::fread(rec, 1, sizeof rec, f);
    std::fclose(f);

    rec[319] = 0;
    df::briefing_text.set(reinterpret_cast<const char*>(rec));
    char text[21];
    copy_padded(rec + 320, 20, text);
    df::requested_map_name.set(text);
    copy_padded(rec + 340, 20, text);
    if (text[0]) {
        replace_ext(text, sizeof text, df::tileset_ext_text);
        df::tileset_name.set(text);
    }
    for (int k = 0; k < 30; ++k) df::mission_words[k] = static_cast<uint16_t>(rec[360 + 2 * k] << 8 | rec[361 + 2 * k]);
    copy_padded(rec + 420, 20, story);
    for (int i = 0; i < 4; ++i) df::default_rack_weapons[i] = rec[440 + 2 * i] << 8 | rec[441 + 2 * i];
}

// Records are found by scenery number times seven, so number 1 starts at byte 7. The zeroed buffer
// means a short file gives zeros for the fields it lacks.
void read_scenery_record()
{
    FILE* f = Platform_Fopen(df::scenery_file_name, df::mission_file_mode);
    if (!f) FatalError(df::scenery_missing_text, df::mission_missing_text, 1);
    uint8_t rec[k_scenery_record_size] = {};
    if (std::fseek(f, long(k_scenery_record_size) * df::scenery_number, SEEK_SET) == 0)
        (void)std::fread(rec, 1, sizeof rec, f);
    std::fclose(f);
    df::enemy_skill = rec[0];
    df::enemy_gun_damage = rec[1];
    df::enemy_missile_load = rec[2];
    df::enemy_bomb_load = rec[3];
    df::enemy_bomb_weapon = rec[4];
    df::bomb_altitude = rec[5];
    df::terrain_letter = rec[6];
}

// The ground units of a mission: at most four, which is what their tables hold.
constexpr int k_ground_unit_slots = 4;

// Word 10 packs the unit count in its thousands: 3005 places three units and leaves 5 in the word
// for later readers.
void place_ground_units()
{
    const int w10 = mission_word(10);
    if (w10 < 1000) return;
    int count = w10 / 1000;
    set_mission_word(10, w10 % 1000);
    // Mended: the DOS program wrote unit i into tables only 16 bytes apart: a fifth
    // unit overwrote the next table. Units beyond the tables are not placed.
    if (count > k_ground_unit_slots) count = k_ground_unit_slots;
    for (int i = 0; i < count; ++i) {
        // Units stand 64 pixels apart. Word 3 of 100 gives x 800 and 864, which are map columns 50
        // and 54; the ground value of that column, less 2 and times 16, becomes y.
        const int x = (mission_word(3) + 8 * i) * 8;
        df::gunit_x[i] = x;
        df::gunit_y[i] = (Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + x / 16) - 2) * 16;
        df::gunit_state[i] = 3;
        df::gunit_vy[i] = -4;
        df::gunit_timer[i] = 8;
        df::gunit_frame[i] = 4;
        df::gunit_armour[i] = 100;
        df::gunit_strength[i] = 4;
        df::gunit_damage[i] = 0;
    }
    df::ground_unit_count = count;
}

// Splits the words that carry two values and writes the plain remainder back. It may run only once
// for each reading of the record, because a second pass would find the thousands already gone and
// clear the flags taken from them.
void decode_mission_words()
{
    // Word 0 is left whole, so 102 sets the final-mission field to 1 but does not match the later
    // test for exactly 2 that clears the lives.
    df::final_mission = mission_word(0) / 100;
    // Word 6 above 1000: an escort mission. Mended: the DOS program only ever set the
    // flag, so every mission after an escort counted as one (its objective
    // check then took a stale vehicle count); each briefing decides afresh.
    df::escort_mission = 0;
    if (mission_word(6) > 1000) {
        df::escort_mission = 1;
        // Word 6 of 1003 with word 9 of 5 gives 3, the smaller. Word 6 is cleared afterwards
        // because place_crate would otherwise read the packed number as a fall speed.
        df::convoy_lost = std::min(mission_word(9), mission_word(6) % 1000);
        set_mission_word(6, 0);
    }
    if (mission_word(9) >= 1000) {
        set_mission_word(9, mission_word(9) % 1000);
        df::convoy_linked = 1;
    } else {
        df::convoy_linked = 0;
    }
    place_ground_units();
    df::walker_x = mission_word(14) * 16;
    df::storm = mission_word(25) == 1 ? 1 : 0;
    const int w29 = mission_word(29);
    // Word 29 of 12050 gives a rarity of 12 and leaves 50, which both limits take. With a
    // remainder of zero the limits keep their former values.
    df::event_sfx_rarity = w29 / 1000;
    set_mission_word(29, w29 % 1000);
    if (w29 % 1000 != 0) {
        df::word29_limit_a = w29 % 1000;
        df::word29_limit_b = w29 % 1000;
    }
}

// Column 160 is the middle of the 320-pixel screen, so a text 100 pixels wide starts at 110.
void print_centred(int y, const char* text) { Text_DrawSmall(160 - Text_WidthSmall(text) / 2, y, text, 0); }

// The briefing's hint that F1..F10 save the campaign: its first 36 characters.
void print_save_hint(int y)
{
    char hint[37];
    std::memcpy(hint, df::save_hint_text.str(), 36);
    hint[36] = 0;
    print_centred(y, hint);
}

void print_briefing_text()
{
    char text[320];
    std::strncpy(text, df::briefing_text, sizeof text - 1);
    text[sizeof text - 1] = 0;
    // Works on the local copy, so the stored briefing text keeps its padding. Trailing blanks left
    // in would be wrapped and drawn as further lines.
    Str_TrimRight(text, static_cast<int>(std::strlen(text)) - 1);
    const char* p = text;
    int y = 41;
    while (*p) {
        // Zero is taken to mean that the whole rest fits on one line; any other result is the
        // number of characters to print before the break.
        const int cut = Text_FitWidth(p, 304);
        if (cut == 0) {
            Text_DrawSmall(8, y, p, 0);
            break;
        }
        const std::string line(p, static_cast<size_t>(cut));
        Text_DrawSmall(8, y, line.c_str(), 0);
        y += 8;
        // The character at the break is dropped: a cut of 40 resumes at character 41. This relies
        // on a nonzero cut falling before the end of the text, or p would step over the
        // terminator.
        p += cut + 1;
    }
}

void print_title()
{
    std::string title;
    // Player, heat and mission counters start at zero, hence the added ones in both titles.
    if (df::game_mode == 3) {
        title = std::string(df::aero_title_player_text) + std::to_string(df::current_player + 1) +
                df::aero_title_mid_text.get() + df::message_texts[79] + df::briefing_gap_text.get() +
                std::to_string(df::heats_played + 1);
    } else {
        title = std::string(df::message_texts[79]) + df::briefing_mission_text.get() +
                std::to_string(df::mission_number + 1);
    }
    print_centred(28, title.c_str());
    const int w = Text_WidthSmall(title.c_str());
    // The underline reaches two pixels beyond the text on either side: a title 100 wide covers 110
    // to 209 and its line runs from 108 to 211.
    for (int x = 158 - w / 2; x <= 161 + w / 2; ++x) Video_PutPixel(x, 36, 2);
}

void print_value_line()
{
    const std::string line = std::string(df::message_texts[80]) + df::briefing_gap_text.get() +
                             std::to_string(df::mission_value) + df::home_plane_label.get() +
                             df::message_texts[81];
    print_centred(100, line.c_str());
}

void show_briefing_screen(const char* story)
{
    Pal_Fade(0, 256, 0, 32);
    Video_SetStartAndPan(0, 0, 0);
    if (story[0] && df::current_player == 0) {
        df::name_work.set(story);
        Story_ShowAsc();
    }
    Pic_LoadPax(df::briefing_picture_name, 0, 0);
    Pal_Fade(0, 256, 1, 32);
    df::fog_pending = 1;
    df::message_count = 0;
    df::walker_y = 992;

    if (df::save_allowed && df::mission_number != 0 && df::game_mode == 0) {
        print_save_hint(140);
        df::ground_unit_count = 0;
    }
    print_briefing_text();
    print_title();
    print_value_line();

    df::night_mission = 0;
    // The night flag, once set, stays for the rest of the run.
    if ((Rand(20) == 1 || mission_word(25) == 2 || df::night_request == 1) && df::storm == 0 && campaign_like()) {
        print_centred(120, df::message_texts[82]);
        df::night_flag = 1;
    }
}

// Function keys F1..F10 held when the briefing is left save to that slot.
int held_function_key()
{
    // F1 to F10 have the consecutive scan codes 0x3B to 0x44. The lowest key held wins, and 0
    // means that none is down.
    for (int k = 0; k < 10; ++k)
        if (df::key_down[0x3B + k]) return k + 1;
    return 0;
}

// Mended: a function key whose slot has no file name (F10 makes the name's
// digit a ':') saved nothing and said nothing, and the player went on
// believing the game saved. The briefing stays up with its save prompt on
// the top line until a key that saves or one that does not ask to save.
int refuse_unnamed_slots(int slot)
{
    char name[80];
    while (slot != 0 && !SaveGame_FileName(slot, name, sizeof name)) {
        print_save_hint(4);
        for (;;) {
            Input_ReadControls();
            bool held = df::fire_held != 0;
            for (int k = 0; k < 128 && !held; ++k) held = df::key_down[k] != 0;
            if (!held) break;
            Video_WaitVSync();
        }
        WaitKey_Press();
        slot = held_function_key();
    }
    return slot;
}

void resupply_weapons()
{
    for (int i = 0; i < df::weapon_count; ++i) {
        // The limit is tested before the delivery, so a stock of 998 can still end above 999. A
        // weapon at the limit gathers no tenths either.
        if (df::weapon_stock[i] >= 999) continue;
        // Deliveries are counted in tenths so that slow ones add up over missions: a rate of 25
        // with 7 left over makes 32, which adds 3 to the stock and carries 2.
        df::resupply_tenths[i] += df::weapon_column_g[i];
        df::weapon_stock[i] += df::resupply_tenths[i] / 10;
        df::resupply_tenths[i] = df::resupply_tenths[i] % 10;
    }
}

// Word 3 of 2001..4999: an agent drop; the target row range is widened.
void decode_agent_drop()
{
    const int w3 = mission_word(3);
    if (w3 > 2000 && w3 < 5000) {
        // 2100 becomes 100, and word 4 is raised to at least 108, eight more than the new word 3.
        // This must precede place_mission_objects, which reads both words and the flag.
        set_mission_word(3, w3 - 2000);
        set_mission_word(4, std::max(mission_word(4), w3 - 1992));
        df::agent_drop_active = 1;
    }
}

void load_briefing_map()
{
    // With no map name, or the name of the map already loaded, the map stays as it is, together
    // with its kill count.
    if (!df::requested_map_name.str()[0] || std::strcmp(df::requested_map_name, df::map_name) == 0) return;
    df::ground_force_active = 0;
    df::b52_call_x = 0;
    df::b52_active = 0;
    df::ground_force_call_x = 0;
    Map_AllocValMp2();
    Map_LoadAll();
    Map_ResetCounters();
    // The map is now the mission's: set-up must not load it again over the
    // gates, the crate and the gun that the briefing stamps into it.
    df::map_name.set(df::requested_map_name);
    df::map_kills = 0;
}

void count_ground_targets()
{
    df::ground_target_count = 0;
    if (mission_word(3) < 5000) return;
    for (int x = 0; x < df::map_width; ++x) {
        // Word 3 less 5000 is the first tile number and word 4 the number of consecutive tiles:
        // 5120 and 3 look for tiles 120, 121 and 122 in every column.
        for (int k = 0; k < mission_word(4); ++k) {
            const int top = Byte_Get(g_MapVal, int(MAP_VAL_GROUND_FIRST) + x) - 1;
            const int col = Map_FindTile(mission_word(3) - 5000 + k, x, top, x + 1, 64, 1);
            if (col != -1) {
                ++df::ground_target_count;
                // Overwritten at each hit, so it ends with the result of the last one found.
                df::ground_target_col = col;
            }
        }
    }
}

void place_crate()
{
    df::crate_x = mission_word(4) * 16;
    // Row 0 in the record means a crate that starts high above the map, at -1024, instead of at a
    // map row.
    df::crate_y = mission_word(5) == 0 ? -1024 : mission_word(5) * 16;
    df::crate_fall_speed = mission_word(6);
    df::crate_sprite = mission_word(24);
    // Mission_LoadBriefing tests word 24 again for the walker after this; a crate sprite number
    // above 500 left in place would also set a walker stop.
    set_mission_word(24, 0);
}

void place_mission_objects()
{
    if (campaign_like()) {
        if (mission_word(8) != 0) {
            // The hundreds of word 8 were removed before this point, so only the bomber count
            // remains; it is capped at two.
            df::bombers_to_spawn = std::min(mission_word(8), 2);
            EnemyBomber_Spawn();
        }
        count_ground_targets();
    } else if (mission_word(3) != 0) {
        df::bombers_to_spawn = 0;
        df::enemy_air_active = 0;
        if (df::agent_drop_active == 0) {
            // The aero contest's two gates: an inner one of 7 tiles, an outer of 11.
            for (int y = mission_word(3) - 3; y <= mission_word(3) + 3; ++y) Map_SetTile(mission_word(7), y, 62);
            for (int y = mission_word(3) - 5; y <= mission_word(3) + 5; ++y) Map_SetTile(mission_word(8), y, 63);
            set_mission_word(7, 0);
            set_mission_word(8, 0);
        }
        if (mission_word(4) != 0) place_crate();
        // The row range is word 3 plus and minus 5, or 10 for an agent drop: 30 becomes 25 to 35,
        // or 20 to 40. Gates and crate are placed first because they need the words before this
        // rewrite.
        const int drop = 5 * df::agent_drop_active;
        set_mission_word(4, mission_word(3) + 5 + drop);
        set_mission_word(3, mission_word(3) - 5 - drop);
    } else if (mission_word(4) != 0) {
        place_crate();
    }
}

// A rack's weapon comes from the mission record (its default weapons): one
// outside the weapon tables would read and write other fields of the image,
// so such a rack stays empty.
bool rack_weapon_valid(int w) { return w >= 0 && w < WEAPONSEL_WEAPONS; }

}  // namespace

// Converts each load back into stock units: 300 rounds at 100 to the unit return 3. Zeroing the
// load makes a second call harmless, since an empty rack is skipped.
void Weapons_ReturnUnused()
{
    for (int r = 0; r < 2; ++r) {
        if (df::rack_load[r] <= 0) continue;
        const int w = df::rack_weapon[r];
        if (!rack_weapon_valid(w)) {
            df::rack_load[r] = 0;
            continue;
        }
        df::weapon_stock[w] += idiv_rz(df::rack_load[r], df::weapon_units[w], "Weapons_ReturnUnused");
        df::rack_load[r] = 0;
    }
}

void Mission_ResetState()
{
    if (df::cd_music_on) CD_Stop();
    df::payload_weight = 0;
    df::fire_side = 0;
    df::fuel_capacity = df::fuel_base;
    const char* place = "Mission_ResetState";
    for (int r = 0; r < 2; ++r) {
        const int w = df::rack_weapon[r];
        if (!rack_weapon_valid(w)) {
            df::rack_load[r] = 0;
            continue;
        }
        const int u = df::weapon_units[w];
        const int e = df::weapon_weight[w];
        const int lift = df::spare_lift;
        // Mended: a rack too heavy for the plane takes nothing from the stock. (The DOS
        // program took off again what an earlier rack had loaded, so weapons
        // vanished from the stock.)
        int taken = 0;
        if (lift < e) {
            df::rack_load[r] = 0;
        } else {
            // The weapon list's numbers multiply in 32 bits, wrapping.
            int load = wrap32(int64_t{df::weapon_stock[w]} * u);
            load = std::min(load, wrap32(int64_t{wrap32(int64_t{df::weapon_per_slot[w]} * u)} * df::rack_slots[r]));
            load = std::min(load, wrap32(int64_t{idiv_rz(df::rack_max_weight[r], e, place)} * u));
            load = std::min(load, wrap32(int64_t{idiv_rz(wrap32(int64_t{df::rack_slots[r]} * lift), e, place)} * u));
            df::rack_load_taken = load;
            df::rack_load[r] = load;
            taken = load;
        }
        const int kind = df::weapon_numbers[6 * w];
        if (kind == 10) {
            df::rack_load[r] = std::min<int>(df::rack_load[r], df::kind10_limit);
            df::payload_weight = wrap32(int64_t{df::rack_load[r]} * e);
        }
        df::payload_weight += idiv_rz(wrap32(int64_t{df::rack_load[r]} * e), u, place);
        if (kind == 5) {
            df::fuel_capacity += df::extra_tank_fuel;
            df::payload_weight += df::extra_tank_fuel / 4;
            df::rack_load[r] = 1;
        }
        if (kind == 4) {
            df::payload_weight = wrap32(int64_t{df::payload_weight} - idiv_rz(wrap32(int64_t{df::rack_load[r]} * e), u, place) + 100);
            df::rack_load[r] = 10;
        }
        // Mended: the DOS program took the whole load from the stores before a
        // commando limit or a single extra tank cut the rack down, and only
        // the rack's own load came back, so each loading lost the rest. Only
        // what the rack keeps leaves the stores.
        df::weapon_stock[w] -= idiv_rz(std::min<int>(taken, df::rack_load[r]), u, place);
    }
    df::rack_lift_figure = static_cast<int32_t>(wrap32(int64_t{df::rack_max_weight[1]} + df::rack_max_weight[0]) / 1.5);
    df::fuel = wrap32(int64_t{df::extra_tanks} * 1000 + df::fuel_capacity);
    df::gun_ammo = campaign_like() ? wrap32(int64_t{df::ammo_upgrade} * 100 + df::base_gun_rounds) : 0;
}

void Story_ShowAsc()
{
    df::save_allowed = 1;
    const std::string name = std::string(df::mission_folder) + df::name_work.get();
    FILE* f = Platform_Fopen(name.c_str(), df::story_read_mode);
    if (!f) FatalError(df::name_work, df::mission_missing_text, 1);

    char picture[80] = {};
    scan_word(f, df::story_picture_format, picture, sizeof picture);
    replace_ext(picture, sizeof picture, df::story_picture_ext);
    df::name_work.set(picture);
    Pic_LoadPax(df::name_work, 1, 0);

    scan_into(f, df::story_scan_format, df::story_text_x);
    scan_into(f, df::story_scan_format, df::runway_search_row);
    scan_into(f, df::story_scan_format, df::last_system_hit);
    df::briefing_row = wrap32(int64_t{df::runway_search_row} + 8);

    // The rest of the file, line by line. The image keeps as much of it as its
    // 256-byte text holds (a longer story ran on over the damage texts in the
    // DOS program); the screen shows all of it.
    std::string text;
    char line[256];
    while (std::fgets(line, sizeof line, f)) text += line;
    std::fclose(f);
    df::text_work.set(text.c_str());
    const bool aero = df::game_mode == 3;
    Text_DrawSmall(df::story_text_x, df::briefing_row + 240 + (aero ? 40 : 0), text.c_str(), 0);

    Video_SetStartAndPan(0, aero ? 250 : 240, 0);
    if (aero)
        Pal_SetColorNoUpload(255, 0, 0, 0);
    else
        Pal_SetColorNoUpload(255, 63, 63, 63);
    Pal_Fade(0, 256, 1, 32);

    df::spin_counter = 1;
    df::wait_start_count = -500;
    WaitKey_Release();
    Pal_Fade(0, 256, 0, 32);
    Video_FillRect(0, 0, 319, 479, 0);
    Video_ShowPage(0);
    if (aero) Pal_SetColorNoUpload(255, 63, 63, 63);
}

void Mission_LoadBriefing()
{
    df::ambush_col = 0;
    df::ambush_row = 0;   // Mended: the DOS program left the row (one ambush a run)
    df::pilot_warned = 0;
    df::warned_26 = 0;
    df::empty_gun_warned = 0;
    set_bytes_zero(df::briefing_bytes_65932.ptr(), 16);
    for (int n = 1; n <= 40; ++n) df::plane_flown[n] = 0;
    df::gun_shell_timer = 0;
    df::gun_stamp_left = 0;
    df::commando_count = 0;
    df::tanker_active = 0;
    df::engine_restart = 1;
    df::agent_drop_active = 0;
    df::crate_x = 0;
    set_bytes_zero(df::walker_stop.ptr(), 8);
    df::cargo_lost = 0;
    df::pickup_type = 0;

    char story[21];
    read_mission_record(story);
    df::mission_value = df::game_mode == 3 ? 32000 : (df::mission_number + 1) * 1000;
    decode_mission_words();
    if (campaign_like()) {
        if (mission_word(26) >= 1 && mission_word(26) <= 1999) {
            df::enemy_pad_col = mission_word(26);
            df::enemy_pad_row = mission_word(27) > 63 ? mission_word(27) / 16 : mission_word(27);
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            df::waypoint_x[i] = mission_word(15 + 2 * i) * 16;
            df::waypoint_y[i] = mission_word(16 + 2 * i) * 16;
        }
        for (int k = 15; k <= 22; ++k) set_mission_word(k, 0);
        if (df::waypoint_x[0] > 0) set_mission_word(9, 1);
        df::waypoint_index = 0;
    }
    df::convoy_count = 0;
    df::walker_ride_kind = mission_word(24);
    df::walker_ride_convoy = mission_word(24) == 0xAC || mission_word(24) == 0xCA ? 1 : 0;
    df::scenery_number = mission_word(8) / 100 + 1;
    if (campaign_like()) {
        set_mission_word(8, mission_word(8) % 100);
        if (mission_word(8) == 0)
            df::scenery_number = 1;
        else
            df::enemy_air_active = 0;
    }
    if (df::scenery_number != df::scenery_loaded) {
        read_scenery_record();
        if (df::terrain_letter != df::terrain_loaded) {
            Enemy_LoadSpx();
            df::terrain_loaded = df::terrain_letter;
        }
        df::scenery_loaded = df::scenery_number;
    }
    if (mission_word(0) == 2) df::lives = 0;

    // Up to two trailing digits of the map's name: the first of two is the variant.
    strip_map_variant(df::requested_map_name.str());

    for (int k = 0; k < 14; ++k) df::system_damage[k] = 0;
    df::fuel_leak = 0;
    df::lamps_dirty = 1;
    Mission_CopyPlaneFigures();

    show_briefing_screen(story);

    WaitKey_Press();
    int slot = held_function_key();
    if (df::save_allowed && df::mission_number != 0 && df::game_mode == 0 && slot != 0) {
        slot = refuse_unnamed_slots(slot);
        if (slot != 0) SaveGame_Write(slot);
    }
    if (!df::plane_chosen) Pal_Fade(0, 256, 0, 32);

    resupply_weapons();
    df::mission_result = 0;
    df::briefed_mission = df::mission_number;
    decode_agent_drop();
    load_briefing_map();
    place_mission_objects();
    if (mission_word(19) != 0) Map_StampBertha();

    df::night_start_pending = 1;
    df::flow_word_66444 = 1;
    if (mission_word(14) != 0) {
        for (int row = 63; row >= 0; --row) {
            if (Map_GetTileAttr(mission_word(14), row, 0) <= 126) {
                df::walker_y = row * 16;
                break;
            }
        }
        if (mission_word(24) > 500) df::walker_stop[0] = mission_word(14) - 1;
    }
}

// The chosen plane's figures that the briefing and the set-up copy into the
// flight fields: climb and handling, turn rate, fixed and lowered undercarriage,
// armour (the plane's own and what was bought).
void Mission_CopyPlaneFigures()
{
    df::climb_accel = df::plane_flight_data[84];
    df::handling = df::plane_flight_data[85];
    df::turn_step = df::plane_flight_data[88];
    df::fixed_gear = df::plane_flight_data[89];
    df::gear_down = df::plane_flight_data[90];
    df::armour = df::armour_upgrade + df::plane_flight_data[108];
}

namespace {

void set_racks()
{
    if (df::game_mode == 3) {
        const int w3 = mission_word(3);
        // Mended: the record's weapon number indexed the unit table unchecked,
        // reading other fields or past the image; one outside the tables leaves
        // the racks empty.
        const int w = df::default_rack_weapons[3];
        for (int r = 0; r < 2; ++r) {
            if (w3 >= 1 && w3 <= 1999 && rack_weapon_valid(w)) {
                df::rack_weapon[r] = w;
                df::rack_load[r] = df::weapon_units[w];
            } else {
                df::rack_load[r] = 0;
            }
        }
        return;
    }
    if (df::rack_load[0] == 0) {
        df::rack_weapon[0] = df::default_rack_weapons[2];
        if (df::rack_load[1] == 0) df::rack_weapon[1] = df::default_rack_weapons[3];
        Weapons_ReturnUnused();
        Mission_ResetState();
    } else if (df::rack_load[1] != 0) {
        Weapons_ReturnUnused();
        Mission_ResetState();
    }
}

void set_player_start()
{
    df::stall_limit = 64;
    df::stall_top_y = 832 - df::start_height_offset;
    df::camera_y = 832 - df::start_height_offset;
    // Puts the right edge of the 320-pixel view at the end of the base: 2000 gives camera 1680,
    // and the player at screen column 160 stands at 1840.
    df::camera_x = df::base_right_x - 320;
    df::throttle = df::helicopter ? 9 : 0;
    df::bomber_timer = 0;
    df::player_vx = 0;
    df::player_vy = 0;
    df::launch_vy = 0;
    df::start_word_65340 = 0;
    df::player_speed = 0.0f;
    df::player_dir = 0;
    df::player_dir_half = 0;
    df::stall_counter = 0;
    df::crash_settle_counter = 0;
    df::crashed = 0;
    df::eject_state = 0;
    df::projectile_count = 0;
    df::start_word_66372 = 0;
    df::engine_fire = 0;
    df::pilot_ground_frames = 0;
    df::wreck_facing = 0;
    df::wreck_tile = 0;
    df::player_screen_x = 160;
    df::player_screen_y = 159 - df::gear_height - df::view_y_offset;
    // Overrides the plane's own gear figure, as the plane starts on the ground.
    // Mission_CopyPlaneFigures must therefore run earlier.
    df::gear_down = 1;
    df::ground_state = 1;
    df::trigger_col = -1;
}

}  // namespace

void Mission_Setup()
{
    Sound_StopAll();
    df::save_allowed = 0;
    if (df::cd_music_on) CD_Stop();
    Weapons_ReturnUnused();

    // Clearing the selection sends each contest set-up through the plane selection screen.
    if (df::game_mode == 3) df::selected_plane = 0;
    if (df::game_mode == 3 || df::selected_plane == 0) df::plane_chosen = 0;

    if (df::briefed_mission != df::mission_number) {
        Mission_LoadBriefing();
        if (campaign_like()) {
            df::weapon_message_request = 1;
            df::rack_weapon[0] = df::default_rack_weapons[0];
            df::rack_weapon[1] = df::default_rack_weapons[1];
        }
    }
    if (df::plane_chosen == 0) {
        PlaneSelect_Screen();
        df::catapult_count = -1;
        df::loaded_tileset_name.str()[0] = 0;
        df::plane_chosen = 1;
    }

    // Repeated after the selection screen, because the briefing copied the figures before a new
    // plane could be picked.
    Mission_CopyPlaneFigures();
    df::fuel_leak = 0;
    df::lamps_dirty = 1;
    df::hits_taken = 0;
    df::flares_left = 8;
    df::fuel_capacity = df::fuel_base;
    Mission_ResetState();

    set_racks();
    if (df::game_mode != 3 && mission_word(9) != 0) {
        Enemy_SetupSpriteIds();
        // Cleared after use, so a retry without a new briefing does not set up the sprite numbers
        // again.
        set_mission_word(9, 0);
    }

    Map_LoadForMission();
    Hud_DrawPanel();
    Player_BuildSpeedCaps();
    Map_RepairRunway();

    set_player_start();
    if (df::helicopter) {
        Player_BuildHeliTables();
        df::player_dir = 6;
        df::player_dir_half = 3;
        df::heli_lift = 5;
        df::heli_drift = 0;
    } else {
        Player_BuildPlaneTables(0);
        df::player_dir = 0;
        df::player_dir_half = 0;
    }

    df::replace_sprite_number = 32;
    df::flak_col = -1;
    df::fire_engine_x = df::base_right_x;
    df::fuel_truck_x = df::base_right_x;
    df::service_truck_x = df::base_right_x;
    df::gun_col = 0;
    df::locked_target = -1;
    df::setup_word_67428 = 0;
    df::setup_word_65484 = -1;
    if (df::reverse_state != 0) df::reverse_state = 1;
    df::lamps_dirty = 1;
    // The briefing clears the damage too, but a retry skips the briefing and depends on this loop.
    for (int k = 0; k < 14; ++k) df::system_damage[k] = 0;
    df::fuel_leak = 0;
    df::debris_spawned = 0;
    // Starting equal to the camera position means no scroll distance is seen at first.
    df::prev_camera_x = df::camera_x;
    df::plane_chosen = 1;

    if ((df::night_flag || mission_word(25) == 2 || df::night_request == 1) && df::storm == 0 && campaign_like())
        df::night_mission = 1;

    df::engine_exploded = 0;
    set_bytes_zero(df::setup_bytes_66808.ptr(), 8);
    df::eject_lucky = 0;
    df::camera_x_limit = df::map_width * 16;
    df::beat_toggle = 0;
    df::winch_length = 0;
    // Set again from word 14 because a retry does not decode the words, and the walker may have
    // moved.
    df::walker_x = mission_word(14) * 16;
    df::night_start_pending = 1;
}
