// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon screen driven by keys on a synthetic store: the grid and the
// racks as drawn, picks that alternate between the racks, refusals, pages,
// the two ways out, and image data that points outside the weapon tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow.h"
#include "host.h"
#include "level.h"
#include "menu_game.h"
#include "pic_writer.h"
#include "plane_files.h"
#include "platform.h"
#include "video.h"
#include "weaponsel.h"

namespace {

constexpr uint8_t k_up = 0x48, k_down = 0x50, k_left = 0x4B, k_right = 0x4D;
constexpr uint8_t k_prev = 0x10, k_next = 0x11, k_enter = 0x1C;
constexpr int k_icon_base = PLANE_SPRITE_BASE;   // weapon w shows sprite base + w: 8 x 4 in colour 100 + w
constexpr int k_background = WEAPON_PICTURE_COLOUR;

// A player at the keyboard. Every menu poll leaves the control count (11) in
// the shared loop counter; the player presses a key at one poll, lets it go at
// the next, and looks at the screen two polls later, before the next press.
class Keyboard {
public:
    struct Press {
        uint8_t key;
        std::function<void()> then;   // what the screen should show afterwards
    };
    std::deque<Press> script;
    std::function<void()> pending_check;
    int idle_polls = 0;
    int retraces = 0;
    uint8_t down = 0;

    // True once per menu poll: the poll's mark in the loop counter is taken away.
    static bool polled()
    {
        const bool mark = df::loop_index == 11;
        if (mark) df::loop_index = 0;
        return mark;
    }

    void retrace()
    {
        if (++retraces > 40000) std::_Exit((std::fprintf(stderr, "the weapon screen never ended\n"), 3));
        if (!polled()) return;
        if (down) {
            Kbd_ISR(static_cast<uint8_t>(down | 0x80));
            down = 0;
            idle_polls = 0;
            return;
        }
        if (++idle_polls < 2) return;
        if (pending_check) {
            auto check = std::move(pending_check);
            pending_check = nullptr;
            check();
        }
        if (script.empty()) return;
        Press p = std::move(script.front());
        script.pop_front();
        pending_check = std::move(p.then);
        down = p.key;
        idle_polls = 0;
        Kbd_ISR(down);
    }
};
Keyboard* g_keyboard = nullptr;
bool on_frame(uint32_t*, int64_t)
{
    if (g_keyboard) g_keyboard->retrace();
    return false;
}

int pixel(int x, int y) { return vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)]; }

// Ink of the small font (colour 255) in a rectangle of page 0, as positions.
std::vector<int> ink(int x1, int y1, int x2, int y2)
{
    std::vector<int> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(x, y) == 255) out.push_back(y * 1000 + x);
    return out;
}

// What `draw` alone inks into the rectangle, on an empty screen.
std::vector<int> ink_alone(const std::function<void()>& draw, int x1, int y1, int x2, int y2)
{
    const std::vector<uint8_t> kept(vram, vram + VRAM_SIZE);
    std::memset(vram, 0, VRAM_SIZE);
    draw();
    std::vector<int> out = ink(x1, y1, x2, y2);
    std::memcpy(vram, kept.data(), VRAM_SIZE);
    return out;
}

// The text of weapon cell (c, r): centred at 71c + 50.
// A weapon's name is a line lower in rows 1..3; the empty cell's text is not.
void expect_cell(int c, int r, const std::string& text)
{
    const bool lower = r > 0 && text != "EMPTY";
    const int x1 = 71 * c + 16, x2 = 71 * c + 84, y = 32 * r + (lower ? 74 : 73);
    const std::string t = text;
    EXPECT_EQ(ink(x1, y, x2, y + 4), ink_alone([&] { Text_DrawCenteredAt(0, 71 * c + 21, y, t.c_str()); }, x1, y, x2, y + 4))
        << "cell " << c << "," << r << " should read " << text;
}

// Colour at the icon's top-left corner (hot spot 4, 2 of the 8 x 4 icons).
int cell_icon(int c, int r) { return pixel(71 * c + 32, 32 * r + 59); }

void expect_rack_figures(int rack, int count, int weight)
{
    const int y = 186 + 31 * rack;
    EXPECT_EQ(ink(100, y, 140, y + 4), ink_alone([&] { Text_DrawNumber(109, y, count, 4); }, 100, y, 140, y + 4))
        << "rack " << rack << " count " << count;
    EXPECT_EQ(ink(100, y + 14, 140, y + 18), ink_alone([&] { Text_DrawNumber(116, y + 14, weight, 5); }, 100, y + 14, 140, y + 18))
        << "rack " << rack << " weight " << weight;
}

void expect_box(const std::string& text)
{
    EXPECT_EQ(ink(19, 25, 299, 29), ink_alone([&] { Text_DrawSmall(19, 25, text.c_str(), 0); }, 19, 25, 299, 29))
        << "box should read " << text;
}

// One weapon of the store.
struct Stored {
    int w;
    const char* name;
    int units, weight, per_slot, stock, icon;
};
// Weapon 0 is no weapon; 3 is heavier than the plane lifts; 4 is out of
// stock; 13 has an icon but lies past the list's count of 12.
constexpr Stored k_store[] = {
    {0, "NONE", 1, 1, 1, 0, 0},        {1, "GUN POD", 100, 2, 1, 3, 1},   {2, "ROCKETS", 1, 50, 4, 10, 2},
    {3, "HEAVY BOMB", 1, 5000, 1, 5, 3}, {4, "TORPEDO", 1, 40, 1, 0, 4}, {5, "MISSILE", 1, 10, 4, 3, 5},
    {6, "FLARES", 10, 1, 2, 9, 6},     {12, "NAPALM", 1, 20, 2, 4, 12},  {13, "ALIEN GUN", 1, 1, 1, 9, 13},
};

class WeaponScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        // The information line's label with the blank after it that the
        // expected lines show (the synthetic image's own leaves no room for it).
        const std::vector<ImageText> weapon_texts = {{df::weapon_stock_label.offset, " STOCK "}};
        for (const auto& texts : {flow_image_texts(), menu_loader_texts(), plane_image_texts(), weapon_texts})
            apply_image_texts(texts);
        apply_plane_font_order();
        write_plane_files(game);
        // The virtual clock in fast-forward: retrace waits cost no real time.
        setenv("RZ_VCLOCK", "1", 1);
        setenv("RZ_FAST", "1", 1);
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
        Mem_AllocLoadBuffers();
        Mem_AllocMapBuffers();
        // This screen's own bank, whatever an earlier test left loaded.
        Sprites_ForgetBank();
        Sprites_LoadSpx("sprites.spx");
        Fonts_Load();

        std::strcpy(df::message_texts.slot(75), " LEFT");
        std::strcpy(df::message_texts.slot(76), " NO LIFT");
        df::weapon_count = 12;
        for (const Stored& s : k_store) {
            std::strcpy(df::weapon_names.slot(s.w), s.name);
            std::strcpy(df::weapon_descriptions.slot(s.w), s.name);
            df::weapon_units[s.w] = s.units;
            df::weapon_weight[s.w] = s.weight;
            df::weapon_per_slot[s.w] = s.per_slot;
            df::weapon_stock[s.w] = s.stock;
            df::weapon_icon[s.w] = s.icon ? k_icon_base + s.icon : 0;
        }
        for (int w = 7; w < 12; ++w) df::weapon_units[w] = 1;
        df::rack_slots[0] = df::rack_slots[1] = 2;
        df::rack_max_weight[0] = df::rack_max_weight[1] = 1000;
        df::spare_lift = 800;
        df::fuel_base = 3000;
        // Back from a flight with some of the last load left on the racks.
        df::rack_weapon[0] = 1;
        df::rack_load[0] = 100;
        df::rack_weapon[1] = 2;
        df::rack_load[1] = 2;

        // Digits of the rack figures: a different 3 x 5 picture for each.
        for (int i = 0; i < 50; ++i) df::digit_font[i] = static_cast<uint8_t>((i * 3 + i / 5) % 8);
        // RZ.CFG words 12..17: the arrows, then the page keys; word 24 fires.
        const uint8_t bindings[] = {k_up, k_down, k_left, k_right, k_prev, k_next};
        for (int i = 0; i < 6; ++i) df::config_image[12 + i] = bindings[i];
        df::config_image[24] = 0x1D;
        Kbd_Install();
        host_set_frame_source(on_frame);
        g_keyboard = &keys;
    }
    void TearDown() override
    {
        host_set_kbd_handler(nullptr);
        host_set_frame_source(nullptr);
        g_keyboard = nullptr;
        Sprites_ForgetBank();
        host_shutdown();
        unsetenv("RZ_VCLOCK");
        unsetenv("RZ_FAST");
    }
    void press(uint8_t key, std::function<void()> then = nullptr) { keys.script.push_back({key, std::move(then)}); }
    // Arrow presses from the cursor's cell to (c, r) on a page of 4 full rows.
    void go(int from_c, int from_r, int c, int r)
    {
        for (; from_c < c; ++from_c) press(k_right);
        for (; from_c > c; --from_c) press(k_left);
        for (; from_r < r; ++from_r) press(k_down);
        for (; from_r > r; --from_r) press(k_up);
    }
    void run()
    {
        WeaponSelect_Screen();
        EXPECT_TRUE(keys.script.empty()) << keys.script.size() << " presses left";
        EXPECT_FALSE(keys.pending_check) << "the last check never ran";
    }

    TempDir game;
    Keyboard keys;
};

void expect_rack(int rack, int weapon, int load)
{
    EXPECT_EQ(df::rack_weapon[rack], weapon) << "rack " << rack;
    EXPECT_EQ(df::rack_load[rack], load) << "rack " << rack;
}

}  // namespace

TEST_F(WeaponScreen, PicksAlternateBetweenTheRacksAndDoneLoadsFromTheStores)
{
    // On entry the racks' leftovers are back in the stores (1 pod, 2 rockets)
    // and each rack previews what the stores can give it again.
    press(k_enter, [] {   // on weapon 0: nothing to pick
        EXPECT_EQ(df::weapon_stock[1], 4);
        EXPECT_EQ(df::weapon_stock[2], 12);
        expect_cell(0, 0, "EMPTY");
        expect_cell(1, 0, "GUN POD");
        expect_cell(3, 0, "HEAVY BOMB");
        expect_cell(0, 1, "TORPEDO");
        expect_cell(1, 3, "EMPTY");     // weapon 13: past the list's count
        expect_cell(0, 3, "NAPALM");    // weapon 12: the last one offered
        EXPECT_EQ(cell_icon(1, 0), 101);
        EXPECT_EQ(cell_icon(0, 1), k_background);   // none in stock: no icon
        EXPECT_EQ(cell_icon(1, 3), k_background);
        expect_rack(0, 1, 200);   // 2 slots of 1 pod of 100 rounds
        expect_rack(1, 2, 8);     // 2 slots of 4 rockets
        expect_rack_figures(0, 2, 4);
        expect_rack_figures(1, 8, 400);
        EXPECT_EQ(df::fire_side, 0);
        EXPECT_EQ(df::rack_lift_figure, 1333);
        EXPECT_EQ(df::service_done, 1);
        EXPECT_EQ(df::fuel_capacity, 3000);
    });
    struct Pick {
        int c, r;
        int rack, weapon, load, side_after;
        const char* box;   // empty: no new line in the box
    };
    const Pick picks[] = {
        {3, 0, 0, 3, 0, 1, "HEAVY BOMB STOCK 5 LEFT NO LIFT"},   // too heavy: on the rack, but none loaded
        {1, 1, 1, 5, 3, 0, "MISSILE STOCK 3 LEFT"},
        {1, 1, 0, 5, 6, 1, "MISSILE STOCK 3 LEFT"},   // the 3 on rack 1 count as available
        {1, 3, 0, 5, 6, 1, ""},                        // weapon 13: refused, the racks stay
        {2, 1, 1, 6, 40, 0, "FLARES STOCK 9 LEFT"},    // 2 slots of 2 packs of 10
    };
    int c = 0, r = 0;
    for (const Pick& p : picks) {
        go(c, r, p.c, p.r);
        c = p.c;
        r = p.r;
        press(k_enter, [p] {
            expect_rack(p.rack, p.weapon, p.load);
            EXPECT_EQ(df::fire_side, p.side_after);
            if (*p.box) expect_box(p.box);
        });
    }
    go(c, r, 1, 1);
    press(k_enter, [] {   // the missiles for rack 0 again: the 3 in stock
        expect_rack(0, 5, 3);
        EXPECT_EQ(df::fire_side, 1);
    });
    go(1, 1, 3, 5);
    press(k_enter);
    run();

    // The stores pay for the real load: 3 missiles on rack 0, 4 packs of flares.
    expect_rack(0, 5, 3);
    expect_rack(1, 6, 40);
    EXPECT_EQ(df::weapon_stock[5], 0);
    EXPECT_EQ(df::weapon_stock[6], 5);
    EXPECT_EQ(df::weapon_stock[1], 4);
    EXPECT_EQ(df::weapon_stock[2], 12);
    EXPECT_EQ(df::plane_chosen, 1);
    EXPECT_EQ(df::menu_done, 1);
    EXPECT_EQ(df::menu_word_64024, 176);
    EXPECT_EQ(df::night_start_pending, 1);
    EXPECT_EQ(df::fog_pending, 0);
}

TEST_F(WeaponScreen, PagesWrapAndTheLastPageSkipsItsFourthRow)
{
    df::weapon_count = 70;   // more than the 60 the tables hold
    for (int w = 14; w < 64; ++w) df::weapon_icon[w] = k_icon_base + 20;
    for (int w = 14; w < 60; ++w) df::weapon_units[w] = df::weapon_weight[w] = df::weapon_per_slot[w] = 1;
    press(k_next, [] {
        EXPECT_EQ(df::plane_page, 1);
        EXPECT_EQ(df::cursor_col, 3);
        EXPECT_EQ(df::cursor_row, 4);
    });
    press(k_enter, [] { EXPECT_EQ(df::plane_page, 2); });   // the page bar
    press(k_enter, [] { EXPECT_EQ(df::plane_page, 3); });
    press(k_up, [] { EXPECT_EQ(df::cursor_row, 2); });      // over row 3
    press(k_down, [] { EXPECT_EQ(df::cursor_row, 4); });
    press(k_up, [] {
        EXPECT_EQ(df::cursor_row, 2);
        for (int c = 0; c < 4; ++c) expect_cell(c, 3, "EMPTY");   // weapons 60..63
    });
    press(k_down);
    press(k_enter, [] { EXPECT_EQ(df::plane_page, 0); });   // 64 would pass the 60
    press(k_prev, [] { EXPECT_EQ(df::plane_page, 3); });
    press(k_prev, [] { EXPECT_EQ(df::plane_page, 2); });
    press(k_down);
    press(k_left);
    press(k_enter);   // the give-back button
    run();
    EXPECT_EQ(df::menu_done, 1);
    EXPECT_EQ(df::plane_chosen, 0);
    // The racks are loaded for real on this way out as well.
    expect_rack(0, 1, 200);
    EXPECT_EQ(df::weapon_stock[1], 2);
}

TEST_F(WeaponScreen, DataOutsideTheWeaponTablesTakesNoPick)
{
    df::weapon_count = -5;   // a broken list: no cell offers a weapon
    df::rack_weapon[0] = 500;
    df::rack_load[0] = 7;
    df::rack_weapon[1] = -3;
    press(k_right);
    press(k_enter, [] {
        expect_rack(0, 0, 0);
        expect_rack(1, 0, 0);
        expect_cell(1, 0, "EMPTY");
        EXPECT_EQ(df::fire_side, 0);
    });
    go(1, 0, 3, 5);
    press(k_enter);
    run();
    EXPECT_EQ(df::menu_done, 1);
    expect_rack(0, 0, 0);
}

TEST(WeaponRackCapacity, SmallestOfSlotsLiftAndRackWeight)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    struct Case {
        int slots, lift, max_weight, per_slot, weight, units, expected;
    };
    const Case cases[] = {
        {2, 800, 1000, 4, 50, 1, 8},     // the slots
        {2, 800, 1000, 40, 50, 1, 20},   // the rack's weight
        {2, 30, 1000, 40, 10, 1, 6},     // the lift, per slot
        {3, 800, 1000, 2, 1, 100, 600},  // units per item multiply every bound
        {2, 800, 49, 4, 50, 1, 0},       // one item is heavier than the rack takes
        {0, 800, 1000, 4, 50, 1, 0},
    };
    for (const Case& k : cases) {
        df::rack_weapon[1] = 7;
        df::rack_slots[1] = k.slots;
        df::spare_lift = k.lift;
        df::rack_max_weight[1] = k.max_weight;
        df::weapon_per_slot[7] = k.per_slot;
        df::weapon_weight[7] = k.weight;
        EXPECT_EQ(rack_capacity(1, k.units), k.expected)
            << k.slots << " slots, lift " << k.lift << ", rack " << k.max_weight << ", weight " << k.weight;
    }
    df::rack_weapon[1] = 60;   // past the tables
    EXPECT_EQ(rack_capacity(1, 1), 0);
    EXPECT_EQ(rack_capacity(2, 1), 0);
}
