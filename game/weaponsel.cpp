// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon screen (rearming at the base): the grid of the stores, the two
// racks, picks that alternate between the racks, page turning, and the two
// ways out. Loads shown here are previews; the stores are debited only by
// Mission_ResetState when the screen is left.
#include "weaponsel.h"

#include <algorithm>
#include <string>

#include "dseg_fields.h"
#include "game_flow.h"
#include "pic.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

namespace {

// Image words that serve this screen under the names other routines give them.

constexpr int k_pages = 4;
constexpr int k_page_zone = 23;
constexpr int k_done_zone = 24;
constexpr int k_give_back_zone = 25;
constexpr int k_cell_highlight = 453;
constexpr int k_button_highlight = 459;
constexpr int k_rack_pointer = 157;
constexpr int k_msg_stock_tail = 75;
constexpr int k_msg_rack_empty = 76;
constexpr int k_scan_enter = 28;
constexpr int k_scan_space = 57;

// Off-screen copies below the two pages' visible lines: the rack strips and
// the picture under the highlight.
constexpr int k_strip_x1 = 16, k_strip_x2 = 100;
constexpr int k_strip_top[2] = {181, 213};
constexpr int k_strip_lines = 20;
constexpr int k_strip_save_y[2] = {400, 424};
constexpr int k_highlight_save_y = 448;

// Weapon record numbers come from the image (the racks, the list's count):
// only 0..59 index the weapon tables.
bool valid_weapon(int w) { return w >= 0 && w < WEAPONSEL_WEAPONS; }

void draw_sprite_checked(int x, int y, int number)
{
    if (number >= 1 && number < SPRITE_TAB_SIZE) Sprite_DrawNow(x, y, number);
}

bool select_held() { return df::fire_held != 0 || df::key_down[k_scan_enter] || df::key_down[k_scan_space]; }

// The last weapon the list offers: past min(weapon_count, 59) the cells are empty.
int last_offered() { return std::min<int>(df::weapon_count, WEAPONSEL_WEAPONS - 1); }

bool weapon_shown(int w) { return w >= 0 && w <= last_offered() && df::weapon_icon[w] >= 2; }

// Load of rack r's weapon w from the stores, as far as the plane lifts it;
// `extra` items are already on the other rack and count as available.
int preview_load(int r, int w, int extra)
{
    if (df::spare_lift < df::weapon_weight[w]) return 0;
    const int u = df::weapon_units[w];
    const int available = std::max(0, df::weapon_stock[w] + extra);
    return std::min(rack_capacity(r, u), available * u);
}

// --- drawing -------------------------------------------------------------------

void draw_cell(int c, int r, int w)
{
    if (!weapon_shown(w)) {
        Text_DrawCenteredAt(0, 71 * c + 21, 32 * r + 73, df::weapon_empty_cell_text);
        return;
    }
    if (df::weapon_stock[w] > 0) draw_sprite_checked(71 * c + 36, 32 * r + 61, df::weapon_icon[w]);
    const std::string name = std::string(df::weapon_names[w]).substr(0, 10);
    Text_DrawCenteredAt(0, 71 * c + 21, 32 * r + (r == 0 ? 73 : 74), name.c_str());
}

void draw_page()
{
    for (int r = 0; r < 2; ++r)
        Video_CopyRect(0, k_strip_x1, k_strip_top[r], k_strip_x2, k_strip_top[r] + k_strip_lines - 1, 0, k_strip_x1,
                       k_strip_save_y[r]);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) draw_cell(c, r, df::plane_page * WEAPONSEL_PER_PAGE + 4 * r + c);
    Pal_Fade(64, 192, 1, 16);
    Zone_Clear();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) Zone_Add(4 * r + c + 1, c, r, c, r);
    Zone_Add(k_page_zone, 0, 4, 3, 4);
    Zone_Add(k_give_back_zone, 0, 5, 2, 5);
    Zone_Add(k_done_zone, 3, 5, 3, 5);
    df::select_word_66620 = 3;
    WeaponSelect_DrawCounts();
    df::planes_per_page = WEAPONSEL_PER_PAGE;
}

// The highlight's sprite box, 4-pixel aligned as video memory is copied.
struct Highlight {
    int x = 0, y = 0, sprite = 0;
    int left() const { return (x - Sprite_GetX(sprite)) & ~3; }
    int right() const { return ((x - Sprite_GetX(sprite) + std::max(Sprite_GetWidth(sprite), 1) - 1) | 3); }
    int top() const { return y - Sprite_GetY(sprite); }
    int bottom() const { return top() + Sprite_GetHeight(sprite); }
};

Highlight highlight_at_cursor()
{
    const int zone = Zone_HitTest(df::cursor_col, df::cursor_row);
    if (zone >= 1 && zone <= WEAPONSEL_PER_PAGE) {
        const int col = df::cursor_col, row = df::cursor_row;
        return {71 * col + 17, 33 * row + 52 + (row == 0) - (row == 3), k_cell_highlight};
    }
    // The buttons put the cursor on their own cell.
    struct Button {
        int zone, col, row, x, y;
    };
    static constexpr Button k_buttons[] = {
        {k_page_zone, 3, 4, 226, 183}, {k_give_back_zone, 2, 5, 156, 226}, {k_done_zone, 3, 5, 226, 226}};
    for (const Button& b : k_buttons)
        if (zone == b.zone) {
            df::cursor_col = b.col;
            df::cursor_row = b.row;
            return {b.x, b.y, k_button_highlight};
        }
    return {};
}

void draw_racks()
{
    for (int r = 0; r < 2; ++r) {
        Video_CopyRect(0, k_strip_x1, k_strip_save_y[r], k_strip_x2, k_strip_save_y[r] + k_strip_lines - 1, 0,
                       k_strip_x1, k_strip_top[r]);
        const int w = df::rack_weapon[r];
        if (df::rack_load[r] > 0 && valid_weapon(w)) draw_sprite_checked(38, 190 + 32 * r, df::weapon_icon[w]);
    }
    const int side = df::fire_side == 1 ? 1 : 0;
    Sprite_DrawNow(72, 190 + 32 * side, k_rack_pointer);
}

void move_cursor()
{
    df::cursor_col = Clamp(df::cursor_col + df::player_vx, 0, 3);
    df::cursor_row = Clamp(df::cursor_row + df::player_vy, 0, 5);
    // Weapons 60..63 are never offered: the last page's fourth row is stepped over.
    if (df::plane_page == k_pages - 1 && df::cursor_row == 3) df::cursor_row = 3 + df::player_vy;
}

void pick_weapon(int zone)
{
    if (df::ctl_rack_left) df::fire_side = 0;
    if (df::ctl_rack_right) df::fire_side = 1;
    const int side = df::fire_side == 1 ? 1 : 0;
    const int v = zone + df::plane_page * WEAPONSEL_PER_PAGE;
    // Mended: a cell past the list's count is drawn empty and takes no pick, whatever
    // its icon word says (the DOS program took the list's last record there,
    // or a record outside the tables when the count was out of range).
    if (!weapon_shown(v - 1)) return;
    const int w = v - 1;
    df::rack_weapon[side] = w;
    const int other = 1 - side;
    int extra = 0;
    if (df::rack_weapon[other] == w)
        extra = idiv_rz(df::rack_load[other], df::weapon_units[w], "WeaponSelect_Screen");
    df::rack_load[side] = preview_load(side, w, extra);
    df::info_weapon = w;
    df::fire_side = side;
    WeaponSelect_DrawInfo();
    df::fire_side = 1 - side;
    WeaponSelect_DrawCounts();
}

void wait_release(bool (*held)())
{
    while (held()) Input_PollMenu();
}

bool prev_held() { return df::ctl_throttle_down != 0; }
bool next_held() { return df::ctl_throttle_up != 0; }

void handle_press()
{
    const int zone = Zone_HitTest(df::cursor_col, df::cursor_row);
    df::clicked_zone = zone;
    const bool select = select_held();
    if (zone >= 1 && zone <= WEAPONSEL_PER_PAGE && select) pick_weapon(zone);
    if (prev_held()) {
        df::page_redraw = 1;
        df::plane_page = df::plane_page > 0 ? df::plane_page - 1 : k_pages - 1;
        wait_release(prev_held);
        df::cursor_col = 3;
        df::cursor_row = 4;
    } else if (zone == k_page_zone || next_held()) {
        df::page_redraw = 1;
        df::plane_page = WEAPONSEL_PER_PAGE * (df::plane_page + 1) >= WEAPONSEL_WEAPONS ? 0 : df::plane_page + 1;
        wait_release(next_held);
        df::cursor_col = 3;
        df::cursor_row = 4;
    } else if (zone == k_done_zone && select) {
        df::menu_done = 1;
        df::page_redraw = 1;
    } else if (zone == k_give_back_zone && select) {
        df::plane_chosen = 0;
        df::menu_done = 1;
        df::page_redraw = 1;
    }
    wait_release(select_held);
}

void enter_screen()
{
    if (df::cd_music_on) CD_Stop();
    df::taxi_down_frames = 0;
    Sound_StopAll();
    for (int i = 0; i < 4; ++i) df::setup_bytes_66808[i] = 0;
    // What the last visit loaded goes back to the stores before any preview.
    // A rack word outside the weapon tables (a mission record's number) holds
    // nothing: it would index other fields of the image.
    for (int r = 0; r < 2; ++r)
        if (!valid_weapon(df::rack_weapon[r])) {
            df::rack_weapon[r] = 0;
            df::rack_load[r] = 0;
        }
    Weapons_ReturnUnused();
    df::hits_taken = 0;
    df::fog_pending = 1;
    Pal_Fade(0, 256, 0, 32);

    df::plane_chosen = 1;
    SelectScreen_LoadBg(1);
    Video_SetStartAndPan(0, 20, 0);
    Video_SetSplitLine(400);
    df::flares_left = 8;
    df::service_done = 1;
    df::fuel_capacity = df::fuel_base;
    df::fire_side = 0;
    df::rack_lift_figure = (df::rack_max_weight[0] + df::rack_max_weight[1]) * 2 / 3;

    for (int r = 0; r < 2; ++r) {
        const int w = df::rack_weapon[r];
        if (!valid_weapon(w)) continue;
        const int load = preview_load(r, w, 0);
        df::rack_load[r] = load;
        if (df::spare_lift >= df::weapon_weight[w]) df::rack_load_taken = load;
    }

    df::fire_side = 0;
    df::select_word_65728 = 75;
    df::info_width = 206;
    df::cursor_col = 0;
    df::cursor_row = 0;
    df::player_vx = 0;
    df::player_vy = 0;
    df::menu_done = 0;
    df::page_redraw = 0;
    Pal_Fade(0, 128, 1, 32);
    Pal_UploadAll();
}

}  // namespace

int rack_capacity(int rack, int units)
{
    if (rack < 0 || rack > 1) return 0;
    const int w = df::rack_weapon[rack];
    if (!valid_weapon(w)) return 0;
    const char* place = "WeaponSelect_Screen";
    const int e = df::weapon_weight[w];
    const int slots = df::rack_slots[rack];
    const int by_slots = units * df::weapon_per_slot[w] * slots;
    const int by_weight =
        std::min(idiv_rz(slots * df::spare_lift, e, place), idiv_rz(df::rack_max_weight[rack], e, place));
    return std::min(by_slots, units * by_weight);
}

void WeaponSelect_DrawCounts()
{
    const char* place = "WeaponSelect_DrawCounts";
    for (int r = 0; r < 2; ++r) {
        const int w = df::rack_weapon[r];
        int count = 0, weight = 0;
        if (valid_weapon(w)) {
            const int u = df::weapon_units[w];
            count = idiv_rz(df::rack_load[r], u, place);
            weight = idiv_rz(df::weapon_weight[w] * df::rack_load[r], u, place);
        }
        Text_DrawNumber(109, 186 + 31 * r, count, 4);
        Text_DrawNumber(116, 200 + 31 * r, weight, 5);
    }
}

void WeaponSelect_DrawInfo()
{
    const int w = df::info_weapon;
    if (!valid_weapon(w)) return;
    const int stock = df::weapon_stock[w];
    std::string text = df::weapon_descriptions[w];
    text += df::weapon_stock_label.c_str();
    text += std::to_string(stock);
    text += df::message_texts[k_msg_stock_tail];
    const int side = df::fire_side == 1 ? 1 : 0;
    if (df::rack_load[side] == 0 && stock > 0) text += df::message_texts[k_msg_rack_empty];
    df::info_text.set(text.c_str());
    // Kept: the line counter set to 0 here is set to 3 by the box routine
    // at once, so the lines start at y 25, inside the box cleared at 23..51
    // (at y 7 they would stand over the picture above it).
    df::briefing_row = 0;
    SelectScreen_DrawInfoBox(0);
}

void WeaponSelect_Screen()
{
    enter_screen();
    for (;;) {
        draw_page();
        while (!df::page_redraw) {
            const Highlight h = highlight_at_cursor();
            if (h.sprite)
                Video_CopyRect(0, h.left(), h.top(), h.right(), h.bottom(), 0, 0, k_highlight_save_y);
            if (h.sprite) Sprite_DrawNow(h.x, h.y, h.sprite);
            draw_racks();
            Input_PollMenu();
            if (h.sprite)
                Video_CopyRect(0, 0, k_highlight_save_y, h.right() - h.left(), k_highlight_save_y + h.bottom() - h.top(),
                               0, h.left(), h.top());
            move_cursor();
            if (df::fire_button || prev_held() || next_held() || select_held()) handle_press();
        }
        if (df::menu_done) break;
        df::page_redraw = 0;
        Pal_Fade(64, 192, 0, 16);
        df::picture_palette_mode = 0;
        Pic_LoadPax(df::weapon_page_picture_name, 0, 0);
        df::picture_palette_mode = 1;
    }
    Mission_ResetState();
    df::fog_pending = 0;
    Pal_Fade(0, 256, 0, 32);
    df::menu_word_64024 = 176;
    df::night_start_pending = 1;
}
