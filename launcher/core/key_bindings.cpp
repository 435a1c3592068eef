// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_bindings.h"

#include <map>
#include <vector>

#include <wx/defs.h>

#include "file_io.h"

namespace {
// Turns key presses from several sources into set-1 make codes and applies the rules for rebinding
// the game's keys. Most translations end in Named, which turns a code that IsPcKey rejects into 0,
// the "no usable key" value that RebindKey ignores. The warnings compare a configuration's words
// with each other, with the game's fixed keys and with the shipped defaults. Rows are indices into
// KeyActions, not word numbers, and they aren't range-checked here. RebindKey alone changes the
// configuration it is given, and nothing is remembered between calls.
uint16_t Named(uint16_t code) { return IsPcKey(code) ? code : 0; }
}  // namespace

uint16_t ScancodeFromKeyCode(int key_code)
{
    // Make codes follow a key's place on the keyboard, not the alphabet, so letters need a table:
    // 'C' is index 2 and gives 0x2E.
    static const uint8_t kLetters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
    };
    static const uint8_t kNumpadDigits[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    // Holds the keys whose codes follow no simple run. Punctuation is listed by one character per
    // key, so ';' gives 0x27 while ':' isn't found and gives 0.
    static const std::map<int, uint16_t> kKeys = {
        {WXK_BACK, 0x0E}, {WXK_TAB, 0x0F}, {WXK_RETURN, 0x1C}, {WXK_ESCAPE, 0x01}, {WXK_SPACE, 0x39},
        {'\'', 0x28}, {',', 0x33}, {'-', 0x0C}, {'.', 0x34}, {'/', 0x35}, {';', 0x27}, {'=', 0x0D},
        {'[', 0x1A}, {'\\', 0x2B}, {']', 0x1B}, {'`', 0x29},
        {WXK_DELETE, 0x53}, {WXK_INSERT, 0x52},
        {WXK_SHIFT, 0x2A}, {WXK_ALT, 0x38}, {WXK_CONTROL, 0x1D}, {WXK_CAPITAL, 0x3A},
        {WXK_HOME, 0x47}, {WXK_END, 0x4F}, {WXK_PAGEUP, 0x49}, {WXK_PAGEDOWN, 0x51},
        {WXK_LEFT, 0x4B}, {WXK_UP, 0x48}, {WXK_RIGHT, 0x4D}, {WXK_DOWN, 0x50},
        {WXK_NUMLOCK, 0x45}, {WXK_SCROLL, 0x46}, {WXK_NUMPAD_ENTER, 0x1C},
        {WXK_NUMPAD_HOME, 0x47}, {WXK_NUMPAD_LEFT, 0x4B}, {WXK_NUMPAD_UP, 0x48},
        {WXK_NUMPAD_RIGHT, 0x4D}, {WXK_NUMPAD_DOWN, 0x50}, {WXK_NUMPAD_PAGEUP, 0x49},
        {WXK_NUMPAD_PAGEDOWN, 0x51}, {WXK_NUMPAD_END, 0x4F}, {WXK_NUMPAD_BEGIN, 0x4C},
        {WXK_NUMPAD_INSERT, 0x52}, {WXK_NUMPAD_DELETE, 0x53},
        {WXK_NUMPAD_MULTIPLY, 0x37}, {WXK_NUMPAD_ADD, 0x4E}, {WXK_NUMPAD_SUBTRACT, 0x4A},
        {WXK_NUMPAD_DECIMAL, 0x53}, {WXK_NUMPAD_DIVIDE, 0x35},
    };
    if (key_code >= 'A' && key_code <= 'Z') return Named(kLetters[key_code - 'A']);
    // '1' to '9' run from 0x02 to 0x0A, so '5' gives 4 + 2 = 0x06. The 0 key comes after 9 on the
    // keyboard, hence its own line with 0x0B.
    if (key_code >= '1' && key_code <= '9') return Named(static_cast<uint16_t>(key_code - '1' + 0x02));
    if (key_code == '0') return Named(0x0B);
    // F1 to F10 are consecutive, 0x3B to 0x44. F11 and F12 don't continue that run and are handled
    // one by one.
    if (key_code >= WXK_F1 && key_code <= WXK_F10) return Named(static_cast<uint16_t>(key_code - WXK_F1 + 0x3B));
    if (key_code == WXK_F11) return Named(0x57);
    if (key_code == WXK_F12) return Named(0x58);
    if (key_code >= WXK_NUMPAD0 && key_code <= WXK_NUMPAD9) return Named(kNumpadDigits[key_code - WXK_NUMPAD0]);
    const auto it = kKeys.find(key_code);
    return it == kKeys.end() ? 0 : Named(it->second);
}

uint16_t ScancodeFromEvdevCode(unsigned code)
{
    // 1 (Esc) to 88 (F12) are the set-1 make codes themselves.
    if (code >= 1 && code <= 88) return Named(static_cast<uint16_t>(code));
    // The keys that a PC keyboard sends behind the 0xE0 prefix; the game sees
    // the code after the prefix.
    switch (code) {
    case 96: return 0x1C;   // keypad Enter
    case 97: return 0x1D;   // right Ctrl
    case 98: return 0x35;   // keypad /
    case 100: return 0x38;  // right Alt
    case 102: return 0x47;  // Home
    case 103: return 0x48;  // Up
    case 104: return 0x49;  // Page Up
    case 105: return 0x4B;  // Left
    case 106: return 0x4D;  // Right
    case 107: return 0x4F;  // End
    case 108: return 0x50;  // Down
    case 109: return 0x51;  // Page Down
    case 110: return 0x52;  // Insert
    case 111: return 0x53;  // Delete
    default: return 0;      // Pause, SysRq, the Windows and menu keys, media keys
    }
}

uint16_t ScancodeFromX11Keycode(unsigned keycode)
{
    // The test comes first because the subtraction is unsigned: a keycode below 8 would wrap to a
    // huge number. Keycode 9 becomes 1, Esc.
    return keycode >= 8 ? ScancodeFromEvdevCode(keycode - 8) : 0;
}

uint16_t ScancodeFromWindowsKeyFlags(uint32_t flags)
{
    // The mask also drops the extended-key flag in bit 24, so flags 0x011C0001 give 0x1C, the same
    // code as the main Enter key.
    return Named(static_cast<uint16_t>((flags >> 16) & 0xFF));
}

std::string KeyUseWarning(const GameConfig& keys)
{
    const auto& actions = KeyActions();
    std::map<uint16_t, std::vector<int>> users;  // ascending scancode, rows in table order
    for (int row = 0; row < static_cast<int>(actions.size()); ++row)
        users[keys.words[actions[row].word]].push_back(row);
    for (const auto& [code, rows] : users) {
        // A third row on the same key isn't named. Returning here, with the map in ascending
        // order, is what makes the lowest shared code win.
        if (rows.size() >= 2)
            return Format("%s does two things: %s and %s.", KeyName(code).c_str(), actions[rows[0]].name,
                          actions[rows[1]].name);
    }
    return {};
}

std::string FixedKeyJob(uint16_t code)
{
    if (code == 0x39 || code == 0x1C) return "confirm in menus, the briefing and the hangar";
    if (code >= 0x02 && code <= 0x0B) return "throttle setting (0 = full)";
    // F3 lies inside the F1 to F10 range of the next test, so it has to be caught first or its
    // lightning job would be lost.
    if (code == 0x3D) return "save / load slot at the briefing, and lightning in flight";
    if (code >= 0x3B && code <= 0x44) return "save / load slot at the briefing";
    return {};
}

std::string FixedKeyClash(int row, uint16_t code)
{
    const KeyAction& action = KeyActions()[row];
    const std::string job = FixedKeyJob(code);
    // The exemption is for this action's own shipped key only. Another action's shipped key still
    // counts as a clash when it has a fixed job.
    if (job.empty() || code == DefaultGameConfig().words[action.word]) return {};
    return Format("%s is on %s, a key the game keeps for itself: %s.", action.name, KeyName(code).c_str(),
                  job.c_str());
}

std::string KeyPageWarning(const GameConfig& keys)
{
    std::string text = KeyUseWarning(keys);
    const auto& actions = KeyActions();
    for (int row = 0; row < static_cast<int>(actions.size()); ++row) {
        const std::string clash = FixedKeyClash(row, keys.words[actions[row].word]);
        if (clash.empty()) continue;
        // The line break goes in only when KeyUseWarning gave text, so a lone clash doesn't start
        // with an empty line.
        text += (text.empty() ? "" : "\n") + clash;
        break;
    }
    return text;
}

bool KeyRowChanged(const GameConfig& keys, int row)
{
    const int word = KeyActions()[row].word;
    return keys.words[word] != DefaultGameConfig().words[word];
}

std::string KeySwapQuestion(uint16_t key, int other, int row, uint16_t old_key)
{
    const auto& actions = KeyActions();
    return Format("%s is already the key for %s.\n\nUse it for %s instead? %s will get %s.",
                  KeyName(key).c_str(), actions[other].name, actions[row].name, actions[other].name,
                  KeyName(old_key).c_str());
}

bool RebindKey(GameConfig& keys, int row, uint16_t key, const std::function<bool(int other)>& swap)
{
    const auto& actions = KeyActions();
    // A reference, so the assignment at the end lands in the caller's configuration. The row keeps
    // its old key until each swap has been accepted.
    uint16_t& word = keys.words[actions[row].word];
    const uint16_t old = word;
    if (key == 0 || key == old) return false;
    for (int other = 0; other < static_cast<int>(actions.size()); ++other) {
        // The search goes on after a swap because several rows may hold the key. With row 0 on
        // 0x1E and rows 2 and 5 on 0x30, giving row 0 the key 0x30 asks twice and leaves rows 2
        // and 5 both on 0x1E.
        if (other == row || keys.words[actions[other].word] != key) continue;
        if (!swap(other)) return false;
        keys.words[actions[other].word] = old;
    }
    word = key;
    return true;
}
