// SPDX-License-Identifier: GPL-2.0-or-later
// Moving the aircraft through the world and keeping the view on it: the
// camera and its fine scroll, the map triggers of a new column, the tiles
// under the wheels, velocity into position, landing or crash, the carrier's
// arrester and the lightning of a storm.
//
// The world is a strip of 16 x 16 tiles, map_width columns by 64 rows; the
// camera is the top-left corner of the 320 x 200 view. It wraps round the
// strip in x and may rise far above the map in y. The map is drawn at whole
// tiles; the last 0..15 pixels of scroll are the page flip's panning.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dseg_fields.h"
#include "frame.h"
#include "frame_call.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "video.h"
#include "weapons.h"

namespace {

// Stays above -2048, so camera_row_abs, which adds 2048, cannot go negative: the top gives 48 / 16
// = 3.
constexpr int k_camera_top = -2000;
constexpr int k_camera_bottom = 832;
constexpr int k_attr_runway_first = 128;
constexpr int k_attr_runway_last = 139;


// Moves by one unit a call and stays put once the target is reached.
void step_toward(auto field, int target) { field = field + Sign(target - field); }

}  // namespace

void frame_camera()
{
    df::target_arrow_x = 0;
    df::target_arrow_y = 0;
    if (df::eject_state > 0) {
        // The view follows the ejected pilot; the aircraft's camera is kept.
        df::saved_camera[0] = df::camera_x;
        df::saved_camera[1] = df::camera_y;
        const int old_x = df::camera_x;
        df::camera_x = df::eject_camera_x;
        df::camera_y = df::eject_camera_y;
        if (old_x / 32 == df::eject_camera_x / 32) df::eject_camera_x += 2;
    }
    const int limit = df::camera_x_limit;
    if ((df::camera_x > limit || df::camera_x <= 0) && limit > 0) {
        // The strip repeats every camera_x_limit pixels (a whole number of
        // tiles), so the camera is taken round into 1..limit and keeps its
        // fine offset. Mended: the DOS program took x & 15 past the end and
        // limit + (x & 15) - 16 before the start; exactly 0 landed 16 pixels
        // short of the end, and a camera on a tile's edge at 16 pixels a
        // frame came to limit + 16, whose & 15 is 0 -- and any mending of 0
        // back to the end froze the view there while the aircraft flew on.
        df::follow_target = -1;
        df::camera_x = (df::camera_x % limit + limit - 1) % limit + 1;
    }
    df::camera_y = Clamp(df::camera_y, k_camera_top, k_camera_bottom);
    if (df::camera_y > k_camera_bottom)
        df::camera_draw_y = k_camera_bottom;
    else if (df::camera_y < 0)
        df::camera_draw_y = df::camera_y % 64;
    else
        df::camera_draw_y = df::camera_y;
    df::camera_col = df::camera_x / 16;
    df::camera_row = df::camera_draw_y / 16;
    df::camera_row_abs = (df::camera_y + 2048) / 16;
    df::scroll_x = df::camera_x & 15;
    df::scroll_y = df::camera_y & 15;
    df::scroll_dx = df::camera_x - df::prev_camera_x;
    df::scroll_dy = df::camera_y - df::prev_camera_y;
    if (std::abs(df::scroll_dx) > 16 || std::abs(df::scroll_dy) > 16) {
        // A jump (wrap, follow camera, ejection) is not a scroll.
        df::scroll_dx = df::prev_scroll_dx;
        df::scroll_dy = df::prev_scroll_dy;
    }
    df::scroll_dx_copy = df::scroll_dx;
    df::scroll_dy_copy = df::scroll_dy;
}

void frame_column_triggers()
{
    const bool same = df::camera_col == df::trigger_col && df::camera_row_abs == df::trigger_row && df::camera_col != -1;
    if (df::eject_state <= 0 && !same) {
        df::player_col = imod_rz((df::camera_x + df::scroll_x + df::player_screen_x) / 16, df::map_width - 1,
                                 "Game_Run MP2");
        df::column_trigger = Byte_Get(g_MapMp2, df::player_col);
        // Cleared before the trigger runs, so a site that is not set again falls into the branch
        // of emplacement() that restores its map tile.
        df::flak_col = 0;
        df::sam_col = 0;
        df::gun_col = 0;
        df::column_alert = 0;
        if (df::column_trigger != 0 && !df::crashed) {
            FRAME_CALL(Map_TriggerColumn);
        }
    }
    df::trigger_col = df::camera_col;
    df::trigger_row = df::camera_row_abs;
    df::prev_scroll_dx = df::scroll_dx;
    df::prev_scroll_dy = df::scroll_dy;
    // Taken before the aircraft's camera comes back, so during an ejection the next scroll is
    // measured from one pilot view to the next.
    df::prev_camera_x = df::camera_x;
    df::prev_camera_y = df::camera_y;
    if (df::eject_state > 0) {
        df::camera_x = df::saved_camera[0];
        df::camera_y = df::saved_camera[1];
    }
}

void frame_ground_sampling()
{
    const int c = player_x() / 16;
    // Samples one column to the right and wraps at the strip's end: in a map 400 wide, column 399
    // looks at column 0.
    df::player_col = (c + 1 >= df::map_width) ? c + 1 - df::map_width : c + 1;
    df::wheel_y = player_y() + df::gear_height * df::gear_down;
    df::player_row = (df::wheel_y / 16 >= 63) ? 63 : df::wheel_y / 16 + 1;
    // Above row 11, or after a crash, there is nothing to touch; all tiles read 0, which
    // ground_contact does not take for a runway.
    if (df::player_col < 0 || df::player_col >= df::map_width || df::player_row < 11 || df::crashed) {
        df::tile_above = 0;
        df::tile_here = 0;
        df::tile_below = 0;
        df::ground_tile = 0;
        df::obstacle_tile = 0;
        df::player_row = 0;
        return;
    }
    const int col = df::player_col, row = df::player_row;
    df::photo_index = 1;
    if (df::ground_state != 0) {
        df::ground_tile_below = Map_GetTileAttr(col, std::min(row + 1, 63), 3);
        df::tile_behind = Map_GetTileAttr(std::max(col, 2) - 2, row, 0);
    }
    df::tile_above = Map_GetTileAttr(col, std::max(row - 1, 0), 0);
    df::tile_here = Map_GetTileAttr(col, row, 0);
    df::tile_below = Map_GetTileAttr(col, std::min(row + 1, 63), 0);
    df::wheel_y_frac = df::wheel_y & 15;
    // Near a tile border the ground is the tile just below that border. Wheel y 990 has fraction
    // 14 in row 62 and takes the row below; 992 has fraction 0 in row 63 and takes its own. Both
    // find row 63.
    if (df::wheel_y_frac > 13) {
        df::ground_tile = df::tile_below;
        df::obstacle_tile = df::tile_here;
    } else if (df::wheel_y_frac <= 2) {
        df::ground_tile = df::tile_here;
        df::obstacle_tile = df::tile_above;
    } else {
        df::obstacle_tile = df::tile_here;
    }
}

namespace {

bool fast_enough_burner(int min_throttle) { return df::player_speed >= 4.0f && df::throttle > min_throttle; }

void velocity()
{
    if (df::crashed) {
        // A crashed helicopter falls through its lift: at lift 0 and vy -16, position() gets -16 *
        // -5 / 10 = 8 pixels down.
        df::heli_lift = std::max<int32_t>(df::heli_lift - 2, 0);
        if (Rand(4) == 1) step_toward(df::player_vx, 0);
        if (df::helicopter)
            df::player_vy = std::max<int32_t>(df::player_vy - 2, -16);
        else
            df::player_vy = std::min<int32_t>(df::player_vy + 2, 16);
        return;
    }
    if (df::helicopter) {
        step_toward(df::player_vx, df::heli_drift);
        df::launch_vx = df::heli_drift;
        // Vertical speed stays fixed and heli_lift does the steering: 5 hovers, 10 climbs 8 pixels
        // a frame, 0 sinks 8.
        df::player_vy = -16;
        return;
    }
    const int half = df::player_dir_half;
    const float speed = df::player_speed;
    const int boost = df::afterburner_boost;
    df::vx_demand = static_cast<int>(static_cast<float>(df::dir_vx_table[half]) * speed) - df::player_vx;
    // The most that vx may change in a frame: handling 3 allows 6 either way, or 5 when
    // overloaded.
    const int limit = 2 * df::handling - df::overloaded;
    int low = -limit, high = limit;
    if (fast_enough_burner(8)) {
        low += boost;
        high -= boost;
    }
    // The inner max keeps the upper bound from falling below the lower one when boost makes them
    // cross, which std::clamp does not allow.
    df::player_vx = Clamp(df::player_vx + std::clamp<int>(df::vx_demand, low, std::max(low, high)), -16, 16);

    int w = static_cast<int>(static_cast<float>(df::dir_vy_table[half]) * speed);
    if (speed < df::cruise_speed) {
        // Below cruise speed a climb is weaker, and an airborne aircraft sinks.
        if (w < 0) w = static_cast<int>(static_cast<float>(w) * (speed / df::cruise_speed));
        if (df::ground_state == 0) w += 1;
    }
    w += df::stall_counter;
    w = Clamp(w, -16, 16);
    df::launch_vy = w;
    // The bound for upward change, normally negative: handling 3 lets vy drop by 3 a frame, 2 when
    // overloaded.
    const int climb = df::overloaded - df::handling + (fast_enough_burner(7) ? boost : 0);
    df::player_vy += std::clamp<int>(w - df::player_vy, climb, std::max<int>(climb, df::climb_accel));
}

void position()
{
    df::camera_x += df::player_vx;
    if (std::abs(df::player_vx) == 16 && df::player_speed > 5.0f) {
        // At full speed the aircraft slides back on the screen to show more ahead.
        df::player_screen_x = Clamp(df::player_screen_x - 4 * Sign(df::player_vx), 32, 288);
    } else if (df::arrester_frames == 0) {
        // Drifts back toward the middle of the screen, except on the wire, where frame_arrester
        // moves the aircraft.
        df::player_screen_x -= 4 * Sign(df::player_screen_x - 160);
    }

    int step;
    if (df::helicopter) {
        step = df::player_vy * (df::heli_lift - 5);
        // Tested before the division by ten: a lift of less than one whole pixel keeps the
        // helicopter on the ground.
        if (step >= -9 && df::ground_state != 0) return;
        step /= 10;
    } else {
        step = df::player_vy;
        if (df::ground_state != 0 && step >= 0) return;
    }
    if (df::camera_y > 831) {
        // The camera is at its lowest: the aircraft moves on the screen.
        if (df::helicopter) {
            df::player_screen_y += Clamp(step, -16, 16);
            return;
        }
        if (std::abs(step) > 2) {
            // Mended: the double is clamped before it becomes an int.
            const double damped = (std::abs(step) - 2) * 60.0 / df::player_screen_y + 2;
            step = Sign(step) * static_cast<int>(std::clamp(damped, -1000.0, 1000.0));
            df::column_trigger = step;
        }
        df::player_screen_y += Clamp(step, -14, 14);
    } else {
        df::camera_y += Clamp(step, -16, 16);
    }
}

void tow_and_wheels()
{
    const int x = player_x();
    if (df::tow_x > 0 && (x - df::tow_x > 80 || df::ground_state == 0) && df::tow_frame >= -16) df::tow_x = x - 96;

    const int pair = 16 * df::helicopter + df::player_dir_half;
    if (df::helicopter) {
        // ground_contact accepts only 1, so a helicopter drifting faster than 12 cannot land.
        df::wheel_contact = std::abs(df::heli_drift) > 12 ? 2 : 1;
    } else if (df::plane_sprite_table[2 * pair] == df::plane_sprite_table[2 * pair + 1]) {
        df::wheel_contact = 0;  // no undercarriage drawn in this direction
    } else {
        df::wheel_contact = df::dir16_dy_table[df::player_dir_half / 2] <= 0 ? 1 : 0;
    }
}

// With both extras at 0 only kind 129 counts; runway_high_extra 1 admits 130 as well.
bool is_landing_surface(int t) { return t >= 129 - df::runway_low_extra && t <= 129 + df::runway_high_extra; }

bool is_runway_kind(int t) { return t >= k_attr_runway_first && t <= k_attr_runway_last; }

bool touch_down_gentle() { return df::player_vy <= 0 || df::player_speed < 3.0f || df::helicopter; }

void crash(int x, int y)
{
    df::damage_cause = 4;
    // Set before the routines below run; ground_contact tests it, so one crash is not started
    // twice.
    df::crashed = 1;
    FRAME_CALL(Hud_LampBlinkB);
    FRAME_CALL(Hud_LampBlinkA);
    FRAME_CALL(Player_DamageSystems);
    for (df::loop_index = 0; df::loop_index < 5; ++df::loop_index) {
        // Separate statements fix the order of the three draws; as arguments of one call their
        // order would be up to the compiler.
        const int kind = Rand(1);
        const int dy = Rand(16);
        const int dx = Rand(16);
        // The 2048 is 8 pixels in 1/256 units and centres the scatter on the aircraft.
        FRAME_CALL(Particle_Spawn, (dx + x) * 256 - 2048, (dy + y) * 256 - 2048, 0, 0, 0, 500, kind);
    }
    FRAME_CALL(Explosion_Damage, x, y, df::player_vx, 0, df::crash_blast, df::crash_blast);
}

void check_complete()
{
    FRAME_CALL(Mission_CheckComplete);
}

void ground_contact()
{
    const int x = player_x(), y = player_y();
    const int t = df::ground_tile;
    // Decided anew each frame: 0 is airborne, 1 rolling on the wheels, 8 sliding without a proper
    // landing.
    df::ground_state = 0;
    df::over_base = (df::base_left_x < x && x < df::base_right_x && y <= 993 - df::view_y_offset) ? -1 : 0;

    const bool gear_ready = df::gear_down != 0 || (df::runway_high_extra == 1 && t == 130);
    if (is_landing_surface(t) && gear_ready) {
        const int stall = df::stall_counter;
        // A slight stall is forgiven if the fall was short: from stall_top_y 960, touching down at
        // y 976 passes and 977 does not.
        const bool stall_ok = stall == 0 || (stall >= 1 && stall <= 4 && df::stall_top_y >= y - 16);
        if (stall_ok && df::wheel_contact == 1 && touch_down_gentle() && !df::crashed) {
            df::ground_state = 1;
            if (stall != 0) {
                df::stall_counter = 0;
                FRAME_CALL(Player_GearCollapseRoll);
            }
            check_complete();
            return;
        }
    }
    // Open to aircraft with the wheels up or with a fixed undercarriage; lowered retractable
    // wheels have to pass the normal landing test.
    const bool rough_possible = is_runway_kind(t) && !(df::gear_down != 0 && !df::fixed_gear);
    if (rough_possible && df::stall_counter == 0 && (df::over_base == 0 || t == 129) && df::wheel_contact == 1 &&
        touch_down_gentle()) {
        if (df::crashed) {
            df::landing_hold = 0;
            return;
        }
        df::ground_state = 8;
        df::player_speed = std::max(df::player_speed - 0.02f, 0.0f);
        if (Rand(3) == 1) {
            df::damage_cause = 1;
            FRAME_CALL(Player_DamageSystems);
        }
    }
    // Reached only when neither landing applied: hitting the ground, or an obstacle outside the
    // base, then destroys the aircraft.
    if ((y > 991 || (df::obstacle_tile >= 127 && df::over_base == 0)) && df::ground_state == 0 && !df::crashed)
        crash(x, y);
    if (df::ground_state == 1)
        check_complete();
    else
        df::landing_hold = 0;
}

}  // namespace

// The order matters: position() uses the new velocity, and ground_contact needs the wheel_contact
// set just before it. Speed is still last frame's, since flight_speed runs afterwards.
void frame_motion()
{
    velocity();
    position();
    tow_and_wheels();
    ground_contact();
}

void frame_arrester()
{
    if (df::arrester_frames <= 0) return;
    const int before = df::player_screen_x;
    df::player_speed = std::max(df::player_speed - 0.5f, 0.0f);
    df::player_screen_x -= 1;
    df::arrester_frames -= 1;
    // The wire lets go when its frames run out, or earlier once the aircraft has stopped near the
    // middle; from speed 5 that takes ten frames.
    if (df::arrester_frames == 0 || (df::player_speed == 0.0f && before >= 134 && before <= 164)) {
        df::player_screen_x = 148;
        df::player_speed = 0.0f;
        df::arrester_frames = 0;
    }
}

void frame_lightning()
{
    if (df::lightning_cooldown != 0) return;
    bool strike = false;
    // Draws a number only in a storm. The bolt below draws more, so a strike by F3 also moves the
    // random sequence on.
    if (df::storm != 0) strike = Rand(1000) == 1;
    if (df::key_down[61]) strike = true;  // F3 brings lightning on any mission
    if (!strike) return;
    df::lightning_cooldown = 50;
    FRAME_CALL(Sfx_Play, 18, 5500, 63, player_x());

    df::bolt_x0 = Rand(200) + 44;
    df::bolt_y0 = df::draw_page_base / 96;
    for (;;) {
        const int r = Rand(40);
        if (r + 59 < df::bolt_y0) break;
        // Each segment goes down at least 20 lines, which brings the loop to its end.
        df::bolt_y1 = df::bolt_y0 + Rand(41) + 20;
        const int right = Rand(20);
        df::bolt_x1 = Clamp(right + df::bolt_x0 - Rand(20), 0, 320);
        Video_DrawLine(df::bolt_x0, df::bolt_y0, df::bolt_x1, df::bolt_y1, 255);
        df::bolt_x0 = df::bolt_x1;
        df::bolt_y0 = df::bolt_y1;
    }
    if (df::parallax_detail != 0) {
        // The sky's colours flash white; the page flip's colour cycle fades them back.
        for (df::spin_counter = 196; df::spin_counter < 212; ++df::spin_counter)
            Pal_SetColor(df::spin_counter, 63, 63, 63);
        df::palette_cycle_step = 101;
    } else {
        // Uses the current step's colour, so it must come before the step is set to 21.
        Pal_SetColor12(64, static_cast<int>(df::flash_colour_cycle[df::palette_cycle_step]));
        df::palette_cycle_step = 21;
    }
}
