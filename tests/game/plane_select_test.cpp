// SPDX-License-Identifier: GPL-2.0-or-later
// The plane selection screen driven by keys on a synthetic hangar: the grid
// of each page, page turning, cursor moves, refusals and choices; and the
// set-up of a chosen plane: its sprites, set-up table and flight figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "files.h"
#include "game_flow.h"
#include "host.h"
#include "level.h"
#include "menu_game.h"
#include "plane_files.h"
#include "platform.h"
#include "video.h"

namespace {

// Key bindings of the test: arrows move, Q and W turn the pages back and on.
constexpr uint8_t k_up = 0x48, k_down = 0x50, k_left = 0x4B, k_right = 0x4D;
constexpr uint8_t k_prev = 0x10, k_next = 0x11, k_enter = 0x1C;

// One step of a player at the screen: a look at the screen, then a key held
// for exactly one menu poll.
struct Step {
    std::function<void()> check;
    uint8_t key = 0;
};

// Runs the steps from the screen's retrace waits. Each menu poll leaves 11 in
// the shared loop counter; that is how the player knows the game has looked.
struct Player {
    std::vector<Step> steps;
    size_t next = 0;
    int polls = 0;
    int presents = 0;
    uint8_t held = 0;
    std::function<void()> each_present;   // a look at every present, not only at the polls

    void on_present()
    {
        if (each_present) each_present();
        if (++presents > 20000) {
            std::fprintf(stderr, "the plane screen never ended\n");
            std::_Exit(3);
        }
        if (df::loop_index != 11) return;
        df::loop_index = 0;
        ++polls;
        if (held) {
            Kbd_ISR(static_cast<uint8_t>(held | 0x80));
            held = 0;
            polls = 0;
            return;
        }
        // Two polls after a release the game has done all the key asked for.
        if (polls < 2 || next >= steps.size()) return;
        const Step& s = steps[next++];
        polls = 0;
        if (s.check) s.check();
        if (s.key) {
            Kbd_ISR(s.key);
            held = s.key;
        }
    }
};
Player* g_player = nullptr;
bool present_hook(uint32_t*, int64_t)
{
    if (g_player) g_player->on_present();
    return false;
}

// Pixels of the small font's ink (colour 255) in a rectangle of page 0.
std::vector<int> ink_in(int x1, int y1, int x2, int y2)
{
    std::vector<int> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)] == 255) out.push_back(y * VGA_LINE_PIXELS + x);
    return out;
}

// The ink the text leaves in the rectangle when drawn alone at (x, y).
std::vector<int> text_ink(int x, int y, const std::string& text, int x1, int y1, int x2, int y2)
{
    std::vector<uint8_t> saved(vram, vram + VRAM_SIZE);
    std::memset(vram, 0, VRAM_SIZE);
    Text_DrawSmall(x, y, text.c_str(), 0);
    std::vector<int> out = ink_in(x1, y1, x2, y2);
    std::memcpy(vram, saved.data(), VRAM_SIZE);
    return out;
}

// The text under a grid cell, centred at 71c + 53.
void expect_cell_text(int c, int r, const std::string& text)
{
    const int x1 = 71 * c + 18, x2 = 71 * c + 88, y = 32 * r + 73;
    const int left = 71 * c + 53 - Text_WidthSmall(text.c_str()) / 2;
    EXPECT_EQ(ink_in(x1, y, x2, y + 5), text_ink(left, y, text, x1, y, x2, y + 5))
        << "cell " << c << "," << r << " should read " << text;
}

// Colour at the top-left corner of the plane icon of a cell (hot spot 4, 2).
int cell_icon(int c, int r) { return vram[size_t(32 * r + 55) * VGA_LINE_PIXELS + size_t(71 * c + 31)]; }
int plane_colour(int plane) { return 100 + plane - 1; }

// The first line of the information box.
void expect_box_text(const std::string& text)
{
    EXPECT_EQ(ink_in(19, 25, 299, 29), text_ink(19, 25, text, 19, 25, 299, 29)) << "box should read " << text;
}

class PlaneScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        apply_image_texts(flow_image_texts());
        apply_image_texts(menu_loader_texts());
        apply_image_texts(plane_image_texts());
        apply_plane_font_order();
        pg.setup_tables[3].clear();   // plane 4 has a bank but no set-up table
        write_plane_files(game, pg);
        // The virtual clock in fast-forward: the screen's retrace waits cost
        // no real time.
        setenv("RZ_VCLOCK", "1", 1);
        setenv("RZ_FAST", "1", 1);
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
        Mem_AllocLoadBuffers();
        Mem_AllocMapBuffers();
        // The hangar's own bank, whatever an earlier test left loaded (a
        // loaded bank makes the loader read only the colour file).
        Sprites_ForgetBank();
        Sprites_LoadSpx("sprites.spx");
        Fonts_Load();

        records = plane_records_file(pg.records);
        flight = flight_data_file(pg.flight);
        g_MiscData = records.data();
        g_MiscDataSize = int32_t(records.size());
        g_MiscZData = flight.data();
        g_MiscZDataSize = int32_t(flight.size());

        const std::pair<int, const char*> messages[] = {
            {72, "NONE LEFT"}, {73, "NOT THE HOME PLANE"}, {74, "WORN OUT"}, {77, "HOME BASE"}, {87, "FOREVER"}};
        for (const auto& [k, text] : messages) std::strcpy(df::message_texts.slot(k), text);
        df::plane_count = 70;   // more than the 60 the tables hold
        for (int n = 1; n <= 60; ++n) {
            std::strcpy(df::plane_names.slot(n - 1), pg.records[size_t(n - 1)].name.c_str());
            df::plane_wear[n] = n % 3;
            df::plane_wear_limit[n] = 20;
        }
        df::plane_wear[2] = 5;   // worn out
        df::plane_wear_limit[2] = 5;
        df::plane_wear_limit[3] = 250;   // never wears out
        df::plane_wear[4] = 9999;   // the home plane
        df::home_plane = 3;
        df::plane_sprite_base = PLANE_SPRITE_BASE;
        df::game_word_67304 = -1;
        df::info_width = 276;

        df::config_image[12] = k_up;
        df::config_image[13] = k_down;
        df::config_image[14] = k_left;
        df::config_image[15] = k_right;
        df::config_image[16] = k_prev;
        df::config_image[17] = k_next;
        df::config_image[24] = 0x1D;
        Kbd_Install();
        g_player = &player;
        host_set_frame_source(present_hook);
    }
    void TearDown() override
    {
        g_player = nullptr;
        host_set_frame_source(nullptr);
        host_set_kbd_handler(nullptr);
        g_MiscData = g_MiscZData = nullptr;
        Sprites_ForgetBank();
        host_shutdown();
        unsetenv("RZ_VCLOCK");
        unsetenv("RZ_FAST");
    }

    // Cursor moves: key, then the cursor and the zone under it.
    struct Move {
        uint8_t key;
        int x, y, zone;
    };
    // The result of each move is looked at before the next step.
    void add_moves(const std::vector<Move>& moves)
    {
        for (const Move& m : moves) {
            add(nullptr, m.key);
            pending = [m] {
                EXPECT_EQ(df::cursor_col, m.x) << "after key " << int(m.key) << " to " << m.x << "," << m.y;
                EXPECT_EQ(df::cursor_row, m.y) << "after key " << int(m.key) << " to " << m.x << "," << m.y;
                EXPECT_EQ(df::clicked_zone, m.zone) << "after key " << int(m.key) << " to " << m.x << "," << m.y;
            };
        }
    }
    void add(std::function<void()> check, uint8_t key)
    {
        std::function<void()> before = std::move(pending);
        pending = nullptr;
        player.steps.push_back({[before, check] {
                                    if (before) before();
                                    if (check) check();
                                },
                                key});
    }
    std::function<void()> pending;

    TempDir game;
    PlaneGame pg;
    std::vector<uint8_t> records, flight;
    Player player;
};

void expect_page(int page)
{
    EXPECT_EQ(df::plane_page, page);
    for (int cell = 0; cell < 20; ++cell) {
        const int plane = page * 20 + cell + 1;
        if (plane == 4) continue;
        EXPECT_EQ(cell_icon(cell % 4, cell / 4), plane_colour(plane)) << "page " << page << " cell " << cell;
    }
}

}  // namespace

TEST_F(PlaneScreen, CampaignPagesMovesRefusalsAndTheChoice)
{
    pg.flight[0][111] = 23;   // engine type of plane 1
    flight = flight_data_file(pg.flight);
    g_MiscZData = flight.data();

    // Page 0 as drawn: missions left, none left, never wearing out, the home plane.
    add([] {
        expect_page(0);
        expect_cell_text(0, 0, "19");
        expect_cell_text(1, 0, "NONE LEFT");
        expect_cell_text(2, 0, "FOREVER");
        expect_cell_text(3, 0, "HOME");
        EXPECT_NE(cell_icon(3, 0), plane_colour(4));
        expect_cell_text(3, 4, "18");   // plane 20: wear 2
        expect_box_text("PLANE 1");
    }, k_next);
    // 60 of the 70 planes: three pages, and the page keys wrap both ways.
    add([] { expect_page(1); }, k_next);
    add([] { expect_page(2); }, k_next);
    add([] { expect_page(0); }, k_prev);
    add([] { expect_page(2); }, k_prev);
    add([] { expect_page(1); }, k_prev);
    add_moves({{k_left, 38, 38, 1},
               {k_right, 110, 38, 2},
               {k_right, 182, 38, 3},
               {k_right, 252, 38, 4},
               {k_right, 252, 38, 4},
               {k_down, 252, 70, 8},
               {k_down, 252, 102, 12},
               {k_down, 252, 134, 16},
               {k_down, 252, 166, 20},
               {k_down, 252, 192, 23},   // below the grid: the page button
               {k_down, 252, 192, 23},
               {k_up, 252, 166, 20},
               {k_down, 252, 192, 23},
               {k_enter, 252, 192, 23}});   // fire on the button turns the page
    add([] { expect_page(1); }, k_prev);
    add_moves({{k_up, 252, 166, 20}, {k_up, 252, 134, 16}, {k_up, 252, 102, 12}, {k_up, 252, 70, 8},
               {k_up, 252, 38, 4},   {k_up, 252, 38, 4},   {k_enter, 252, 38, 4}});
    add([] {
        expect_box_text("NOT THE HOME PLANE");
        EXPECT_EQ(df::selected_plane, 0);
    }, k_left);
    add([] {
        EXPECT_EQ(df::cursor_col, 180);
        expect_box_text("PLANE 3");
    }, k_left);
    add([] { expect_box_text("PLANE 2"); }, k_enter);
    add([] {
        expect_box_text("WORN OUT");
        EXPECT_EQ(df::selected_plane, 0);
    }, k_left);
    add(nullptr, k_enter);

    df::abduction = 10;
    PlaneSelect_Screen();

    EXPECT_EQ(player.next, player.steps.size());
    EXPECT_EQ(df::selected_plane, 1);
    EXPECT_EQ(df::plane_forced, 0);
    EXPECT_STREQ(df::plane_record_name.c_str(), "PLANE 1");
    EXPECT_STREQ(df::plane_description.c_str(), "DESCRIPTION OF PLANE 1");
    expect_box_text("DESCRIPTION OF PLANE 1");
    EXPECT_EQ(df::plane_screen_count, 1);
    EXPECT_EQ(df::menu_word_68088, 1);
    EXPECT_EQ(df::engine_type, 23);
    EXPECT_EQ(df::engine_type_base, 20);
    EXPECT_EQ(df::engine_restart, 1);
    EXPECT_EQ(df::night_start_pending, 1);
    EXPECT_EQ(df::abduction, 10);
    EXPECT_EQ(df::plane_flight_data[5], 1005);
}

// A page turn fades the page's colours 64 to 191 towards colour 6 and back,
// as the weapon screen does; the colours below 64 (the picture's) stay.
TEST_F(PlaneScreen, APageTurnFadesColours64To191AndBack)
{
    for (int i = 64; i < 256; ++i)
        for (int k = 0; k < 3; ++k) df::palette[3 * i + k] = uint8_t(40 + k);
    bool faded[256] = {};
    std::vector<uint8_t> shown;   // the DAC once the first page is up
    player.each_present = [&] {
        if (shown.empty()) return;
        for (int i = 0; i < 256; ++i)
            if (dac[3 * i] != shown[size_t(3 * i)]) faded[i] = true;
    };
    add([&] { shown.assign(dac, dac + 768); }, k_next);
    add([] { EXPECT_EQ(df::plane_page, 1); }, k_enter);
    PlaneSelect_Screen();
    player.each_present = nullptr;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(faded[i], i >= 64 && i <= 191) << "colour " << i;
    for (int i = 64; i < 192; ++i) EXPECT_EQ(dac[3 * i], shown[size_t(3 * i)]) << "faded back " << i;
    // Later screens fade to black again.
    EXPECT_EQ(df::fade_target_colour, 0);
}

TEST_F(PlaneScreen, TrainingOffersTheFirstFourPlanesOnly)
{
    df::game_mode = 1;
    add([] {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cell_icon(c, 0), plane_colour(c + 1));   // plane 4 is the home plane
        for (int cell = 4; cell < 8; ++cell) EXPECT_NE(cell_icon(cell % 4, cell / 4), plane_colour(cell + 1));
        expect_box_text("PLANE 1");
    }, 0);
    // The first poll already pulls the cursor from 36 into its range.
    add_moves({{k_down, 38, 64, 0},   // the cursor stays above the second row
               {k_down, 38, 64, 0},
               {k_up, 38, 38, 1},
               {k_right, 110, 38, 2},
               {k_enter, 110, 38, 2}});
    add([] { expect_box_text("WORN OUT"); }, k_left);
    add(nullptr, k_enter);
    PlaneSelect_Screen();
    EXPECT_EQ(df::selected_plane, 1);
}

TEST_F(PlaneScreen, AfterAnAbductionTheHomePlaneIsGivenWithoutWaiting)
{
    // The home plane's index comes from the plane list; an index past the
    // tables gives the last plane, one below them the first.
    const std::pair<int, int> cases[] = {{3, 4}, {500, 60}, {-5, 1}};
    for (const auto& [home, plane] : cases) {
        df::home_plane = home;
        df::abduction = 64;
        player.presents = 0;
        PlaneSelect_Screen();
        EXPECT_EQ(df::selected_plane, plane) << home;
        EXPECT_EQ(df::plane_forced, 1);
        EXPECT_EQ(df::abduction, -1);
        EXPECT_STREQ(df::plane_record_name.c_str(), pg.records[size_t(plane - 1)].name.c_str());
    }
}

TEST_F(PlaneScreen, AeroContestOffersTheRecordsPlanesAndTheFourthCellTakesTheThird)
{
    df::game_mode = 3;
    df::mission_number = 2;
    df::default_rack_weapons[0] = 5;
    df::default_rack_weapons[1] = 7;
    df::default_rack_weapons[2] = 9;
    df::default_rack_weapons[3] = 1000;   // not a plane: never read as one
    add([] {
        EXPECT_EQ(df::info_width, 196);
        EXPECT_EQ(cell_icon(0, 0), plane_colour(5));
        EXPECT_EQ(cell_icon(1, 0), plane_colour(7));
        EXPECT_EQ(cell_icon(2, 0), plane_colour(9));
        // The fourth plane is a surprise: its sprite, 8 pixels further right.
        EXPECT_EQ(vram[size_t(55) * VGA_LINE_PIXELS + 252], 242);
        EXPECT_LT(cell_icon(0, 1), 100);   // one row only
    }, 0);
    add_moves({{k_right, 110, 38, 2}, {k_down, 110, 38, 2}, {k_right, 182, 38, 3}, {k_right, 252, 38, 4}});
    add([] { EXPECT_EQ(df::aero_column, 3); }, k_enter);
    PlaneSelect_Screen();
    EXPECT_EQ(df::selected_plane, 9);
    EXPECT_EQ(df::aero_column, 3);
}

TEST_F(PlaneScreen, SetUpReplacesTheFirstSpritesAndReadsTheSetUpTable)
{
    const std::vector<uint8_t> untouched(g_SpriteTab[4], g_SpriteTab[4] + 8 + 2 * 8);
    df::selected_plane = 2;
    PlaneRecord_Load();
    df::setup_plane = 2;
    Plane_SetupSprites();
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(g_SpriteTab[k][8 + i], 20 + k - 1) << k;
    EXPECT_EQ(std::vector<uint8_t>(g_SpriteTab[4], g_SpriteTab[4] + 24), untouched);
    EXPECT_STREQ(df::name_work.c_str(), "P2BANK.OLD          ");
    EXPECT_STREQ(df::text_work.c_str(), "P2BANK.spx");
    ASSERT_NE(g_HeliHD, nullptr);
    const std::vector<uint8_t>& table = pg.setup_tables[1];
    for (size_t i = 0; i < 1600; ++i) ASSERT_EQ(g_HeliHD[i], table[i / 4 * 4 + 3 - i % 4]) << i;

    // Plane 4 has no set-up table: the table keeps plane 2's words.
    df::selected_plane = 4;
    PlaneRecord_Load();
    df::setup_plane = 4;
    Plane_SetupSprites();
    EXPECT_EQ(g_SpriteTab[1][8], 40);
    EXPECT_EQ(g_HeliHD[0], table[3]);

    // Plane 3's table is two words short of one: its words, then zeros, not
    // plane 2's words.
    pg.setup_tables[2] = {1, 2, 3, 4, 5, 6, 7, 8};
    write_plane_files(game, pg);
    df::selected_plane = 3;
    PlaneRecord_Load();
    df::setup_plane = 3;
    Plane_SetupSprites();
    EXPECT_EQ(std::vector<uint8_t>(g_HeliHD, g_HeliHD + 8), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
    for (size_t i = 8; i < 1600; ++i) ASSERT_EQ(g_HeliHD[i], 0) << i;
}

TEST_F(PlaneScreen, ABankLargerThanTheMapBufferStops)
{
    pg.banks[2] = {SpriteImage{0, 0, 250, 151, std::vector<uint8_t>(1000 * 151, 7)}};
    write_plane_files(game, pg);
    df::selected_plane = 3;
    PlaneRecord_Load();
    df::setup_plane = 3;
    const ExitResult r = capture_exit([] { Plane_SetupSprites(); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "P3BANK.spx: bank larger than g_MapBuf (the original would overwrite memory)\n");
}

TEST_F(PlaneScreen, FlightDataFillsTheFlightFields)
{
    // Words copied as they are (those from 80 on are signed).
    const std::pair<int, uint32_t> plain[] = {
        {62, 65632}, {63, 66136}, {64, 65864}, {65, 67640}, {66, 66392}, {67, 65676}, {68, 66824},
        {69, 66980}, {70, 66912}, {71, 66916}, {72, 67664}, {73, 65928}, {74, 66640}, {75, 65436},
        {76, 65248}, {77, 66652}, {78, 67792}, {82, 66480}, {84, 67544}, {85, 67548}, {88, 65896},
        {89, 67036}, {90, 65300}, {91, 66764}, {92, 67088}, {93, 66516}, {95, 68148}, {96, 67928},
        {97, 67852}, {98, 68168}, {99, 68172}, {100, 65292}, {101, 64528}, {102, 64532}, {103, 66816},
        {104, 64448}, {105, 64452}, {106, 66440}, {107, 67464}, {108, 68048}, {109, 66012}, {110, 66016},
        {111, 67280}, {112, 66496}, {113, 65312}, {114, 67140}, {115, 65644}, {116, 65508}, {117, 65512},
        {118, 65840}, {119, 67652}, {120, 65648}};
    struct Case {
        uint16_t thrust;
        uint16_t w79, w87, w94, w62, w82;
        int32_t flame_gun, seat, barrels, bonus, w62_field, w82_field;
    };
    const Case cases[] = {
        {300, 255, 11, 37, 0xFFFF, 0xFFFE, 0, -1, 3, 7, 65535, -2},
        {0, 7, 10, 0xFFDB, 40000, 32767, 7, 10, -3, -7, 40000, 32767},
    };
    for (const Case& c : cases) {
        FlightWords w{};
        for (int i = 0; i < PLANE_FLIGHT_WORDS; ++i) w[size_t(i)] = static_cast<uint16_t>(500 + i);
        w[109] = 0x8000;
        w[79] = c.w79;
        w[87] = c.w87;
        w[94] = c.w94;
        w[62] = c.w62;
        w[82] = c.w82;
        w[80] = 250;
        w[81] = 130;
        w[83] = c.thrust;
        w[86] = 420;
        pg.flight[0] = w;
        flight = flight_data_file(pg.flight);
        g_MiscZData = flight.data();
        df::setup_plane = 1;
        df::selected_plane = 1;
        PlaneRecord_Load();
        Plane_SetupSprites();
        df::glider = 0;
        Plane_ApplyFlightData();

        for (const auto& [word, offset] : plain) {
            if (word == 62 || word == 82) continue;
            const int32_t want = word == 109 ? -32768 : 500 + word;
            EXPECT_EQ(dseg_i32(offset), want) << "word " << word;
        }
        EXPECT_EQ(dseg_i32(65632), c.w62_field);
        EXPECT_EQ(int32_t(df::top_speed), c.w82_field);
        EXPECT_EQ(df::flame_gun, c.flame_gun);
        EXPECT_EQ(df::seat_power, c.seat);
        EXPECT_EQ(df::gun_barrels, c.barrels);
        EXPECT_EQ(df::gun_power_bonus, c.bonus);
        // Speeds in hundredths; an aircraft without thrust stalls a hundred
        // times slower, has a fifth of the drag and is a glider.
        const bool glider = c.thrust == 0;
        EXPECT_FLOAT_EQ(df::thrust, c.thrust / 100.0f);
        EXPECT_FLOAT_EQ(df::cruise_speed, 4.2f);
        EXPECT_FLOAT_EQ(df::stall_speed, glider ? 2.5f / 100.0f : 2.5f);
        EXPECT_FLOAT_EQ(df::airframe_drag, glider ? 1.3f / 5.0f : 1.3f);
        EXPECT_EQ(df::glider, glider ? 1 : 0);
    }
}
