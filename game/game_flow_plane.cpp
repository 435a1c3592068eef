// SPDX-License-Identifier: GPL-2.0-or-later
// The plane selection screen: the hangar grid of 4 x 5 aircraft a page, the
// information box, the choice and its refusals, and the set-up of the chosen
// plane (its record, sprite bank, set-up table and flight figures).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow.h"
#include "level.h"
#include "lzw.h"
#include "pic.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

uint8_t* g_HeliHD = nullptr;

namespace {

// Image words that serve this screen under the names other routines give them.

constexpr int k_planes_max = 60;        // plane_wear and its neighbours hold planes 1..60
constexpr int k_planes_per_page = 20;
constexpr int k_page_button_zone = 23;
constexpr int k_cell_highlight = 453;
constexpr int k_page_highlight = 459;
constexpr int k_mystery_plane = 519;    // the aero contest's plane drawn at random
constexpr int k_saved_area_y = 240;     // the picture under the highlight is kept below page 0

constexpr int k_record_size = 220;      // plane records
constexpr int k_flight_record_size = 300;
constexpr int k_flight_words = 121;
constexpr int k_first_signed_word = 80;
constexpr uint32_t k_bank_limit = MAP_BUF_SIZE;

constexpr int k_msg_worn_out = 72;
constexpr int k_msg_home_refused = 73;
constexpr int k_msg_refused = 74;
constexpr int k_msg_home_name = 77;
constexpr int k_msg_never_wears = 87;

bool training() { return df::game_mode == 1; }
bool aero_contest() { return df::game_mode == 3; }
bool page_mode() { return df::game_mode == 0 || df::game_mode == 2; }

int planes_offered() { return std::min<int>(df::plane_count, k_planes_max); }

// A plane number that data gives (a mission record's number, a list count):
// only 1..60 name a plane of the tables.
bool valid_plane(int n) { return n >= 1 && n <= k_planes_max; }

bool is_home_plane(int n) { return valid_plane(n) && df::plane_wear[n] == 9999; }

// The current player's entry of the contest table (8 players at most).
int32_t player_entry()
{
    const int p = df::current_player;
    return p >= 0 && p < 8 ? int32_t(df::new_game_words_50104[p]) : 0;
}

// The mission record's offered plane for aero column c (0..2).
int offered_plane(int c) { return df::default_rack_weapons[c]; }

void draw_sprite_checked(int x, int y, int number)
{
    if (number >= 1 && number < SPRITE_TAB_SIZE) Sprite_DrawNow(x, y, number);
}

// --- the grid ----------------------------------------------------------------

// One cell: the plane's sprite and, centred below it, its remaining missions
// (or the home plane's label in place of both).
void draw_cell(int c, int r, int plane, int sprite, int sprite_x)
{
    const int text_x = 71 * c + 24;  // the text's middle is at 71c + 53
    const int text_y = 32 * r + 73;
    if (!valid_plane(plane)) return;
    if (df::plane_wear[plane] == 9999) {
        Text_DrawCenteredAt(0, text_x, text_y, df::home_plane_label);
        return;
    }
    draw_sprite_checked(sprite_x, 32 * r + 57, sprite);
    const int left = df::plane_wear_limit[plane] - df::plane_wear[plane];
    char number[12];
    const char* text = left <= 0     ? df::message_texts[k_msg_worn_out]
                       : left >= 200 ? df::message_texts[k_msg_never_wears]
                                     : itoa_rz(left, number);
    Text_DrawCenteredAt(0, text_x, text_y, text);
}

void draw_grid()
{
    const int cells = training() || aero_contest() ? 4 : k_planes_per_page;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const int cell = r * 4 + c;
            Zone_Add(cell + 1, 70 * c + 4, 32 * r + 33, 70 * c + 69, 32 * r + 62);
            if (cell >= cells) continue;
            if (aero_contest()) {
                const int plane = offered_plane(c < 3 ? c : 2);
                int sprite = df::plane_sprite_base + plane - 1;
                int sprite_x = 71 * c + 35;
                if (c == 3 && player_entry() == 0 && df::mission_number > 0) {
                    sprite = k_mystery_plane;
                    sprite_x = 256;
                }
                draw_cell(c, r, plane, sprite, sprite_x);
                continue;
            }
            const int p = df::plane_page * k_planes_per_page + cell;
            if (p >= planes_offered()) continue;
            draw_cell(c, r, p + 1, df::plane_sprite_base + p, 71 * c + 35);
        }
}

void draw_page(bool first)
{
    df::picture_palette_mode = 0;
    df::page_redraw = 0;
    df::fade_target_colour = 6;
    // The page's colours, 64 to 191, fade out and in around the redraw, as
    // the weapon screen's do (the DOS call here named 64 and 128 as first
    // colour and count).
    Pal_Fade(64, 192, 0, 16);
    Pic_LoadPax(df::hangar_picture_name, 0, 0);
    df::highlight_x = -1;  // the picture under the old highlight is gone
    if (first) Pal_Fade(0, 128, 1, 32);
    Zone_Clear();
    draw_grid();
    Pal_Fade(64, 192, 1, 16);
    if (training() || aero_contest()) {
        df::info_text.str()[0] = 0;
        SelectScreen_DrawInfoBox(0);
    } else {
        Zone_Add(k_page_button_zone, 144, 192, 281, 205);
    }
}

// --- the loop ----------------------------------------------------------------

int highlight_sprite(int x, int y) { return x == 228 && y == 212 ? k_page_highlight : k_cell_highlight; }

// The highlight's box in video memory: left, top, 4-pixel groups, lines.
struct Box {
    int left, top, groups, lines;
};
Box highlight_box(int x, int y)
{
    const int s = highlight_sprite(x, y);
    const int left = x - Sprite_GetX(s);
    const int w = std::max(Sprite_GetWidth(s), 1);
    return {left, y - Sprite_GetY(s), (left + w - 1) / 4 - left / 4 + 1, Sprite_GetHeight(s)};
}

void highlight_restore()
{
    if (df::highlight_x < 0) return;
    const Box b = highlight_box(df::highlight_x, df::highlight_y);
    Video_CopyRect(0, 0, k_saved_area_y, b.groups * 4 - 1, k_saved_area_y + b.lines, 0, b.left, b.top);
    df::highlight_x = -1;
}

void highlight_draw(int x, int y)
{
    highlight_restore();
    const Box b = highlight_box(x, y);
    Video_CopyRect(0, b.left, b.top, b.left + b.groups * 4 - 1, b.top + b.lines, 0, 0, k_saved_area_y);
    Sprite_DrawNow(x, y, highlight_sprite(x, y));
    df::highlight_x = x;
    df::highlight_y = y;
}

void draw_highlight()
{
    const int x = df::cursor_col, y = df::cursor_row;
    const int zone = Zone_HitTest(x, y);
    if (zone >= 1 && zone <= k_planes_per_page)
        highlight_draw((x - 36) / 71 * 71 + 19, (y - 38) / 32 * 32 + 53);
    else if (zone == k_page_button_zone)
        highlight_draw(228, 212);
}

// The plane the information box shows: the cell under the cursor, and in the
// aero contest the plane that cell offers.
void track_plane_under_cursor()
{
    const int zone = df::clicked_zone;
    if (zone >= 1 && zone <= k_planes_per_page)
        df::plane_under_cursor = Clamp(zone + df::plane_page * k_planes_per_page, 0, 61);
    int h = df::plane_under_cursor;
    if (aero_contest()) {
        h = std::min(h, 4);
        df::aero_column = h;
        if (h >= 1 && h <= 3) {
            h = offered_plane(h - 1);
        } else if (h == 4) {
            const int m = offered_plane(2);
            const bool named = valid_plane(m) && std::strcmp(df::plane_names[m - 1], df::aero_fixed_plane_name) == 0;
            // Rand(-1) would stop the game: with no plane in the list the
            // draw is of plane 1.
            h = named || player_entry() != 0 || df::mission_number < 1 ? m
                                                                       : 1 + Rand(std::max<int>(df::plane_count - 1, 0));
            df::aero_column = 3;
        }
    }
    df::plane_under_cursor = Clamp(h, 0, k_planes_max);
}

void show_plane_under_cursor()
{
    const int h = df::plane_under_cursor;
    if (h == df::plane_last_shown || (training() && h > 4)) return;
    if (valid_plane(h)) {
        df::info_text.set(is_home_plane(h) ? df::message_texts[k_msg_home_name] : df::plane_names[h - 1]);
        SelectScreen_DrawInfoBox(0);
    }
    df::plane_last_shown = h;
}

void move_cursor()
{
    const int vx = df::player_vx, vy = df::player_vy;
    const bool short_grid = training() || aero_contest();
    if (df::clicked_zone == k_page_button_zone) {
        if (vy < 0) {
            df::cursor_row = 166;
        } else if (vy > 0) {
            if (short_grid) {
                df::cursor_row = 38;
            } else {
                df::cursor_col = 252;
                df::cursor_row = 192;
            }
        }
        return;
    }
    df::cursor_col = Clamp(df::cursor_col + 72 * vx, 38, 252);
    if (aero_contest()) return;
    int y = df::cursor_row + 32 * vy;
    if (short_grid) {
        y = Clamp(y, 38, 64);
    } else if (y < 38) {
        y = 38;
    } else if (y > 191) {
        df::cursor_col = 252;
        y = 192;
    }
    df::cursor_row = std::min(y, 256);
}

void turn_pages()
{
    if (!page_mode()) return;
    const int offered = planes_offered();
    if (df::ctl_throttle_up != 0 || (df::fire_button != 0 && df::clicked_zone == k_page_button_zone)) {
        df::page_redraw = 1;
        df::plane_page = (df::plane_page + 1) * k_planes_per_page < offered ? df::plane_page + 1 : 0;
        while (df::fire_button != 0) Input_PollMenu();
    }
    if (df::ctl_throttle_down != 0) {
        df::plane_page = df::plane_page > 0 ? df::plane_page - 1 : (offered - 1) / k_planes_per_page;
        df::page_redraw = 1;
        while (df::ctl_throttle_down != 0) Input_PollMenu();
    }
}

// Returns true when a plane was taken.
bool try_choice()
{
    const int zone = df::clicked_zone;
    const bool on_cell = zone >= 1 && zone <= k_planes_per_page;
    int h = df::plane_under_cursor;
    if (on_cell) h = Clamp(zone + df::plane_page * k_planes_per_page, 0, 61);
    if (aero_contest() && on_cell) {
        df::aero_column = std::min(h, 3);
        // The fourth cell takes the third plane: a plane drawn at random for
        // the box is never the one flown.
        if (h >= 1) h = offered_plane(df::aero_column - 1);
    }
    if (df::abduction >= 64) {
        // The aircraft was taken by the alien craft: the pilot gets the home
        // plane, whatever its wear.
        h = df::home_plane + 1;
        df::plane_forced = 1;
    } else {
        const bool on_h = on_cell && (aero_contest() || zone + df::plane_page * k_planes_per_page == h);
        if (df::fire_button == 0 || h < 1 || !on_h) return false;
    }
    // Plane numbers from the list's count, a mission record or the home
    // plane's index stay within the plane tables.
    const int chosen = std::min<int>(h, wrap32(int64_t{df::plane_count} + 1));
    if (!valid_plane(chosen)) {
        if (!df::plane_forced) return false;
        df::selected_plane = Clamp(chosen, 1, k_planes_max);
    } else {
        df::selected_plane = chosen;
    }
    PlaneRecord_Load();
    const int n = df::selected_plane;
    if (!df::plane_forced && (df::plane_wear[n] >= df::plane_wear_limit[n] || (training() && n > 4))) {
        df::info_text.set(df::message_texts[is_home_plane(n) ? k_msg_home_refused : k_msg_refused]);
        SelectScreen_DrawInfoBox(0);
        df::selected_plane = 0;
        return false;
    }
    df::page_redraw = 1;
    if (df::abduction >= 64) df::abduction = -1;
    df::info_text.set(df::plane_description);
    SelectScreen_DrawInfoBox(0);
    return true;
}

void set_up_chosen_plane()
{
    if (df::plane_select_done == 0) df::plane_select_done = 1;
    df::setup_plane = df::selected_plane;
    df::start_height_offset = 0;
    Plane_SetupSprites();
    df::glider = 0;
    df::prop_toggle = 0;
    df::menu_word_68088 = df::selected_plane;
    Plane_ApplyFlightData();
    if (df::engine_type != df::game_word_67304)
        df::engine_type_base = df::engine_type % 10 == 3 ? df::engine_type - 3 : int32_t(df::engine_type);
    df::engine_restart = 1;
    df::menu_word_64024 = 176;
    df::select_word_65872 = 1;
    df::fog_pending = 0;
    df::night_start_pending = 1;
    if (df::abduction == 64) df::abduction = -1;
}

// --- flight data -------------------------------------------------------------

// Words copied as they are: word number and the field it fills.
struct WordField {
    int word;
    uint32_t offset;
};
constexpr WordField k_plain_words[] = {
    {62, df::gear_silent.offset},       {63, df::prop_animated.offset},     {64, df::event_sfx_rarity.offset},
    {65, df::kind10_limit.offset},      {66, df::twin_engines.offset},      {67, df::tow_available.offset},
    {68, df::tracer_extra.offset},      {69, df::tracer_offset_b.offset},   {70, df::tracer_spread.offset},
    {71, df::tracer_offset_a.offset},   {72, df::gun_accuracy.offset},      {73, df::brake_power.offset},
    {74, df::runway_low_extra.offset},  {75, df::flight_word_65436.offset}, {76, df::winch_fitted.offset},
    {77, df::difficulty.offset},        {78, df::beat_rate.offset},         {82, df::top_speed.offset},
    {84, df::climb_accel.offset},       {85, df::handling.offset},          {88, df::turn_step.offset},
    {89, df::fixed_gear.offset},        {90, df::gear_down.offset},         {91, df::helicopter.offset},
    {92, df::flame_row.offset},         {93, df::aircraft_kind.offset},     {95, df::has_afterburner.offset},
    {96, df::reverse_state.offset},     {97, df::nozzle_offset.offset},     {98, df::flame_length.offset},
    {99, df::flame_length_b.offset},    {100, df::gear_height.offset},      {101, df::rack_slots.offset},
    {102, df::rack_slots.offset + 4}, {103, df::spare_lift.offset},       {104, df::rack_max_weight.offset},
    {105, df::rack_max_weight.offset + 4}, {106, df::fuel_base.offset},   {107, df::extra_tank_fuel.offset},
    {108, df::armour.offset},           {109, df::probe_x.offset},          {110, df::probe_y.offset},
    {111, df::engine_type.offset},      {112, df::base_gun_rounds.offset},  {113, df::ground_attitude.offset},
    {114, df::runway_high_extra.offset}, {115, df::afterburner_boost.offset}, {116, df::hook_fitted.offset},
    {117, df::hook_y.offset},           {118, df::stall_nose_drop.offset},  {119, df::crash_blast.offset},
    {120, df::enemy_chase.offset},
};

float hundredths(int32_t word) { return static_cast<float>(word) / 100.0f; }

void load_flight_data(int plane)
{
    if (!valid_plane(plane) || !g_MiscZData) return;
    const int64_t at = int64_t(plane - 1) * k_flight_record_size;
    // A record the file does not hold in full keeps the words it lacks.
    for (int i = 0; i < k_flight_words; ++i) {
        const int64_t b = at + 2 * i;
        if (b + 2 > g_MiscZDataSize) break;
        const uint16_t w = static_cast<uint16_t>(g_MiscZData[b] << 8 | g_MiscZData[b + 1]);
        df::plane_flight_data[i] = i >= k_first_signed_word ? int32_t(int16_t(w)) : int32_t(w);
    }
}

void load_setup_table()
{
    const std::string path = std::string(df::plane_folder.c_str()) + df::text_work.c_str() + df::plane_setup_ext.c_str();
    FILE* f = Platform_Fopen(path.c_str(), df::mission_file_mode);
    if (!f) return;
    if (!g_HeliHD) {
        g_HeliHD = static_cast<uint8_t*>(std::calloc(HELI_HD_SIZE, 1));
        if (!g_HeliHD) FatalError(path.c_str(), ": out of memory", 6);
    }
    // Mended: the DOS program read over the last plane's table, so a short
    // file left that plane's words after its own. The words a file lacks are 0.
    std::memset(g_HeliHD, 0, HELI_HD_READ);
    (void)std::fread(g_HeliHD, 1, HELI_HD_READ, f);
    for (int i = 0; i < HELI_HD_READ; i += 4) {
        std::swap(g_HeliHD[i], g_HeliHD[i + 3]);
        std::swap(g_HeliHD[i + 1], g_HeliHD[i + 2]);
    }
    std::fclose(f);
}

}  // namespace

// --- interfaces ----------------------------------------------------------------

void Text_DrawCenteredAt(int colour, int x, int y, const char* text)
{
    // The small font always inks in colour 255 (254 at night); the colour
    // the callers name is not the ink.
    (void)colour;
    Text_DrawSmall(x + 29 - Text_WidthSmall(text) / 2, y, text, 0);
}

void SelectScreen_LoadBg(int flag)
{
    df::picture_palette_mode = 1;
    Pic_LoadPax(flag ? df::weapon_picture_name : df::hangar_picture_name, 0, 0);
    df::fog_pending = 0;
    df::menu_word_63504 = 48;
    df::plane_page = 0;
    df::menu_word_64024 = (df::game_word_66312 + 4) * 64;
}

void SelectScreen_DrawInfoBox(int flag)
{
    const bool aero = aero_contest();
    df::briefing_row = 3;
    if (aero || flag)
        Video_FillRect(83, 23, 295, 51, 0);
    else
        Video_FillRect(19, 23, 299, 51, 0);
    if (aero) {
        df::file_name_work.set(df::aero_player_label);
        char* label = df::file_name_work.str();
        if (std::strlen(label) >= 8) label[7] = static_cast<char>(label[7] + df::current_player);
        Text_DrawBig(20, 34, label, 0);
    }
    const int x = aero ? 90 : flag ? 83 : 19;
    const int width = df::info_width;
    std::string rest = df::info_text.get();
    while (!rest.empty()) {
        const int fit = Text_FitWidth(rest.c_str(), width - 6);
        size_t take = rest.size();
        if (fit >= 1 && Text_WidthSmall(rest.c_str()) >= width - 5) take = std::min(rest.size(), size_t(fit) + 1);
        Text_DrawSmall(x, 6 * df::briefing_row + 7, rest.substr(0, take).c_str(), 0);
        rest.erase(0, take);
        ++df::briefing_row;
    }
    df::info_text.str()[0] = 0;
}

void PlaneRecord_Load()
{
    df::plane_record_name.str()[0] = 0;
    df::plane_record_bank.str()[0] = 0;
    df::plane_description.str()[0] = 0;
    const int n = df::selected_plane;
    const int64_t at = int64_t(n - 1) * k_record_size;
    // A plane past the end of the record file gets empty strings.
    if (n < 1 || !g_MiscData || at + 160 > g_MiscDataSize) return;
    const uint8_t* rec = g_MiscData + at;
    auto copy = [](char* to, const uint8_t* from, size_t n_bytes) {
        std::memcpy(to, from, n_bytes);
        to[n_bytes] = 0;
    };
    copy(df::plane_record_name.str(), rec, 20);
    copy(df::plane_record_bank.str(), rec + 20, 20);
    copy(df::plane_description.str(), rec + 40, 120);
}

void Plane_LoadSpx()
{
    char* name = df::text_work.str();
    const size_t len = std::strlen(name);
    const size_t at = len >= 4 ? len - 4 : 0;
    const std::string ext = df::plane_bank_ext.get();
    const size_t n = std::min(ext.size(), df::text_work.capacity - 1 - at);
    std::memcpy(name + at, ext.data(), n);
    name[at + n] = 0;
    const int32_t packed = File_LoadWhole(df::plane_folder, name, g_PackBuf, 0);
    const uint32_t size = packed >= 4 ? LZW_PackedSize(g_PackBuf) : 0;
    df::briefing_row = static_cast<int32_t>(size);
    if (size > k_bank_limit) FatalError(name, ": bank larger than g_MapBuf (the original would overwrite memory)", 6);
    LZW_Unpack(g_PackBuf, static_cast<uint32_t>(packed), g_MapBuf);
}

void Plane_ReplaceSprite()
{
    Sprites_ReplaceFromBank(df::replace_sprite_number, df::loop_index, g_MapBuf, static_cast<uint32_t>(df::briefing_row));
}

void Plane_SetupSprites()
{
    load_flight_data(df::setup_plane);
    df::name_work.set(df::plane_record_bank);
    char trimmed[20] = {};
    std::memcpy(trimmed, df::plane_record_bank.c_str(), std::strlen(df::plane_record_bank.c_str()));
    Str_TrimRight(trimmed, 18);
    df::text_work.set(trimmed);
    load_setup_table();
    Plane_LoadSpx();
    const int n = Sprites_CountInBank(g_MapBuf, static_cast<uint32_t>(df::briefing_row));
    // Sprites past the sprite table take no picture: the walk stops there.
    const int last = std::min(n, SPRITE_TAB_SIZE - 1);
    for (df::loop_index = 1; df::loop_index <= last; ++df::loop_index) {
        df::replace_sprite_number = df::loop_index;
        Plane_ReplaceSprite();
    }
}

void Plane_ApplyFlightData()
{
    auto word = [](int i) { return int32_t(df::plane_flight_data[i]); };
    for (const WordField& f : k_plain_words) dseg_set_i32(f.offset, word(f.word));
    df::flame_gun = word(79) == 255 ? 0 : word(79);
    df::seat_power = word(87) > 10 ? -1 : word(87);
    df::gun_barrels = word(94) / 10;
    df::gun_power_bonus = word(94) % 10;
    // Without thrust the aircraft is a glider: slower to stall, less drag.
    const bool unpowered = word(83) == 0;
    df::stall_speed = unpowered ? hundredths(word(80)) / 100.0f : hundredths(word(80));
    df::airframe_drag = unpowered ? hundredths(word(81)) / 5.0f : hundredths(word(81));
    df::thrust = hundredths(word(83));
    if (unpowered) df::glider = 1;
    df::cruise_speed = hundredths(word(86));
}

void PlaneSelect_Screen()
{
    if (df::cd_music_on) CD_Stop();
    df::plane_forced = 0;
    df::select_screen_text.str()[0] = 0;
    SelectScreen_LoadBg(0);
    df::select_word_65728 = aero_contest() ? 86 : 6;
    df::info_width = aero_contest() ? 196 : 276;
    ++df::plane_screen_count;
    df::cursor_col = 36;
    df::cursor_row = 38;
    df::ground_attitude = 0;
    df::runway_high_extra = 0;
    df::plane_last_shown = 0;
    df::selected_plane = 0;
    df::planes_per_page = k_planes_per_page;
    Video_SetStartAndPan(0, 0, 0);
    Pal_UploadAll();

    draw_page(true);
    for (;;) {
        draw_highlight();
        track_plane_under_cursor();
        show_plane_under_cursor();
        Input_PollMenu();
        move_cursor();
        df::clicked_zone = Zone_HitTest(df::cursor_col, df::cursor_row);
        turn_pages();
        if (try_choice()) break;
        if (df::page_redraw) draw_page(false);
    }
    // Mended: the hangar's fades go to colour 6; left so, every later fade
    // (the briefing's, the end screens') would end on that colour, not black.
    df::fade_target_colour = 0;
    // Mended: the hangar's pages load their picture without its palette and
    // the DOS program left it so, so every later picture (the end screens,
    // the menu, the story and the briefing) came up without its colours,
    // black on a newcomer's screen. The screens after the hangar load their
    // palettes again.
    df::picture_palette_mode = 1;
    set_up_chosen_plane();
}
