// SPDX-License-Identifier: GPL-2.0-or-later
// The main window: pages, menus, Apply and Cancel, RZ.CFG writes, Play,
// browsing, bad folders and About.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "arg_recorder.h"
#include "game_config.h"
#include "launcher_icon.h"
#include "rz_version.h"
#include "settings.h"
#include "ui_harness.h"
#include "wx_text.h"

namespace {

// Tests that drive the launcher's window through its named widgets and check where a change ends
// up: in the stored settings, in the words of RZ.CFG or in the arguments of a started program.
// Most tests prepare a folder, open the window on it, open a page from the menu, change widgets
// and leave with Apply or Cancel. The folder's contents come before Open, except where a test is
// about noticing them later. Comparing inodes shows whether RZ.CFG was replaced, even by equal
// bytes; a path that can't be read gives 0.
ino_t Inode(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value. The
// size is therefore tested again before decoding, so a short file fails the test and yields an
// empty GameConfig instead of a read past the end of the buffer.
GameConfig ReadConfig(const std::string& path)
{
    const std::vector<uint8_t> bytes = read_file(path);
    EXPECT_EQ(bytes.size(), kGameConfigBytes);
    return bytes.size() >= kGameConfigBytes ? GameConfigFromBytes(bytes.data()) : GameConfig{};
}

// The menu items that open a page. They are disabled and enabled together, so the loops below
// check the whole set and not just the item that was used.
const int kPageItems[] = {ID_OPTIONS, ID_GRAPHICS, ID_SOUND, ID_KEYS, ID_GAMEPAD};

TEST_F(FrameTest, MenuOpensEachPageEscCancelsOnlyWithoutModifiers)
{
    MakeGame(dir, "g");
    Open(dir / "g");
    ASSERT_EQ(frame->ShownPage(), Page::Game);
    EXPECT_GE(ClientWidth(), 520);
    Key(WXK_ESCAPE);  // nothing to cancel on the main page
    EXPECT_EQ(frame->ShownPage(), Page::Game);

    const std::pair<int, Page> pages[] = {
        {ID_OPTIONS, Page::Options}, {ID_GRAPHICS, Page::Graphics}, {ID_SOUND, Page::Sound}, {ID_KEYS, Page::Keys},
        {ID_GAMEPAD, Page::Gamepad}};
    for (const auto& [id, page] : pages) {
        SCOPED_TRACE(id);
        Menu(id);
        // ASSERT, since the checks below would say nothing about this page if it had not opened.
        ASSERT_EQ(frame->ShownPage(), page);
        EXPECT_GE(ClientWidth(), page == Page::Keys ? 780 : 520);
        EXPECT_EQ(frame->GetDefaultItem(), OnPage("apply"));
        for (int item : kPageItems) EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(item));
        // The handlers themselves also ignore the menu while a page is open.
        Menu(page == Page::Options ? ID_KEYS : ID_OPTIONS);
        // The item sent is for a page other than the open one (Keys from Options, Options from the
        // rest), so a handler that obeyed it would change ShownPage.
        EXPECT_EQ(frame->ShownPage(), page);
        // Esc with Shift or with Ctrl must leave the page open; only the plain key further down
        // cancels it.
        Key(WXK_ESCAPE, /*shift=*/true);
        Key(WXK_ESCAPE, false, /*ctrl=*/true);
        EXPECT_EQ(frame->ShownPage(), page);
        Key(WXK_ESCAPE);
        EXPECT_EQ(frame->ShownPage(), Page::Game);
        for (int item : kPageItems) EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(item));
        EXPECT_EQ(frame->GetDefaultItem(), Find("play"));
    }
}

TEST_F(FrameTest, GraphicsCancelRestoresAndApplyStoresScaleWithoutTouchingRzCfg)
{
    MakeGame(dir, "g");
    GameConfig stored = DefaultGameConfig();
    stored.words[cfg_key_word4] = 0xBEEF;
    dir.write("g/RZ.CFG", GameConfigBytes(stored));
    // Taken before Open, so a write during opening would be noticed as well as one by Apply.
    const ino_t inode = Inode(dir / "g/RZ.CFG");
    Open(dir / "g");
    auto* scale = Get<wxChoice>("scale");
    auto* fullscreen = Get<wxCheckBox>("fullscreen");
    // The choice counts from 0 and the scale from 1: entry 2 is scale 3, which the Play test sees
    // as "--scale 3", and entry 0, applied below, is stored as 1.
    ASSERT_EQ(scale->GetSelection(), 2);

    Menu(ID_GRAPHICS);
    scale->SetSelection(5);
    fullscreen->SetValue(true);
    Click(OnPage("cancel"));
    EXPECT_EQ(frame->ShownPage(), Page::Game);
    // The page's widgets outlive the page, so Cancel has to put the old values back into them; the
    // same pointers are read here after the page has closed.
    EXPECT_EQ(scale->GetSelection(), 2);
    EXPECT_FALSE(fullscreen->GetValue());

    Menu(ID_GRAPHICS);
    scale->SetSelection(0);
    Click(OnPage("apply"));
    EXPECT_EQ(frame->ShownPage(), Page::Game);
    // The fallback 0 differs from the expected 1, so an entry that was never stored fails too.
    EXPECT_EQ(Settings().ReadInt("Game", "Scale", 0), 1);
    // The inode shows that the file was not replaced, the comparison of all words that it was not
    // changed in place.
    EXPECT_EQ(Inode(dir / "g/RZ.CFG"), inode);
    EXPECT_EQ(ReadConfig(dir / "g/RZ.CFG"), stored);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrameTest, ApplyWritesRzCfgOnlyWhenACheckBoxChanged)
{
    MakeGame(dir, "g");
    GameConfig stored = DefaultGameConfig();
    // Relies on the four threshold words lying next to each other, from cfg_joy_x_low to
    // cfg_joy_y_high.
    for (int w = cfg_joy_x_low; w <= cfg_joy_y_high; ++w) stored.words[w] = 0;  // unusable thresholds
    stored.words[cfg_key_word6] = 0x1234;
    stored.words[cfg_sb_irq] = 7;
    dir.write("g/RZ.CFG", GameConfigBytes(stored));
    const ino_t inode = Inode(dir / "g/RZ.CFG");
    Open(dir / "g");

    Menu(ID_SOUND);
    Click(OnPage("apply"));
    Menu(ID_OPTIONS);
    Click(OnPage("apply"));
    // Both pages hold check boxes that belong to RZ.CFG, but applying them unchanged must not
    // replace the file.
    EXPECT_EQ(Inode(dir / "g/RZ.CFG"), inode) << "nothing changed, nothing written";

    Menu(ID_OPTIONS);
    Get<wxCheckBox>("joystick")->SetValue(true);
    Click(OnPage("apply"));
    GameConfig expected = stored;
    // Turning the joystick on also replaces the four zero thresholds with usable ones. The other
    // words, such as 0x1234 and the 7 set above, must come through as they were.
    expected.words[cfg_joystick] = 1;
    expected.words[cfg_joy_x_low] = 277;
    expected.words[cfg_joy_y_low] = 264;
    expected.words[cfg_joy_x_high] = 1059;
    expected.words[cfg_joy_y_high] = 1052;
    EXPECT_EQ(ReadConfig(dir / "g/RZ.CFG"), expected);

    Menu(ID_SOUND);
    Get<wxCheckBox>("cd_music")->SetValue(false);
    Click(OnPage("apply"));
    // Built on the result of the first write, so the second Apply must keep the joystick word and
    // the new thresholds while it clears the music word.
    expected.words[cfg_music] = 0;
    EXPECT_EQ(ReadConfig(dir / "g/RZ.CFG"), expected);
    EXPECT_EQ(frame->Config(), expected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrameTest, CloseOnSoundPageDropsItsChangesAndSavesTheSettingsBefore)
{
    MakeGame(dir, "g");
    Open(dir / "g");
    Menu(ID_SOUND);
    Get<wxChoice>("sb_rate")->SetSelection(1);
    Get<wxCheckBox>("cd_music")->SetValue(false);
    frame->Close();
    // wxWidgets deletes a closed frame later, from its event loop, so the events have to run
    // before frame can test as gone.
    Pump();
    EXPECT_FALSE(frame);
    // Entry 1 of the rate list stands for 3906, as the Play test shows. Finding 19920 means the
    // unapplied choice was put back before the settings were saved.
    EXPECT_EQ(Settings().ReadInt("Game", "SbRate", 0), 19920);
    // The cd_music change would have gone to RZ.CFG, so a file here would mean that closing had
    // applied the page.
    EXPECT_FALSE(file_exists(dir / "g/RZ.CFG"));
    EXPECT_NE(Settings().ReadString("Windows", "Game", ""), "");
}

TEST_F(FrameTest, FolderThatFailsItsCheckDisablesEveryRzCfgControl)
{
    MakeGame(dir, "nomap");
    std::filesystem::remove(dir / "nomap/MAP");
    struct Case {
        std::string folder;
        const char* status;
    };
    // An empty path and a path that doesn't exist give the same message; a folder that exists but
    // lacks MAP is told which part is missing.
    const Case cases[] = {
        {"", "This folder isn't there."},
        {dir / "missing", "This folder isn't there."},
        {dir / "nomap", "This folder needs the game's files: MAP folder is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Open(c.folder);
        EXPECT_EQ(Get<wxStaticText>("status")->GetLabelText().ToStdString(), c.status);
        EXPECT_EQ(Get<wxStaticText>("music")->GetLabelText(), "");
        // Controls that act on the folder's files, taken from several pages, together with the key
        // buttons key0 to key17 below.
        for (const char* name : {"joystick", "detail", "cd_music", "effects", "default_keys", "play", "rip"})
            EXPECT_FALSE(Find(name)->IsEnabled()) << name;
        for (int row = 0; row < 18; ++row) EXPECT_FALSE(Find(wxString::Format("key%d", row))->IsEnabled());
        // Nothing is written for such a folder, not even by Play.
        Click("play");
        EXPECT_TRUE(messages.empty());
        // Each case opens its own window, so the old one must be really gone, which takes a run of
        // the events, before the next Open.
        frame->Destroy();
        Pump();
    }
    EXPECT_FALSE(file_exists(dir / "nomap/RZ.CFG"));
}

TEST_F(FrameTest, UnreadableRzCfgNeitherBlocksNorIsShownAsRead)
{
    MakeGame(dir, "g");
    ASSERT_EQ(mkfifo((dir / "g/RZ.CFG").c_str(), 0644), 0);  // a read would wait forever
    Open(dir / "g");
    // That Open returned at all shows that the pipe was not read. The window then falls back to
    // the default words and leaves the controls usable.
    EXPECT_EQ(frame->Config(), DefaultGameConfig());
    EXPECT_TRUE(Find("joystick")->IsEnabled());
}

TEST_F(FrameTest, FailedWriteShowsTheErrorAndKeepsTheChange)
{
    MakeGame(dir, "g");
    dir.mkdir("g/RZ.CFG");  // a folder where the file should be: no write can succeed
    // A program that would leave rzport.out if it were started, so the missing file at the end
    // proves that Play stopped before the start.
    WriteRecorder(dir / "rzport");
    Open(dir / "g", dir / "rzport");

    Menu(ID_SOUND);
    Get<wxCheckBox>("cd_music")->SetValue(false);
    Click(OnPage("apply"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, WxText("Couldn't write " + (dir / "g/RZ.CFG") + "."));
    EXPECT_EQ(messages[0].caption, "Talonvane");
    EXPECT_EQ(messages[0].style, wxOK | wxICON_ERROR);
    // The failed write doesn't undo the change: the window keeps it in memory, the reopened page
    // shows it, and Play tries to write it again.
    EXPECT_EQ(frame->Config().words[cfg_music], 0);
    Menu(ID_SOUND);
    EXPECT_FALSE(Get<wxCheckBox>("cd_music")->GetValue());
    Click(OnPage("cancel"));

    // Play must write RZ.CFG first; it fails, so the game is not started.
    Click("play");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, messages[0].text);
    // There is no event to wait for when nothing should happen, so a program started by mistake
    // gets 200 ms to leave its output.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(file_exists(dir / "rzport.out"));
}

TEST_F(FrameTest, PlayWritesAMissingRzCfgAndStartsTheGameWithTheChosenOptions)
{
    // The space in the name checks that the path reaches the program as one argument and is not
    // split.
    MakeGame(dir, "game folder");
    dir.mkdir("bin");
    WriteRecorder(dir / "bin/rzport");
    Open(dir / "game folder", dir / "bin/rzport");
    ASSERT_TRUE(Find("play")->IsEnabled());
    Menu(ID_GRAPHICS);
    Get<wxCheckBox>("fullscreen")->SetValue(true);
    Get<wxCheckBox>("detail")->SetValue(false);
    Click(OnPage("apply"));
    Menu(ID_SOUND);
    Get<wxChoice>("sb_rate")->SetSelection(1);
    Click(OnPage("apply"));

    Click("play");
    EXPECT_TRUE(messages.empty());
    const std::vector<std::string> lines = WaitForLines(dir / "bin/rzport.out");
    // One line for the working folder, one for the program and seven for its arguments.
    ASSERT_EQ(lines.size(), 9u);
    // Made canonical because the working folder may be reported with symbolic links resolved,
    // while the path of dir may still contain them.
    EXPECT_EQ(lines[0], std::filesystem::canonical(dir / "bin").string());  // the program's folder
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{dir / "bin/rzport", "--game-dir", dir / "game folder", "--scale", "3",
                                        "--sb-rate", "3906", "--fullscreen"}));
    GameConfig expected = DefaultGameConfig();
    // The detail box travels in RZ.CFG and not on the command line; scale, rate and fullscreen go
    // the other way.
    expected.words[cfg_detail] = 0;
    EXPECT_EQ(ReadConfig(dir / "game folder/RZ.CFG"), expected);

    // The program vanishes after the last refresh.
    std::filesystem::remove(dir / "bin/rzport");
    // The button is still enabled because nothing has refreshed it since the file went. Play has
    // to look for the program itself, report it missing and then disable the button.
    Click("play");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, WxText("The game's program isn't there:\n\n" + (dir / "bin/rzport")));
    EXPECT_EQ(messages[0].style, wxOK | wxICON_ERROR);
    EXPECT_FALSE(Find("play")->IsEnabled());
}

// The window on the game folder "g", with a program that records its arguments.
struct RecorderFrame : FrameTest {
    // Call it after MakeGame and after writing any RZ.CFG, because the window checks the folder
    // and reads the file as it opens.
    void OpenWithRecorder()
    {
        dir.mkdir("bin");
        WriteRecorder(dir / "bin/rzport");
        Open(dir / "g", dir / "bin/rzport");
    }
};

TEST_F(RecorderFrame, HostOptionsOnThePagesAreCancelledOrAppliedAndReachPlay)
{
    MakeGame(dir, "g");
    OpenWithRecorder();
    auto* focus = Get<wxCheckBox>("focus_pause");
    auto* integer = Get<wxCheckBox>("integer_scale");
    auto* vsync = Get<wxCheckBox>("vsync");
    auto* music = Get<wxSlider>("music_volume");
    auto* effects = Get<wxSlider>("effects_volume");
    EXPECT_TRUE(focus->GetValue());
    EXPECT_EQ(music->GetValue(), 100);
    EXPECT_EQ(effects->GetValue(), 100);
    EXPECT_FALSE(integer->GetValue() || vsync->GetValue());

    // Each page's own controls, changed and cancelled, then changed and applied.
    const auto change = [&](bool second) {
        Menu(ID_OPTIONS);
        focus->SetValue(false);
        Click(OnPage(second ? "apply" : "cancel"));
        Menu(ID_GRAPHICS);
        integer->SetValue(true);
        vsync->SetValue(true);
        Click(OnPage(second ? "apply" : "cancel"));
        Menu(ID_SOUND);
        music->SetValue(40);
        effects->SetValue(0);
        Click(OnPage(second ? "apply" : "cancel"));
    };
    change(false);
    EXPECT_TRUE(focus->GetValue());
    EXPECT_FALSE(integer->GetValue() || vsync->GetValue());
    EXPECT_EQ(music->GetValue(), 100);
    EXPECT_EQ(effects->GetValue(), 100);
    EXPECT_EQ(Settings().ReadInt("Game", "MusicVolume", 100), 100);
    change(true);
    // Each fallback differs from the value expected, so an entry that is missing can't pass for a
    // stored one.
    EXPECT_EQ(Settings().ReadInt("Game", "FocusPause", 1), 0);
    EXPECT_EQ(Settings().ReadInt("Game", "MusicVolume", 100), 40);
    EXPECT_EQ(Settings().ReadInt("Game", "EffectsVolume", 100), 0);
    EXPECT_EQ(Settings().ReadInt("Game", "IntegerScale", 0), 1);
    EXPECT_EQ(Settings().ReadInt("Game", "Vsync", 0), 1);
    EXPECT_FALSE(file_exists(dir / "g/RZ.CFG")) << "none of them is in RZ.CFG";

    Click("play");
    const std::vector<std::string> lines = WaitForLines(dir / "bin/rzport.out");
    // The first eight lines are the working folder, the program, and the pairs for game folder,
    // scale and rate. The check also keeps begin() + 8 within the vector.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()),
              (std::vector<std::string>{"--no-focus-pause", "--music-volume", "40", "--effects-volume", "0",
                                        "--integer-scale", "--vsync"}));
}

TEST_F(RecorderFrame, GamepadPageButtonsReachPlayAsPadMapWithTheActionsKeys)
{
    MakeGame(dir, "g");
    GameConfig stored = DefaultGameConfig();
    stored.words[cfg_key_fire_guns] = 0x2C;  // Fire guns on Z
    dir.write("g/RZ.CFG", GameConfigBytes(stored));
    OpenWithRecorder();
    auto* south = Get<wxChoice>("south");
    auto* start = Get<wxChoice>("start");
    auto* trigger = Get<wxChoice>("lefttrigger");
    auto* zone = Get<wxSlider>("dead_zone");
    EXPECT_EQ(south->GetStringSelection(), "(as the joystick)");
    // A failed ASSERT in here leaves only the lambda, not the test, so the checks after each call
    // still run.
    const auto pick = [&](bool apply) {
        Menu(ID_GAMEPAD);
        ASSERT_EQ(frame->ShownPage(), Page::Gamepad);
        ASSERT_TRUE(south->SetStringSelection("Fire guns"));
        ASSERT_TRUE(start->SetStringSelection("Key Esc"));
        ASSERT_TRUE(trigger->SetStringSelection("Key Enter"));
        zone->SetValue(20);
        Click(OnPage(apply ? "apply" : "cancel"));
    };
    pick(false);
    EXPECT_EQ(south->GetStringSelection(), "(as the joystick)");
    EXPECT_EQ(zone->GetValue(), 0);
    // The fallback "?" tells an entry stored as empty text from one that isn't there.
    EXPECT_EQ(Settings().ReadString("Game", "PadMap", "?"), "") << "the window opened with the defaults";
    pick(true);
    // An action is stored as a word of RZ.CFG (w24) and a plain key as its code (k1C). The order
    // is fixed by the map and not by the picks: start was chosen before lefttrigger but comes
    // after it.
    EXPECT_EQ(Settings().ReadString("Game", "PadMap", ""), "south=w24,lefttrigger=k1C,start=k01,deadzone=20");

    Click("play");
    const std::vector<std::string> lines = WaitForLines(dir / "bin/rzport.out");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[8], "--pad-map");
    // Play turns w24 into the key which that word holds now, 2C, and drops the k of the plain
    // keys. A later change of the action's key thus needs no new pad map.
    EXPECT_EQ(lines[9], "south=2C,lefttrigger=1C,start=01,deadzone=20") << "Fire guns' key from RZ.CFG";

    Menu(ID_GAMEPAD);
    Click("default_pad");
    EXPECT_EQ(south->GetStringSelection(), "(as the joystick)");
    EXPECT_EQ(zone->GetValue(), 0);
    Click(OnPage("apply"));
    // The defaults are stored as empty text, not as a list of default buttons.
    EXPECT_EQ(Settings().ReadString("Game", "PadMap", "?"), "");
}

TEST_F(FrameTest, WhatTheGameWillMissShowsUnderTheStatusAndAFolderWrittenLaterIsNoticed)
{
    dir.mkdir("bin");
    // A game whose check finds four files missing (and RZ.CFG, which the launcher writes itself).
    dir.write("bin/rzport", "#!/bin/sh\n[ \"$3\" = --check-folder ] || exit 3\n"
                            "printf 'RZ.CFG: missing\\nDATA\\\\GAME.DAT: missing\\nA: missing\\nB: missing\\n"
                            "C: damaged (x)\\n'; exit 1\n");
    std::filesystem::permissions(dir / "bin/rzport", std::filesystem::perms::owner_all);
    Open(dir / "later", dir / "bin/rzport");
    auto* status = Get<wxStaticText>("status");
    auto* check = Get<wxStaticText>("game_check");
    EXPECT_EQ(status->GetLabelText(), "This folder isn't there.");
    EXPECT_FALSE(check->IsShown()) << "no check of a folder that fails the launcher's own";
    EXPECT_TRUE(frame->RecheckRunning());

    MakeGame(dir, "later");  // written while the launcher is open
    // Called directly, so the test doesn't have to wait for the window's own recheck.
    frame->RecheckFolder();
    EXPECT_EQ(status->GetLabelText(), "Found Talonvane (CD version).") << "the status text itself is unchanged";
    EXPECT_TRUE(check->IsShown());
    wxString shown = check->GetLabelText();
    shown.Replace("\n", " ");
    // The program prints five lines. RZ.CFG is dropped, three of the other four are shown and the
    // last is only counted.
    EXPECT_EQ(shown, "DATA\\GAME.DAT: missing A: missing B: missing ... and 1 more.");
    // The program's complaints are a warning: Play stays enabled although the check ended with
    // exit code 1.
    EXPECT_TRUE(Find("play")->IsEnabled());

    dir.write("bin/rzport", "#!/bin/sh\nexit 0\n");
    frame->RecheckFolder();
    EXPECT_TRUE(check->IsShown()) << "nothing the folder check sees changed: no new run";
    // Unlike RecheckFolder, this runs the program's check again even when the folder is unchanged,
    // so the new script's success clears the text.
    frame->RefreshStatus();  // as when the window becomes active again
    EXPECT_FALSE(check->IsShown());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrameTest, BrowsingForTheFolderRefreshesTheStatus)
{
    MakeGame(dir, "g");
    WriteRecorder(dir / "rzport");
    Open(dir / "nowhere", dir / "rzport");
    EXPECT_FALSE(Find("play")->IsEnabled());
    std::vector<ChooserRequest> asked;
    // Empty means that the user cancelled. The handler holds it by reference, so assigning it
    // below changes what the next chooser returns.
    std::optional<std::string> answer;
    SetChooserHandler([&](const ChooserRequest& r) {
        asked.push_back(r);
        return answer;
    });
    Click("browse_folder");  // cancelled
    EXPECT_EQ(Get<wxTextCtrl>("folder")->GetValue(), WxText(dir / "nowhere"));
    answer = dir / "g";
    Click("browse_folder");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].folder);
    EXPECT_EQ(asked[1].title, "Choose the folder with the game's files");
    // The chooser starts at the folder in the text box, which the cancelled first call left alone.
    EXPECT_EQ(asked[1].start, dir / "nowhere");
    EXPECT_EQ(Get<wxTextCtrl>("folder")->GetValue(), WxText(dir / "g"));
    EXPECT_TRUE(Find("play")->IsEnabled());
    EXPECT_EQ(Get<wxStaticText>("status")->GetLabelText(), "Found Talonvane (CD version).");

    answer = dir / "other/rz";
    Click("browse_program");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(asked[2].folder);
    EXPECT_EQ(asked[2].title, "Choose rzport");
    EXPECT_EQ(asked[2].start, dir.path());
    EXPECT_EQ(asked[2].name, "rzport");
    // The first filter, the one the chooser opens with, shows rzport.
    const wxString first_pattern = asked[2].filter.AfterFirst('|').BeforeFirst('|');
    EXPECT_TRUE(wxMatchWild(first_pattern, "rzport")) << asked[2].filter;
    EXPECT_EQ(asked[2].filter, "All files (*)|*|Programs (*.exe)|*.exe");
    // A chosen program that doesn't exist is accepted but reported by its file name alone, and
    // Play is disabled again.
    EXPECT_EQ(Get<wxStaticText>("status")->GetLabelText(), "rz isn't there.");
    EXPECT_FALSE(Find("play")->IsEnabled());
}

TEST_F(FrameTest, AboutBoxAndIcons)
{
    // The folder "g" is never made here: the About box and the icons don't depend on a usable game
    // folder.
    Open(dir / "g");
    wxString title, heading;
    // Stands in for the modal loop: it reads the dialog's title and first static text, then
    // answers OK so that the Menu call can return.
    g_on_modal = [&](wxDialog* dialog) {
        title = dialog->GetTitle();
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && heading.empty()) heading = text->GetLabel();
        return static_cast<int>(wxID_OK);
    };
    Menu(ID_ABOUT);
    EXPECT_EQ(title, "About Talonvane");
    EXPECT_EQ(heading, "Talonvane " RZ_VERSION);

    const wxIconBundle icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 7u);
    // FALLBACK_NONE gives an invalid icon when a size is absent, where the default could hand back
    // another size and hide the gap.
    for (int size : {16, 20, 24, 32, 48, 64, 256}) EXPECT_TRUE(icons.GetIcon(size, wxIconBundle::FALLBACK_NONE).IsOk());
    // Nearest-pixel scaling: at 64 pixels each pixel of the 32 x 32 picture is a 2 x 2 block.
    const wxImage image = LauncherIconBitmap(64).ConvertToImage();
    auto rgba = [&](int x, int y) {
        return std::vector<int>{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), image.GetAlpha(x, y)};
    };
    EXPECT_EQ(image.GetAlpha(0, 0), 0);                              // '.' of a corner: clear
    // Halving and rounding down gives the source pixel: (31, 15) comes from column 15, row 7, and
    // (17, 53) below from column 8, row 26. Odd coordinates test the far side of a 2 x 2 block,
    // where smoothing would mix in the neighbour's colour.
    EXPECT_EQ(rgba(31, 15), (std::vector<int>{158, 230, 255, 255}));  // 'c' canopy of row 7
    EXPECT_EQ(rgba(8, 30), (std::vector<int>{32, 40, 48, 255}));      // '#' wing tip of row 15
    EXPECT_EQ(rgba(30, 46), (std::vector<int>{255, 160, 32, 255}));   // 'o' exhaust of row 23
    EXPECT_EQ(rgba(17, 53), (std::vector<int>{240, 240, 240, 255}));  // 'w' runway mark of row 26
}

}  // namespace
