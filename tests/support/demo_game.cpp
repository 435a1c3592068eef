// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_game.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_intro.h"
#include "demo_screens.h"
#include "demo_sound.h"
#include "demo_sprites.h"
#include "demo_world.h"
#include "dseg_fields.h"
#include "game_folder.h"
#include "flow_files.h"
#include "intro_files.h"
#include "mission_game.h"
#include "plane_files.h"

namespace {

// Tiles of the demo map besides the default sky (1), ground (2), runway (3)
// and hangar (4).
constexpr uint8_t k_flak_tile = 5;     // attribute 131: a flak battery
constexpr uint8_t k_sam_tile = 6;      // attribute 132: a SAM site
constexpr uint8_t k_gun_tile = 7;      // attribute 133: a gun
constexpr uint8_t k_target_tile = 8;   // attribute 2: a ground target
constexpr uint8_t k_wreck_tile = 9;    // attribute 160: what a target leaves
constexpr uint8_t k_crater_tile = 10;  // what broken ground leaves
constexpr uint8_t k_bunker_tile = 11;  // the long-range gun's block
constexpr uint8_t k_hull_tile = 12;    // attribute 0x82: a carrier's hull
constexpr uint8_t k_deck_tile = 13;    // attribute 0x81, deck mark 253: the carrier's deck
constexpr int k_surface_row = 49;      // the row above the ground
constexpr uint8_t k_ground_attr = 150;
constexpr size_t k_flight_word_brake = 73;
constexpr size_t k_flight_word_gear_down = 90;
constexpr int k_demo_top_speed = 20;  // solid: an aircraft flying into it crashes

// The long-range gun's block file: DATA/ + these 6 characters + 'B' (word 19 = 1000 + column).
constexpr const char* k_gun_block_name = "GUNBLK";

MissionRecord demo_mission(const std::string& briefing)
{
    MissionRecord m;
    m.briefing = briefing;
    m.map = "coast7";
    m.tileset = "scene.tlx";
    m.racks = {0, 1, 0, 1};
    m.words[0] = 1;   // the take-off, an objective until the aircraft has flown
    return m;
}

// A convoy bank: the terrain letter 'a', the vehicle type, 6 pictures.
std::string convoy_bank(int type) { return "SPR/CONVOA" + std::to_string(type) + ".SPX"; }

// The block of the long-range gun: 3 columns by 4 rows of bunker tiles.
std::vector<uint8_t> gun_block()
{
    const int w = 3, h = 4;
    std::vector<uint8_t> b = {0, uint8_t(w), 0, uint8_t(h)};
    b.insert(b.end(), size_t(w * h), k_bunker_tile);
    return b;
}

}  // namespace

void write_intro_and_folders(const TempDir& game)
{
    write_demo_intro(game);
    for (const char* folder : {"DATA", "GFX", "MAP", "MISC", "PLANE"}) game.mkdir(folder);
}

MapGame demo_map()
{
    MapGame m;
    m.width = DEMO_MAP_WIDTH;
    m.tiles.assign(size_t(m.width) * 64, 1);
    for (int y = k_surface_row + 1; y < 64; ++y)
        for (int x = 0; x < m.width; ++x) m.set(x, y, 2);
    // The home runway: the aircraft stands at base_right_x - 160, facing left,
    // with the rest of the runway ahead of it to take off on.
    for (int x = DEMO_RUNWAY_FIRST; x <= DEMO_RUNWAY_LAST; ++x) m.set(x, k_surface_row, 3);
    m.set(DEMO_RUNWAY_FIRST - 1, k_surface_row, 4);
    // A hill of 5 rows beyond the targets, the first thing an aircraft meets
    // that takes off leftwards and comes round the map.
    for (int x = DEMO_HILL_FIRST; x < DEMO_HILL_FIRST + 10; ++x) {
        const int rise = std::min(x - DEMO_HILL_FIRST + 1, DEMO_HILL_FIRST + 10 - x);
        for (int y = k_surface_row - rise; y <= k_surface_row; ++y) m.set(x, y, 2);
    }
    // The emplacements stand on the surface row; the column's trigger byte
    // names that row, so each comes into play as the player flies over it.
    m.mp2.assign(2000, 0);
    const std::array<std::pair<int, uint8_t>, 3> weapons = {
        {{DEMO_FLAK_COLUMN, k_flak_tile}, {DEMO_SAM_COLUMN, k_sam_tile}, {DEMO_GUN_COLUMN, k_gun_tile}}};
    for (const auto& [column, tile] : weapons) {
        m.set(column, k_surface_row, tile);
        m.mp2[size_t(column)] = k_surface_row;
    }
    for (int x = DEMO_TARGET_FIRST; x <= DEMO_TARGET_LAST; ++x) m.set(x, k_surface_row, k_target_tile);

    // Attribute pages: 0 what a tile is, 1 what it turns into, 2 how hard it
    // is (and what destroying it scores), 3 how it breaks (255: simply).
    auto attr = [&](uint8_t tile, int page, uint8_t v) { m.val[size_t(page * 256 + tile)] = v; };
    attr(2, 0, k_ground_attr);
    attr(k_flak_tile, 0, 131);
    attr(k_sam_tile, 0, 132);
    attr(k_gun_tile, 0, 133);
    attr(k_target_tile, 0, 2);
    attr(k_target_tile, 1, k_wreck_tile);
    attr(k_target_tile, 2, 40);
    attr(k_target_tile, 3, 255);
    attr(k_wreck_tile, 0, 160);
    attr(k_wreck_tile, 1, k_wreck_tile);
    attr(k_wreck_tile, 2, 250);
    attr(2, 1, k_crater_tile);
    attr(2, 2, 20);
    attr(k_crater_tile, 1, k_crater_tile);
    attr(k_crater_tile, 2, 250);
    attr(k_bunker_tile, 0, 5);
    attr(k_bunker_tile, 2, 250);
    dress_demo_land(m);
    return m;
}

MapGame demo_sea_map()
{
    MapGame m;
    m.map = "sea";
    m.variant = 1;
    m.width = 120;
    m.tiles.assign(size_t(m.width) * 64, 1);
    for (int y = 56; y < 64; ++y)
        for (int x = 0; x < m.width; ++x) m.set(x, y, 2);
    for (int x = 36; x <= 45; ++x) {
        m.set(x, 45, k_deck_tile);
        for (int y = 46; y < 64; ++y) m.set(x, y, k_hull_tile);
    }
    m.mp2.assign(2000, 0);
    m.val[k_hull_tile] = 0x82;
    m.val[k_deck_tile] = 0x81;
    m.val[3 * 256 + k_deck_tile] = 253;
    m.val[2 * 256 + k_hull_tile] = 250;
    m.val[2 * 256 + k_deck_tile] = 250;
    dress_demo_sea(m);
    return m;
}

MissionGame demo_missions()
{
    MissionGame g;
    // The briefings say what to do and which keys do it.
    g.campaign = {demo_mission("FIRST FLIGHT. OPEN THE THROTTLE (RIGHT, OR 0) AND ROLL LEFT ALONG THE RUNWAY. AT "
                               "FULL SPEED PRESS DOWN ONCE TO CLIMB, LEVEL OFF ABOVE THE HILL AND MEET THE TANKER. "
                               "COME ROUND AND LAND: KEY 2 GLIDES YOU DOWN, ON THE RUNWAY KEY 1 AND LEFT BRAKE."),
                  demo_mission("FLAK ALLEY. BOMBS HANG ON BOTH RACKS. FLY PAST THE FLAK, THE SAM SITE AND THE GUN "
                               "AND DROP THEM WITH Z AND X ON THE FUEL TANKS BELOW THE HILL: TWO MUST GO. THEN LAND "
                               "AT HOME."),
                  demo_mission("INTERCEPT. TWO ENEMY FIGHTERS ARE COMING FOR THE BASE. CLIMB TO MEET THEM AND SHOOT "
                               "BOTH DOWN WITH THE GUNS (CTRL); THE RADAR SHOWS THEM AS RED DOTS. THEN LAND."),
                  demo_mission("CONVOY. THREE VEHICLES ARE DRIVING ALONG THE COAST. STOP THEM WITH THE GUNS OR THE "
                               "RACKS BEFORE THEY GET AWAY, THEN LAND.")};
    g.campaign[0].story = "story1";
    MissionRecord& strike = g.campaign[1];
    strike.words[3] = DEMO_TARGET_FIRST;
    strike.words[4] = DEMO_TARGET_LAST;
    strike.words[7] = 2;
    strike.racks = {0, 0, 0, 1};   // bombs on both racks
    MissionRecord& intercept = g.campaign[2];
    intercept.words[8] = 2;   // two enemy aircraft
    intercept.words[5] = 2;   // both to be shot down
    MissionRecord& convoy = g.campaign[3];
    convoy.words[0] = 101;        // the last mission of the demo campaign (and its take-off)
    convoy.words[9] = 3;          // three vehicles
    convoy.words[10] = 60;        // from column 60
    convoy.words[13] = 1;         // strength factor 1, terrain letter 'a'
    convoy.words[15] = 0x0121;    // types 1, 2, 1
    convoy.words[17] = k_surface_row;
    convoy.words[18] = 48;        // spacing in pixels

    g.training.clear();
    g.training.push_back(
        demo_mission("STORM. A NIGHT FLIGHT IN THE STORM: TAKE OFF, FLY ROUND AND FIND THE RUNWAY BY ITS LIGHTS."));
    g.training.back().words[25] = 1;
    g.training.push_back(
        demo_mission("GROUND UNITS. THREE ARMED UNITS HOLD THE PLAIN EAST OF THE BASE. FLY LOW AND USE THE GUNS."));
    g.training.back().words[10] = 3000;
    g.training.back().words[3] = 100;
    g.training.push_back(demo_mission("LONG-RANGE GUN. A GUN FAR TO THE EAST SHELLS THE BASE. FIND ITS BUNKER AND "
                                      "SILENCE IT WITH THE RACKS (Z, X)."));
    g.training.back().words[19] = 1000 + 200;   // block B at column 200
    g.training.back().words[28] = 45;           // its top row
    g.training.push_back(demo_mission("CARRIER. KEY 2 LETS THE DECK PULL YOU ONTO THE CATAPULT, KEY 1 FIRES IT. "
                                      "COME ROUND AND LAND ON THE DECK AGAIN, THE WHEELS DOWN (U)."));
    g.training.back().map = "sea1";
    g.training.back().tileset = DEMO_SEA_TILESET;
    while (g.training.size() < 10)
        g.training.push_back(demo_mission("FREE FLIGHT " + std::to_string(g.training.size() + 1) +
                                          ". NO ORDERS: TRY THE CONTROLS. P PAUSES, E EJECTS."));

    // The aero contest: four gates to fly through, in tiles.
    for (size_t i = 0; i < g.aero.size(); ++i) {
        MissionRecord& heat = g.aero[i];
        heat.map = "coast7";
        heat.words[0] = 1;   // the take-off: a heat is not over standing at the start
        const std::array<uint16_t, 8> gates = {50, 40, 90, 36, 130, 40, 170, 38};
        for (size_t k = 0; k < gates.size(); ++k) heat.words[15 + k] = gates[k];
    }
    return g;
}

void write_demo_game(const TempDir& game) { write_demo_game(game, demo_missions()); }

void write_demo_game(const TempDir& game, const MissionGame& missions)
{
    write_mission_game(game, missions, demo_map());
    // The demo's aircraft: a top speed of 20 makes throttle 1 a gliding
    // speed (capped at 1 x 20 / 10.8 + 1 = 2.85, below the cruise speed of 3,
    // where level flight sinks a pixel a frame), and they brake hard enough
    // to stop on the home runway after a landing (brake drag 3 x 30 + 10);
    // their undercarriage is down as the service truck leaves them.
    PlaneGame planes;
    for (size_t n = 0; n < planes.flight.size(); ++n) {
        planes.flight[n] = flying_plane_words(k_demo_top_speed);
        planes.flight[n][k_flight_word_brake] = 30;
        planes.flight[n][k_flight_word_gear_down] = 1;   // as the service truck leaves it
    }
    game.write("DATA/P2.D", flight_data_file(planes.flight));
    write_map_files(game, demo_sea_map());
    // The executable again, naming the long-range gun's block.
    LeImageBuilder exe = mission_game_exe();
    const std::string name = k_gun_block_name;
    exe.set_bytes(df::gun_stamp_name.offset, std::vector<uint8_t>(name.begin(), name.begin() + 4));
    exe.set_bytes(df::gun_stamp_name_tail.offset, std::vector<uint8_t>(name.begin() + 4, name.end()));
    set_demo_font_orders(exe);
    std::vector<uint8_t> anim;
    for (int16_t v : demo_particle_animations()) anim.insert(anim.end(), {uint8_t(v), uint8_t(uint16_t(v) >> 8)});
    exe.set_bytes(df::particle_anim.offset, anim);
    write_game_exe(game, exe);
    write_demo_screens(game);
    write_demo_sprites(game, 60);
    // Sound: the effect bank and the music, both switched on.
    write_demo_sound(game);
    game.write("RZ.CFG", rz_cfg_bytes(true, true));
    game.write("DATA/" + name + "B", gun_block());
    for (int type : {1, 2}) game.write(convoy_bank(type), spx_file(tagged_sprites(6, 2 + type)));
    // Missiles for the enemy aircraft of scenery 1.
    write_scenery_file(game, {{0, 0, 0, 0, 0, 0, 0}, {2, 1, 2, 0, 0, 4, 0}});
    // The words that are objectives in the campaign and training: the
    // take-off, the target columns and count, the enemy aircraft to shoot
    // down, the convoy, the long-range gun and a column to clear.
    FlowGame flow;
    for (size_t i = 0; i < 26; ++i) flow.flight_tables[FLIGHT_MASK_CAMPAIGN + i] = 1;
    for (size_t i : {0, 3, 4, 5, 6, 7, 9, 19, 20}) flow.flight_tables[FLIGHT_MASK_CAMPAIGN + i] = 0;
    // In the aero contest only the take-off.
    for (size_t i = 0; i < 26; ++i) flow.flight_tables[FLIGHT_MASK_AERO + i] = i == 0 ? 0 : 1;
    game.write("DATA/FLIGHT.TAB", flight_table_file(flow.flight_tables));
    write_intro_and_folders(game);
}

std::string demo_landing_keys(double start)
{
    struct TimedKey {
        double after;
        const char* key;
    };
    static const TimedKey keys[] = {
        // Full throttle (digit 0) for the take-off run leftwards. Left (throttle
        // down) lets the brake go: a brake set on the runway holds until then,
        // also into the next mission.
        {0.84, "0B"}, {0.89, "4B"}, {0.94, "0B"},
        // At full speed, rotate clockwise one step (direction 2) and climb
        // 6 pixels a frame for 0.95 seconds, then level at y 655, above the hill.
        {8.54, "50p"}, {8.59, "50r"}, {9.49, "48p"}, {9.54, "48r"},
        {10.74, "03"},                  // past the hill, throttle 1 (digit 2): the glide
        {16.45, "02"}, {16.55, "4B"},   // on the runway: throttle 0 (digit 1), then the brake
    };
    std::string s;
    for (const TimedKey& k : keys) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%s%.2f:%s", s.empty() ? "" : ",", start + k.after, k.key);
        s += entry;
    }
    return s;
}
