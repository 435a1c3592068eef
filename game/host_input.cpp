// SPDX-License-Identifier: GPL-2.0-or-later
// Host input: the keyboard controller and joystick of the emulated PC.
//
// SDL key events become the byte stream a PC keyboard delivers on port 0x60:
// set-1 make codes, the make code OR 0x80 on release, and 0xE0 in front of
// the keys that the 101-key keyboard added (arrows, the navigation block, the
// right Ctrl and Alt, keypad Enter and /). The keyboard's own typematic
// repeat is emulated (0.5 s delay, 30 repeats a second), held keys are let go
// when the window loses focus, one gamepad serves as the joystick, and
// RZ_KEYS can replay a scripted key sequence.
//
// A real key reaches the game through a small queue. The game looks at its
// keys only between retraces (a menu every fourth, a flight every third), so
// the edges of one key are spaced at least four retraces apart: a tap that
// the hands make in a few milliseconds is still seen by one read. Scripted
// keys are not hands and keep their exact times.
#include "host_input.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"

namespace {

constexpr double k_typematic_delay_s = 0.5;
constexpr double k_typematic_period_s = 1.0 / 30.0;
constexpr double k_script_release_s = 0.2;
constexpr uint8_t k_prefix_extended = 0xE0;
constexpr uint8_t k_break_bit = 0x80;
// The slowest reader of the keys (a menu) reads every fourth retrace.
constexpr int64_t k_min_edge_retraces = 4;
// Alt waits this long for a Return that would make it Alt+Enter.
constexpr double k_alt_chord_s = 0.2;
constexpr int k_alt = 0x38;
constexpr int k_right_alt = 0x138;
constexpr int k_return = 0x1C;

host_kbd_handler_fn kbd_handler = nullptr;
// Indexed by the full key code with its 0x100 flag, so keypad 8 (0x48) and the up arrow (0x148)
// are held separately.
bool held[HOST_KEY_CODES];
// The one key that repeats, the latest newly pressed; 0 means none.
int tm_code = 0;
double tm_next = 0.0;
SDL_Gamepad* gamepad = nullptr;

bool script_looked_up = false;
std::string script;  // the remaining entries
bool script_active = false;
// Scripted keys that are down and wait for release_at. While npending is above 0 no further script
// entry runs.
int pending[HOST_SCRIPT_MAX_KEYS];
int npending = 0;
double release_at = 0.0;

// Edges of real keys (keyboard and mapped gamepad buttons) on their way to
// the game, in the order they happened.
struct Edge {
    int code;
    bool make;
    int64_t due;  // retrace count from which it may be sent
};
std::vector<Edge> edges;
int64_t last_edge[HOST_KEY_CODES];  // retrace count of the key's last real edge
bool edge_seen[HOST_KEY_CODES];     // last_edge is set
bool real_down[HOST_KEY_CODES];     // as the hands hold it
bool swallowed[HOST_KEY_CODES];     // a key of Alt+Enter: its release is not sent either
int alt_waiting = 0;                // an Alt whose make waits for a Return
double alt_since = 0.0;

host_key_observer_fn key_observer = nullptr;

// A recording being played: its entries in order, applied when due.
std::vector<HostKeyEntry> play_entries;
size_t play_next = 0;

// --pad-map: gamepad button -> key code (0 = the joystick's own use).
static_assert(HOST_PAD_TRIGGER_FIRST == SDL_GAMEPAD_BUTTON_COUNT);
int pad_keys[HOST_PAD_BUTTONS];
int pad_dead_zone = 0;         // percent of the stick's travel read as its centre
bool trigger_down[2] = {};     // left, right: past half way
// A tap of a joystick button counts as held for four retraces, so that a
// read of the game sees it: the retrace count up to which it does.
int64_t button_held_until[SDL_GAMEPAD_BUTTON_COUNT] = {};

struct ScancodeKey {
    SDL_Scancode scancode;
    int code;
};

// A US PC keyboard in set 1.
constexpr ScancodeKey k_keymap[] = {
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_INSERT, 0x152}, {SDL_SCANCODE_HOME, 0x147}, {SDL_SCANCODE_PAGEUP, 0x149},
    {SDL_SCANCODE_DELETE, 0x153}, {SDL_SCANCODE_END, 0x14F}, {SDL_SCANCODE_PAGEDOWN, 0x151},
    {SDL_SCANCODE_RIGHT, 0x14D}, {SDL_SCANCODE_LEFT, 0x14B}, {SDL_SCANCODE_DOWN, 0x150}, {SDL_SCANCODE_UP, 0x148},
    {SDL_SCANCODE_KP_DIVIDE, 0x135}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_ENTER, 0x11C}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_RCTRL, 0x11D}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_RALT, 0x138},
};

// Without a handler the byte is dropped, but the callers still update the held state.
void send(uint8_t byte)
{
    if (kbd_handler) kbd_handler(byte);
}

void key_make(int code)
{
    if (code & HOST_KEY_EXTENDED) send(k_prefix_extended);
    send(static_cast<uint8_t>(code & 0x7F));
}

void observe(int code, bool make, double now)
{
    if (key_observer) key_observer(code, make, now);
}

void key_press(int code, double now)
{
    observe(code, true, now);
    if (!held[code]) {
        held[code] = true;
        tm_code = code;
        tm_next = now + k_typematic_delay_s;
    }
    key_make(code);
}

void key_release(int code, double now)
{
    observe(code, false, now);
    if (code & HOST_KEY_EXTENDED) send(k_prefix_extended);
    send(static_cast<uint8_t>((code & 0xFF) | k_break_bit));
    held[code] = false;
    if (tm_code == code) tm_code = 0;
}

void typematic(double now)
{
    if (tm_code == 0) return;
    if (!held[tm_code]) {
        tm_code = 0;
        return;
    }
    if (now >= tm_next) {
        // Counted from now and not from the missed deadline, so a long gap between calls yields
        // one repeat instead of a burst.
        tm_next = now + k_typematic_period_s;
        key_make(tm_code);
    }
}

// One entry of a script or a recording: its keys pressed, released, or
// pressed and let go 0.2 s later.
void apply_entry(const HostKeyEntry& e, double now)
{
    if (!e.release_only) {
        for (int i = 0; i < e.count; ++i) key_press(e.codes[i], now);
        if (!e.press_only) {
            for (int i = 0; i < e.count; ++i) pending[i] = e.codes[i];
            npending = e.count;
            release_at = now + k_script_release_s;
        }
    } else if (!e.press_only) {
        for (int i = e.count - 1; i >= 0; --i) key_release(e.codes[i], now);
    }
}

void drop_script()
{
    script.clear();
    script_active = false;
}

// Runs the next RZ_KEYS entry once the clock has reached its time.
void script_step(double now)
{
    if (!script_active) return;
    HostKeyEntry e;
    const char* next = nullptr;
    if (!host_parse_key_entry(script.c_str(), &e, &next)) {
        std::fprintf(stderr, "RZ_KEYS: bad entry at \"%s\"\n", script.c_str());
        drop_script();
        return;
    }
    if (now < e.time) return;
    apply_entry(e, now);
    if (next)
        script = next;
    else
        drop_script();
}

// --- real keys ---

// A real key's edge: sent at the next pump, or when the game has had four
// retraces to see the key's previous edge. Mended: a tap made between two
// reads of the keys used to vanish.
void real_edge(int code, bool make, int64_t retrace)
{
    int64_t due = retrace;
    if (edge_seen[code]) due = std::max(due, last_edge[code] + k_min_edge_retraces);
    last_edge[code] = due;
    edge_seen[code] = true;
    edges.push_back({code, make, due});
}

void real_press(int code, int64_t retrace)
{
    if (real_down[code]) return;
    real_down[code] = true;
    real_edge(code, true, retrace);
}

void real_release(int code, int64_t retrace)
{
    if (!real_down[code]) return;
    real_down[code] = false;
    real_edge(code, false, retrace);
}

// The Alt that waited for a Return goes to the game after all.
void alt_goes_through(int64_t retrace)
{
    if (!alt_waiting) return;
    const int code = alt_waiting;
    alt_waiting = 0;
    real_edge(code, true, retrace);
}

void send_due_edges(double now, int64_t retrace)
{
    size_t kept = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge e = edges[i];
        // An earlier edge of the same key still waiting holds this one back.
        bool blocked = e.due > retrace;
        for (size_t j = 0; j < kept && !blocked; ++j) blocked = edges[j].code == e.code;
        if (blocked) {
            edges[kept++] = e;
            continue;
        }
        if (e.make)
            key_press(e.code, now);
        else if (held[e.code])
            key_release(e.code, now);
    }
    edges.resize(kept);
}

void play_step(double now)
{
    while (play_next < play_entries.size() && now >= play_entries[play_next].time)
        apply_entry(play_entries[play_next++], now);
}

}  // namespace

// A linear search of the table. The result 0 can mean "no such key" because no table entry uses
// it.
int host_key_code(int sdl_scancode)
{
    for (const ScancodeKey& k : k_keymap)
        if (k.scancode == sdl_scancode) return k.code;
    return 0;
}

// Reads the time, then hexadecimal codes joined by "+", each with an optional suffix. For
// 2.5:1D+E048p the time is 2.5 and the codes are 0x1D and 0x148, with press_only set. On a false
// return *next is not written, so the caller must not read it.
bool host_parse_key_entry(const char* text, HostKeyEntry* entry, const char** next)
{
    *entry = HostKeyEntry{};
    char* end = nullptr;
    entry->time = std::strtod(text, &end);
    if (end == text || *end != ':') return false;
    const char* p = end + 1;
    for (;;) {
        const unsigned long v = std::strtoul(p, &end, 16);
        p = end;
        // E048 is the extended key 48; 1C and 9C (its break code) are both Enter.
        int code = static_cast<int>(v & 0x7F);
        // For E048, v / 256 is 0xE0 and the low seven bits are 0x48, which gives 0x148. Codes
        // built here stay below 0x180 and so fit the held table.
        if (v / 256 == k_prefix_extended) code |= HOST_KEY_EXTENDED;
        if (*p == 'p') {
            entry->press_only = true;
            ++p;
        } else if (*p == 'r') {
            entry->release_only = true;
            ++p;
        }
        entry->codes[entry->count++] = code;
        // Stopping at the limit keeps codes within its array; further codes of the entry are
        // skipped up to the comma.
        if (*p != '+' || entry->count == HOST_SCRIPT_MAX_KEYS) break;
        ++p;
    }
    while (*p && *p != ',') ++p;
    *next = (*p == ',') ? p + 1 : nullptr;
    return true;
}

void host_set_kbd_handler(host_kbd_handler_fn handler) { kbd_handler = handler; }

void host_input_event_at(const SDL_Event* event, double now, int64_t retrace)
{
    switch (event->type) {
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        // The keyboard never sees the key go up: let go of everything held,
        // and forget the edges still on their way.
        edges.clear();
        alt_waiting = 0;
        for (int code = 0; code < HOST_KEY_CODES; ++code) {
            real_down[code] = false;
            if (held[code]) key_release(code, now);
        }
        break;
    case SDL_EVENT_KEY_DOWN: {
        if (event->key.repeat) break;  // the emulated keyboard repeats on its own
        const int code = host_key_code(event->key.scancode);
        if (code == k_return && (event->key.mod & SDL_KMOD_ALT)) {
            // Mended: Alt+Enter switches the window; neither key of it
            // reaches the game (the game fires a rack on Alt), so the Alt
            // that waited for this Return is dropped with it.
            swallowed[k_return] = true;
            if (alt_waiting) swallowed[alt_waiting] = true;
            alt_waiting = 0;
            break;
        }
        if (!code) break;
        alt_goes_through(retrace);
        if ((code == k_alt || code == k_right_alt) && !real_down[code] && !held[code]) {
            real_down[code] = true;
            alt_waiting = code;
            alt_since = now;
            break;
        }
        real_press(code, retrace);
        break;
    }
    case SDL_EVENT_KEY_UP: {
        const int code = host_key_code(event->key.scancode);
        if (!code) break;
        if (swallowed[code]) {
            swallowed[code] = false;
            real_down[code] = false;
            break;
        }
        if (code == alt_waiting) alt_goes_through(retrace);
        real_release(code, retrace);
        break;
    }
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP: {
        if (!gamepad || SDL_GetGamepadID(gamepad) != event->gbutton.which) break;
        const int button = event->gbutton.button;
        if (button < 0 || button >= SDL_GAMEPAD_BUTTON_COUNT) break;
        const bool down = event->type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
        if (down) button_held_until[button] = retrace + k_min_edge_retraces;
        if (const int code = pad_keys[button]) {
            if (down)
                real_press(code, retrace);
            else
                real_release(code, retrace);
        }
        break;
    }
    case SDL_EVENT_GAMEPAD_AXIS_MOTION: {
        if (!gamepad || SDL_GetGamepadID(gamepad) != event->gaxis.which) break;
        const int axis = event->gaxis.axis;
        if (axis != SDL_GAMEPAD_AXIS_LEFT_TRIGGER && axis != SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) break;
        const int t = axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER ? 0 : 1;
        const bool down = event->gaxis.value > 16383;
        if (down == trigger_down[t]) break;
        trigger_down[t] = down;
        if (const int code = pad_keys[HOST_PAD_TRIGGER_FIRST + t]) {
            if (down)
                real_press(code, retrace);
            else
                real_release(code, retrace);
        }
        break;
    }
    case SDL_EVENT_GAMEPAD_ADDED:
        if (!gamepad) gamepad = SDL_OpenGamepad(event->gdevice.which);
        break;
    case SDL_EVENT_GAMEPAD_REMOVED:
        if (gamepad && SDL_GetGamepadID(gamepad) == event->gdevice.which) {
            SDL_CloseGamepad(gamepad);
            gamepad = nullptr;
            // A pad pulled out lets go of the keys its buttons held.
            for (const int code : pad_keys)
                if (code) real_release(code, retrace);
            trigger_down[0] = trigger_down[1] = false;
        }
        break;
    default:
        break;
    }
}

void host_input_event(const SDL_Event* event)
{
    host_input_event_at(event, host_script_seconds(), host_retraces());
}

void host_input_script_at(double now, int64_t retrace)
{
    typematic(now);
    if (!script_looked_up) {
        script_looked_up = true;
        const char* keys = SDL_getenv("RZ_KEYS");
        script = keys ? keys : "";
        script_active = !script.empty();
    }
    bool script_waits = false;
    if (npending > 0) {
        script_waits = now < release_at;
        if (!script_waits) {
            for (int i = npending - 1; i >= 0; --i) key_release(pending[i], now);
            npending = 0;
        }
    }
    if (!script_waits) script_step(now);
    play_step(now);
    if (alt_waiting && now >= alt_since + k_alt_chord_s) alt_goes_through(retrace);
    send_due_edges(now, retrace);
}

void host_input_script() { host_input_script_at(host_script_seconds(), host_retraces()); }

void host_input_reset(const char* text)
{
    for (bool& h : held) h = false;
    tm_code = 0;
    tm_next = 0.0;
    npending = 0;
    script_looked_up = true;
    script = text ? text : "";
    script_active = !script.empty();
    edges.clear();
    for (int code = 0; code < HOST_KEY_CODES; ++code) {
        edge_seen[code] = false;
        real_down[code] = false;
        swallowed[code] = false;
    }
    alt_waiting = 0;
    play_entries.clear();
    play_next = 0;
    for (int64_t& t : button_held_until) t = 0;
}

void host_set_key_observer(host_key_observer_fn observer) { key_observer = observer; }

void host_input_play(std::vector<HostKeyEntry> entries)
{
    play_entries = std::move(entries);
    play_next = 0;
    drop_script();
    script_looked_up = true;  // a recording replaces RZ_KEYS
}

bool host_input_playing() { return !play_entries.empty(); }

bool host_set_pad_map(const char* text, std::string* error)
{
    int keys[HOST_PAD_BUTTONS] = {};
    int dead_zone = 0;
    if (!host_parse_pad_map(text, keys, error, &dead_zone)) return false;
    std::memcpy(pad_keys, keys, sizeof keys);
    pad_dead_zone = dead_zone;
    return true;
}

bool host_key_held(int code) { return code >= 0 && code < HOST_KEY_CODES && held[code]; }

// Closes the pad only; held keys and the script stay as they are. It must run before SDL_Quit, as
// host_shutdown does.
void host_input_shutdown()
{
    if (gamepad) SDL_CloseGamepad(gamepad);
    gamepad = nullptr;
}

// The PC joystick has two axes and two buttons: the left stick or the D-pad,
// and the south and east face buttons.
bool host_joy_read(int* x, int* y, int* buttons)
{
    if (!gamepad) return false;
    const int64_t now = host_retraces();
    // A button given a key by --pad-map is that key only.
    auto pressed = [now](SDL_GamepadButton b) {
        if (pad_keys[b]) return false;
        return SDL_GetGamepadButton(gamepad, b) || now < button_held_until[b];
    };
    // Inside the dead zone the stick reads as centred.
    auto axis = [](SDL_GamepadAxis a) {
        const int v = SDL_GetGamepadAxis(gamepad, a);
        return std::abs(v) * 100 < pad_dead_zone * 32768 ? 0 : v;
    };
    int jx = axis(SDL_GAMEPAD_AXIS_LEFTX);
    int jy = axis(SDL_GAMEPAD_AXIS_LEFTY);
    if (pressed(SDL_GAMEPAD_BUTTON_DPAD_RIGHT))
        jx = 32767;
    else if (pressed(SDL_GAMEPAD_BUTTON_DPAD_LEFT))
        jx = -32768;
    if (pressed(SDL_GAMEPAD_BUTTON_DPAD_DOWN))
        jy = 32767;
    else if (pressed(SDL_GAMEPAD_BUTTON_DPAD_UP))
        jy = -32768;
    int b = 0;
    if (pressed(SDL_GAMEPAD_BUTTON_SOUTH)) b |= 1;
    if (pressed(SDL_GAMEPAD_BUTTON_EAST)) b |= 2;
    *x = jx;
    *y = jy;
    *buttons = b;
    return true;
}

namespace {

// Button names as SDL writes them ("a", "dpup", "leftshoulder"), the
// positions of the face buttons and the two triggers; -1 for none.
int button_from_name(const std::string& name)
{
    static const struct {
        const char* name;
        int button;
    } k_named[] = {{"south", SDL_GAMEPAD_BUTTON_SOUTH},
                   {"east", SDL_GAMEPAD_BUTTON_EAST},
                   {"west", SDL_GAMEPAD_BUTTON_WEST},
                   {"north", SDL_GAMEPAD_BUTTON_NORTH},
                   {"lefttrigger", HOST_PAD_TRIGGER_FIRST},
                   {"righttrigger", HOST_PAD_TRIGGER_FIRST + 1}};
    for (const auto& f : k_named)
        if (SDL_strcasecmp(name.c_str(), f.name) == 0) return f.button;
    return SDL_GetGamepadButtonFromString(name.c_str());
}

// A key by its name ("Space", "Left Alt", "Z") or as an RZ_KEYS code ("1C", "E048").
int key_from_name(const std::string& name)
{
    const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return host_key_code(sc);
    if (name.size() < 2 || name.size() > 4) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(name.c_str(), &end, 16);
    if (*end) return 0;
    if (v >= 0x100 && v / 256 != k_prefix_extended) return 0;
    const int code = static_cast<int>(v & 0x7F) | (v / 256 == k_prefix_extended ? HOST_KEY_EXTENDED : 0);
    return code;
}

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

bool host_parse_pad_map(const char* text, int keys[HOST_PAD_BUTTONS], std::string* error, int* dead_zone)
{
    for (int i = 0; i < HOST_PAD_BUTTONS; ++i) keys[i] = 0;
    if (dead_zone) *dead_zone = 0;
    const std::string all = text ? text : "";
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t end = all.find(',', pos);
        if (end == std::string::npos) end = all.size();
        const std::string pair = all.substr(pos, end - pos);
        pos = end + 1;
        if (trimmed(pair).empty()) continue;
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            *error = "no \"=\" in \"" + trimmed(pair) + "\"";
            return false;
        }
        const std::string bname = trimmed(pair.substr(0, eq)), kname = trimmed(pair.substr(eq + 1));
        if (SDL_strcasecmp(bname.c_str(), "deadzone") == 0) {
            char* stop = nullptr;
            const long v = std::strtol(kname.c_str(), &stop, 10);
            if (kname.empty() || *stop || v < 0 || v > 90) {
                *error = "deadzone takes a number from 0 to 90, not \"" + kname + "\"";
                return false;
            }
            if (dead_zone) *dead_zone = static_cast<int>(v);
            continue;
        }
        const int b = button_from_name(bname);
        if (b < 0) {
            *error = "unknown button \"" + bname + "\"";
            return false;
        }
        const int code = key_from_name(kname);
        if (!code) {
            *error = "unknown key \"" + kname + "\"";
            return false;
        }
        keys[b] = code;
    }
    return true;
}
