// SPDX-License-Identifier: GPL-2.0-or-later
#include "pad_setup.h"

#include <gtest/gtest.h>

#include "demo_game.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// Checks how a gamepad set-up becomes text, both in its saved settings form and as the argument
// for the game. ButtonIndex() turns a button's name into its place in the PadButtons() table, or
// -1, and Sample() uses that place as an array index unchecked, so it may only name buttons of the
// table. Sample() then goes through both forms: the settings form keeps a reference to the action,
// while the argument looks up that action's current key in a GameConfig.
int ButtonIndex(const std::string& pad_name)
{
    const auto& buttons = PadButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (pad_name == buttons[i].pad_name) return static_cast<int>(i);
    return -1;
}

PadSetup Sample()
{
    PadSetup s;
    s.buttons[ButtonIndex("south")] = {PadChoice::Action, cfg_key_fire_guns};
    s.buttons[ButtonIndex("start")] = {PadChoice::Key, 0x01};
    s.buttons[ButtonIndex("righttrigger")] = {PadChoice::Key, 0x48};
    s.dead_zone = 15;
    return s;
}

TEST(PadSetup, SixteenStandardButtonsTheTriggersAmongThem)
{
    ASSERT_EQ(PadButtons().size(), 16u);
    for (const char* name : {"south", "east", "west", "north", "leftshoulder", "rightshoulder", "lefttrigger",
                             "righttrigger", "back", "start", "dpup", "dpdown", "dpleft", "dpright"})
        EXPECT_GE(ButtonIndex(name), 0) << name;
}

TEST(PadSetup, SettingsFormRoundTripsAndSkipsWhatItDoesNotKnow)
{
    EXPECT_EQ(PadSetupText(PadSetup()), "");
    EXPECT_EQ(ParsePadSetup(""), PadSetup());
    // The order is not that of Sample(), which sets start before righttrigger.
    EXPECT_EQ(PadSetupText(Sample()), "south=w24,righttrigger=k48,start=k01,deadzone=15");
    EXPECT_EQ(ParsePadSetup(PadSetupText(Sample())), Sample());
    // Unknown buttons, words that are no action, codes without a key, a dead
    // zone out of range and bare junk give the defaults for those parts.
    EXPECT_EQ(ParsePadSetup("south=w4,east=k54,west=kZZ,trigger=k01,deadzone=95,,=,north=,x"), PadSetup());
    PadSetup only_north;
    only_north.buttons[ButtonIndex("north")] = {PadChoice::Key, 0x2C};
    // Neither the dead zone below the range nor the second north, which has no value, may disturb
    // the good entry between them.
    EXPECT_EQ(ParsePadSetup("deadzone=-3,north=k2C,north"), only_north);
}

TEST(PadSetup, TheArgumentTakesTheActionsCurrentKeys)
{
    GameConfig config = DefaultGameConfig();
    EXPECT_EQ(PadMapArgument(PadSetup(), config), "") << "the default set-up passes nothing";
    // The action behind w24 becomes 39, its key in the default config, while the two fixed keys
    // pass through unchanged.
    EXPECT_EQ(PadMapArgument(Sample(), config), "south=39,righttrigger=48,start=01,deadzone=15");
    config.words[cfg_key_fire_guns] = 0x1D;  // Fire guns moved to Ctrl on the key page
    EXPECT_EQ(PadMapArgument(Sample(), config), "south=1D,righttrigger=48,start=01,deadzone=15");
    config.words[cfg_key_fire_guns] = 0;     // a word the game can't press
    // Only the button whose action has no usable key drops out.
    EXPECT_EQ(PadMapArgument(Sample(), config), "righttrigger=48,start=01,deadzone=15");
}

#ifdef RZPORT_EXE
TEST(PadSetup, TheGameTakesTheArgument)
{
    TempDir game;
    write_demo_game(game);
    PadSetup every;
    // Sixteen buttons get the distinct codes 0x02 to 0x11.
    for (size_t i = 0; i < every.buttons.size(); ++i) every.buttons[i] = {PadChoice::Key, 0x02 + static_cast<int>(i)};
    every.dead_zone = kMaxDeadZone;
    for (const PadSetup& s : {Sample(), every}) {
        const std::string map = PadMapArgument(s, DefaultGameConfig());
        const ProcessResult r = run_process(RZPORT_EXE, {"--game-dir", game.path(), "--pad-map", map, "--check-folder"});
        EXPECT_EQ(r.status, 0) << map << "\n" << r.err;
    }
}
#endif

}  // namespace
