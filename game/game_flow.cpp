// The outer loop of the game, the main menu with its options, the hit zones of
// the menu screens, and the save games.
#include "game_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "host.h"
#include "level.h"
#include "platform.h"
#include "sound.h"
#include "pic.h"
#include "video.h"

uint8_t* g_MiscData = nullptr;
uint8_t* g_MiscZData = nullptr;
int32_t g_MiscDataSize = 0;
int32_t g_MiscZDataSize = 0;

// ---------------------------------------------------------------------------
// Stages of the game that are not built yet. The flow stops where it would
// enter one of them, so nobody mistakes the port for a finished game.

namespace {

[[noreturn]] void stage_not_built(const char* stage)
{
    FatalError(stage, " is not built yet (rzport stops here)", 1);
}

void Mission_Setup() { stage_not_built("Mission set-up (briefing, plane and weapon choice)"); }
void Mission_Run() { stage_not_built("The mission loop"); }
void Mission_Debrief() { stage_not_built("The debriefing"); }
void EndGame_Screen() { stage_not_built("The end-of-game screen"); }
void TargetVehicle_Spawn() { stage_not_built("Target vehicles"); }
void Particles_Clear() { stage_not_built("Particles"); }
void Bullets_Clear() { stage_not_built("Bullets"); }
void Level_DrawBackground(int, int) { stage_not_built("The tile background"); }

}  // namespace

// ---------------------------------------------------------------------------
// Reading the game's text files the way the C runtime of the DOS program did.

namespace {

// The game reads its numbers with a scan format taken from the image: one
// integer conversion, with optional white space around it (white space in a
// format skips any amount of it). Formats of any other shape are refused
// rather than handed to scanf.
struct IntFormat {
    bool skip_after = false;  // %d skips leading white space by itself
};

IntFormat int_format(const char* format)
{
    IntFormat f;
    const char* p = format;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    // "%ld" is the same conversion on the DOS program's 32-bit ints.
    if (p[0] != '%') FatalError(format, ": scan format not understood", 1);
    p += p[1] == 'l' ? 2 : 1;
    if (*p != 'd') FatalError(format, ": scan format not understood", 1);
    ++p;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
        f.skip_after = true;
        ++p;
    }
    if (*p) FatalError(format, ": scan format not understood", 1);
    return f;
}

void skip_space(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF && (c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
                                             c == '\v' || c == '\f')) {
    }
    if (c != EOF) std::ungetc(c, file);
}

// One "%d" conversion: white space, an optional sign, decimal digits. The
// character that ends the number stays in the stream. When no number can be
// read, `value` keeps what it held and false comes back.
bool scan_int(FILE* file, const char* format, int32_t& value)
{
    const IntFormat f = int_format(format);
    skip_space(file);
    int c = std::fgetc(file);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c == EOF || c < '0' || c > '9') {
        if (c != EOF) std::ungetc(c, file);
        return false;
    }
    uint32_t v = 0;
    while (c != EOF && c >= '0' && c <= '9') {
        v = v * 10 + static_cast<uint32_t>(c - '0');
        c = std::fgetc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    value = static_cast<int32_t>(negative ? 0u - v : v);
    if (f.skip_after) skip_space(file);
    return true;
}

// A number into an image field; a failed read leaves the field as it was.
template <class Field>
void scan_into(FILE* file, const char* format, Field&& field)
{
    int32_t v = static_cast<int32_t>(field);
    if (scan_int(file, format, v)) field = v;
}

// Pairs of numbers: for each index, one into the first table, one into the second.
template <class A, class B>
void scan_pairs(FILE* file, const char* format, A first, B second, int count)
{
    for (int i = 0; i < count; ++i) {
        scan_into(file, format, first[i]);
        scan_into(file, format, second[i]);
    }
}

// fgets into an image slot: `limit` bytes at most, terminator included. With
// `strip` the last character (the line end) is removed after a good read.
void read_line(FILE* file, char* slot, int limit, bool strip)
{
    if (!std::fgets(slot, limit, file)) return;
    if (strip) {
        const size_t n = std::strlen(slot);
        if (n > 0) slot[n - 1] = 0;
    }
}

// A text slot of the image that may be written with `limit` bytes.
char* image_slot(uint32_t offset, int limit)
{
    return reinterpret_cast<char*>(dseg_at(offset, static_cast<uint32_t>(limit)));
}

FILE* open_or_fail(const char* name, const char* mode, const char* first, const char* second)
{
    FILE* file = Platform_Fopen(name, mode);
    if (!file) FatalError(first, second, 1);
    return file;
}

// Numbers of a file loaded into g_MapBuf, read as 16-bit words. Reads never
// leave the data; past its end a read gives 0xFFFF, the lists' end mark.
class WordReader {
public:
    WordReader(const uint8_t* data, uint32_t size, bool big_endian) : data_(data), size_(size), be_(big_endian) {}
    uint32_t next()
    {
        if (!data_ || pos_ + 2 > size_) {
            pos_ += 2;
            return 0xFFFF;
        }
        const uint8_t a = data_[pos_], b = data_[pos_ + 1];
        pos_ += 2;
        return be_ ? (uint32_t(a) << 8 | b) : (uint32_t(b) << 8 | a);
    }
    void skip() { pos_ += 2; }

private:
    const uint8_t* data_;
    uint32_t size_;
    bool be_;
    uint32_t pos_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Start-up: the data that stays in memory for the whole run.

namespace {

// Heading tables that the DOS program carried in its code rather than its data.
constexpr int32_t k_heading_a[18] = {0, 0, -1, 1, -1, 1, 0, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1, 0};
constexpr int32_t k_heading_b[18] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, -1, -1, 1, 1, 0, 1, -1, 1};

void store_game_data_defaults()
{
    df::game_data_word_55272 = 4;
    df::game_data_word_55276 = 8;
    for (int i = 0; i < 4; ++i) df::game_data_four[i] = 6 * i;
    const int32_t pairs_c[3] = {23, 20, 16};
    for (int i = 0; i < 3; ++i) df::game_data_pairs_c[i] = pairs_c[i];
    const int32_t pairs_d[8] = {28, 29, 29, 407, 408, 0, 409, 410};
    for (int i = 0; i < 8; ++i) df::game_data_pairs_d[i] = pairs_d[i];
    const int32_t pilots[6] = {396, 397, 454, 455, 456, 457};
    for (int i = 0; i < 6; ++i) df::pilot_sprites[i + 1] = pilots[i];
    for (int n = 7; n <= 100; ++n) df::pilot_sprites[n] = n + 46;
    const int32_t five_d[5] = {0, 1, 11, 14, 15};
    for (int i = 0; i < 5; ++i) df::game_data_five_d[i] = five_d[i];
    const int32_t five_c[5] = {0, 2, 2, 2, 0};
    for (int i = 0; i < 5; ++i) df::game_data_five_c[i] = five_c[i];
    for (int n = 0; n <= 10; ++n) df::game_data_eleven[n] = n;
}

void read_game_data_file()
{
    FILE* f = Platform_Fopen(df::game_data_name, df::game_data_mode);
    if (!f) FatalError(df::game_data_missing_text, df::game_data_missing_suffix, 1);
    const char* fmt = df::int_scan_format;
    scan_pairs(f, fmt, df::game_data_five_a, df::game_data_five_b, 5);
    scan_pairs(f, fmt, df::game_data_pairs_a, df::game_data_pairs_b, 18);
    for (int i = 0; i < 6; ++i) scan_into(f, fmt, df::game_data_six[i]);
    char skipped[80];
    for (int i = 0; i < 4; ++i) read_line(f, skipped, sizeof skipped, false);
    for (int i = 0; i < 4; ++i) scan_into(f, fmt, df::heat_counts[i]);
    for (int i = 1; i <= 27; ++i) scan_into(f, fmt, df::game_data_27[i]);
    df::game_data_word_55272 = 4;
    df::game_data_word_55276 = 8;
    for (int i = 0; i < 4; ++i) scan_into(f, fmt, df::game_data_four[i]);
    scan_pairs(f, fmt, df::game_data_pairs_d, df::game_data_pairs_c, 3);
    for (int i = 1; i <= 6; ++i) scan_into(f, fmt, df::pilot_sprites[i]);
    for (int i = 0; i < 5; ++i) scan_into(f, fmt, df::sway_sprites[i]);
    for (int i = 7; i <= 100; ++i) df::pilot_sprites[i] = i < 29 ? i + 46 : 74;
    scan_pairs(f, fmt, df::game_data_five_d, df::game_data_five_c, 5);
    scan_pairs(f, fmt, df::game_data_eight_a, df::game_data_eight_b, 8);
    scan_pairs(f, fmt, df::game_data_seven_a, df::game_data_seven_b, 7);
    // Seven records of two text lines and a number. The two line slots of a
    // record are only 40 bytes apart while a line may take 80: a long first
    // line loses its end to the second, as in the DOS program.
    for (int i = 0; i < 7; ++i) {
        df::record_flags[i] = 0;
        read_line(f, image_slot(df::record_line_a.offset_of(i), 80), 80, false);
        read_line(f, image_slot(df::record_line_b.offset_of(i), 80), 80, false);
        scan_into(f, fmt, df::record_numbers[i]);
    }
    df::caption_a.set(df::default_caption_a);
    df::caption_b.set(df::default_caption_b);
    df::record_next = df::record_base + 1;
    std::fclose(f);
}

void read_startup_table()
{
    File_LoadWhole(df::data_folder, df::startup_table_name, g_MapBuf, 20000);
    WordReader r(g_MapBuf, MAP_BUF_SIZE, true);
    for (int i = 0; i < 16; ++i) {
        df::startup_pairs[2 * i] = static_cast<int32_t>(r.next());
        df::startup_pairs[2 * i + 1] = static_cast<int32_t>(r.next());
        df::startup_thirds[i] = static_cast<int32_t>(r.next());
    }
    r.skip();
    for (int i = 0; i < 8; ++i) df::startup_eight[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 10; ++i) df::startup_ten[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 16; ++i) df::startup_sixteen[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 7; ++i) df::startup_seven[i] = static_cast<int32_t>(r.next());
    const int32_t fixed[12] = {208, 200, 210, 211, 212, 213, 214, 215, 224, 220, 78, 508};
    for (int i = 0; i < 12; ++i) df::startup_ten[i + 1] = fixed[i];
}

}  // namespace

void Game_LoadStartupData()
{
    df::map_width = 0;
    df::comment_texts.str()[0] = 0;
    df::spin_counter = 0;
    std::memset(df::flow_bytes_18872.ptr(), 0, 31);
    for (int i = 0; i < 18; ++i) {
        df::heading_table_a[i] = k_heading_a[i];
        df::heading_table_b[i] = k_heading_b[i];
    }
    store_game_data_defaults();
    read_game_data_file();
    df::game_word_66312 = 0;
    df::game_word_66404 = 6;
    df::game_word_66852 = 1;
    df::game_word_65548 = 14;
    df::game_word_68140 = 335;
    Mem_AllocMapBuffers();
    read_startup_table();
    Sprites_LoadSpx(df::main_sprite_bank_name);
    g_MiscDataSize = File_LoadWhole(df::data_folder, df::misc_data_name, g_MiscData, 0);
    g_MiscZDataSize = File_LoadWhole(df::data_folder, df::misc_z_data_name, g_MiscZData, 0);
    df::game_word_68340 = 1;
    df::game_word_66140 = 0;
    df::game_word_67304 = -1;
    df::game_word_67612 = 105;
    df::game_word_66664 = 1;
    df::game_word_67260 = -1;
}


// ---------------------------------------------------------------------------
// The outer loop.

namespace {

void set_bytes_zero(uint8_t* p, size_t n) { std::memset(p, 0, n); }

// The home base's radar dish: the first tile of attribute 0x8C, searching the
// ten columns left of the base's right end from the right, and in each column
// the five rows above the ground from the bottom.
void find_base_radar()
{
    const int right_col = df::base_right_x / 16;
    for (int c = right_col; c >= right_col - 10; --c) {
        for (int k = 0; k >= -4; --k) {
            const int r = 63 - df::view_y_offset / 16 + k;
            if (Map_GetTileAttr(c, r, 0) == 0x8C) {
                df::radar_site_step = 1;
                df::radar_site_sprite = 482;
                df::radar_site_y = k * 16 - df::view_y_offset + 1007;
                df::radar_site_x = (c - 1) * 16;
                return;
            }
        }
    }
}

void prepare_mission()
{
    df::tow_x = 0;
    set_bytes_zero(df::tow_state.ptr(), 8);
    set_bytes_zero(df::tow_rope.ptr(), 8);
    df::night_mission = 0;
    if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
    Video_SetSplitLine(400);
    Mission_Setup();
    df::pilot_ejected = 0;
    if (df::night_mission) Pal_SaveNight();
    df::target_vehicle_count = 0;
    df::alt_camera_x = 0;
    df::alt_camera_y = 0;
    df::taxi_down_frames = 0;
    df::engine_restart = 1;
    df::mission_word_67528 = -1;
    if (df::game_mode == 0) {
        for (int calls = 0; calls < 10 && df::mission_target_vehicles != 0 && df::target_vehicle_count < 6; ++calls)
            TargetVehicle_Spawn();
    }
    df::mission_word_66184 = 0;
    df::mission_word_66224 = 0;
    df::mission_word_68000 = 0;
    df::cockpit_alert = 0;
    df::mission_word_66400 = 0;
    df::mission_word_67052 = -1;
    set_bytes_zero(df::mission_score.ptr(), 8);
    if (df::mission_number < 31) df::mission_flag_65656 = 1;
    switch (df::game_mode) {
    case 1:
        df::mission_flag_65656 = 1;
        df::lives = 7;
        break;
    case 2:
        if (df::refills_left > 0) {
            df::mission_flag_65656 = 1;
            df::lives = 7;
        }
        break;
    case 3:
        df::aero_word_65520 = 3200;
        df::aero_word_68024 = 1;
        break;
    default:
        break;
    }
    Particles_Clear();
    Bullets_Clear();
    df::mission_word_66328 = 0;
    df::mission_word_67148 = 0;
    df::burning_crater_count = 0;
    df::mission_word_67504 = 0;
    df::ditch_counter = 0;
    df::mission_word_65488 = 0;
    df::mission_word_65528 = 0;
    df::passenger_aboard = 0;
    df::mission_word_65200 = Sign(df::mission_word_65200);
    df::follow_target = -1;
    df::mission_word_65708 = 0;
    df::mission_word_65712 = 1;
    df::mission_word_67680 = 1;
    df::mission_word_67684 = 0;
    df::mission_word_67968 = 0;
    df::radar_site_x = 0;
    df::runway_light_x = df::base_left_x + 8;
    find_base_radar();
    df::crew_goal_x = df::base_left_x + 16 + Rand(df::base_right_x - df::base_left_x - 128);
    for (int n = 0; n < 4; ++n) {
        df::crew_x[n] = df::base_left_x + 16 + Rand(df::base_right_x - df::base_left_x - 128);
        df::crew_y[n] = 991 - df::view_y_offset;
        df::crew_sprite[n] = 464;
        df::crew_dx[n] = -1;
        if (Rand(1) == 1) {
            df::crew_sprite[n] = 466;
            df::crew_dx[n] = 1;
        }
    }
    df::mission_word_67740 = 0;
    df::mission_word_67396 = 0;
    df::mission_word_67420 = 0;
    // Mission music: any CD track but the ones of the menus and screens (7 to 13).
    int r;
    do {
        r = Rand(13);
    } while (r >= 5 && r <= 11);
    CD_PlayTrack(r + 2);
}

void fly_one_mission()
{
    prepare_mission();
    Mission_Run();
    if (df::plane_chosen == 1) df::flow_state = 1;
    if (df::ground_state == 0 && df::abduction < 64) {
        // The flight ended in the air: the aircraft is lost.
        df::night_request = 0;
        df::mission_word_65976 = 0;
        df::photo_count = 0;
        if (df::difficulty == 0) --df::lives;
        const int p = df::selected_plane;
        if (df::game_mode == 0 && df::plane_wear_limit[p] < 200) {
            df::plane_wear[p] += 3;
            if (df::plane_wear[p] >= df::plane_wear_limit[p] && p != df::home_plane + 1) df::selected_plane = 0;
        }
    }
    if (df::carry_over_missions == 0) {
        df::save_byte_66324 = 0;
        df::save_byte_67240 = 0;
        df::extra_tanks = 0;
        df::save_byte_67344 = 0;
        df::mission_value = 0;
        df::gun_power = 0;
        df::gun_accuracy_bonus = 0;
        set_bytes_zero(df::save_byte_68064.ptr(), 8);
    } else {
        --df::carry_over_missions;
    }
}

// What follows a sequence of missions: the campaign's bookkeeping, the
// debriefing, the turns of an aero contest, and whether the menu comes next.
void end_of_sequence()
{
    const int m = df::game_mode;
    bool finish = false;
    if (df::mission_result == 2 && m <= 2 && df::lives >= -7) {
        if (m == 0) {
            for (int n = 1; n <= 60; ++n)
                if (df::plane_wear_limit[n] < 200 && df::plane_flown[n] == 1) ++df::plane_wear[n];
        }
        const int p = df::selected_plane;
        if (df::plane_wear[p] >= df::plane_wear_limit[p]) df::selected_plane = 0;
        df::flow_word_66444 = 0;
        ++df::mission_number;
    }
    if (m > 0 && ((df::mission_number == 10 && m != 3) || df::heats_played == df::heat_counts[df::heat_choice]))
        finish = true;
    else if (df::mission_number > 149)
        finish = true;
    else if (df::final_mission == 1 && df::mission_result == 2)
        finish = true;
    if (finish) df::lives = -10;

    if (df::lives >= -998) Mission_Debrief();
    if (df::night_mission) Pal_Restore();

    if (m == 3 && df::lives >= -7) {
        df::flow_state = 0;
        if (df::lives > 1) df::flow_state = 7;
        df::current_player = Wrap(df::current_player + 1, 0, df::player_count - 1);
        df::aero_start_x = df::base_left_x - 500 + Rand(1200);
        df::briefed_mission = -1;
        df::flow_word_66444 = 0;
        if (df::current_player == 0) {
            // A heat is complete: draw a mission not flown yet.
            while (!Bit_Test(df::mission_number, df::mission_pool) && df::mission_pool != 0)
                df::mission_number = Rand(20);
            Bit_Clear(df::mission_number, df::mission_pool);
            ++df::heats_played;
            if (df::heats_played == df::heat_counts[df::heat_choice]) {
                df::lives = -10;
                EndGame_Screen();
                return;
            }
        }
    }
    if (df::flow_state == 1 || (df::lives >= -998 && df::lives <= 0))
        EndGame_Screen();
    else
        df::flow_state = 2;
}

}  // namespace

void Game_Run()
{
    Game_LoadStartupData();
    // flow_state as the loop is entered: 2 continues with the next mission
    // without the menu.
    int entry_state = df::flow_state;
    for (;;) {
        if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
        if (entry_state != 2) {
            df::menu_repeat = 1;
            while (df::menu_repeat > 0) MainMenu();
        }
        if (df::quit_requested) {
            Pal_Fade(0, 256, 0, 32);
            return;
        }
        df::flow_state = 0;
        if (df::game_mode != 1) df::autothrottle = 0;
        df::flow_word_68104 = -1;
        df::flow_word_68108 = -1;
        df::b52_call_x = 0;
        df::flow_word_67992 = 0;
        df::transport_call_x = 0;
        df::transport_active = 0;

        while (df::lives > 0 && df::mission_number < 200 && df::flow_state == 0) fly_one_mission();

        if (df::cd_music_on) CD_Stop();
        df::flow_word_66768 = 0;
        Level_DrawBackground(df::camera_col + 1, df::camera_row + 1);
        Sprite_DrawQueue();
        Video_FlipPage();
        Sound_StopAll();

        end_of_sequence();

        df::spin_counter = 1;
        WaitKey_Release();
        Pal_Fade(0, 256, 0, 32);
        Video_FillRect(0, 0, 383, 679, 0);
        df::spin_counter = 255;

        if (df::flow_state != 1 && df::lives >= 0) {
            entry_state = df::flow_state;
            continue;
        }
        // The game is over: back to the menu for a new one.
        df::flow_word_66444 = 0;
        df::base_left_x = 0;
        df::base_right_x = 0;
        df::flow_state = 0;
        if (df::game_mode == 0) {
            if (df::menu_done != 2) df::lives = 7;
        } else {
            df::menu_done = 2;
        }
        if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
        entry_state = 0;
    }
}

// ---------------------------------------------------------------------------
// Hit zones: 64 zones of five words (id, x1, y1, x2, y2) in a table of 320
// words, ended by the first word that is -1.

namespace {
constexpr int k_zone_words = 320;
}

void Zone_Clear()
{
    for (int i = 0; i < k_zone_words; ++i) df::zone_table[i] = -1;
}

void Zone_Add(int id, int x1, int y1, int x2, int y2)
{
    int i = 0;
    while (i < k_zone_words && df::zone_table[i] != -1) ++i;
    // The DOS program wrote the zone before checking for room; a zone that does
    // not fit whole is refused here before any of it is written.
    if (i + 5 > k_zone_words) FatalError(df::zone_full_text, df::zone_full_suffix, 7);
    df::zone_table[i] = id;
    df::zone_table[i + 1] = x1;
    df::zone_table[i + 2] = y1;
    df::zone_table[i + 3] = x2;
    df::zone_table[i + 4] = y2;
}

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
// Save games: a 311-byte record of the campaign counters, the score, the wear
// of the planes and the stock of the weapons, little-endian, no header.

namespace {

constexpr const char* k_cannot_create =
    ": cannot be created (the original writes through a NULL FILE* here and stops with a DOS/4GW exception)";
constexpr int k_save_bytes = 11;
constexpr int k_save_words = 4;
constexpr int k_save_table = 71;

// The first eleven fields are stored as their lowest byte only.
uint8_t* save_byte_field(int i)
{
    uint8_t* const fields[k_save_bytes] = {
        df::lives.ptr(),          df::mission_number.ptr(),     df::kill_count.ptr(),
        df::save_byte_66324.ptr(), df::save_byte_67240.ptr(),   df::save_byte_68068.ptr(),
        df::mission_flag_65656.ptr(), df::save_byte_67344.ptr(), df::save_byte_68064.ptr(),
        df::gun_power.ptr(),      df::gun_accuracy_bonus.ptr(),
    };
    return fields[i];
}

uint8_t* save_word_field(int i)
{
    uint8_t* const fields[k_save_words] = {df::big_bonus_threshold.ptr(), df::bonus_threshold.ptr(),
                                           df::bonus_step.ptr(), dseg_at(df::player_scores.offset_of(0), 4)};
    return fields[i];
}

// Wear of planes 1..71 and stock of weapons 0..70: the low 16 bits of each.
uint8_t* save_table_entry(int table, int k)
{
    return table == 0 ? dseg_at(df::plane_wear.offset_of(k + 1), 4) : dseg_at(df::weapon_stock.offset_of(k), 4);
}

void build_record(uint8_t* rec)
{
    int at = 0;
    for (int i = 0; i < k_save_bytes; ++i) rec[at++] = save_byte_field(i)[0];
    for (int i = 0; i < k_save_words; ++i, at += 4) std::memcpy(rec + at, save_word_field(i), 4);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < k_save_table; ++k, at += 2) std::memcpy(rec + at, save_table_entry(t, k), 2);
}

}  // namespace

bool SaveGame_FileName(int slot, char* name, size_t capacity)
{
    if (capacity < 12) return false;
    std::memset(name, 0, capacity);
    const char* base = df::save_file_name;
    std::memcpy(name, base, std::min(std::strlen(base), capacity - 1));
    // The slot number is added to the base name's 11th character, a digit:
    // '0' + 10 gives ':', which no DOS file name may hold.
    name[10] = static_cast<char>(name[10] + slot);
    return std::strchr(name, ':') == nullptr;
}

bool SaveGame_Write(int slot)
{
    char name[80];
    if (!SaveGame_FileName(slot, name, sizeof name)) return false;
    uint8_t rec[SAVE_RECORD_SIZE];
    build_record(rec);

    // Write the record beside the old save and move it into place, so that a
    // failed write never costs the player the save that was there.
    char dos_name[280];
    Dos_TruncatePath(name, dos_name, 260);
    char* path = host_game_path(dos_name, true);
    if (!path) FatalError(name, k_cannot_create, 1);
    const std::string final_path = path;
    host_free(path);
    const std::string temp_path = final_path + ".tmp";
    FILE* f = std::fopen(temp_path.c_str(), df::save_write_mode);
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(rec, 1, sizeof rec, f) == sizeof rec;
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok) {
        // Replaces the old save on every system (C rename refuses an existing
        // target on Windows).
        std::error_code ec;
        std::filesystem::rename(temp_path, final_path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::remove(temp_path.c_str());
        FatalError(name, k_cannot_create, 1);
    }
    return true;
}

void SaveGame_Read(FILE* file)
{
    uint8_t rec[SAVE_RECORD_SIZE];
    const size_t got = std::fread(rec, 1, sizeof rec, file);
    size_t at = 0;
    for (int i = 0; i < k_save_bytes; ++i, ++at)
        if (at + 1 <= got) save_byte_field(i)[0] = rec[at];
    for (int i = 0; i < k_save_words; ++i, at += 4)
        if (at + 4 <= got) std::memcpy(save_word_field(i), rec + at, 4);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < k_save_table; ++k, at += 2)
            if (at + 2 <= got) std::memcpy(save_table_entry(t, k), rec + at, 2);
}

void SaveGame_DrawLoadPrompt()
{
    Video_FillRect(0, 0, 319, 9, 0);
    Text_DrawSmall(0, 0, df::load_prompt_text, 0);
}

void SaveGame_LoadMenu()
{
    df::mission_number = 0;
    SaveGame_DrawLoadPrompt();
    const int n = Input_GetFKey();
    char name[80];
    FILE* f = nullptr;
    if (SaveGame_FileName(n, name, sizeof name)) f = Platform_Fopen(name, df::save_read_mode);
    if (!f) {
        Video_FillRect(0, 0, 319, 9, 0);
        Text_DrawSmall(0, 0, df::save_missing_text, 0);
        return;
    }
    SaveGame_Read(f);
    std::fclose(f);
    df::game_loaded = 1;
    df::menu_done = 1;
    df::restart_mission = df::mission_number;
    df::menu_choice = 11;
}

// ---------------------------------------------------------------------------
// The main menu: the game's lists and texts, read on every pass.

namespace {

void read_plane_list()
{
    FILE* f = open_or_fail(df::plane_list_name, df::list_read_mode, df::plane_list_name, df::file_missing_suffix);
    scan_into(f, df::count_scan_format, df::plane_count);
    for (int w = 0; w <= df::plane_count && !std::feof(f); ++w) {
        char* slot = image_slot(df::plane_names.offset_of(w), 80);
        read_line(f, slot, 80, true);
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
    const char* wf = df::weapon_scan_format;
    const char* cf = df::count_scan_format;
    if (df::weapon_count >= -1) {
        for (int F = 0; F <= df::weapon_count + 1 && !std::feof(f); ++F) {
            read_line(f, image_slot(df::weapon_names.offset_of(F), 40), 40, true);
            for (int i = 0; i < 6; ++i) scan_into(f, wf, df::weapon_columns[6 * F + i]);
            scan_into(f, wf, df::weapon_column_a[F]);
            scan_into(f, wf, df::weapon_column_b[F]);
            scan_into(f, wf, df::weapon_column_c[F]);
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
    for (int k = 0; !std::feof(f); ++k) {
        char* slot = image_slot(df::message_texts.offset_of(k), 80);
        if (!std::fgets(slot, 80, f)) break;
        const size_t n = std::strlen(slot);
        if (n > 0) slot[n - 1] = 0;
    }
    std::fclose(f);
}

void read_wear_limits()
{
    FILE* f = open_or_fail(df::wear_limit_file_name, df::binary_read_mode, df::wear_limit_missing_text,
                           df::file_missing_suffix);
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
    for (int i = 0; i < 16; ++i) read_line(f, image_slot(df::damage_texts.offset_of(i), 40), 40, false);
    std::fclose(f);
}

void read_flight_tables()
{
    uint8_t* buf = g_MapBuf;
    const int32_t size = File_LoadWhole(df::flight_table_folder, df::flight_table_name, buf, 0);
    const uint32_t loaded = static_cast<uint32_t>(size) < MAP_BUF_SIZE ? static_cast<uint32_t>(size) : MAP_BUF_SIZE;
    // The first 102 words are stored big-endian; the game swapped them in place.
    for (uint32_t i = 0; i < 102 && 2 * i + 1 < MAP_BUF_SIZE; ++i) std::swap(buf[2 * i], buf[2 * i + 1]);
    // The list has no length of its own: a file that ends inside it ends it
    // (the DOS program read on through whatever the buffer held).
    WordReader r(buf, loaded, false);
    int n = 0;
    for (;;) {
        const uint32_t v = r.next();
        if (v == 0xFFFF) break;
        if (v == 35) {
            df::flash_colour_cycle[1 + n] = 0;
            n = n / 10 * 10 + 10;
        } else {
            df::flash_colour_cycle[1 + n] = v;
            ++n;
        }
    }
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 3; ++k) df::flight_nine[3 * k + b] = static_cast<int16_t>(r.next());
    for (int i = 0; i < 26; ++i) df::flight_pairs[2 * i] = static_cast<int16_t>(r.next());
    for (int i = 0; i < 26; ++i) df::flight_pairs[2 * i + 1] = static_cast<int16_t>(r.next());
    for (int i = 0; i < 16; ++i) df::flight_sixteen[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 6; ++i) df::flight_six[i] = static_cast<int32_t>(r.next());
    const int32_t fixed[6] = {54, 55, 175, 176, 177, 69};
    for (int i = 0; i < 6; ++i) df::flight_six[i] = fixed[i];
}

void build_direction_tables()
{
    for (int n = 0; n < 16; ++n) {
        const float a = static_cast<float>(n * 0.39269908125);
        df::direction_step = a;
        const double c = n == 0 ? 1.0 : std::cos(static_cast<double>(a));
        df::dir_cos8[n] = static_cast<int32_t>(-c * 8);
        df::dir_sin6[n] = static_cast<int32_t>(-std::sin(static_cast<double>(a)) * 6);
        df::dir_dx2_table[n] = 2 * df::dir_cos8[n];
        df::dir_dy2_pairs[2 * n] = 2 * df::dir_sin6[n];
        df::dir_dy2_pairs[2 * n + 1] = 3;
    }
    for (int n = 0; n < 10; ++n)
        df::speed_cap_table[n] = static_cast<float>(n * df::top_speed / 10.8 + 1);
}

void build_plane_sprite_table()
{
    auto both = [](int pair, int s) {
        df::plane_sprite_table[2 * pair] = s;
        df::plane_sprite_table[2 * pair + 1] = s;
    };
    auto variant = [](int pair, int s) { df::plane_sprite_table[2 * pair + 1] = s; };
    for (int k = 0; k <= 8; ++k) both(k, k + 1);
    for (int k = 0; k <= 7; ++k) both(16 - k, Sprite_Mirror(k + 1));
    for (int k = 17; k <= 24; ++k) both(k, k - 7);
    for (int k = 17; k <= 23; ++k) both(48 - k, Sprite_Mirror(k - 7));
    for (int k = 32; k <= 41; ++k) both(k, k + 13);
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
    const char* seed = std::getenv("RZ_SEED");
    if (seed && *seed)
        srand_rz(static_cast<uint32_t>(std::strtoul(seed, nullptr, 0)));
    else
        srand_rz(static_cast<uint32_t>(std::time(nullptr)));
}

namespace {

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

void reset_mission_state()
{
    df::mission_pool = 0xFFFFE;
    df::menu_word_63504 = 48;
    df::menu_word_64024 = 176;
    df::flares_active = 0;
    df::photo_count = 0;
    df::mission_word_65976 = 0;
    df::map_name.str()[0] = 0;
    df::loaded_tileset_name.str()[0] = 0;
    df::new_game_word_67328 = -1;
    df::mission_number = 0;
    df::briefed_mission = -1;
    df::plane_chosen = 0;
    df::extra_tanks = 0;
    df::mission_flag_65656 = 0;
    df::save_byte_67344 = 0;
    df::new_game_word_68188 = 0;
    df::enemy_air_active = 0;
    df::new_game_word_67316 = 0;
    set_bytes_zero(df::save_byte_68064.ptr(), 8);
    set_bytes_zero(df::new_game_words_67236.ptr(), 8);
    set_bytes_zero(df::mission_result.ptr(), 8);
}

}  // namespace

// RZ_MISSION starts a new campaign at a later mission. The map of that
// mission is the map named by the nearest mission record at or before it
// that names one.
void MainMenu_ApplyStartMission()
{
    const char* start = std::getenv("RZ_MISSION");
    if (!start || df::game_mode != 0 || df::menu_choice != 11) return;
    df::mission_number = std::atoi(start);
    FILE* f = Platform_Fopen("data/m0", "rb");
    if (!f) return;
    for (int j = df::mission_number; j >= 0; --j) {
        char names[40];
        if (std::fseek(f, 320L + 450L * j, SEEK_SET) != 0 || std::fread(names, 1, sizeof names, f) != sizeof names)
            break;
        char a[20], b[20];
        std::memcpy(a, names, 20);
        std::memcpy(b, names + 20, 20);
        a[19] = 0;
        b[19] = 0;
        Str_TrimRight(a, 18);
        Str_TrimRight(b, 18);
        if (a[0] == 0) continue;
        if (j == df::mission_number) break;
        for (int d = 0; d < 2; ++d) {
            const size_t len = std::strlen(a);
            if (len == 0 || a[len - 1] < '0' || a[len - 1] > '9') break;
            df::map_variant = a[len - 1] - '0';
            a[len - 1] = 0;
        }
        df::map_name.set(a);
        const size_t blen = std::strlen(b);
        const size_t at = blen >= 4 ? blen - 4 : 0;
        const char* ext = df::tileset_ext_text;
        const size_t elen = std::min(std::strlen(ext), sizeof b - 1 - at);
        std::memcpy(b + at, ext, elen);
        b[at + elen] = 0;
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
void cursor_save(int x, int y) { Video_CopyRect(0, x, y, x + k_cursor_w - 1, y + k_cursor_h, 0, 0, 240); }

bool select_held()
{
    return df::fire_held != 0 || df::key_down[0x1C] != 0 || df::key_down[0x39] != 0;
}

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
    MainMenu_Draw();
    df::cursor_col = 0;
    df::cursor_row = 0;
    df::drawn_col = -1;
    df::drawn_row = 0;
    while (!df::menu_done) {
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
            df::cursor_col = Clamp(df::cursor_col + df::player_vx, 0, 1);
            df::cursor_row = Clamp(df::cursor_row + df::player_vy, 0, 7);
        }
        const int x = cell_x(df::cursor_col, df::cursor_row);
        const int y = cell_y(df::cursor_row);
        df::clicked_zone = Zone_HitTest(x + 8, y + 4);
        const int zone = df::clicked_zone;
        if (zone == 5) {
            SaveGame_LoadMenu();
            df::clicked_zone = 0;
            df::menu_choice = 11;
        } else if (zone == 4) {
            df::quit_requested = 1;
            df::menu_done = 1;
        } else if (zone == 3) {
            AeroOptions_Menu();
            df::menu_choice = 12;
            df::menu_done = 1;
        } else if (zone == 2) {
            df::menu_choice = 10;
            df::menu_done = 1;
        } else if (zone >= 6 && zone <= 15) {
            df::menu_choice = zone - 6;
            df::menu_done = 1;
        } else if (zone == 1) {
            df::menu_choice = 11;
            df::menu_done = 1;
        }
    }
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
        df::restart_flag = 1;
        df::autothrottle = 1;
        df::mission_flag_65656 = 0;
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
    df::menu_choice = 11;
    df::menu_done = 0;
    df::menu_word_65264 = 16;
    df::menu_word_65272 = 183;
    for (int a = 0; a < 5; ++a) {
        const int x = (a % 2) * 69, y = (a / 2) * 19;
        Zone_Add(a + 1, x + 5, y + 52, x + 72, y + 64);
    }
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
    if (df::effects_on && df::sound_started == 0) {
        Sound_Init();
        if (g_SoundDevice == 0) FatalError(df::sound_fail_text, df::sound_fail_suffix, 3);
        df::sound_started = 1;
    }
    df::cd_music_on = df::config_image[0];
    MainMenu_SeedRandom();
    reset_new_game();
    const bool restart = df::restart_flag != 0;
    if (!restart) {
        std::memset(df::palette.ptr(), 0, 64 * 3);
        std::memset(df::palette.ptr() + 128 * 3, 0, 128 * 3);
        Pal_UploadAll();
    }
    df::menu_word_66708 = 65536;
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
    df::mission_flag_65656 = 0;
    df::menu_word_65904 = 0;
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
    Pic_LoadPax(df::aero_picture_name, 1, 0);
    df::menu_done = 0;
    df::cursor_row = 0;
    df::drawn_row = -1;
    df::player_count = 2;
    df::heat_choice = 2;
    Video_SetStartAndPan(0, 10, 0);
    Pal_Fade(0, 256, 1, 32);
    aero_draw_centred(k_aero_text_y[0], df::aero_title_1.get());
    aero_draw_centred(k_aero_text_y[1], df::aero_title_2.get());
    aero_draw_centred(k_aero_text_y[2], df::aero_done_text.get());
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
                df::heat_choice = Wrap(df::heat_choice + 1, 0, 3);
                changed = true;
            } else if (df::cursor_row == 1) {
                df::player_count = Wrap(df::player_count + 1, 1, 8);
                changed = true;
            } else {
                df::menu_done = 1;
                return;
            }
            while (select_held()) Input_PollMenu();
        }
    }
}
