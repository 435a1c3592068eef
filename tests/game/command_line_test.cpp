// SPDX-License-Identifier: GPL-2.0-or-later
// rzport's command line, the LZW dump's folder walk and paths in the game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host.h"
#include "menu_game.h"
#include "process.h"
#include "rz_version.h"
#include "temp_dir.h"

namespace {
// The usage text after the program's path, compared byte for byte with stderr, so a change to the
// printed options has to be made here as well. It isn't the full list of accepted options:
// --no-intro, --version and the host options such as --music-volume work without being named in
// it.
const std::string k_usage_tail =
    " [--game-dir DIR] [--scale N] [--fullscreen] [--sb-rate 19920|3906] [--lzw-dump OUTDIR]\n";
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
    // Complete options ahead of a broken one don't rescue the command line: in the longest case
    // only the final --scale lacks its value, and the whole line is still refused.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--game-dir"},                 // value missing: not a default
        {"--scale"},
        {"--sb-rate"},
        {"--lzw-dump"},
        {"--no-intro", "extra"},
        {"--game-dir", "x", "--fullscreen", "--scale"},
        {"--version", "extra"},           // the version only on its own
    };
    for (const auto& args : cases) {
        ProcessResult r = run_rzport(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.err, std::string("usage: ") + RZPORT_EXE + k_usage_tail) << args.back();
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, VersionNeedsNoDisplay)
{
    ProcessResult r = run_process(RZPORT_EXE, {"--version"}, {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 20.0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("rzport ") + RZ_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, ValueOptionsConsumeTheNextArgumentWhateverItIs)
{
    TempDir out;
    // "--scale --lzw-dump" takes "--lzw-dump" as the scale; what follows is unknown.
    ProcessResult r = run_rzport({"--scale", "--lzw-dump", out.path()});
    // Read as an option, --lzw-dump would have taken out.path() as its OUTDIR and left no stray
    // argument to refuse.
    EXPECT_EQ(r.status, 2);
}

TEST(LzwDump, FolderWithoutPackedFilesReportsNothing)
{
    TempDir game;
    TempDir out;
    // Each file fails one condition of the walk: this one is in a subfolder but has no .pax name,
    // the next has the name but lies at the top. Trying either would raise one of the two counts.
    game.write("DATA/readme.txt", std::string("not packed"));
    game.write("TOP.PAX", std::string("top level files are not visited"));
    // Not created beforehand, so finding it afterwards shows that the dump makes its folder even
    // with nothing to unpack.
    const std::string outdir = out / "dump";
    ProcessResult r = run_rzport({"--game-dir", game.path(), "--lzw-dump", outdir});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "lzw-dump: 0 files unpacked to " + outdir + ", 0 failed\n");
    EXPECT_TRUE(file_exists(outdir));
}

TEST(LzwDump, ShortPackedFileCountsAsFailure)
{
    TempDir game;
    TempDir out;
    game.write("GFX/TINY.pax", std::vector<uint8_t>{1, 2, 3});
    ProcessResult r = run_rzport({"--game-dir", game.path(), "--lzw-dump", out.path()});
    // A file that fails to unpack gives status 1, distinct from the 2 of a usage error, and the
    // summary still goes to stdout.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "lzw-dump: 0 files unpacked to " + out.path() + ", 1 failed\n");
}

// Runs the host inside the test process on a folder with mixed-case names. The folder is a member,
// so it outlives the host_shutdown in TearDown.
class GamePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("MUSIC/TRACK02.WAV", std::string("x"));
        game.write("MISC/JetSound.AAF", std::string("x"));
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override { host_shutdown(); }

    // Copies the result before host_free releases it. Null becomes "<null>", because building a
    // std::string from a null pointer is undefined.
    std::string resolve(const char* rel, bool create)
    {
        char* p = host_game_path(rel, create);
        std::string s = p ? p : "<null>";
        host_free(p);
        return s;
    }
    TempDir game;
};

TEST_F(GamePath, ResolvesWithoutRegardToCase)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are case-insensitive: every spelling is found as written";
#endif
    // The answer carries the spelling on disk, not that of the request; backslashes count as
    // separators, and leading or doubled separators collapse instead of making the path absolute.
    EXPECT_EQ(resolve("music/track02.wav", false), game / "MUSIC/TRACK02.WAV");
    EXPECT_EQ(resolve("misc\\jetsound.aaf", false), game / "MISC/JetSound.AAF");
    EXPECT_EQ(resolve("//MUSIC\\\\TRACK02.WAV", false), game / "MUSIC/TRACK02.WAV");
}

TEST_F(GamePath, MissingPartsGiveNullUnlessTheLastIsToBeCreated)
{
    EXPECT_EQ(resolve("music/track03.wav", false), "<null>");
#ifdef _WIN32
    const std::string music = game.path() + "/music";  // names are case-insensitive: found as written
#else
    // The existing folder takes its spelling from the disk, while the new last part keeps the one
    // asked for.
    const std::string music = game.path() + "/MUSIC";
#endif
    EXPECT_EQ(resolve("music/track03.wav", true), music + "/track03.wav");
    // There is no save folder, and the create flag excuses only a missing last part.
    EXPECT_EQ(resolve("save/slot1.sav", true), "<null>");
    // A trailing slash adds no empty part: new.wav is still the last one.
    EXPECT_EQ(resolve("music/new.wav/", true), music + "/new.wav");
}

TEST(CommandLine, HostOptionsTakeTheirValuesOrExitWithTwo)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;  // the line before the usage, or "" for the usage alone
    };
    // A number must fill the whole value, so "50%" is refused, and one good pair such as a=Space
    // doesn't save a pad map with a bad one. A missing value gives the usage alone.
    const Case bad[] = {
        {{"--music-volume", "101"}, "--music-volume takes a number from 0 to 100"},
        {{"--effects-volume", "-1"}, "--effects-volume takes a number from 0 to 100"},
        {{"--effects-volume", "50%"}, "--effects-volume takes a number from 0 to 100"},
        {{"--pad-map", "a=Space,bogus=Z"}, "--pad-map unknown button \"bogus\""},
        {{"--pad-map", "start=NoSuchKey"}, "--pad-map unknown key \"NoSuchKey\""},
        {{"--pad-map", "start"}, "--pad-map no \"=\" in \"start\""},
        {{"--record"}, ""},
        {{"--play"}, ""},
        {{"--music-volume"}, ""},
    };
    for (const Case& c : bad) {
        const ProcessResult r = run_rzport(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        const std::string usage = std::string("usage: ") + RZPORT_EXE + k_usage_tail;
        const std::string want = c.message[0] ? std::string(RZPORT_EXE) + ": " + c.message + "\n" + usage : usage;
        EXPECT_EQ(r.err, want) << c.args[0];
    }
    // Good values start the game (which the quit timer ends at once).
    TempDir game;
    write_menu_game(game);
    // Volumes 0 and 100 are the ends of the range, next to the refused -1 and 101. The pad map
    // allows blanks around its pairs and takes keys by name (Left Alt) or by hex code (E048, 1C).
    const ProcessResult r =
        run_rzport({"--game-dir", game.path(), "--no-intro", "--no-focus-pause", "--music-volume", "0",
                    "--effects-volume", "100", "--integer-scale", "--vsync", "--pad-map",
                    "a = Space, leftshoulder=Left Alt, dpup=E048, north=1C"},
                   {{"RZ_QUIT_AFTER", "0.5"}, {"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}});
    EXPECT_EQ(r.status, 0) << r.err;
}
