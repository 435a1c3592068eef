// SPDX-License-Identifier: GPL-2.0-or-later
// The living map: the emplacements that a map column brings into play, the
// craters of explosions with the ground that falls in around them, the
// long-range gun's block of tiles, and the gun sight's ray.
#include "level_mission.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "hud.h"
#include "level.h"
#include "platform.h"
#include "weapons.h"

namespace {

// Page-0 attributes a trigger cell may carry.
constexpr int TRIGGER_FLAK = 131;
constexpr int TRIGGER_SAM = 132;
constexpr int TRIGGER_GUN = 133;
constexpr int TRIGGER_ALERT = 134;
constexpr int TRIGGER_MARKER = 5;
constexpr int ATTR_NIGHT = 199;      // destroying this cell turns the next missions to night
constexpr int SOLID_ATTR = 126;      // attributes above this are solid ground
constexpr int HARDNESS_STOP = 200;   // cells harder than this stop a collapse

// Attribute pages.
constexpr int PAGE_DEBRIS = 1;
constexpr int PAGE_HARDNESS = 2;
constexpr int PAGE_FLAGS = 3;

// Damage flags (page 3).
constexpr int FLAGS_DEBRIS_ONLY = 255;
constexpr int FLAG_NO_PARTICLE = 1;
constexpr int FLAG_EXPLODES = 4;
constexpr int FLAG_SMOKES = 0x10;

constexpr int BURNING_CRATER_CAPACITY = 6;
constexpr int SECONDARY_CAPACITY = 32;
constexpr int SMOKE_LIMIT = 10;
constexpr int BASE_DAMAGE_PENALTY = 1000;
constexpr int COLLAPSE_TOP_ROW = 12;   // nothing collapses above this row
constexpr int SPREAD_COLUMNS = 3;      // columns a collapse spreads beside the crater
constexpr int GROUND_COLUMNS = 2000;   // room of each ground-row table in g_MapVal
constexpr int RAY_STEPS = 40;
constexpr int RAY_DROP = 512;          // the sight's ray sinks by 1/8 pixel a step

// What Map_DamageColumn keeps from call to call (the DOS program kept these in
// registers of its caller): the last result and the carried tile number.
int s_prev_result = 0;
int s_carried = 0;

// Image words that other routines use for their own purposes between craters
// and triggers.
constexpr const auto& spread_right_row = df::radar_own_y;
constexpr const auto& trigger_attr = df::flame_tile;

int ground_row(int column) { return Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + column); }

// Writes only inside the ground-row table: a column past its 2000 entries
// would land in the table of first ground rows.
void set_ground_row(int column, int row)
{
    if (column >= 0 && column < GROUND_COLUMNS) Byte_Set(g_MapVal, int(MAP_VAL_GROUND) + column, row);
}

int tile_attr(int tile, int page) { return Byte_Get(g_MapVal, (page & 3) * 256 + tile); }

void add_score(int64_t points)
{
    auto score = df::player_scores[df::current_player];
    score = wrap32(int64_t(score) + points);
}

// Puts back the cell an emplacement lifted out of the map last time.
template <class Saved, class RCol, class RRow>
void restore_cell(Saved saved, RCol rcol, RRow rrow)
{
    if (rcol > 0) {
        Map_SetTile(rcol, rrow, saved);
        rcol = 0;
    }
}

// Puts the emplacement at the cell: its tile is lifted out of the map (the
// emplacement is drawn as a sprite) and comes back at the next trigger.
template <class Col, class Row, class Saved, class RCol, class RRow>
void lift_cell(Col col, Row row, Saved saved, RCol rcol, RRow rrow, int c, int r)
{
    col = c;
    row = r;
    saved = Map_GetTile(c, r);
    Map_SetTile(c, r, df::blank_tile);
    rcol = c;
    rrow = r;
}

void maybe_set_ambush(int col, int row)
{
    const int h = df::mission_number;
    const int chance = h < 10 ? 1 : h / 10;
    if (Rand(12) >= chance) return;
    if (df::ambush_col != 0 || df::ambush_row != 0) return;
    if (Map_GetTileAttr(col, std::min(row + 1, MAP_ROWS - 1), 0) <= SOLID_ATTR) return;
    df::ambush_col = col;
    df::ambush_row = row;
    df::ambush_kind = df::mission_number > 30 ? Rand(2) : Rand(1);
    df::ambush_timer = 40 + Rand(100);
}

// --- craters ----------------------------------------------------------------

// Every attribute the crater code reads also becomes the carried value of
// the next column damage.
int crater_attr(int x, int y, int page)
{
    s_carried = Map_GetTileAttr(x, y, page);
    return s_carried;
}

int crater_tile_attr(int tile, int page)
{
    s_carried = tile_attr(tile, page);
    return s_carried;
}

void falling_debris(int e, int f, int debris)
{
    if (crater_tile_attr(debris, PAGE_DEBRIS) != debris) return;
    if (crater_attr(e, Clamp(f, 1, MAP_ROWS - 1), PAGE_FLAGS) & FLAG_NO_PARTICLE) return;
    const int lift = crater_tile_attr(debris, 0) > SOLID_ATTR ? 1 : 0;
    Particle_Spawn(wrap32(4096 * int64_t(e) - 2048), wrap32(int64_t(f - lift) * 4096), 0, 0, 0, 64, 21);
}

// The cell's own damage: scores, fire, debris, smoke, secondary explosions
// and the base's losses. Returns the tile the cell becomes.
int wreck_cell(int e, int f, int debris, int hardness)
{
    const int flags = crater_attr(e, f, PAGE_FLAGS);
    df::crater_flags = flags;
    if (flags == FLAGS_DEBRIS_ONLY) return debris;

    add_score(int64_t(hardness) * (int64_t(df::difficulty) + 1));
    // A cell that leaves nothing behind (the blank tile) does not catch fire.
    bool burning = false;
    if (debris != df::blank_tile && df::burning_crater_count >= 0 &&
        df::burning_crater_count < BURNING_CRATER_CAPACITY && Rand(10) == 1 && df::game_mode <= 2) {
        const int n = df::burning_crater_count;
        df::burning_crater_x[n] = 16 * e - 8;
        df::burning_crater_y[n] = 16 * f - 8;
        df::burning_crater_strength[n] = 4 + Rand(20);
        df::burning_crater_count = n + 1;
        burning = true;
    }
    if (burning || df::crater_secondary == 1) falling_debris(e, f, debris);

    const int pending = df::secondary_explosions;
    if ((flags & FLAG_EXPLODES) && pending >= 0 && pending < SECONDARY_CAPACITY) {
        df::secondary_x[pending] = 16 * e;
        df::secondary_y[pending] = 16 * f;
        df::secondary_strength[pending] = 2000;
        df::secondary_explosions = pending + 1;
    }
    if ((flags & FLAG_SMOKES) && df::crater_smoke_count < SMOKE_LIMIT)
        Particle_Spawn(4096 * e, 4096 * f, 0, 0, 16, 32, 25);
    // Mended: a cell that leaves the blank tile (a burst in the open air
    // over the base) cost the base's 1000 points like a building hit there.
    // It still explodes and smokes as its flags say.
    if (debris != df::blank_tile && 16 * e >= df::base_left_x && 16 * e <= df::base_right_x &&
        df::gun_hit_attr == 0) {
        auto score = df::player_scores[df::current_player];
        score = score < BASE_DAMAGE_PENALTY ? 0 : score - BASE_DAMAGE_PENALTY;
        df::base_damage = df::base_damage + 1;
    }
    return debris;
}

// Damages `column` from `row` upwards as the ground caves in; the player
// scores the hardness brought down, and the ground row follows a result
// below it.
int cave_in(int column, int row, int first)
{
    const int r = Map_DamageColumn(column, row, df::blank_tile, first, s_carried);
    add_score(df::hardness_sum);
    if (r < ground_row(column)) set_ground_row(column, row);
    return r;
}

// The collapse spreading from the crater column to one side (step -1 or +1).
template <class Spread>
void spread(Spread spread_row, int step, int crater)
{
    int e = crater;
    while (spread_row > 0) {
        const int s = spread_row;
        cave_in(e, s, 1);
        Rand(2);
        const int next = e + step;
        const bool within = step < 0 ? next >= 1 && e >= crater - SPREAD_COLUMNS
                                     : next <= df::map_width - 1 && e <= crater + SPREAD_COLUMNS;
        if (within && s >= ground_row(next) && crater_attr(next, s, PAGE_DEBRIS) == Map_GetTile(next, s))
            e = next;
        else
            spread_row = 0;
    }
}

void collapse(int e, int f)
{
    const int m = f - 1;
    if (m < ground_row(e) || e < 2 || e >= df::map_width - 1 || m <= COLLAPSE_TOP_ROW) return;

    const int old_ground = ground_row(e);
    df::collapse_result = cave_in(e, m, 0);
    // Kept: the DOS program walked a counter up the fallen rows here and kept only
    // its last value; the draws stay, a replay depends on them.
    Rand(2);
    int b = old_ground;
    while (b > 0 && b < m) b = b + 1 + Rand(2);
    df::crater_hardness = b;

    if (m >= ground_row(e - 1) && Map_GetTile(e - 1, m) == df::blank_tile) df::spread_left_row = f;
    if (m >= ground_row(e + 1) && Map_GetTile(e + 1, m) == df::blank_tile) spread_right_row = f;
    spread(df::spread_left_row, -1, e);
    spread(spread_right_row, +1, e);
}

}  // namespace

// --- column triggers ----------------------------------------------------------

void Map_TriggerColumnAhead()
{
    df::flak_col = 0;
    df::sam_col = 0;
    df::gun_col = 0;
    const int x = wrap32(int64_t(df::player_screen_x) + df::camera_x + df::scroll_x + 16);
    df::player_col = imod_rz(x / 16, df::map_width - 1, "Map_TriggerColumnAhead");
    df::column_trigger = Byte_Get(g_MapMp2, df::player_col);
    if (df::column_trigger != 0) Map_TriggerColumn();
}

void Map_TriggerColumn()
{
    restore_cell(df::flak_restore_tile, df::flak_restore_col, df::flak_restore_row);
    restore_cell(df::sam_restore_tile, df::sam_restore_col, df::sam_restore_row);
    restore_cell(df::gun_restore_tile, df::gun_restore_col, df::gun_restore_row);

    int col = df::player_col;
    int row = df::column_trigger;
    int attr = 0;
    if (df::column_trigger < 128) {
        attr = Map_GetTileAttr(col, row, 0);
        df::trigger_offset = 0;
        df::trigger_cell_row = row;
        if (attr < 128 && attr != TRIGGER_MARKER) maybe_set_ambush(col, row);
    } else {
        const int offset = df::column_trigger - 160;
        df::column_trigger = offset;
        df::trigger_offset = offset;
        // The emplacement stands where its attribute was read: a column past
        // the map's edge would lift a cell of the neighbouring row for good.
        col = Clamp(wrap32(int64_t(df::player_col) + offset), 0, df::map_width - 1);
        row = Byte_Get(g_MapMp2, col);
        df::trigger_target_row = row;
        df::trigger_cell_row = row;
        // Kept: the attribute comes from the map's bottom row when the byte
        // names a row below it, and the emplacement stands at the row named,
        // off the map (its lifted cell lies past the map's rows).
        attr = Map_GetTileAttr(col, std::min(row, MAP_ROWS - 1), 0);
    }
    trigger_attr = attr;

    switch (attr) {
    case TRIGGER_FLAK:
        lift_cell(df::flak_col, df::flak_row, df::flak_restore_tile, df::flak_restore_col, df::flak_restore_row, col, row);
        break;
    case TRIGGER_SAM:
        lift_cell(df::sam_col, df::sam_row, df::sam_restore_tile, df::sam_restore_col, df::sam_restore_row, col, row);
        break;
    case TRIGGER_GUN:
        lift_cell(df::gun_col, df::gun_row, df::gun_restore_tile, df::gun_restore_col, df::gun_restore_row, col, row);
        break;
    case TRIGGER_ALERT:
        df::column_alert = 1;
        df::target_arrow_x = 0;
        df::locked_target = -1;
        break;
    case TRIGGER_MARKER:
        df::marker_x = wrap32((int64_t(col) - 1) * 16);
        df::marker_y = wrap32((int64_t(row) - 1) * 16);
        break;
    default:
        break;
    }
}

// --- craters and collapsing ground -------------------------------------------

void Map_CraterAt(int x, int y, int power)
{
    if (y <= 0) return;
    const int right = wrap32(16 * int64_t(df::map_width) - 1);
    const int e = Clamp(wrap32(int64_t(x) + 8), 0, right) / 16;
    const int f = y >= 1016 ? 1023 / 16 : (y + 8) / 16;

    const int debris = crater_attr(e, f, PAGE_DEBRIS);
    df::tile_below = debris;
    df::crater_debris_tile = debris;
    const int hardness = crater_attr(e, f, PAGE_HARDNESS);
    df::crater_hardness = hardness;
    if (crater_attr(e, f, 0) == ATTR_NIGHT) {
        df::night_request = 1;
        Hud_PushMessage(df::night_text.c_str());
    }
    const int above = f == MAP_ROWS - 1 ? crater_attr(e, f - 1, PAGE_HARDNESS) : 0;
    df::crater_hardness_above = above;

    if ((int64_t(power) < 10 * int64_t(hardness) || int64_t(power) < 10 * int64_t(above)) && debris != df::blank_tile) {
        df::spread_left_row = 0;
        spread_right_row = 0;
        df::blast_centre_x = e;
        return;
    }

    Map_SetTile(e, f, wreck_cell(e, f, debris, hardness));
    df::blast_centre_x = e;
    df::spread_left_row = 0;
    spread_right_row = 0;
    df::tile_below = df::blank_tile;
    collapse(e, f);
}

int Map_DamageColumn(int column, int rows, int tile, int first, int carried)
{
    df::hardness_sum = 0;
    int result = s_prev_result;
    int outgoing = carried;
    for (int i = 0, r = rows; i < rows; ++i, --r) {
        const int hardness = Map_GetTileAttr(column, r, PAGE_HARDNESS);
        df::hardness_sum = wrap32(int64_t(df::hardness_sum) + hardness);
        if (hardness > HARDNESS_STOP) {
            const int debris = Map_GetTileAttr(column, r, PAGE_DEBRIS);
            Map_SetTile(column, r, debris);
            result = first;
            outgoing = debris;
            break;
        }
        if (first) {
            carried = Map_GetTileAttr(column, r, PAGE_DEBRIS);
            Map_SetTile(column, r, carried);
            outgoing = carried;
            first = 0;
            continue;
        }
        Map_SetTile(column, r, tile);
        if (r < ground_row(column)) {
            result = carried;
            outgoing = carried;
            break;
        }
    }
    s_carried = outgoing;
    s_prev_result = result;
    return result;
}

void Map_DamageCarryReset()
{
    s_prev_result = 0;
    s_carried = 0;
}

void Map_SecondaryExplosions()
{
    // An explosion may queue more behind it; they go off in the same frame.
    for (int n = 0; n < df::secondary_explosions && n < SECONDARY_CAPACITY; ++n) {
        df::crater_secondary = 1;
        const int s = df::secondary_strength[n];
        Explosion_Damage(df::secondary_x[n], df::secondary_y[n], 0, 0, s, s);
    }
}

// --- the long-range gun's emplacement ------------------------------------------

void Map_StampBertha()
{
    const int word19 = df::mission_words[19];
    df::column_trigger = word19 / 1000;

    char name[8] = {};
    std::memcpy(name, df::gun_stamp_name.c_str(), 4);
    std::memcpy(name + 4, df::gun_stamp_name_tail.c_str(), 2);
    name[6] = static_cast<char>('A' + word19 / 1000);
    const int32_t loaded = File_LoadWhole(df::mission_folder, name, g_MapBuf, 0);

    df::gun_stamp_left = word19 % 1000;
    df::gun_stamp_top = int(df::mission_words[28]);
    df::gun_delay = 600;
    const int width = loaded >= 4 ? g_MapBuf[0] * 256 + g_MapBuf[1] : 0;
    const int height = loaded >= 4 ? g_MapBuf[2] * 256 + g_MapBuf[3] : 0;
    df::gun_stamp_width = width;
    df::gun_stamp_height = height;
    if (loaded < 4 || 4 + int64_t(width) * height > loaded)
        FatalError(name, ": gun block larger than its file (the original would read past it)", 6);

    const int left = df::gun_stamp_left, top = df::gun_stamp_top;
    for (int r = 0; r < height; ++r)
        for (int k = 0; k < width; ++k) Map_SetTile(left + k, top + r, g_MapBuf[4 + r * width + k]);
    for (int k = 0; k < width; ++k)
        if (ground_row(left + k) > top) set_ground_row(left + k, top);
}

// --- the gun sight's ray ---------------------------------------------------------

int Ray_Trace(int x, int y, int dx, int dy)
{
    int64_t fx = int64_t(x) * 4096, fy = int64_t(y) * 4096;
    const int64_t span = int64_t(df::map_width) * 65536;
    for (int step = 0; step < RAY_STEPS; ++step) {
        const int attr = Map_GetTileAttr(wrap32(fx / 65536), wrap32(fy / 65536), 0);
        if (attr > SOLID_ATTR) {
            df::ray_hit_x = wrap32(fx / 4096);
            df::ray_hit_y = wrap32(fy / 4096);
            return attr;
        }
        fx += dx / 2;
        if (span > 0) {
            fx %= span;
            if (fx < 0) fx += span;
        }
        fy += dy / 2 + RAY_DROP;
    }
    return 0;
}

int Ray_HitX() { return df::ray_hit_x; }
int Ray_HitY() { return df::ray_hit_y; }
