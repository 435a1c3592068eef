// SPDX-License-Identifier: GPL-2.0-or-later
// The instrument panel and its radar.
#include "hud.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "level.h"
#include "platform.h"
#include "video.h"

namespace {

// Horizontal origin that Hud_DrawRadarLine adds to its scaled columns and to px, so brackets and
// feet share one scale.
constexpr int k_radar_x = 221;      // left edge of the radar's 62 pixels
constexpr int k_radar_line_y = 30;  // the line the brackets hang from
constexpr int k_lives_sprite = 507;

// The map's skyline: the highest ground of each of the 62 radar columns.
void draw_silhouette()
{
    const int width = df::map_width;
    int group = 0;
    int top = 25;
    for (int column = 0; column < width; ++column) {
        // Maps a map column to its radar column. With 124 map columns, columns 0 and 1 fall into
        // group 0 and columns 2 and 3 into group 1.
        const int c = idiv_rz(column * 62, width, "Hud_DrawPanel");
        // A new group means the previous one is complete, so its line is drawn now and the minimum
        // starts again at 25.
        if (c != group) {
            Video_DrawLine(220 + group, top + 17, 220 + group, 29, 22);
            group = c;
            top = 25;
        }
        // A smaller value is higher ground, so the minimum keeps the peak. A ground byte of 32
        // gives 32 * 13 / 64 = 6, and the line then runs from y 23 down to 29.
        top = std::min(top, Byte_Get(g_MapVal, int(MAP_VAL_GROUND_FIRST) + column) * 13 / 64);
    }
    // No later column closes the last group, so it is drawn here. An empty map has no group to
    // draw.
    if (width > 0) Video_DrawLine(220 + group, top + 17, 220 + group, 29, 22);
}

// A word of 0 means there is nothing to mark. Single points pass the same column twice, which
// gives the bracket a foot of one pixel; the pair in words 3 and 4 shrinks to its first column
// while df::agent_drop_active is set.
void draw_markers()
{
    Hud_DrawRadarLine(58, 40, df::base_left_x / 16, df::base_right_x / 16, 1);
    const int walker = df::mission_words[14];
    if (walker != 0 && df::mission_words[24] < 500) Hud_DrawRadarLine(3, 45, walker, walker, 3);
    const int photo = df::mission_words[1];
    if (photo != 0) Hud_DrawRadarLine(3, 45, photo, photo, 3);
    const int first = df::mission_words[3];
    const int last = df::mission_words[4];
    if (first != 0 && first < 5000 && last != 0)
        Hud_DrawRadarLine(3, 45, first, df::agent_drop_active ? first : last, 3);
    const int marker = df::mission_words[10];
    if (marker != 0) Hud_DrawRadarLine(3, 45, marker, marker, 3);
}

}  // namespace

void Hud_DrawRadarLine(int px, int py, int left_col, int right_col, int colour)
{
    // 992 is 62 * 16, which cancels the 16 in map_width_px. On a map 248 columns wide (3968
    // pixels), column 124 gives 124 * 992 / 3968 = 31, so x is 252. The caller must have
    // map_width_px set and not zero.
    const int left = idiv_rz(left_col * 992, df::map_width_px, "Hud_DrawRadarLine") + k_radar_x;
    const int right = idiv_rz(right_col * 992, df::map_width_px, "Hud_DrawRadarLine") + k_radar_x;
    const int mid = (left + right) / 2;
    Video_DrawLine(px + k_radar_x, 49, px + k_radar_x, py, colour);
    Video_DrawLine(px + k_radar_x, py, mid, py, colour);
    Video_DrawLine(mid, py, mid, k_radar_line_y, colour);
    Video_DrawLine(left, k_radar_line_y, right, k_radar_line_y, colour);
}

void Hud_DrawPanel()
{
    // Set first, because draw_markers and the later radar updates divide by it.
    df::map_width_px = 16 * df::map_width;
    // The picture goes down before the icons, lamps, skyline and numbers, which are drawn over it.
    Pic_LoadHudPanel(df::hud_panel_name);
    if (df::rack_load[0] > 0) Sprite_DrawNow(94, 22, df::weapon_icon[df::rack_weapon[0]]);
    if (df::rack_load[1] > 0) Sprite_DrawNow(94, 42, df::weapon_icon[df::rack_weapon[1]]);
    const int life_h = Sprite_GetHeight(k_lives_sprite);
    // At most ten icons, stacked downwards by the sprite's height; twelve lives still show ten.
    for (int k = 0; k < df::lives && k <= 9; ++k) Sprite_DrawNow(290, 10 + k * life_h, k_lives_sprite);
    Hud_DrawLamps();
    draw_silhouette();
    // The lamps have just been drawn, so the next Hud_UpdateRadar need not repeat them.
    df::lamps_dirty = 0;
    if (df::game_mode != 3) {
        Text_DrawNumber(84, 32, df::rack_load[0], 3);
        Text_DrawNumber(84, 50, df::rack_load[1], 3);
        Text_DrawNumber(84, 11, df::gun_ammo, 4);
    }
    // The markers must be in place before the radar is copied below. Each restore from that copy
    // then removes the moving dots but keeps skyline and brackets.
    draw_markers();

    // The -1 values differ from any count, score or radar column of zero or more, so the first
    // Hud_UpdateRadar sees a change and draws.
    df::radar_own_prev_x = -1;
    df::speed_bar_drawn = -1;
    df::prev_ground_state = 1;
    df::ground_state = 1;
    df::fuel_drawn = -1;
    df::kills_drawn = -1;
    df::score_drawn = -1;
    if (df::radar_base_pending == 1) {
        df::radar_seen_left = idiv_rz(df::base_left_x * 992, df::map_width_px, "Hud_DrawPanel");
        df::radar_seen_right = idiv_rz(df::base_right_x * 992, df::map_width_px, "Hud_DrawPanel");
        Video_FillRect(0, 64, 126, 89, 0);
        df::radar_base_pending = 0;
    }
    // Clean copies of the radar and the altimeter, put back before each update.
    Video_CopyRect(0, 220, 5, 282, 30, 0, HUD_RADAR_COPY_X, HUD_COPY_Y);
    Video_CopyRect(0, 149, 20, 159, 55, 0, HUD_ALTIMETER_COPY_X, HUD_COPY_Y);
    // A game mode above 0 opens the seen range to the full radar, replacing whatever the block
    // above stored. In other modes the range grows as the player's dot moves.
    if (df::game_mode > 0) {
        df::radar_seen_left = 0;
        df::radar_seen_right = 62;
    }
    Pal_Fade(0, 256, 1, 32);
    Video_SetLineColor(1);
}

// ---------------------------------------------------------------------------
// HUD messages and the briefing overlay. Kept: the small font inks its own colour
// (255, or 254 at night): the DOS program asked for colour 1, which the font
// routine never used.

namespace {

constexpr int k_briefing_buffer = 520;
constexpr int k_briefing_width = 160;
constexpr int k_vehicle_slots = 24;   // vehicle_sprite_ids

// Closes the gap by moving each later text and its timer down one slot, which keeps the queue's
// order. With three texts and i = 0, slots 1 and 2 move to 0 and 1 and the count becomes 2. The
// index must be below the count.
void remove_message(int i)
{
    const int n = df::message_count;
    for (int k = i; k + 1 < n; ++k) {
        std::memcpy(df::hud_message_texts.slot(k), df::hud_message_texts.slot(k + 1), HUD_MESSAGE_SIZE);
        df::message_timers[k] = df::message_timers[k + 1];
    }
    df::message_count = n - 1;
}

}  // namespace

void Hud_PushMessage(const char* text)
{
    const int n = df::message_count;
    if (n < 0 || n >= HUD_MESSAGE_SLOTS) return;
    char* slot = df::hud_message_texts.slot(n);
    // strncpy writes no terminator when the text has 99 characters or more, so the last byte is
    // set by hand.
    std::strncpy(slot, text, HUD_MESSAGE_SIZE - 1);
    slot[HUD_MESSAGE_SIZE - 1] = 0;
    df::message_timers[n] = HUD_MESSAGE_FRAMES;
    df::message_count = n + 1;
}

void Hud_DrawMessages()
{
    int line = 0;
    df::loop_index = 0;
    // The count is read again on each pass because remove_message lowers it inside the loop.
    while (df::loop_index < df::message_count && df::loop_index < HUD_MESSAGE_SLOTS) {
        const int i = df::loop_index;
        df::hud_text_buffer.set(df::hud_message_texts[i]);
        const int x = df::scroll_x + 160 - Text_WidthSmall(df::hud_text_buffer) / 2;
        Text_DrawSmall(x, df::scroll_y + 46 + 8 * line, df::hud_text_buffer, 1);
        ++line;
        // The text is drawn before its timer is tested, so one queued with 40 is shown in 40
        // calls, the last with the timer at 1.
        const int timer = df::message_timers[i];
        df::message_timers[i] = timer - 1;
        // An expired text goes at once; the next one moves into its place
        // and is drawn in this pass on the next line.
        if (timer == 1)
            remove_message(i);
        else
            df::loop_index = i + 1;
    }
}

void Hud_DrawBriefing()
{
    std::string text = df::briefing_text.get();
    if (df::convoy_count > 0) {
        for (df::loop_index = 0; df::loop_index < df::convoy_count; ++df::loop_index) {
            const int type = df::convoy_type[df::loop_index];
            // A type outside the 24 table entries adds no number.
            if (type < 0 || type >= k_vehicle_slots) continue;
            char digits[12];
            text += itoa_rz(df::vehicle_sprite_ids[type], digits);
        }
    }
    // Leaves room for the terminator: at most 519 characters.
    if (text.size() > k_briefing_buffer - 1) text.resize(k_briefing_buffer - 1);

    df::briefing_row = 7;
    size_t at = 0;
    while (at < text.size()) {
        const char* rest = text.c_str() + at;
        df::briefing_fit = Text_FitWidth(rest, k_briefing_width);
        size_t take = text.size() - at;
        // The rest is taken whole unless it is too wide. Then a fit of 24 takes 25 characters. A
        // fit below 1 also takes the whole rest, so each pass consumes at least one character and
        // the loop ends.
        if (df::briefing_fit >= 1 && Text_WidthSmall(rest) >= k_briefing_width)
            take = std::min(take, static_cast<size_t>(df::briefing_fit) + 1);
        df::briefing_line.set(text.substr(at, take).c_str());
        at += take;
        const int x = df::scroll_x + 160 - Text_WidthSmall(df::briefing_line) / 2;
        Text_DrawSmall(x, df::scroll_y + 8 * df::briefing_row + 10, df::briefing_line, 1);
        ++df::briefing_row;
    }
}

void Hud_WeaponMessage()
{
    df::weapon_message_request = 0;
    // The left rack's text, then the right one's in its place: the buffer
    // ends with the right rack's.
    for (int r = 0; r < 2; ++r) {
        std::string text;
        // A loaded rack gives the weapon's name followed by message 68, an empty one message 42
        // alone.
        if (df::rack_load[r] > 0)
            text = std::string(df::weapon_names[df::rack_weapon[r]]) + df::message_texts[68];
        else
            text = df::message_texts[42];
        df::hud_text_buffer.set(text.c_str());
    }
    df::last_system_hit = 1;
}

// Acknowledges the request and shows no text.
void Hud_PlaneMessage() { df::plane_message_request = 0; }

// Kept empty and uncalled: an empty HUD routine of the DOS program.
void Hud_Nop(const char*) {}

