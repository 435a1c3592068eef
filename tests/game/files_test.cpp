// SPDX-License-Identifier: GPL-2.0-or-later
// Game file access: 8.3 names, opening in the game folder, the whole-file
// loader and its buffer capacities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exit_capture.h"
#include "files.h"
#include "host.h"
#include "level.h"
#include "temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

TEST(DosPath, EightThreeForm)
{
    struct Case { const char* in; const char* want; };
    const Case cases[] = {
        {"misc\\jetsound.aaf", "MISC/JETSOUND.AAF"},
        {"gfx/longfilename.text", "GFX/LONGFILE.TEX"},
        {"name.", "NAME"},                 // a trailing dot disappears
        {"A.B.C", "A.B"},
        {"a..b", "A"},                     // a second dot right after the first: no extension
        {"x.ab.cd", "X.AB"},
        {".hidden", ".HID"},
        {"dir//sub\\\\f.x", "DIR//SUB//F.X"},
        {"Mixed/CaSe.Pal", "MIXED/CASE.PAL"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[280];
        std::memset(out, 'Z', sizeof out);
        Dos_TruncatePath(c.in, out, 260);
        EXPECT_STREQ(out, c.want) << c.in;
    }
}

TEST(DosPath, StopsWhileFourteenBytesOfRoomAreNotLeft)
{
    struct Case { size_t capacity; const char* want; };
    const Case cases[] = {{0, "ZZZZ"}, {14, ""}, {15, "AAAAAAAA.TXT"}, {26, "AAAAAAAA.TXT"},
                          {27, "AAAAAAAA.TXT/"}, {28, "AAAAAAAA.TXT/BBBBBBBB.TXT"}};
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, 'Z', sizeof out);
        out[4] = 0;
        Dos_TruncatePath("aaaaaaaaaa.txt/bbbbbbbbbb.txt/c", out, c.capacity);
        EXPECT_STREQ(out, c.want) << c.capacity;
        EXPECT_LT(std::strlen(out), c.capacity ? c.capacity : 5);
    }
}

class GameFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("GFX/Title.PAX", std::vector<uint8_t>{1, 2, 3, 4, 5});
        game.mkdir("Save");
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override { host_shutdown(); }
    TempDir game;
};

TEST_F(GameFiles, FopenFindsFilesWithoutRegardToCaseAndCreatesUnderTheDosName)
{
    FILE* f = Platform_Fopen("gfx\\title.pax", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 1);
    std::fclose(f);

    EXPECT_EQ(Platform_Fopen("gfx/other.pax", "rb"), nullptr);
    EXPECT_EQ(Platform_Fopen("nowhere/slot.sav", "wb"), nullptr);  // only the last part may be new

    f = Platform_Fopen("save\\savegame.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_TRUE(file_exists(game / "Save/SAVEGAME.DAT"));
    f = Platform_Fopen("save/log.txt", "a");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(file_exists(game / "Save/LOG.TXT"));
}

TEST_F(GameFiles, LoadWholeSizesAndBuffers)
{
    std::vector<uint8_t> data(3000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
    game.write("DATA/TABLE.DAT", data);

    // Null buffer, length 0: the file's size, a new buffer.
    uint8_t* buf = nullptr;
    EXPECT_EQ(File_LoadWhole("data/", "table.dat", buf, 0), 3000);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 3000), data);

    // -1 always allocates, even when a buffer is given.
    uint8_t* const first = buf;
    EXPECT_EQ(File_LoadWhole("data/", "table.dat", buf, -1), 3000);
    EXPECT_NE(buf, first);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 3000), data);
    std::free(buf);

    // A positive length reads that much into the caller's buffer and is
    // reported even when the file is shorter.
    std::vector<uint8_t> mine(4000, 0xEE);
    uint8_t* p = mine.data();
    EXPECT_EQ(File_LoadWhole("data/", "table.dat", p, 100), 100);
    EXPECT_EQ(p, mine.data());
    EXPECT_EQ(std::vector<uint8_t>(mine.begin(), mine.begin() + 100),
              std::vector<uint8_t>(data.begin(), data.begin() + 100));
    EXPECT_EQ(mine[100], 0xEE);
    EXPECT_EQ(File_LoadWhole("data/", "table.dat", p, 3500), 3500);
    EXPECT_EQ(mine[2999], data[2999]);
    EXPECT_EQ(mine[3000], 0xEE);
    std::free(first);
}

TEST_F(GameFiles, LoadWholeStopsOnMissingAndOversizedFiles)
{
    static uint8_t pack[PACK_BUF_SIZE];
    g_PackBuf = pack;
    File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
    game.write("GFX/EXACT.PAX", std::vector<uint8_t>(85000, 1));
    game.write("GFX/BIG.PAX", std::vector<uint8_t>(90000, 2));

    EXPECT_EQ(File_LoadWhole("gfx/", "exact.pax", g_PackBuf, 0), 85000);

    ExitResult r = capture_exit([] { File_LoadWhole("gfx/", "big.pax", g_PackBuf, 0); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "gfx/big.pax: file larger than its load buffer (the original would overwrite memory)\n");

    // A stated length beyond the capacity is refused the same way.
    r = capture_exit([] { File_LoadWhole("gfx/", "title.pax", g_PackBuf, 85001); });
    EXPECT_EQ(r.status, 6);

    r = capture_exit([] { File_LoadWhole("gfx/", "missing.pax", g_PackBuf, 0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx/missing.pax not found\n");

    r = capture_exit([] { File_LoadWhole("", "gfx", g_PackBuf, 0); });  // a folder is not a file
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx not found\n");

    // The joined name is cut to 107 characters before it is looked up.
    const std::string long_name(200, 'q');
    r = capture_exit([&] { File_LoadWhole("gfx/", long_name.c_str(), g_PackBuf, 0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx/" + std::string(103, 'q') + " not found\n");
}

TEST_F(GameFiles, ReRegisteringABufferTakesNoNewSlot)
{
    File_ForgetBufferCapacities();
    // The game's four registered buffers, registered again on every map load.
    static uint8_t a[8], b[8], c[8], d[8], extra[5][8];
    for (int round = 0; round < 20; ++round) {
        File_SetBufferCapacity(a, 4);
        File_SetBufferCapacity(b, 4);
        File_SetBufferCapacity(c, 4);
        File_SetBufferCapacity(d, 4 + round % 2);
    }
    for (auto& e : extra) EXPECT_EQ(File_SetBufferCapacity(e, 4), e);
    game.write("DATA/SIX.DAT", std::vector<uint8_t>(6, 6));

    // Every registered buffer is checked (the slots did not run out), while
    // the ninth distinct buffer found no slot and is not.
    for (uint8_t* buf : {a, b, c, d, extra[0], extra[1], extra[2], extra[3]}) {
        ExitResult r = capture_exit([buf] {
            uint8_t* p = buf;
            File_LoadWhole("data/", "six.dat", p, 0);
        });
        EXPECT_EQ(r.status, 6);
    }
    uint8_t* p = extra[4];
    EXPECT_EQ(File_LoadWhole("data/", "six.dat", p, 0), 6);

    // A new capacity replaces the old one.
    File_SetBufferCapacity(a, 8);
    p = a;
    EXPECT_EQ(File_LoadWhole("data/", "six.dat", p, 0), 6);

    // The table as the map buffers (allocated once a run) left it: the
    // tests after this one load into them in the same process.
    File_ForgetBufferCapacities();
    if (g_MapBuf) File_SetBufferCapacity(g_MapBuf, MAP_BUF_SIZE);
    if (g_MapVal) File_SetBufferCapacity(g_MapVal, MAP_VAL_SIZE);
    if (g_MapMp2) File_SetBufferCapacity(g_MapMp2, MAP_MP2_SIZE);
}

TEST_F(GameFiles, OnlyRegularFilesOpenAndAnythingElseIsNotFound)
{
#ifdef _WIN32
    GTEST_SKIP() << "no named pipes in a folder nor symbolic links for a test program on Windows";
#else
    ASSERT_EQ(::mkfifo((game / "GFX/PIPE.PAX").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (game / "GFX/ZERO.PAX").c_str()), 0);
    game.mkdir("GFX/DIR.PAX");
    ASSERT_EQ(::symlink("Title.PAX", (game / "GFX/LINK.PAX").c_str()), 0);

    struct Case { const char* name; bool opens; };
    const Case cases[] = {{"pipe.pax", false}, {"zero.pax", false}, {"dir.pax", false}, {"link.pax", true}};
    for (const Case& c : cases) {
        const std::string name = std::string("gfx/") + c.name;
        // A pipe would block open() for ever: the child gives up after 5 s.
        ExitResult r = capture_exit([&] {
            ::alarm(5);
            FILE* read = Platform_Fopen(name.c_str(), "rb");
            FILE* write = Platform_Fopen(name.c_str(), "r+b");
            std::exit((read ? 1 : 0) + (write ? 2 : 0));
        });
        EXPECT_EQ(r.status, c.opens ? 3 : 0) << c.name;
        uint8_t* buf = nullptr;
        r = capture_exit([&] {
            ::alarm(5);
            std::exit(File_LoadWhole("gfx/", c.name, buf, 0) == 5 ? 0 : 9);
        });
        EXPECT_EQ(r.status, c.opens ? 0 : 1) << c.name;
        if (!c.opens) {
            EXPECT_EQ(r.err, name + " not found\n");
        }
    }
#endif
}
