// The instrument panel and its radar.
#include "hud.h"

#include <algorithm>

#include "dseg_fields.h"
#include "level.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr int k_radar_x = 221;      // left edge of the radar's 62 pixels
constexpr int k_radar_line_y = 30;  // the line the brackets hang from
constexpr int k_lives_sprite = 507;
constexpr int k_lamp_sprite = 138;  // + the system's damage flag

void draw_lamps()
{
    for (int k = 0; k < 14; ++k)
        Sprite_DrawNow(12 + 8 * (k % 7), 44 + 7 * (k / 7), k_lamp_sprite + df::system_damage[k]);
}

// The map's skyline: the highest ground of each of the 62 radar columns.
void draw_silhouette()
{
    const int width = df::map_width;
    int group = 0;
    int top = 25;
    for (int column = 0; column < width; ++column) {
        const int c = idiv_rz(column * 62, width, "Hud_DrawPanel");
        if (c != group) {
            Video_DrawLine(220 + group, top + 17, 220 + group, 29, 22);
            group = c;
            top = 25;
        }
        top = std::min(top, Byte_Get(g_MapVal, int(MAP_VAL_GROUND_FIRST) + column) * 13 / 64);
    }
    if (width > 0) Video_DrawLine(220 + group, top + 17, 220 + group, 29, 22);
}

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
    df::map_width_px = 16 * df::map_width;
    Pic_LoadHudPanel(df::hud_panel_name);
    if (df::rack_load[0] > 0) Sprite_DrawNow(94, 22, df::weapon_icon[df::rack_weapon[0]]);
    if (df::rack_load[1] > 0) Sprite_DrawNow(94, 42, df::weapon_icon[df::rack_weapon[1]]);
    const int life_h = Sprite_GetHeight(k_lives_sprite);
    for (int k = 0; k < df::lives && k <= 9; ++k) Sprite_DrawNow(290, 10 + k * life_h, k_lives_sprite);
    draw_lamps();
    draw_silhouette();
    df::lamps_dirty = 0;
    if (df::game_mode != 3) {
        Text_DrawNumber(84, 32, df::rack_load[0], 3);
        Text_DrawNumber(84, 50, df::rack_load[1], 3);
        Text_DrawNumber(84, 11, df::gun_ammo, 4);
    }
    draw_markers();

    df::radar_own_prev_x = -1;
    df::speed_bar_drawn = -1;
    df::radar_word_66580 = 1;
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
    Video_CopyRect(0, 220, 5, 282, 30, 0, 0, 582);
    Video_CopyRect(0, 149, 20, 159, 55, 0, 64, 582);
    if (df::game_mode > 0) {
        df::radar_seen_left = 0;
        df::radar_seen_right = 62;
    }
    Pal_Fade(0, 256, 1, 32);
    Video_SetLineColor(1);
}
