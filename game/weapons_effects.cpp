// SPDX-License-Identifier: GPL-2.0-or-later
// Explosions and blast damage; bullets, particles, flares and the flame gun.
#include "weapons.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "enemies.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "video.h"

namespace {

// Room of the image's tables. The counts beside them are image words, so a
// loop over one never runs past the end of its table.
constexpr int BULLET_CAPACITY = 32;
constexpr int BULLET_WORDS = 4;
constexpr int PARTICLE_CAPACITY = 40;
constexpr int PARTICLE_WORDS = 8;
constexpr int PARTICLE_KINDS = 26;         // particle_anim ends where the HUD timers begin
constexpr int PARTICLE_STEPS = 8;
constexpr int FLARE_CAPACITY = 2;
constexpr int FLAME_CAPACITY = 10;         // puffs 0..10 live in tables of 11
constexpr int FLAME_AGES = 6;
constexpr int TARGET_VEHICLE_CAPACITY = 6;
constexpr int GROUND_UNIT_CAPACITY = 4;
constexpr int ENEMY_AIR_CAPACITY = 5;
constexpr int SECONDARY_CAPACITY = 32;
constexpr int FLARE_SPRITE = 160;
constexpr int SOLID_ATTR = 126;            // attributes above this are solid ground
constexpr int ATTR_SOFT_GROUND = 130;      // one-column blasts; the ground force lands there

// Particle words.
enum { P_X, P_Y, P_VX, P_VY, P_SPARE, P_LIFE, P_KIND, P_STEP };

int count_within(int count, int capacity) { return count < 0 ? 0 : (count > capacity ? capacity : count); }


// A draw whose range comes from a blast strength. Strengths -15 to -8 (and a
// few other negative figures) give Rand(-1). Mended: a division by zero stopped
// the DOS program whenever such a weapon burst near something; the range
// counts as 0 instead: no draw, result 0.
int blast_rand(int n) { return n == -1 ? 0 : Rand(n); }

// Takes `amount` off an enemy aircraft's type word; what goes below 0 is
// damage, and more than 2 damage sets it burning where it is.
void wear_enemy_aircraft(int i, int amount)
{
    df::air_type[i] -= amount;
    if (df::air_type[i] < 0) {
        df::air_damage[i] -= df::air_type[i];
        df::air_type[i] = 0;
    }
    if (df::air_damage[i] > 2 && df::air_hit[i] == 0) {
        df::air_hit[i] = 1;
        df::air_smoke_x[i] = df::air_x[i];
        df::air_smoke_y[i] = df::air_y[i];
    }
}

// --- blast debris -----------------------------------------------------------

int debris_draw(int w) { return df::blast_index < 5 ? blast_rand(w / 8) : blast_rand(w / 5); }

// The vertical figure E of the column's debris.
void debris_lift(int w)
{
    const int k = static_cast<int>(std::llabs(int64_t(df::debris_spread)) / 4);
    if (debris_draw(w) < k || int64_t(k) - debris_draw(w) >= -16)
        df::debris_lift = debris_draw(w) < k ? 0 : wrap32(int64_t(k) - debris_draw(w));
    else
        df::debris_lift = -16;
}

// Sideways speed of a piece: the column's push plus a jitter of +-4.
int debris_push(int q)
{
    const int a = Rand(4);
    const int b = Rand(4);
    return Clamp(wrap32(int64_t(q) + df::effect_dx + a - b), -16, 16);
}

void debris_column(int w)
{
    const int x = df::blast_x;
    const int y = df::blast_y;
    const int ox = df::blast_origin_x;
    const int q = df::debris_spread / 4;
    const int row = y / 16 > 1 ? y / 16 : 1;
    const int px = x * 256;

    const int r = w > 500 ? Rand(5) : Rand(3);
    const bool burning = x == ox && r >= 3 && Map_GetTileAttr(x / 16, row, 3) != 0;
    int kind = w < 30 ? 1 : (burning ? 2 : 0);
    df::effect_dx = (x - ox) / 8;
    df::effect_dy = std::abs(df::effect_dx) + 8;
    if (Map_GetTileAttr(x / 16, row, 0) == ATTR_SOFT_GROUND) kind = 3;

    if (!(kind == 3 && df::debris_lift < 0)) debris_lift(w);
    const int e = df::debris_lift;

    switch (kind) {
    case 1:  // small blast
        Particle_Spawn(px, (y - 16) * 256, debris_push(q) * 256, wrap32(int64_t(256) * e), 32, 16, 2);
        break;
    case 0: {  // ordinary blast: a cloud and up to one flying piece
        Particle_Spawn(px, (y - 16) * 256, 85 * debris_push(q), wrap32(int64_t(85) * (int64_t(e) - df::effect_dy)),
                       128, 16, 0);
        const int pieces = Rand(1);
        for (int i = 0; i < pieces; ++i) {
            const int t = Rand(4);
            const int piece_kind = df::game_data_five_d[t];
            const int f = idiv_rz(256, wrap32(int64_t(i) + df::game_data_five_c[t] + 3), "Explosion_Damage");
            const int r6 = Rand(2);
            const int vx = wrap32(int64_t(f) * debris_push(q));
            const int py = y - 16 - Rand(16);
            Particle_Spawn(px, py * 256, vx, wrap32(int64_t(f) * (int64_t(e) - r6)), f / 4, 16, piece_kind);
        }
        break;
    }
    case 2: {  // burning ground at the centre, with splinters
        Particle_Spawn(px, (y - 24) * 256, 0, 0, 0, 16, 3);
        const int splinters = Rand(2) + 1;
        for (int i = 0; i < splinters; ++i) {
            const int t = Rand(6);
            Particle_Spawn(px, (y - 32) * 256, wrap32(int64_t(512) * df::game_data_seven_a[t]),
                           wrap32(int64_t(512) * df::game_data_seven_b[t]), 0, 16, t + 4);
        }
        break;
    }
    default:  // soft ground: a splash or a smoking hole, and the ground force lands here
        if (w < 30) {
            Particle_Spawn(px, (y - 16) * 256, 0, wrap32(int64_t(128) * e), 0, 16, 16);
        } else {
            const int hole_y = 16 * (y / 16) + 1;
            Particle_Spawn(px, (hole_y < 993 ? hole_y : 993) * 256, 0, 0, 0, 64, 12);
        }
        df::ground_force_call_x = x;
        if (Rand(20) == 1) Particle_Spawn(px, (y - 16) * 256, 512, -512, 64, 32, 19);
        if (Rand(100) == 1) Particle_Spawn(px, (y - 16) * 256, 0, 0, 0, 32, 20);
        break;
    }
    df::crater_secondary = 0;
}

// --- blast damage -----------------------------------------------------------

void blast_walk(int x, int y, int w)
{
    df::blast_origin_x = x;
    df::blast_origin_y = y;
    int n = w / 500 + 1 + w / 150;
    if (n > 5) n = 5;
    if (Map_GetTileAttr(x / 16, y / 16, 0) == ATTR_SOFT_GROUND) n = 1;
    df::blast_columns = n;

    const int right = wrap32(int64_t(16) * df::map_width - 1);
    df::blast_x = x + 16 - 16 * (n / 2);
    df::blast_index = 1;
    for (;;) {
        const int cx = Clamp(df::blast_x + 16, 0, right);
        df::blast_x = cx;
        if (df::blast_y < 0) {
            df::blast_y = cx == x ? y : y + 64 - 8 * Rand(2);
        } else {
            df::blast_y = cx == x ? y : Clamp(y + 8 - 8 * Rand(2), 0, 1008);
            Map_CraterAt(cx, df::blast_y, w);
            // Below the runway's surface line, which lies at 991 - view_y_offset
            // like every other line of the base (read "+" the test missed a
            // raised base altogether).
            if (cx >= df::base_left_x && cx <= df::base_right_x && df::blast_y > 991 - df::view_y_offset)
                df::base_hit = 1;
        }
        const int cy = df::blast_y;
        if (cx >= df::camera_x - 63 && cx <= df::camera_x + 351 && cy >= df::camera_y - 63 &&
            cy <= df::camera_y + 255)
            debris_column(w);
        if (df::blast_index + 1 >= n) break;
        df::blast_index += 1;
    }
}

// A gun, flak battery or SAM site standing in the blast: its cell becomes a
// secondary explosion and the player scores. One whose cell is unsupported
// falls to any blast.
template <class Col, class Row>
void structure_hit(Col column, Row row, int score)
{
    const int c = column;
    if (c <= 0) return;
    const int r = row;
    const int64_t reach = int64_t(12) * df::blast_columns;
    const bool near = std::llabs(int64_t(df::blast_centre_x) - 16 * int64_t(c)) <= reach &&
                      std::llabs(int64_t(df::blast_centre_y) - 16 * int64_t(r)) <= reach && df::blast_w > 15;
    if (!near && Map_GetTileAttr(c, r + 1, 0) > SOLID_ATTR) return;
    const int n = df::secondary_explosions;
    if (n >= 0 && n < SECONDARY_CAPACITY) {
        df::secondary_x[n] = 16 * c;
        df::secondary_y[n] = 16 * r;
        df::secondary_strength[n] = 500;
        df::secondary_explosions = n + 1;
    }
    column = 0;
    df::player_scores[df::current_player] += score;
}

bool within(int a, int b, int reach) { return std::llabs(int64_t(a) - b) <= reach; }

void blast_damage(int x, int y, int w)
{
    const int cx = Clamp(x, 0, wrap32(int64_t(16) * df::map_width - 1));
    const int cy = y < 1008 ? y : 1008;
    df::blast_centre_x = cx;
    df::blast_centre_y = cy;
    const int64_t n = df::blast_columns;

    const int vehicles = count_within(df::target_vehicle_count, TARGET_VEHICLE_CAPACITY);
    for (int i = 0; i < vehicles; ++i) {
        const int64_t tx = df::tv_x[i];
        if (tx - 3 - 12 * n <= cx && cx <= tx + 12 * n + 3 && df::tv_y[i] >= cy - 16 * n - 16 &&
            df::tv_state[i] < 2) {
            df::tv_state[i] = 4;
            df::player_scores[df::current_player] += 100;
        }
    }

    const int aircraft = count_within(df::enemy_air_active, ENEMY_AIR_CAPACITY);
    for (int i = 0; i < aircraft; ++i)
        if (within(df::air_x[i], cx, 31) && within(df::air_y[i], cy, 31))
            wear_enemy_aircraft(i, wrap32(1 + int64_t(blast_rand(w / 10))));

    const int units = count_within(df::ground_unit_count, GROUND_UNIT_CAPACITY);
    for (int i = 0; i < units; ++i) {
        if (!within(df::gunit_x[i], cx, 31) || !within(df::gunit_y[i], cy, 31)) continue;
        const int k = df::gun_hit_attr > 0 && df::gunit_y[i] < player_y() ? 1 : 0;
        df::gunit_strength[i] -= 1 + blast_rand(w / 10 + 2 * k);
        if (df::gunit_strength[i] < 0) {
            df::gunit_damage[i] -= df::gunit_strength[i];
            df::gunit_strength[i] = 0;
        }
    }

    if (df::raid_active > 0 && within(df::raid_x, cx, 79) && within(df::raid_y, cy, 31)) {
        df::raid_strength -= 1 + blast_rand(w / 10);
        if (df::raid_strength < 0) df::raid_down = 1;
    }

    structure_hit(df::gun_restore_col, df::gun_restore_row, 3000);
    structure_hit(df::flak_restore_col, df::flak_restore_row, 1000);
    structure_hit(df::sam_restore_col, df::sam_restore_row, 2000);

    const int convoy = count_within(df::convoy_count, CONVOY_CAPACITY);
    for (int i = 0; i < convoy; ++i) {
        const int64_t vx = df::convoy_x[i];
        const int64_t vy = df::convoy_y[i];
        if (!(vx - 12 * n < cx && cx <= vx + 12 * n && cy - 16 * n <= vy && vy <= cy + 16 * n &&
              df::convoy_state[i] <= 3))
            continue;
        const int share = w / 50 < 6 ? w / 50 : 6;
        df::convoy_strength[i] -= blast_rand(share + 2 + w / 300);
        if (df::convoy_strength[i] >= 0) continue;
        df::convoy_state[i] -= df::convoy_strength[i];
        df::convoy_strength[i] = 0;
        if (df::gun_hit_attr > 0 && df::tracer_down_count > 8 && df::convoy_bang_done == 0 && Rand(5) == 1) {
            df::convoy_bang_done = 1;
            Sfx_Play(20, 4000, 32, player_x());
            df::bang_cooldown = 15;
        }
    }
}

// --- particles --------------------------------------------------------------

int32_t particle_word(int i, int word) { return df::particle_table[int64_t(i) * PARTICLE_WORDS + word]; }
void set_particle_word(int i, int word, int32_t v) { df::particle_table[int64_t(i) * PARTICLE_WORDS + word] = v; }

void particle_remove(int i, int& count)
{
    --count;
    for (int k = 0; k < PARTICLE_WORDS; ++k) set_particle_word(i, k, particle_word(count, k));
}

// The sprite of an animation step; a kind outside the table draws nothing,
// which removes the particle like an empty step.
int particle_sprite(int kind, int step)
{
    if (kind < 0 || kind >= PARTICLE_KINDS) return 0;
    return df::particle_anim[int64_t(kind) * PARTICLE_STEPS + step];
}

void flare_remove(int k, int last)
{
    df::flare_life[k] = df::flare_life[last];
    df::flare_x[k] = df::flare_x[last];
    df::flare_y[k] = df::flare_y[last];
    df::flare_vx[k] = df::flare_vx[last];
    df::flare_vy[k] = df::flare_vy[last];
}

}  // namespace

// --- explosions -------------------------------------------------------------

// Kept: a blast wears down the map, the enemy's guns, vehicles and aircraft
// and the base, never the player's own aircraft: the game has no splash damage on the
// player, whose armour only enemy fire wears (shells, missiles, flak).
void Explosion_Damage(int x, int y, int vx, int vy, int w, int h)
{
    (void)vx;
    (void)vy;
    df::blast_x = x;
    df::blast_y = y;
    df::blast_w = w;
    df::blast_h = h;
    if (w == -40) return;

    if (w == -20) {
        df::b52_call_x = x;
        df::last_blast = -20;
    } else if (w == -30) {
        df::transport_call_x = x;
        df::last_blast = -30;
    } else {
        const int blast = w < 4000 ? w : 4000;
        df::last_blast = blast;
        if (w > 99 && df::bang_cooldown < 5) {
            Sfx_Play(4 + 23 * Rand(1), 8000 - blast / 200, 32, x);
            if (blast >= 500) {
                Sfx_Play(6, 12000 - blast / 10, 32, x);
                df::bang_cooldown = 2;
            }
        }
    }
    if (df::storm > 0 && h >= 100) {
        const int64_t step = int64_t(h / 1000) * 10 + 1;
        df::palette_cycle_step = static_cast<int32_t>(step < 21 ? step : 21);
    }
    blast_walk(x, y, w);
    blast_damage(x, y, w);
}

// --- bullets ----------------------------------------------------------------

void Bullets_Clear() { std::memset(df::bullet_clear_area.ptr(), 0, 8); }

void Bullet_Add(int x, int y, int vx, int vy)
{
    const int n = df::bullet_count;
    if (n < 0 || n >= BULLET_CAPACITY) return;
    const int64_t at = int64_t(n) * BULLET_WORDS;
    df::bullet_table[at] = x;
    df::bullet_table[at + 1] = y;
    df::bullet_table[at + 2] = vx;
    df::bullet_table[at + 3] = vy;
    df::bullet_count = n + 1;
}

// Gun tracers: single pixels of colour 255, gone when they leave the view or
// reach the ground row of their column.
void Bullets_Update(int camera_x, int camera_y)
{
    int count = count_within(df::bullet_count, BULLET_CAPACITY);
    int i = 0;
    while (i < count) {
        const int64_t at = int64_t(i) * BULLET_WORDS;
        const int vx = df::bullet_table[at + 2];
        int vy = df::bullet_table[at + 3];
        const int x = wrap32(int64_t(df::bullet_table[at]) + 32 * int64_t(vx));
        const int y = wrap32(int64_t(df::bullet_table[at + 1]) + 32 * int64_t(vy));
        if (vy != 0) vy = wrap32(int64_t(vy) + 6 * Sign(vy));  // tracers drop ever faster
        df::bullet_table[at] = x;
        df::bullet_table[at + 1] = y;
        df::bullet_table[at + 3] = vy;

        const int sy = wrap32(int64_t(y / 256) - camera_y + 20);
        const int sx = wrap32(int64_t(x / 256) - camera_x + 20);
        bool dead = static_cast<uint32_t>(sy) > 176 || static_cast<uint32_t>(sx) > 320;
        const int px = x / 256;
        const int ground = px >= -3024 && px <= 32383 ? Byte_Get(g_MapVal, 3024 + x / 4096) : 0;
        if (y / 4096 >= ground) dead = true;
        if (!dead) {
            Video_PutPixel(sx + df::scroll_x, df::draw_page_base / VGA_LINE_ADDRESSES + sy + df::scroll_y, 255);
            ++i;
            continue;
        }
        --count;
        const int64_t last = int64_t(count) * BULLET_WORDS;
        for (int k = 0; k < BULLET_WORDS; ++k) df::bullet_table[at + k] = df::bullet_table[last + k];
    }
    df::bullet_count = count;
}

// --- particles --------------------------------------------------------------

void Particles_Clear() { df::particle_count = 0; }

void Particle_Spawn(int x, int y, int vx, int vy, int spare, int life, int kind)
{
    const int n = df::particle_count;
    if (n < 0 || n >= PARTICLE_CAPACITY) return;
    const int32_t words[PARTICLE_WORDS] = {x, y, vx, vy, spare, life, kind, 0};
    for (int k = 0; k < PARTICLE_WORDS; ++k) set_particle_word(n, k, words[k]);
    df::particle_count = n + 1;
}

// Debris, smoke, fire and splashes: animated while in view, ageing everywhere.
void Particles_Update(int camera_x, int camera_y)
{
    int count = count_within(df::particle_count, PARTICLE_CAPACITY);
    int i = 0;
    while (i < count) {
        int x = particle_word(i, P_X);
        int y = particle_word(i, P_Y);
        if (IsOnScreen(camera_x, camera_y, x / 256, y / 256)) {
            const int kind = particle_word(i, P_KIND);
            int step = (particle_word(i, P_STEP) + 1) & (PARTICLE_STEPS - 1);
            int sprite = particle_sprite(kind, step);
            if (sprite == -1) {
                step = 0;
                sprite = particle_sprite(kind, 0);
            }
            set_particle_word(i, P_STEP, step);
            if (sprite == 0) {
                particle_remove(i, count);
                continue;
            }
            x = wrap32(int64_t(x) + particle_word(i, P_VX));
            y = wrap32(int64_t(y) + particle_word(i, P_VY));
            set_particle_word(i, P_X, x);
            set_particle_word(i, P_Y, y);
            Sprite_Queue(x / 256 - camera_x, y / 256 - camera_y, sprite);
        }
        const int life = particle_word(i, P_LIFE);
        if (life > 0) {
            set_particle_word(i, P_LIFE, life - 1);
            ++i;
        } else {
            particle_remove(i, count);
        }
    }
    df::particle_count = count;
}

// Kept empty and uncalled: the DOS program's empty particle routine.
void Particles_Nop() {}

// --- flares -----------------------------------------------------------------

// flares_left is the stock the aircraft carries (flares_left, eight per
// sortie); flares_active counts the flares in the air.
void Flare_Release()
{
    const int k = df::flares_active;
    if (df::flares_left <= 0 || k < 0 || k >= FLARE_CAPACITY) return;
    df::flares_left -= 1;
    df::flare_x[k] = player_x();
    df::flare_y[k] = player_y();
    df::flare_life[k] = 10 + Rand(20);
    df::flare_vx[k] = Clamp(df::player_vx, -4, 4);
    df::flare_vy[k] = Clamp(df::player_vy, -4, 4);
    df::flares_active = k + 1;
}

// Mended: the DOS program added the rack's flare to the stock before releasing it
// from there, so a release refused with two flares up left the stock one
// higher on every press. The stock is lent only when the flare can go.
void Flare_ReleaseFromRack()
{
    const int k = df::flares_active;
    if (k < 0 || k >= FLARE_CAPACITY || df::flares_left < 0) return;
    df::flares_left += 1;
    Flare_Release();
}

void SupportAircraft_Flares()
{
    const int missiles = count_within(df::enemy_missile_count, ENEMY_MISSILE_SLOTS);
    int count = count_within(df::flares_active, FLARE_CAPACITY);
    for (int k = count - 1; k >= 0; --k) {
        const int x = df::flare_x[k];
        const int y = df::flare_y[k];
        if (IsOnScreen(df::camera_x, df::camera_y, x, y))
            Sprite_Queue(x - df::camera_x, y - df::camera_y, FLARE_SPRITE);
        const int nx = wrap32(int64_t(x) + df::flare_vx[k]);
        const int64_t fall = int64_t(y) + df::flare_vy[k];
        const int ny = static_cast<int>(fall < 1008 ? fall : 1008);
        df::flare_x[k] = nx;
        df::flare_y[k] = ny;
        const int r = Rand(1);
        if (int64_t(df::flare_vy[k]) + r >= 9)
            df::flare_vy[k] = 8;
        else
            df::flare_vy[k] += Rand(1);
        df::flare_life[k] -= 1;
        for (int m = 0; m < missiles; ++m)
            if (BoxOverlap(nx, ny, df::enemy_missile_x[m], df::enemy_missile_y[m], 64, 64) &&
                df::enemy_missile_target[m] > 0)
                df::enemy_missile_target[m] = 1;
        if (df::flare_life[k] <= 0) {
            --count;
            flare_remove(k, count);
        }
    }
    df::flares_active = count;
}

// --- the flame gun ----------------------------------------------------------

// The flame is a chain of up to ten puffs thrown along (flame_vx, flame_vy):
// each frame the live ones drift on and age, a new one is laid at the end of
// the chain, and a puff that meets solid ground bursts there.
void Flamer_Update()
{
    const int b = count_within(df::flame_count, FLAME_CAPACITY);
    df::column_trigger = 0;
    for (int i = 0; i < b; ++i) {
        const int x = df::flame_x[i];
        const int y = df::flame_y[i];
        const int age = df::flame_age[i];
        if (IsOnScreen(df::camera_x, df::camera_y, x, y) && age >= 0 && age < FLAME_AGES)
            Sprite_Queue(x - df::camera_x, y - df::camera_y, df::flight_six[age]);
        if (x >= 0) {
            df::column_trigger = 1;
            df::flame_x[i] = wrap32(int64_t(x) + 2 * int64_t(df::flame_vx));
            df::flame_y[i] = wrap32(int64_t(y) + 2 * int64_t(df::flame_vy));
        }
        df::flame_age[i] += 1;
        if (df::flame_age[i] > 5) {
            df::flame_x[i] = -1;
            df::flame_age[i] = 0;
        }
    }

    df::replace_sprite_number = b;
    const int x = wrap32(int64_t(df::flame_x[0]) + 2 * int64_t(b) * df::flame_vx);
    const int64_t reach_y = int64_t(df::flame_y[0]) + 2 * int64_t(b) * df::flame_vy;
    const int y = static_cast<int>(reach_y < 992 ? reach_y : 992);
    df::flame_x[b] = x;
    df::flame_y[b] = y;
    df::flame_age[b] = 0;

    if (y >= 0) {
        const int col = Clamp(x / 16 + 1, 0, df::map_width - 1);
        const int row = Clamp(y / 16 + 1, 0, MAP_ROWS - 1);
        df::flame_col = col;
        df::flame_row = row;
        df::flame_tile = Map_GetTileAttr(col, row, 0);
        if (df::flame_tile > SOLID_ATTR) {
            df::crater_secondary = 1;
            const int s = wrap32(20 * int64_t(df::gun_power_bonus) + 10);
            Explosion_Damage(16 * col, 16 * row, 0, 0, s, s);
        }
    }

    const int aircraft = count_within(df::enemy_air_active, ENEMY_AIR_CAPACITY);
    for (int i = 0; i < aircraft; ++i) {
        if (!BoxOverlap(x, y, df::air_x[i], df::air_y[i], 32, 32)) continue;
        wear_enemy_aircraft(i, Rand(4));
        Explosion_Damage(df::air_x[i], df::air_y[i], 0, 0, 10, 10);
    }

    if (df::column_trigger != 0 && df::flame_count != FLAME_CAPACITY)
        df::flame_count += 1;
    else
        df::flame_count = 0;
}
