// SPDX-License-Identifier: GPL-2.0-or-later
// The LZW dump mode over a synthetic game folder: every packed file one
// folder down comes out byte for byte as it was packed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "lzw_pack.h"
#include "process.h"
#include "temp_dir.h"

namespace {

struct PackedFolder {
    TempDir game;
    std::map<std::string, std::vector<uint8_t>> expected;  // dump file name -> unpacked bytes

    void add(const std::string& sub, const std::string& file, const std::vector<uint8_t>& data)
    {
        game.write(sub + "/" + file, lzw_pack(data));
        expected[sub + "_" + file + ".bin"] = data;
    }
};

}  // namespace

TEST(LzwDump, UnpacksEveryPackedFileOfEachSubfolder)
{
    PackedFolder f;
    f.add("GFX", "TITLE.PAX", picture_like(200, 1));
    f.add("GFX", "panel.pax", picture_like(66, 2));
    f.add("GFX", "Sprites.Spx", random_bytes(3000, 3));
    f.add("MAP", "LEVEL1.MXP", map_like(85000, 4));
    f.add("MAP", "tiles.tlx", picture_like(48, 5));
    f.add("MAP", "back.Dx0", std::vector<uint8_t>(5000, 9));
    f.add("MAP", "BACK.dx1", random_bytes(1, 6));
    f.add("plane", "EMPTY.PAX", {});
    // Not visited: other extensions, the game folder itself, deeper folders.
    f.game.write("GFX/TITLE.PAL", std::string(192, 'p'));
    f.game.write("GFX/PAX", std::string("no extension"));
    f.game.write("TOP.PAX", lzw_pack(random_bytes(10, 7)));
    f.game.write("MAP/DEEP/LOST.MXP", lzw_pack(random_bytes(10, 8)));

    TempDir out;
    const std::string outdir = out / "dump";
    ProcessResult r = run_rzport({"--game-dir", f.game.path(), "--lzw-dump", outdir});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "lzw-dump: 8 files unpacked to " + outdir + ", 0 failed\n");
    for (const auto& [name, data] : f.expected) {
        EXPECT_TRUE(file_exists(outdir + "/" + name)) << name;
        EXPECT_EQ(read_file(outdir + "/" + name), data) << name;
    }
    EXPECT_FALSE(file_exists(outdir + "/GFX_TITLE.PAL.bin"));
    EXPECT_FALSE(file_exists(outdir + "/MAP_LOST.MXP.bin"));
}

TEST(LzwDump, UnreadableFileCountsAsFailureAndTheRestIsUnpacked)
{
    PackedFolder f;
    f.add("GFX", "GOOD.PAX", picture_like(20, 1));
    f.game.mkdir("MAP");
    // A dangling link: listed, but it cannot be opened (permissions would not stop root).
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links for a test program on Windows (nor under Wine)";
#else
    ASSERT_EQ(symlink((f.game / "MAP/GONE").c_str(), (f.game / "MAP/BAD.MXP").c_str()), 0);
#endif

    TempDir out;
    ProcessResult r = run_rzport({"--game-dir", f.game.path(), "--lzw-dump", out.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "lzw-dump: 1 files unpacked to " + out.path() + ", 1 failed\n");
    EXPECT_EQ(read_file(out / "GFX_GOOD.PAX.bin"), f.expected["GFX_GOOD.PAX.bin"]);
}
