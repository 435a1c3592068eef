// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated keyboard controller: SDL key events in, the set-1 byte stream
// of a PC keyboard out, with typematic repeat, focus loss and scripted keys.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host.h"
#include "host_input.h"

namespace {

std::vector<uint8_t> g_bytes;
std::vector<int64_t> g_byte_retraces;  // the retrace count each byte was sent at
int64_t g_retrace = 0;
void record(uint8_t b)
{
    g_bytes.push_back(b);
    g_byte_retraces.push_back(g_retrace);
}

using Bytes = std::vector<uint8_t>;

constexpr double k_period_s = 0.016683217477656404;

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { start(nullptr); }
    void TearDown() override
    {
        host_input_reset(nullptr);
        host_set_kbd_handler(nullptr);
    }
    static void start(const char* script)
    {
        host_input_reset(script);
        host_set_kbd_handler(record);
        g_bytes.clear();
        g_byte_retraces.clear();
    }
    // The retrace count at script time `now`, as a game waiting for every retrace has it.
    static int64_t retrace_at(double now) { return static_cast<int64_t>(now / k_period_s); }
    // An event and the pump's script step after it.
    static void key(SDL_EventType type, SDL_Scancode sc, double now, SDL_Keymod mod = 0, bool repeat = false)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.scancode = sc;
        e.key.mod = mod;
        e.key.down = (type == SDL_EVENT_KEY_DOWN);
        e.key.repeat = repeat;
        g_retrace = retrace_at(now);
        host_input_event_at(&e, now, g_retrace);
        host_input_script_at(now, g_retrace);
    }
    static void down(SDL_Scancode sc, double now = 0, SDL_Keymod mod = 0) { key(SDL_EVENT_KEY_DOWN, sc, now, mod); }
    static void up(SDL_Scancode sc, double now = 0, SDL_Keymod mod = 0) { key(SDL_EVENT_KEY_UP, sc, now, mod); }
    static void event(SDL_EventType type)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        host_input_event_at(&e, 0, 0);
    }
    // Pumps every 2 ms from `from` up to and including `to`.
    static void pump(double from, double to)
    {
        for (int i = int(from * 500 + 0.5); i <= int(to * 500 + 0.5); ++i) {
            g_retrace = retrace_at(i * 0.002);
            host_input_script_at(i * 0.002, g_retrace);
        }
    }
};

}  // namespace

TEST(ScancodeMap, FollowsThePcKeyboardRows)
{
    // Set-1 codes run along the rows of the PC keyboard.
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int row_start[] = {0x10, 0x1E, 0x2C};
    // SDL numbers letters alphabetically while the expected codes follow the rows, so each letter
    // is looked up by its distance from A: Q gives 0x10, W 0x11, P 0x19.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            EXPECT_EQ(host_key_code(SDL_SCANCODE_A + (rows[r][i] - 'A')), row_start[r] + i) << rows[r][i];
    // SDL places 0 after 9, as the keyboard does, so d = 9 is the 0 key with code 0x0B.
    for (int d = 0; d < 10; ++d) EXPECT_EQ(host_key_code(SDL_SCANCODE_1 + d), 0x02 + d);
    for (int f = 0; f < 10; ++f) EXPECT_EQ(host_key_code(SDL_SCANCODE_F1 + f), 0x3B + f);
    // F11 and F12 do not continue the run, which would have given 0x45 and 0x46.
    EXPECT_EQ(host_key_code(SDL_SCANCODE_F11), 0x57);
    EXPECT_EQ(host_key_code(SDL_SCANCODE_F12), 0x58);
    // The keypad digits sit on the navigation codes of the 83-key keyboard.
    EXPECT_EQ(host_key_code(SDL_SCANCODE_KP_8), 0x48);
    EXPECT_EQ(host_key_code(SDL_SCANCODE_KP_0), 0x52);
}

TEST(ScancodeMap, ExtendedKeysAndKeysWithoutCode)
{
    // Bit 0x100 marks a key sent with the E0 prefix: 0x148 is Up, while plain 0x48 is keypad 8.
    // Comparing whole sets catches a missing key as well as an extra one.
    const std::set<int> extended = {0x152, 0x147, 0x149, 0x153, 0x14F, 0x151, 0x14D,
                                    0x14B, 0x150, 0x148, 0x135, 0x11C, 0x11D, 0x138};
    std::set<int> seen_ext;
    std::set<int> seen;
    int mapped = 0;
    for (int sc = 0; sc < SDL_SCANCODE_COUNT; ++sc) {
        const int code = host_key_code(sc);
        if (!code) continue;
        ++mapped;
        // A code may belong to one key only; otherwise releasing one key would look like releasing
        // another.
        EXPECT_TRUE(seen.insert(code).second) << "code " << code << " twice";
        if (code & HOST_KEY_EXTENDED) seen_ext.insert(code);
    }
    EXPECT_EQ(seen_ext, extended);
    // Catches a plain key that is added or dropped, which the extended set would not show.
    EXPECT_EQ(mapped, 99);
    // Includes numbers outside SDL's range, which must give 0 and not index past a table.
    for (int sc : std::initializer_list<int>{SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_PAUSE, SDL_SCANCODE_LGUI,
                   SDL_SCANCODE_RGUI, SDL_SCANCODE_F13, -1, 100000})
        EXPECT_EQ(host_key_code(sc), 0) << sc;
}

TEST_F(Keyboard, HeldKeyRepeatsAfterHalfASecondThirtyTimesASecond)
{
    down(SDL_SCANCODE_A);
    pump(0.0, 1.0);
    up(SDL_SCANCODE_A, 1.0);
    pump(1.0, 1.5);
    ASSERT_GE(g_bytes.size(), 16u);
    // The break code is the make code with the top bit set, 0x1E + 0x80 = 0x9E. Being last, it
    // also shows that pumping for another half second after the release repeats nothing.
    EXPECT_EQ(g_bytes.back(), 0x9E);
    g_bytes.pop_back();
    EXPECT_EQ(g_bytes, Bytes(g_bytes.size(), 0x1E));
    // One press at 0, then repeats from 0.5 to 1.0 at 30 a second, about 16 bytes; the bounds
    // allow one either way.
    EXPECT_GE(g_bytes.size(), 15u);  // the press and about 15 repeats
    EXPECT_LE(g_bytes.size(), 17u);
}

TEST_F(Keyboard, ExtendedKeysSendThePrefix)
{
    down(SDL_SCANCODE_UP, 0.0);
    up(SDL_SCANCODE_UP, 0.1);
    down(SDL_SCANCODE_KP_ENTER, 0.2);
    up(SDL_SCANCODE_KP_ENTER, 0.3);
    down(SDL_SCANCODE_RALT, 0.4);
    up(SDL_SCANCODE_RALT, 0.5);
    pump(0.5, 0.6);  // an Alt on its own reaches the game when it is let go
    EXPECT_EQ(g_bytes, (Bytes{0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x1C, 0xE0, 0x9C, 0xE0, 0x38, 0xE0, 0xB8}));
}

TEST_F(Keyboard, AltEnterDoesNotReachTheGame)
{
    // Alt+Enter switches the window; the game binds Alt to a weapon rack, so
    // neither key may reach it, whichever Alt and however long it is held.
    for (SDL_Scancode alt : {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
        const SDL_Keymod mod = alt == SDL_SCANCODE_LALT ? SDL_KMOD_LALT : SDL_KMOD_RALT;
        g_bytes.clear();
        down(alt, 1.0, mod);
        pump(1.0, 1.1);
        down(SDL_SCANCODE_RETURN, 1.1, mod);
        key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_RETURN, 1.2, mod, true);
        pump(1.1, 1.4);
        up(SDL_SCANCODE_RETURN, 1.4, mod);
        pump(1.4, 2.0);
        up(alt, 2.0);
        pump(2.0, 3.0);
        EXPECT_EQ(g_bytes, Bytes{}) << alt;
        EXPECT_FALSE(host_key_held(0x38) || host_key_held(0x138));
    }

    // Alt alone, tapped or held, is the game's; so is Return alone.
    g_bytes.clear();
    down(SDL_SCANCODE_LALT, 4.0, SDL_KMOD_LALT);
    up(SDL_SCANCODE_LALT, 4.01);
    pump(4.01, 4.5);
    down(SDL_SCANCODE_LALT, 5.0, SDL_KMOD_LALT);
    pump(5.0, 5.5);
    EXPECT_EQ(g_bytes, (Bytes{0x38, 0xB8, 0x38}));
    up(SDL_SCANCODE_LALT, 5.5);
    g_bytes.clear();
    down(SDL_SCANCODE_RETURN, 6.0);
    key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_RETURN, 6.1, 0, true);  // SDL's own repeat is not the keyboard's
    up(SDL_SCANCODE_RETURN, 6.2);
    EXPECT_EQ(g_bytes, (Bytes{0x1C, 0x9C}));
    // Another key pressed while Alt waits sends Alt first.
    g_bytes.clear();
    down(SDL_SCANCODE_LALT, 7.0, SDL_KMOD_LALT);
    down(SDL_SCANCODE_Z, 7.05, SDL_KMOD_LALT);
    EXPECT_EQ(g_bytes, (Bytes{0x38, 0x2C}));
}

TEST_F(Keyboard, EveryEdgeOfARealKeyStaysFourRetracesForTheGameToRead)
{
    // The menus read the keys every fourth retrace: a tap shorter than that
    // is held until four retraces after its make, and a quick second tap
    // waits for the game to have seen the first one end.
    struct Case {
        const char* name;
        std::vector<double> edges_s;   // down, up, down, up... (seconds from 1.0)
        std::vector<int64_t> sent_at;  // retraces after the first make
    };
    const Case cases[] = {
        {"instant tap", {0, 0}, {0, 4}},
        {"30 ms tap", {0, 0.03}, {0, 4}},
        {"100 ms hold", {0, 0.1}, {0, 6}},
        {"double tap", {0, 0.005, 0.01, 0.015}, {0, 4, 8, 12}},
        {"second tap after a long hold", {0, 0.2, 0.21, 0.22}, {0, 12, 16, 20}},
    };
    const double t0 = 1.0;
    for (const Case& c : cases) {
        start(nullptr);
        for (size_t i = 0; i < c.edges_s.size(); ++i)
            key(i % 2 ? SDL_EVENT_KEY_UP : SDL_EVENT_KEY_DOWN, SDL_SCANCODE_DOWN, t0 + c.edges_s[i]);
        pump(t0, t0 + 0.5);
        std::vector<int64_t> sent;
        Bytes codes;
        for (size_t i = 0; i < g_bytes.size(); ++i) {
            if (g_bytes[i] == 0xE0) continue;
            codes.push_back(g_bytes[i]);
            sent.push_back(g_byte_retraces[i] - retrace_at(t0));
        }
        Bytes want;
        for (size_t i = 0; i < c.sent_at.size(); ++i) want.push_back(i % 2 ? 0xD0 : 0x50);
        EXPECT_EQ(codes, want) << c.name;
        EXPECT_EQ(sent, c.sent_at) << c.name;
    }
    // A script is not a pair of hands: its release comes 0.2 s after the press.
    start("1:E050");
    pump(0, 2);
    ASSERT_EQ(g_bytes.size(), 4u);
    EXPECT_EQ(g_byte_retraces[3] - g_byte_retraces[1], retrace_at(1.2) - retrace_at(1.0));
}

TEST_F(Keyboard, FocusLossReleasesHeldKeysInCodeOrder)
{
    down(SDL_SCANCODE_UP);
    down(SDL_SCANCODE_SPACE);
    down(SDL_SCANCODE_A);
    g_bytes.clear();
    event(SDL_EVENT_WINDOW_FOCUS_LOST);
    // Pressed as Up, Space, A but released by rising code: 0x1E, 0x39, 0x148.
    EXPECT_EQ(g_bytes, (Bytes{0x9E, 0xB9, 0xE0, 0xC8}));
    EXPECT_FALSE(host_key_held(0x148));
    g_bytes.clear();
    up(SDL_SCANCODE_UP);  // a key that is no longer held sends nothing
    pump(0, 1);           // and does not repeat
    EXPECT_TRUE(g_bytes.empty());
}

TEST_F(Keyboard, HeldStateChangesWithoutAHandler)
{
    host_set_kbd_handler(nullptr);
    down(SDL_SCANCODE_LCTRL);
    EXPECT_TRUE(host_key_held(0x1D));
    up(SDL_SCANCODE_LCTRL, 0.1);
    EXPECT_FALSE(host_key_held(0x1D));
    EXPECT_TRUE(g_bytes.empty());
}

TEST_F(Keyboard, OddEventsAreHarmless)
{
    down(SDL_SCANCODE_PRINTSCREEN);
    up(SDL_SCANCODE_PAUSE);
    // One scancode beyond SDL's range and the last one inside it, to exercise both sides of the
    // limit.
    key(SDL_EVENT_KEY_DOWN, static_cast<SDL_Scancode>(1000), 0);
    key(SDL_EVENT_KEY_UP, static_cast<SDL_Scancode>(SDL_SCANCODE_COUNT - 1), 0);
    for (SDL_EventType t : {SDL_EVENT_GAMEPAD_ADDED, SDL_EVENT_GAMEPAD_REMOVED, SDL_EVENT_MOUSE_MOTION,
                            SDL_EVENT_TEXT_INPUT, SDL_EVENT_WINDOW_FOCUS_GAINED, SDL_EVENT_USER})
        event(t);
    EXPECT_TRUE(g_bytes.empty());
    int x = 7, y = 8, b = 9;
    EXPECT_FALSE(host_joy_read(&x, &y, &b));
    // 7 + 8 + 9 = 24: a failed read leaves the caller's values as they were.
    EXPECT_EQ(x + y + b, 24);
}

TEST(KeyScript, EntrySyntax)
{
    struct Case {
        const char* text;
        bool ok;
        double time;
        std::vector<int> codes;
        bool press_only, release_only;
        const char* next;  // null: last entry
    };
    // An E0 prefix becomes bit 0x100 and the break bit is dropped, so E09C gives 0x11C. At most
    // eight codes are kept; a ninth is discarded, yet parsing still moves on to the next entry.
    const Case cases[] = {
        {"2.5:1C,4:E048p+39,6:E048r", true, 2.5, {0x1C}, false, false, "4:E048p+39,6:E048r"},
        {"4:E048p+39,6:E048r", true, 4, {0x148, 0x39}, true, false, "6:E048r"},
        {"6:E048r", true, 6, {0x148}, false, true, nullptr},
        {"1:9C", true, 1, {0x1C}, false, false, nullptr},  // a break code names the same key
        {"1:E09C", true, 1, {0x11C}, false, false, nullptr},
        {"1:zz,2:1", true, 1, {0}, false, false, "2:1"},  // not hexadecimal: code 0
        {"1:1Cp+2r", true, 1, {0x1C, 0x02}, true, true, nullptr},
        {"1:1+2+3+4+5+6+7+8+9,3:1", true, 1, {1, 2, 3, 4, 5, 6, 7, 8}, false, false, "3:1"},
        {"0.25:39,", true, 0.25, {0x39}, false, false, ""},
        {"x:1C", false, 0, {}, false, false, nullptr},
        {":1C", false, 0, {}, false, false, nullptr},
        {"1;1C", false, 0, {}, false, false, nullptr},
        {"", false, 0, {}, false, false, nullptr},
    };
    for (const Case& c : cases) {
        HostKeyEntry e;
        // A marker that is neither null nor a valid rest, so a parser that forgets to set next is
        // noticed.
        const char* next = "untouched";
        ASSERT_EQ(host_parse_key_entry(c.text, &e, &next), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(e.time, c.time) << c.text;
        EXPECT_EQ(std::vector<int>(e.codes, e.codes + e.count), c.codes) << c.text;
        EXPECT_EQ(e.press_only, c.press_only) << c.text;
        EXPECT_EQ(e.release_only, c.release_only) << c.text;
        // A trailing comma leaves an empty rest, not null; the empty text is then a bad entry of
        // its own, as the last case shows.
        if (c.next)
            EXPECT_STREQ(next, c.next) << c.text;
        else
            EXPECT_EQ(next, nullptr) << c.text;
    }
}

TEST_F(Keyboard, ScriptPressesAndReleasesOnTime)
{
    start("1:1C,4:E048p+39,6:E048r");
    pump(0, 0.998);
    EXPECT_TRUE(g_bytes.empty());
    pump(1.0, 1.0);
    EXPECT_EQ(g_bytes, (Bytes{0x1C}));
    pump(1.002, 1.198);
    EXPECT_EQ(g_bytes, (Bytes{0x1C}));
    pump(1.2, 1.2);
    EXPECT_EQ(g_bytes, (Bytes{0x1C, 0x9C}));
    g_bytes.clear();
    host_input_script_at(4.0, 239);
    EXPECT_EQ(g_bytes, (Bytes{0xE0, 0x48, 0x39}));
    EXPECT_TRUE(host_key_held(0x148));
    EXPECT_TRUE(host_key_held(0x39));
    g_bytes.clear();
    host_input_script_at(6.0, 359);  // the typematic repeat of Space first, then the release of Up
    EXPECT_EQ(g_bytes, (Bytes{0x39, 0xE0, 0xC8}));
    EXPECT_TRUE(host_key_held(0x39));
}

TEST_F(Keyboard, ScriptHandlesOneEntryPerPump)
{
    start("0:2p,0:3p,0:2r+3r,0:4p+5r");
    host_input_script_at(0, 0);
    host_input_script_at(0, 0);
    EXPECT_EQ(g_bytes, (Bytes{0x02, 0x03}));
    host_input_script_at(0, 0);
    EXPECT_EQ(g_bytes, (Bytes{0x02, 0x03, 0x83, 0x82}));  // released in reverse order
    host_input_script_at(0, 0);  // both suffixes: nothing is sent
    host_input_script_at(0, 0);
    EXPECT_EQ(g_bytes.size(), 4u);
}

TEST_F(Keyboard, BadScriptEntryIsReportedOnceAndEndsTheScript)
{
    start("1:1C,x:1C,3:1C");
    ::testing::internal::CaptureStderr();
    pump(0, 5);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The message quotes the whole rest of the script, not just the faulty entry.
    EXPECT_EQ(err, "RZ_KEYS: bad entry at \"x:1C,3:1C\"\n");
    // The tap at 1 still gets its release, while the valid entry at 3 is not played.
    EXPECT_EQ(g_bytes, (Bytes{0x1C, 0x9C}));
}
