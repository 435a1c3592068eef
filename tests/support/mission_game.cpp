// SPDX-License-Identifier: GPL-2.0-or-later
#include "mission_game.h"

#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "debrief_files.h"
#include "flow_files.h"
#include "game_flow.h"
#include "host.h"
#include "host_input.h"
#include "platform.h"
#include "video.h"

#include "game_folder.h"
#include "map_files.h"
#include "menu_game.h"
#include "sprite_writer.h"

namespace {

MissionRecord mission(const std::string& briefing, uint16_t racks)
{
    MissionRecord m;
    m.briefing = briefing;
    m.map = "coast7";          // map files coast07.*
    m.tileset = "scene.tlx";
    m.racks = {racks, racks, 0, 1};
    return m;
}

// The hangar's sprites with the menu cursor where the menu looks for it.
std::vector<SpriteImage> main_sprites()
{
    std::vector<SpriteImage> sprites = hangar_main_sprites();
    sprites[MENU_CURSOR_SPRITE - 1] = menu_game_sprites().back();
    return sprites;
}

}  // namespace

FlightWords flying_plane_words(int top_speed)
{
    FlightWords w{};
    w[80] = 30;     // stalls below 6 x 0.30
    w[81] = 20;     // airframe drag
    w[82] = static_cast<uint16_t>(top_speed);
    w[83] = 2;      // thrust 0.02 per throttle step
    w[84] = 2;      // climb
    w[85] = 3;      // handling
    w[86] = 300;    // cruise speed 3.0
    w[87] = 5;      // ejection seat
    w[88] = 2;      // turn rate
    w[100] = 4;     // undercarriage height
    w[101] = w[102] = 2;        // rack slots
    w[103] = 500;               // spare lift
    w[104] = w[105] = 1000;     // rack weights
    w[106] = 3000;  // fuel
    w[107] = 1000;  // extra tank
    w[108] = 5;     // armour
    w[112] = 400;   // gun rounds
    w[116] = 1;     // an arrester hook (the carrier's catapult and wire)
    return w;
}

LeImageBuilder mission_game_exe()
{
    LeImageBuilder exe = menu_game_exe(true);
    for (const ImageText& t : plane_image_texts()) exe.set_text(t.offset, t.text);
    for (const ImageText& t : map_image_texts()) exe.set_text(t.offset, t.text);
    // Last: the mission texts, whose room in the image is the tightest.
    for (const ImageText& t : mission_image_texts()) exe.set_text(t.offset, t.text);
    for (const ImageText& t : debrief_image_texts()) exe.set_text(t.offset, t.text);
    return exe;
}

MissionGame::MissionGame()
{
    campaign = {mission("FIRST FLIGHT. TAKE OFF FROM THE COAST BASE, LOOK AROUND AND LAND AGAIN.", 0),
                mission("SECOND FLIGHT. THE SAME COAST, A LITTLE FURTHER.", 1),
                mission("LAST FLIGHT OF THE DEMO CAMPAIGN.", 0)};
    campaign[0].story = "story1";
    campaign[2].words[0] = 100;   // the last mission of the campaign
    for (int i = 0; i < 10; ++i) training.push_back(mission("TRAINING FLIGHT " + std::to_string(i + 1) + ".", 0));
    for (int i = 0; i < 10; ++i) second_training.push_back(mission("SECOND SEQUENCE " + std::to_string(i + 1) + ".", 1));
    for (int i = 0; i < 20; ++i) {
        // In the aero contest the record's four numbers are the planes offered.
        aero.push_back(mission("AERO CONTEST HEAT.", 0));
        aero.back().racks = {1, 2, 3, 1};
    }
    story.text = "THE COAST BASE IS READY.\nYOUR FIRST FLIGHT WAITS.\n";
}

void write_mission_game(const TempDir& game, const MissionGame& missions, const MapGame& map)
{
    write_game_exe(game, mission_game_exe());
    PlaneGame planes;
    for (size_t n = 0; n < planes.flight.size(); ++n) planes.flight[n] = flying_plane_words(40 + int(n % 20));
    write_plane_files(game, planes);
    // The menu's files over the plane screen's: the big font with its glyphs;
    // then the small font whose glyphs all differ and the main sprites.
    write_menu_files(game);
    game.write("FNT/SMALL.FNT", plane_small_font());
    game.write("SPR/SPRITES.SPX", spx_file(main_sprites()));
    game.write("DATA/P1.D", plane_records_file(planes.records));
    game.write("DATA/P2.D", flight_data_file(planes.flight));
    write_map_files(game, map);
    game.write("SPR/VEHICA.SPX", spx_file(tagged_sprites(23, 1)));
    write_mission_file(game, 0, missions.campaign);
    write_mission_file(game, 1, missions.training);
    write_mission_file(game, 2, missions.second_training);
    write_mission_file(game, 3, missions.aero);
    write_scenery_file(game, {{0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 4, 0}});
    // Weapons for the B52, the raid bomber and the transport to drop, and the
    // markers that call the B52 and the transport.
    const std::vector<FlowWeapon> weapons = support_weapon_list();
    write_weapon_list(game, int(weapons.size()) - 2, weapons);
    write_story_file(game, "STORY1", missions.story);
    write_briefing_and_panel(game);
    write_debrief_files(game);
}

bool start_mission_in_process(const TempDir& game, int game_mode)
{
    setenv("RZ_VCLOCK", "1", 1);
    setenv("RZ_FAST", "1", 1);
    std::memset(g_dseg, 0, sizeof g_dseg);
    for (const auto& texts : {flow_image_texts(), menu_loader_texts(), plane_image_texts(), map_image_texts(),
                              mission_image_texts(), debrief_image_texts()})
        apply_image_texts(texts);
    apply_plane_font_order();
    if (!host_init(game.path().c_str(), 1, false, false)) return false;
    // Enter leaves the story, the briefing and the hangar (its first plane).
    host_input_reset("3.0:1C,7.0:1C,11.0:1C");
    Kbd_Install();
    Mem_AllocLoadBuffers();
    Game_LoadStartupData();
    Fonts_Load();
    MainMenu_ReadGameFiles();
    df::plane_sprite_base = PLANE_SPRITE_BASE;
    df::parallax_detail = 1;
    df::briefed_mission = -1;
    df::terrain_loaded = -1;
    df::scenery_loaded = -1;
    df::game_mode = game_mode;
    if (game_mode == 3) df::player_count = 2;
    Mission_Setup();
    return true;
}

void stop_mission_in_process()
{
    host_shutdown();
    unsetenv("RZ_VCLOCK");
    unsetenv("RZ_FAST");
}
