// SPDX-License-Identifier: GPL-2.0-or-later
#include "pad_setup.h"

#include <cstdlib>
#include <sstream>

#include "file_io.h"

// Turns a gamepad set-up into text and back, and into the form for the game's command line. The
// functions share this table, whose index ties a button's name to its slot in PadSetup::buttons,
// so both must keep the same order. Stored text names an action by its word number, and
// PadMapArgument looks up that word's key in the given configuration, so a rebound action takes
// its button along. Defaults are left out when writing.
const std::vector<PadButton>& PadButtons()
{
    static const std::vector<PadButton> buttons = {
        {"South (A / Cross)", "south"},
        {"East (B / Circle)", "east"},
        {"West (X / Square)", "west"},
        {"North (Y / Triangle)", "north"},
        {"Left shoulder", "leftshoulder"},
        {"Right shoulder", "rightshoulder"},
        {"Left trigger", "lefttrigger"},
        {"Right trigger", "righttrigger"},
        {"Back", "back"},
        {"Start", "start"},
        {"Left stick (pressed)", "leftstick"},
        {"Right stick (pressed)", "rightstick"},
        {"D-pad up", "dpup"},
        {"D-pad down", "dpdown"},
        {"D-pad left", "dpleft"},
        {"D-pad right", "dpright"},
    };
    return buttons;
}

namespace {
// Keeps stored text from tying a button to a word that isn't a key binding, such as a joystick
// threshold, whose value would then be taken for a key.
bool IsActionWord(int word)
{
    for (const KeyAction& a : KeyActions())
        if (a.word == word) return true;
    return false;
}

// A whole number in `base`, nothing else.
bool ReadNumber(const std::string& text, int base, int& out)
{
    // Four characters give at most FFFF in hex, so the number still fits the 16-bit cast in
    // ParsePadSetup.
    if (text.empty() || text.size() > 4) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, base);
    // Leftover characters reject the text, so "15x" isn't read as 15.
    if (*end || v < 0) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::string PadSetupText(const PadSetup& setup)
{
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ",") + part; };
    const auto& buttons = PadButtons();
    for (size_t i = 0; i < buttons.size() && i < setup.buttons.size(); ++i) {
        const PadChoice& c = setup.buttons[i];
        if (c.kind == PadChoice::Action) add(Format("%s=w%d", buttons[i].pad_name, c.value));
        if (c.kind == PadChoice::Key) add(Format("%s=k%02X", buttons[i].pad_name, c.value));
    }
    if (setup.dead_zone > 0) add(Format("deadzone=%d", setup.dead_zone));
    return text;
}

PadSetup ParsePadSetup(const std::string& text)
{
    PadSetup setup;
    const auto& buttons = PadButtons();
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        const size_t eq = part.find('=');
        // Also skips a part with nothing after the equals sign, so value[0] below is a real
        // character.
        if (eq == std::string::npos || eq + 1 >= part.size()) continue;
        const std::string name = part.substr(0, eq), value = part.substr(eq + 1);
        int n = 0;
        if (name == "deadzone") {
            // A number above the limit is ignored, not cut down to 90.
            if (ReadNumber(value, 10, n) && n <= kMaxDeadZone) setup.dead_zone = n;
            continue;
        }
        // A button named twice keeps its last valid entry, and an invalid entry leaves the slot as
        // it was.
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (name != buttons[i].pad_name) continue;
            if (value[0] == 'w' && ReadNumber(value.substr(1), 10, n) && IsActionWord(n))
                setup.buttons[i] = {PadChoice::Action, n};
            else if (value[0] == 'k' && ReadNumber(value.substr(1), 16, n) && IsPcKey(static_cast<uint16_t>(n)))
                setup.buttons[i] = {PadChoice::Key, n};
        }
    }
    return setup;
}

std::string PadMapArgument(const PadSetup& setup, const GameConfig& config)
{
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ",") + part; };
    const auto& buttons = PadButtons();
    for (size_t i = 0; i < buttons.size() && i < setup.buttons.size(); ++i) {
        const PadChoice& c = setup.buttons[i];
        int key = 0;
        // The value is checked against the word count because it indexes the array directly. If
        // word 24 holds 0x1D, a south button set to that action becomes "south=1D".
        if (c.kind == PadChoice::Action && c.value >= 0 && c.value < kGameConfigWords) key = config.words[c.value];
        if (c.kind == PadChoice::Key) key = c.value;
        // A key word the game can't press (0, or a code without a name) leaves the button to the joystick.
        if (key > 0 && IsPcKey(static_cast<uint16_t>(key))) add(Format("%s=%02X", buttons[i].pad_name, key));
    }
    if (setup.dead_zone > 0) add(Format("deadzone=%d", setup.dead_zone));
    return text;
}
