// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "arg_recorder.h"
#include "demo_game.h"
#include "temp_dir.h"

namespace {

#ifdef _WIN32
const std::string k_exe = ".exe";  // Windows starts programs by their extension
#else
const std::string k_exe;
#endif

using Args = std::vector<std::string>;

// The first expectation also pins the default scale of 3 and sound rate of 19920. A folder with a
// space stays one element without quotes, because this is a vector and not a command line.
TEST(GameArguments, FixedOrderWithOptionalSwitchesLast)
{
    LaunchOptions o;
    o.program = "/opt/t/rzport";
    o.game_folder = "/games/talon vane";
    EXPECT_EQ(GameArguments(o),
              (Args{"/opt/t/rzport", "--game-dir", "/games/talon vane", "--scale", "3", "--sb-rate", "19920"}));
    o.scale = 6;
    o.fullscreen = true;
    o.no_intro = true;
    o.sb_rate = 3906;
    EXPECT_EQ(GameArguments(o), (Args{"/opt/t/rzport", "--game-dir", "/games/talon vane", "--scale", "6",
                                      "--sb-rate", "3906", "--fullscreen", "--no-intro"}));
    o.fullscreen = false;
    EXPECT_EQ(GameArguments(o).back(), "--no-intro");
    // The program, three option pairs less the program's own slot, and one switch: 1 + 2 + 2 + 2 +
    // 1 = 8.
    EXPECT_EQ(GameArguments(o).size(), 8u);
}

TEST(GameArguments, HostOptionsFollowOnlyWhenTheyDifferFromTheGamesDefaults)
{
    LaunchOptions o;
    o.program = "rz";
    o.game_folder = "G";
    // Turned on so that the host options are seen to come after the last of the ordinary switches.
    o.no_intro = true;
    const Args before = GameArguments(o);
    // An option is passed because it differs from its default, not because it is non-zero: music
    // volume 0 must still be sent. The last case changes everything at once and so fixes the order
    // of the options.
    const struct {
        void (*change)(HostChoices&);
        Args tail;
    } cases[] = {
        {[](HostChoices&) {}, {}},
        {[](HostChoices& h) { h.focus_pause = false; }, {"--no-focus-pause"}},
        {[](HostChoices& h) { h.music_volume = 0; }, {"--music-volume", "0"}},
        {[](HostChoices& h) { h.effects_volume = 55; }, {"--effects-volume", "55"}},
        {[](HostChoices& h) { h.integer_scale = true; }, {"--integer-scale"}},
        {[](HostChoices& h) { h.vsync = true; }, {"--vsync"}},
        {[](HostChoices& h) { h.pad_map = "a=39,start=01"; }, {"--pad-map", "a=39,start=01"}},
        {[](HostChoices& h) { h = {false, 7, 8, true, true, "x=2C"}; },
         {"--no-focus-pause", "--music-volume", "7", "--effects-volume", "8", "--integer-scale", "--vsync",
          "--pad-map", "x=2C"}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that changes don't add up from one to the next.
        LaunchOptions changed = o;
        c.change(changed.host);
        Args expected = before;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(GameArguments(changed), expected);
    }
}

TEST(GameFilesCheck, OutputBecomesTheLinesShown)
{
    EXPECT_EQ(ParseCheckOutput(""), Args{});
    // The input has a CRLF ending, a blank line and a last line without a line end. Of its three
    // messages, two are left.
    EXPECT_EQ(ParseCheckOutput("DATA\\GAME.DAT: missing\r\n\nRZ.CFG: missing\nGFX\\MENU.PAX: damaged (x)"),
              (Args{"DATA\\GAME.DAT: missing", "GFX\\MENU.PAX: damaged (x)"}))
        << "no blanks, no RZ.CFG (the launcher writes it), no carriage returns";
    const Args five = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(CheckSummary({}), "");
    EXPECT_EQ(CheckSummary({"a", "b", "c"}), "a\nb\nc");
    // Three lines are shown unless told otherwise, and the rest are counted: 5 - 3 leaves 2 more.
    EXPECT_EQ(CheckSummary(five), "a\nb\nc\n... and 2 more.");
    EXPECT_EQ(CheckSummary(five, 4), "a\nb\nc\nd\n... and 1 more.");
}

TEST(GameFilesCheck, OnlyTheChecksOwnAnswersCount)
{
#ifdef _WIN32
    GTEST_SKIP() << "the stand-ins for rzport are shell scripts";
#endif
    TempDir dir;
    dir.mkdir("game");
    // Writes a shell script into the temporary folder, makes it executable and returns its path.
    const auto script = [&](const std::string& name, const std::string& body) {
        dir.write(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
        return dir / name;
    };
    // It runs in its own folder with the check's arguments.
    const GameFilesCheck told = CheckGameFiles(
        script("told", "[ \"$2\" = \"$PWD/game\" ] && [ \"$3\" = --check-folder ] || exit 3\n"
                       "echo 'MAP\\SEA.VAL: missing'; echo 'RZ.CFG: missing'; echo oops >&2; exit 1\n"),
        dir / "game");
    EXPECT_TRUE(told.ran);
    EXPECT_EQ(told.lines, Args{"MAP\\SEA.VAL: missing"});
    EXPECT_TRUE(CheckGameFiles(script("fine", "exit 0\n"), dir / "game").ran);
    // None of these is an answer to the check: exit code 2, death by a signal and no end before
    // the deadline. exec makes sleep take the shell's place, so that the kill reaches it and no
    // child stays behind.
    const struct {
        const char* name;
        const char* body;
    } refused[] = {
        {"usage", "echo usage; exit 2\n"},           // an rzport without the check
        {"signal", "kill -9 $$\n"},
        {"hangs", "exec sleep 30\n"},               // killed at the deadline
    };
    for (const auto& r : refused) {
        const auto start = std::chrono::steady_clock::now();
        const GameFilesCheck c = CheckGameFiles(script(r.name, r.body), dir / "game", 500);
        EXPECT_FALSE(c.ran) << r.name;
        // The word usage was printed, but must not be shown as if it were a missing file.
        EXPECT_TRUE(c.lines.empty()) << r.name;
        // Far below the 30 seconds of the sleeping script, so passing means the deadline cut it
        // short, with room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << r.name;
    }
    EXPECT_FALSE(CheckGameFiles(dir / "nothing", dir / "game").ran);
}

#ifdef RZPORT_EXE
TEST(GameFilesCheck, TheGameNamesWhatItLacks)
{
#ifdef _WIN32
    // wxExecute's synchronous run with its output needs the toolkit's event
    // loop there, which this test program has not.
    GTEST_SKIP() << "the check's synchronous wxExecute needs the window toolkit running";
#endif
    TempDir game;
    write_demo_game(game);
    // The complete demo game comes first, so the line found later can only stem from the changes
    // made below.
    EXPECT_EQ(CheckGameFiles(RZPORT_EXE, game.path()).lines, Args{});
    std::filesystem::remove(game / "DATA/GAME.DAT");
    std::filesystem::remove(game / "RZ.CFG");
    game.write("MISC/JETSOUND.AAF", std::string(297594, '\x80'));  // without RZ.CFG the effects count as on
    const GameFilesCheck c = CheckGameFiles(RZPORT_EXE, game.path());
    EXPECT_TRUE(c.ran);
    EXPECT_EQ(c.lines, Args{"DATA\\GAME.DAT: missing"}) << "no line for RZ.CFG, which Play writes";
}
#endif

// The base picture is 320 by 240 and both sides grow by the scale: 6 gives 1920 by 1440. The
// escape is the multiplication sign, not the letter x.
TEST(GameArguments, ScaleLabels)
{
    EXPECT_EQ(ScaleLabel(1), "320 \u00d7 240");
    EXPECT_EQ(ScaleLabel(3), "960 \u00d7 720");
    EXPECT_EQ(ScaleLabel(6), "1920 \u00d7 1440");
}

TEST(StartGame, PassesTheArgumentVectorAndRunsInTheProgramsFolder)
{
    TempDir dir;
    dir.mkdir("my games/bin");
    dir.mkdir("my games/Talon Vane");
    // Spaces in both the folder and the program's name would split the arguments if the start went
    // through an unquoted command line.
    const std::string program = dir / "my games/bin/rz port" + k_exe;
    WriteRecorder(program);

    LaunchOptions o;
    o.program = program;
    o.game_folder = dir / "my games/Talon Vane";
    o.scale = 2;
    o.sb_rate = 3906;
    o.fullscreen = true;
    o.no_intro = true;
    std::string error;
    ASSERT_TRUE(StartGame(o, error)) << error;
    const std::vector<std::string> lines = WaitForLines(program + ".out");
    ASSERT_FALSE(lines.empty()) << "the program did not run";
    // Compared in canonical form because the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(lines[0], std::filesystem::canonical(dir / "my games/bin").string());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), GameArguments(o));
}

TEST(StartGame, RelativePathsReachTheGameAbsolute)
{
    // Checked from the launcher's working folder, started from the program's.
    TempDir dir;
    dir.mkdir("bin");
    dir.mkdir("Talon Vane");
    // The slash binds tighter than the plus, so the path is joined first and the extension is then
    // added to its end.
    WriteRecorder(dir / "bin/rzport" + k_exe);
    const std::filesystem::path here = std::filesystem::current_path();
    // The working folder belongs to the whole process. It has to be put back before the first
    // ASSERT after the start, since a failing ASSERT leaves the test at once; that is why the
    // result is kept in started.
    std::filesystem::current_path(dir.path());
    LaunchOptions o;
    o.program = "bin/rzport" + k_exe;
    o.game_folder = "Talon Vane";
    std::string error;
    const bool started = StartGame(o, error);
    std::filesystem::current_path(here);
    ASSERT_TRUE(started) << error;
    const std::vector<std::string> lines = WaitForLines(dir / "bin/rzport" + k_exe + ".out");
    // The lines are the working folder, the program, --game-dir and the game folder; fewer than
    // four would make lines[3] below read past the end.
    ASSERT_GE(lines.size(), 4u) << "the program did not run";
    EXPECT_EQ(lines[0], std::filesystem::canonical(dir / "bin").string());
    EXPECT_TRUE(std::filesystem::path(lines[1]).is_absolute()) << lines[1];
    // Only the place has to agree, not the spelling, so both sides are resolved first.
    EXPECT_EQ(std::filesystem::canonical(lines[1]), std::filesystem::canonical(dir / "bin/rzport" + k_exe));
    EXPECT_EQ(lines[2], "--game-dir");
    EXPECT_TRUE(std::filesystem::path(lines[3]).is_absolute()) << lines[3];
    EXPECT_EQ(std::filesystem::canonical(lines[3]), std::filesystem::canonical(dir / "Talon Vane"));
}

TEST(StartGame, ReportsAMissingOrUnstartableProgram)
{
    TempDir dir;
    LaunchOptions o;
    o.program = dir / "rzport";
    o.game_folder = dir.path();
    std::string error;
    EXPECT_FALSE(StartGame(o, error));
    EXPECT_EQ(error, "The game's program isn't there:\n\n" + (dir / "rzport"));

    dir.mkdir("rzport");  // a folder is not a program
    EXPECT_FALSE(StartGame(o, error));
    EXPECT_EQ(error, "The game's program isn't there:\n\n" + (dir / "rzport"));

    dir.write("bin/rzport", std::string("not a program"));
#ifdef _WIN32
    // Windows' own text (std::system_category would say "Unknown error").
    o.program = dir / "bin/rzport";
    EXPECT_FALSE(StartGame(o, error));
    // rfind with position 0 only tries the very start, so this means that the error begins with
    // the text.
    EXPECT_EQ(error.rfind("Couldn't start rzport.\n\n", 0), 0u) << error;
    EXPECT_EQ(error.find("Unknown error"), std::string::npos) << error;
    EXPECT_GT(error.size(), std::string("Couldn't start rzport.\n\n").size() + 4) << error;
    // The rest depends on POSIX permission bits and error texts.
    return;
#endif
    // Without an execute bit the file is there, so it passes the check for a missing program and
    // the start itself fails.
    chmod((dir / "bin/rzport").c_str(), 0644);
    o.program = dir / "bin/rzport";
    EXPECT_FALSE(StartGame(o, error));
    EXPECT_EQ(error, "Couldn't start rzport.\n\nPermission denied");

    chmod((dir / "bin/rzport").c_str(), 0755);  // executable, but no format the system knows
    // The system's refusal must come through as an error. A start by way of execvp would hand such
    // a file to the shell instead and seem to succeed.
    EXPECT_FALSE(StartGame(o, error));
    EXPECT_EQ(error, "Couldn't start rzport.\n\nExec format error");
}

}  // namespace
