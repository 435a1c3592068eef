// rzport's command line, the LZW dump's folder walk and paths in the game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host.h"
#include "process.h"
#include "rz_version.h"
#include "temp_dir.h"

namespace {
const std::string k_usage_tail =
    " [--game-dir DIR] [--scale N] [--fullscreen] [--sb-rate 19920|3906] [--lzw-dump OUTDIR]\n";
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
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
    EXPECT_EQ(r.status, 2);
}

TEST(LzwDump, FolderWithoutPackedFilesReportsNothing)
{
    TempDir game;
    TempDir out;
    game.write("DATA/readme.txt", std::string("not packed"));
    game.write("TOP.PAX", std::string("top level files are not visited"));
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
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "lzw-dump: 0 files unpacked to " + out.path() + ", 1 failed\n");
}

class GamePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("MUSIC/TRACK02.WAV", std::string("x"));
        game.write("MISC/JetSound.AAF", std::string("x"));
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override { host_shutdown(); }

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
    EXPECT_EQ(resolve("music/track02.wav", false), game / "MUSIC/TRACK02.WAV");
    EXPECT_EQ(resolve("misc\\jetsound.aaf", false), game / "MISC/JetSound.AAF");
    EXPECT_EQ(resolve("//MUSIC\\\\TRACK02.WAV", false), game / "MUSIC/TRACK02.WAV");
}

TEST_F(GamePath, MissingPartsGiveNullUnlessTheLastIsToBeCreated)
{
    EXPECT_EQ(resolve("music/track03.wav", false), "<null>");
    EXPECT_EQ(resolve("music/track03.wav", true), game / "MUSIC/track03.wav");
    EXPECT_EQ(resolve("save/slot1.sav", true), "<null>");
    EXPECT_EQ(resolve("music/new.wav/", true), game / "MUSIC/new.wav");
}
