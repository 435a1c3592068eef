// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "temp_dir.h"

namespace {

#ifdef _WIN32
// Checks that launcher settings survive being written, read back and damaged, and that a window's
// saved position is used only where a display can show it. A SettingsStore holds the keys, either
// over a file or from text in memory, and LoadLauncherSettings() and SaveLauncherSettings() turn
// them into typed values and back. Tests of what reaches the disk open a second store on the same
// file, so that values kept in the first one cannot hide a missing write. These constants hold
// what differs between platforms.
const char k_config_home[] = "APPDATA";
const char k_sep[] = "\\";
const char k_rzport[] = "rzport.exe";
#else
const char k_config_home[] = "XDG_CONFIG_HOME";
const char k_sep[] = "/";
const char k_rzport[] = "rzport";
#endif

TEST(Settings, LiveInTheXdgConfigFolderAndAreFlushedAtOnce)
{
    TempDir home;
    const char* old = std::getenv(k_config_home);
    // Copied before setenv(), which may make the pointer from getenv() invalid.
    const std::string saved = old ? old : "";
    // Must come before SettingsFilePath() is called, or the test would write to the settings of
    // the user who runs it.
    setenv(k_config_home, (home / "config").c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), home / "config/Talonvane/settings.ini");
    {
        SettingsStore store(SettingsFilePath());
        EXPECT_TRUE(file_exists(home / "config/Talonvane")) << "the folder is made on opening";
        store.WriteString("Game", "GameFolder", "/games/$HOME/a b");
        store.WriteInt("Game", "Scale", 5);
        // Flushed: the file already holds the values, typed as they were.
        const std::vector<uint8_t> bytes = read_file(home / "config/Talonvane/settings.ini");
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("[Game]"), std::string::npos) << text;
        EXPECT_NE(text.find("GameFolder=/games/$HOME/a b"), std::string::npos) << text;
        EXPECT_NE(text.find("Scale=5"), std::string::npos) << text;
    }
    SettingsStore again(SettingsFilePath());
    EXPECT_EQ(again.ReadString("Game", "GameFolder", ""), "/games/$HOME/a b");
    // The default given here is 3, so a lost value would not pass as the 5 that was written.
    EXPECT_EQ(again.ReadInt("Game", "Scale", 3), 5);
    if (old) setenv(k_config_home, saved.c_str(), 1);
    else unsetenv(k_config_home);
}

TEST(Settings, MissingOrGarbageValuesGiveTheDefaults)
{
    const std::string exe = "/opt/talonvane";
    // The folder in `exe` need not exist, as the default paths are only built from its name.
    auto load = [&](const std::string& ini) { return LoadLauncherSettings(*SettingsStore::FromText(ini), exe); };

    const LauncherSettings first = load("");
    EXPECT_EQ(first.game_folder, exe + k_sep + "Game");
    EXPECT_EQ(first.program, exe + k_sep + k_rzport);
    EXPECT_EQ(first.sb_rate, 19920);
    EXPECT_EQ(first.scale, 3);
    EXPECT_FALSE(first.fullscreen);
    EXPECT_FALSE(first.no_intro);

    // A whole number outside the range of Scale is clamped to 1..6, but text that is not a number,
    // or a number too large for an int, gives the default 3. SbRate is not clamped: 11025 falls
    // back to 19920. For Fullscreen any number but 0 means on, so 2 does, while "yes" is no number
    // and leaves it off.
    const struct {
        const char* ini;
        int sb_rate, scale;
        bool fullscreen;
    } cases[] = {
        {"[Game]\nSbRate=3906\nScale=1\nFullscreen=1\n", 3906, 1, true},
        {"[Game]\nSbRate=11025\nScale=9\nFullscreen=2\n", 19920, 6, true},
        {"[Game]\nScale=0\n", 19920, 1, false},
        {"[Game]\nScale=-5\n", 19920, 1, false},
        {"[Game]\nSbRate=abc\nScale=4x\nFullscreen=yes\n", 19920, 3, false},
        {"[Game]\nScale=99999999999999999999\nSbRate=3906.0\n", 19920, 3, false},
        {"[Game]\nScale=4294967298\n", 19920, 3, false},  // 2^32 + 2 is not 2
        {"[Game]\nScale= 2 \n", 19920, 2, false},
        {"\x01\x02garbage\n[[[\n=\n[Game\n[Game]\nScale=2\n", 19920, 2, false},
        {"\xff\xfe\x01garbage", 19920, 3, false},  // a UTF-16 mark before junk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        const LauncherSettings s = load(c.ini);
        EXPECT_EQ(s.sb_rate, c.sb_rate);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_EQ(s.fullscreen, c.fullscreen);
    }
}

TEST(Settings, DefaultPathsAreStoredEmpty)
{
    TempDir dir;
    // The default folder and program really exist here, so the paths below are other spellings of
    // things on the disk.
    dir.mkdir("exe/Game");
    dir.write(std::string("exe/") + k_rzport, std::string());
    const std::string exe = dir / "exe";
    SettingsStore store(dir / "settings.ini");

    LauncherSettings s;
    s.game_folder = dir / "exe/sub/../Game";  // another spelling of the default
    s.program = dir / "exe/./" + k_rzport;
    s.sb_rate = 3906;
    s.scale = 6;
    s.no_intro = true;
    SaveLauncherSettings(store, s, exe);
    // The "?" tells a key stored empty from one that was not written. An empty path is filled in
    // from the program's own folder at each load, so it follows when that folder is moved.
    EXPECT_EQ(store.ReadString("Game", "GameFolder", "?"), "");
    EXPECT_EQ(store.ReadString("Game", "Program", "?"), "");
    EXPECT_EQ(store.ReadInt("Game", "SbRate", 0), 3906);
    EXPECT_EQ(store.ReadInt("Game", "Scale", 0), 6);
    // The -1 shows that an option that is off is written as 0, not left out.
    EXPECT_EQ(store.ReadInt("Game", "Fullscreen", -1), 0);
    EXPECT_EQ(store.ReadInt("Game", "NoIntro", -1), 1);
    EXPECT_EQ(LoadLauncherSettings(store, exe).game_folder, exe + k_sep + "Game");

    s.game_folder = dir / "elsewhere";
    s.program = dir / "bin/rzport";
    SaveLauncherSettings(store, s, exe);
    EXPECT_EQ(store.ReadString("Game", "GameFolder", ""), dir / "elsewhere");
    EXPECT_EQ(store.ReadString("Game", "Program", ""), dir / "bin/rzport");
    EXPECT_EQ(LoadLauncherSettings(store, exe).program, dir / "bin/rzport");
}

TEST(Settings, HostOptionsRoundTripAndFallBackToTheGamesDefaults)
{
    const std::string exe = "/opt/talonvane";
    auto load = [&](const std::string& ini) { return LoadLauncherSettings(*SettingsStore::FromText(ini), exe).host; };
    EXPECT_EQ(load(""), HostChoices()) << "no keys: the game's own defaults";
    // The value of PadMap contains equals signs itself, so only the first one in the line may
    // separate key from value. Any number but 0 switches Vsync on.
    const HostChoices odd = load("[Game]\nFocusPause=0\nMusicVolume=250\nEffectsVolume=-3\nIntegerScale=1\n"
                                 "Vsync=2\nPadMap=a=39,start=01\n");
    EXPECT_FALSE(odd.focus_pause);
    EXPECT_EQ(odd.music_volume, 100) << "clamped to 0..100";
    EXPECT_EQ(odd.effects_volume, 0);
    EXPECT_TRUE(odd.integer_scale);
    EXPECT_TRUE(odd.vsync);
    EXPECT_EQ(odd.pad_map, "a=39,start=01");
    EXPECT_EQ(load("[Game]\nMusicVolume=loud\n").music_volume, 100);

    TempDir dir;
    SettingsStore store(dir / "settings.ini");
    LauncherSettings s;
    s.host = {false, 35, 0, true, true, "south=1D,lefttrigger=38,deadzone=30"};
    SaveLauncherSettings(store, s, exe);
    // A new store has to take the values from the file, not from the memory of the first one.
    SettingsStore again(dir / "settings.ini");
    EXPECT_EQ(LoadLauncherSettings(again, exe).host, s.host);
}

TEST(Settings, TheFileIsNeverMissingWhileItIsRewritten)
{
    // One process saves the settings over and over while this one looks: a
    // kill at any moment must find a whole settings file.
#ifdef _WIN32
    GTEST_SKIP() << "the writer is a forked copy of this process";
#else
    TempDir dir;
    const std::string file = dir / "settings.ini";
    {
        // The file has to exist before the fork. Otherwise the parent could look before the first
        // save and count it as missing.
        SettingsStore store(file);
        store.WriteInt("Game", "Scale", 2);
    }
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        SettingsStore store(file);
        LauncherSettings s;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        for (int n = 0; std::chrono::steady_clock::now() < end; ++n) {
            // The scale runs through 1 to 6, so each save differs from the one before and cannot
            // be skipped as unchanged.
            s.scale = 1 + n % 6;
            SaveLauncherSettings(store, s, dir / "exe");
        }
        // _exit() ends the child without running destructors or the rest of the tests. A plain
        // return would go on through the test program a second time, in the child.
        _exit(0);
    }
    int missing = 0;
    int status = 0;
    // With WNOHANG, waitpid() returns 0 while the child runs, so the loop looks at the file as
    // often as it can until the writer ends.
    while (waitpid(writer, &status, WNOHANG) == 0) {
        struct stat st {};
        // An empty file counts too: one that is cut to nothing and then filled again would be lost
        // if the process were killed in between.
        if (stat(file.c_str(), &st) != 0 || st.st_size == 0) ++missing;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(missing, 0);
    SettingsStore after(file);
    EXPECT_GE(after.ReadInt("Game", "Scale", 0), 1);
    // The parent wrote only Scale, so this key shows that the child's saves really reached the
    // file.
    EXPECT_EQ(after.ReadInt("Game", "SbRate", 0), 19920);
#endif
}

TEST(Settings, AChangeSetIsWrittenOnceWhenItEnds)
{
    TempDir dir;
    const std::string file = dir / "settings.ini";
    SettingsStore store(file);
    {
        // The inner block matters: the file is written when `changes` goes out of scope.
        SettingsStore::ChangeSet changes(store);
        store.WriteInt("Game", "Scale", 4);
        store.WriteString("Windows", "Game", "10,20");
        EXPECT_FALSE(file_exists(file)) << "nothing written before the set ends";
    }
    SettingsStore again(file);
    EXPECT_EQ(again.ReadInt("Game", "Scale", 0), 4);
    EXPECT_EQ(again.ReadString("Windows", "Game", ""), "10,20");
}

TEST(WindowPosition, ParsesTwoIntegers)
{
    // Blanks are accepted before a number but not between the first number and the comma. Each
    // part must fit a 32-bit int, so 2147483647 passes and 2147483648 fails.
    const struct {
        const char* text;
        bool ok;
        int x, y;
    } cases[] = {
        {"100,200", true, 100, 200},
        {"-1920,-8", true, -1920, -8},
        {" 5, 6", true, 5, 6},
        {"2147483647,-2147483648", true, 2147483647, -2147483648},
        {"2147483648,0", false, 0, 0},
        {"", false, 0, 0},
        {"100", false, 0, 0},
        {"100,", false, 0, 0},
        {"100 ,200", false, 0, 0},
        {"a,b", false, 0, 0},
        {",5", false, 0, 0},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        EXPECT_EQ(ParseWindowPosition(c.text, x, y), c.ok) << c.text;
        // After a failure x and y are not checked, so callers should not rely on them.
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
        }
    }
}

TEST(WindowPosition, RestoredOnlyOntoAConnectedDisplay)
{
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const std::vector<ScreenRect> one = {{0, 0, 1920, 1080}};
    // Two points of the title count, the left corner and the middle, 300 pixels further right. At
    // -250 the middle is at 50 and shows; at -400 it is at -100, and neither point does.
    const int w = 600;
    EXPECT_TRUE(PositionOnScreen(100, 100, w, one));
    EXPECT_TRUE(PositionOnScreen(2000, 100, w, two));
    EXPECT_FALSE(PositionOnScreen(2000, 100, w, one)) << "the second monitor was removed";
    EXPECT_TRUE(PositionOnScreen(-250, 100, w, one)) << "the title's middle is on screen";
    EXPECT_TRUE(PositionOnScreen(1900, 100, w, one)) << "its left corner is on screen";
    EXPECT_FALSE(PositionOnScreen(-400, 100, w, one));
    EXPECT_FALSE(PositionOnScreen(100, -9, w, one));
    // Adding half the width to this x would overflow an int, so the check has to work in a wider
    // type or compare without adding.
    EXPECT_FALSE(PositionOnScreen(2147483647, 2147483647, w, one));
    EXPECT_FALSE(PositionOnScreen(100, 100, w, {}));

    auto store = SettingsStore::FromText("[Windows]\nGame=2000,100\nBad=12;5\n");
    int x = 0, y = 0;
    EXPECT_TRUE(RestoreWindowPosition(*store, "Game", w, two, x, y));
    EXPECT_EQ(x, 2000);
    EXPECT_EQ(y, 100);
    // The saved text is still valid; only the display it refers to is gone.
    EXPECT_FALSE(RestoreWindowPosition(*store, "Game", w, one, x, y));
    // A semicolon is no separator, so this fails in parsing, and "None" below fails because the
    // key does not exist.
    EXPECT_FALSE(RestoreWindowPosition(*store, "Bad", w, two, x, y));
    EXPECT_FALSE(RestoreWindowPosition(*store, "None", w, two, x, y));

    // The position given for a minimised window must not replace the last useful one.
    SaveWindowPosition(*store, "Game", true, 1, 2);
    EXPECT_EQ(store->ReadString("Windows", "Game", ""), "2000,100") << "minimised: not written";
    SaveWindowPosition(*store, "Game", false, -3, 40);
    EXPECT_EQ(store->ReadString("Windows", "Game", ""), "-3,40");
}

}  // namespace
