// SPDX-License-Identifier: GPL-2.0-or-later
// Sprite banks, the three blits and the sprite queue: pixels compared byte for
// byte over the whole of video memory against pictures built here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "files.h"
#include "host.h"
#include "lzw_pack.h"
#include "sprite_writer.h"
#include "temp_dir.h"
#include "video.h"

namespace {

constexpr uint8_t k_canary = 0xC3;

// Expected video memory: a copy of the canary-filled card with pixels put
// where the test says, then compared as a whole.
struct Expect {
    std::vector<uint8_t> mem = std::vector<uint8_t>(VRAM_SIZE, k_canary);
    // Sprite image pixel (px, py) at virtual pixel (x0 + px, y0 + py) of `page`;
    // `mirror` reverses the columns; indexes outside memory are dropped.
    void sprite(const SpriteImage& s, int64_t x0, int64_t y0, int page, bool mirror = false, int shift = 0)
    {
        const int w = s.w4 * 4;
        for (int py = 0; py < s.h; ++py)
            for (int px = 0; px < w; ++px) {
                const uint8_t v = s.pixels[size_t(py) * w + px];
                if (v == 64) continue;
                const int64_t col = mirror ? x0 + (w - 1 - px) : x0 + px;
                const int64_t i = (y0 + py) * 384 + col + int64_t(page) * 4;
                if (i >= 0 && i < int64_t(VRAM_SIZE)) mem[size_t(i)] = uint8_t(v + shift);
            }
    }
};

::testing::AssertionResult vram_is(const Expect& e)
{
    for (size_t i = 0; i < VRAM_SIZE; ++i)
        if (vram[i] != e.mem[i])
            return ::testing::AssertionFailure() << "first difference at index " << i << " (line " << i / 384
                                                 << ", column " << i % 384 << "): " << int(vram[i]) << " instead of "
                                                 << int(e.mem[i]);
    return ::testing::AssertionSuccess();
}

// A plane glider of 8 x 3 and a 16 x 4 block of two colours.
const SpriteImage k_small = sprite_from_rows({"..1234..", ".56789a.", "bcdef012"}, 2, 1);
const SpriteImage k_wide = sprite_from_rows({"1111111122222222", "1..............2", "1..............2",
                                             "1111111122222222"},
                                            4, 0);

class Sprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sprites_ForgetBank();
        std::memset(vram, k_canary, sizeof vram);
        df::sprite_colour_offset = 0;
        df::scroll_x = 0;
        df::scroll_y = 0;
        df::draw_page_base = PAGE_BASE_A;
        df::sprite_queue_count = 0;
    }
    void TearDown() override { Sprites_ForgetBank(); }

    // Indexes a bank built here (kept alive by the fixture).
    void index(const std::vector<SpriteImage>& sprites)
    {
        bank_ = sprite_bank(sprites);
        Sprites_IndexBank(bank_.data(), static_cast<uint32_t>(bank_.size()));
    }
    std::vector<uint8_t> bank_;
};

TEST_F(Sprites, PlainShiftedAndMirroredBlits)
{
    index({k_small, k_wide});
    Expect e;
    Sprite_Blit(100, 50, g_SpriteTab[1], PAGE_BASE_A);
    e.sprite(k_small, 98, 49, PAGE_BASE_A);
    Sprite_BlitShift(200, 60, g_SpriteTab[1], 0);
    e.sprite(k_small, 198, 59, 0, false, 32);
    // Mirrored: 16 wide with hot spot 4 at x = 100 covers columns 88 to 103.
    Sprite_BlitMirror(100, 80, g_SpriteTab[2], 0);
    e.sprite(k_wide, 88, 80, 0, true);
    Sprite_DrawNow(30, 20, 2);
    e.sprite(k_wide, 26, 20, 0);
    Sprite_DrawNowShift(30, 30, 1);
    e.sprite(k_small, 28, 29, 0, false, 32);
    EXPECT_TRUE(vram_is(e));
}

TEST_F(Sprites, BlitsDropWhatFallsOutsideTheCardAndRejectNegativeCorners)
{
    index({k_small, k_wide});
    Expect e;
    // Left of or above the hot spot: the unsigned test draws nothing.
    Sprite_Blit(1, 50, g_SpriteTab[1], 0);
    Sprite_Blit(50, 0, g_SpriteTab[1], 0);
    // Null sprites and absent numbers.
    Sprite_Blit(50, 50, nullptr, 0);
    Sprite_BlitMirror(50, 50, nullptr, 0);
    Sprite_DrawNow(50, 50, 3);
    Sprite_DrawNow(50, 50, 0);
    Sprite_DrawNow(50, 50, 4000);
    EXPECT_TRUE(vram_is(e));
    // A negative x passes the unsigned test and lands, as on the DOS card,
    // at the end of the line above.
    Sprite_Blit(-5, 50, g_SpriteTab[1], 0);
    e.sprite(k_small, -7, 49, 0);
    // The last lines of memory: what lies past the end is dropped.
    Sprite_Blit(200, 681, g_SpriteTab[2], 0);
    e.sprite(k_wide, 196, 681, 0);
    Sprite_BlitMirror(380, 681, g_SpriteTab[2], 0);
    e.sprite(k_wide, 368, 681, 0, true);
    // A page base far past the end of memory writes nothing.
    Sprite_Blit(100, 100, g_SpriteTab[2], 0x10000);
    EXPECT_TRUE(vram_is(e));
}

TEST_F(Sprites, QueueDrawsLastQueuedFirstIntoTheBackPage)
{
    index({k_small, k_wide});
    df::scroll_x = 3;
    df::scroll_y = 2;
    df::draw_page_base = PAGE_BASE_B;
    Sprite_ClearQueue();
    Sprite_Queue(50, 40, 1);                 // on top of the block
    Sprite_Queue(48, 39, 2);
    Sprite_Queue(10, 10, 0);                 // nothing
    Sprite_Queue(120, 30, Sprite_Mirror(2));
    ASSERT_EQ(df::sprite_queue_count, 3);
    EXPECT_EQ(df::sprite_queue[10], 1);      // mirrored
    EXPECT_EQ(df::sprite_queue[12], 123);    // x + scroll_x
    EXPECT_EQ(df::sprite_queue[13], 48);     // y + 16 + scroll_y
    EXPECT_EQ(df::sprite_queue[14], 2);
    Sprite_DrawQueue();

    Expect e;
    e.sprite(k_wide, 123 + 4 - 16, 48, PAGE_BASE_B, true);  // x + hot x - 1 - px: columns 126 down to 111
    e.sprite(k_wide, 51 - 4, 57, PAGE_BASE_B);
    e.sprite(k_small, 53 - 2, 58 - 1, PAGE_BASE_B);
    EXPECT_TRUE(vram_is(e));
}

TEST_F(Sprites, ASpriteLeftOfTheScreenIsMovedOneLineWidthRight)
{
    index({sprite_from_rows({"1234", "5678"}, 8, 0)});
    Sprite_Queue(2, 0, 1);
    EXPECT_EQ(df::sprite_queue[1], 1);
    Sprite_DrawQueue();
    Expect e;
    e.sprite(sprite_from_rows({"1234", "5678"}, 8, 0), 2 + 384 - 8, 16, PAGE_BASE_A);
    EXPECT_TRUE(vram_is(e));

    // Mirrored sprites test their x alone.
    Sprite_ClearQueue();
    Sprite_Queue(2, 0, Sprite_Mirror(1));
    EXPECT_EQ(df::sprite_queue[1], 0);
    Sprite_Queue(-1, 0, Sprite_Mirror(1));
    EXPECT_EQ(df::sprite_queue[6], 1);
    // Positions wrap in 32 bits as the DOS program's did.
    df::scroll_x = 1;
    Sprite_Queue(INT32_MAX, INT32_MAX, 1);
    EXPECT_EQ(df::sprite_queue[12], INT32_MIN);
    EXPECT_EQ(df::sprite_queue[13], INT32_MIN + 15);
    Sprite_DrawQueue();
}

TEST_F(Sprites, TheQueueNeverLeavesItsSpaceInTheImage)
{
    index({k_small});
    const uint32_t end = df::sprite_queue.offset + df::sprite_queue.width;
    std::vector<uint8_t> after(g_dseg + end, g_dseg + end + 64);
    for (int i = 0; i < 400; ++i) Sprite_Queue(i, 100, 1);
    EXPECT_EQ(df::sprite_queue_count, SPRITE_QUEUE_CAPACITY);
    EXPECT_EQ(std::vector<uint8_t>(g_dseg + end, g_dseg + end + 64), after);
    EXPECT_LE(end, 10526u);
    // A count spoilt by other code is not followed outside the space either.
    df::sprite_queue_count = 100000;
    Sprite_DrawQueue();
    Sprite_Queue(1, 1, 1);
    df::sprite_queue_count = -3;
    Sprite_Queue(1, 1, 1);
    Sprite_DrawQueue();
    EXPECT_EQ(std::vector<uint8_t>(g_dseg + end, g_dseg + end + 64), after);
}

TEST_F(Sprites, SizeQueriesKnowSpritesOneTo530)
{
    std::vector<SpriteImage> many(531, sprite_from_rows({"1234"}, 1, 0));
    many[9] = k_small;
    index(many);
    EXPECT_EQ(Sprite_GetX(10), 2);
    EXPECT_EQ(Sprite_GetY(10), 1);
    EXPECT_EQ(Sprite_GetWidth(10), 8);
    EXPECT_EQ(Sprite_GetHeight(10), 3);
    ASSERT_NE(g_SpriteTab[531], nullptr);
    EXPECT_EQ(Sprite_GetWidth(531), 0);
    EXPECT_EQ(Sprite_GetX(0), 0);
    EXPECT_EQ(Sprite_GetHeight(-4), 0);
}

TEST_F(Sprites, IndexingAddsTheColourOffsetAndStopsAtADamagedRecord)
{
    df::sprite_colour_offset = 3;
    std::vector<uint8_t> bank = sprite_bank({k_small, SpriteImage{}, k_wide});
    const uint32_t whole = static_cast<uint32_t>(bank.size());
    // Cut the last record short: it is left out.
    EXPECT_EQ(Sprites_IndexBank(bank.data(), whole - 1), whole - uint32_t(sprite_record(k_wide).size()));
    EXPECT_EQ(g_SpriteTab[1], bank.data());
    EXPECT_EQ(g_SpriteTab[2], bank.data() + sprite_record(k_small).size());
    EXPECT_EQ(g_SpriteTab[3], nullptr);
    EXPECT_EQ(bank[8], uint8_t(64 + 3));
    EXPECT_EQ(Sprites_CountInBank(bank.data(), whole), 3);
    // A header that claims a huge picture.
    std::vector<uint8_t> bad = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    EXPECT_EQ(Sprites_IndexBank(bad.data(), uint32_t(bad.size())), 0u);
    EXPECT_EQ(g_SpriteTab[1], nullptr);
}

TEST_F(Sprites, ReplacementCopiesPixelsInPlaceWithTheColourOffset)
{
    const SpriteImage other = sprite_from_rows({"9999aaaa", "bbbbcccc", "dddd...."}, 0, 0);
    index({k_wide, k_small});
    const std::vector<uint8_t> donor = sprite_bank({k_wide, other});
    df::sprite_colour_offset = 1;
    const std::vector<uint8_t> before = std::vector<uint8_t>(g_SpriteTab[2], g_SpriteTab[2] + 8);
    Sprites_ReplaceFromBank(2, 2, donor.data(), uint32_t(donor.size()));
    EXPECT_EQ(std::vector<uint8_t>(g_SpriteTab[2], g_SpriteTab[2] + 8), before) << "header unchanged";
    const std::vector<uint8_t> want = sprite_record(other);
    for (size_t i = 8; i < want.size(); ++i) EXPECT_EQ(g_SpriteTab[2][i], uint8_t(want[i] + 1)) << i;
    // A larger replacement never spills into the next record, nor does a
    // donor bank shorter than its record give more than it has.
    index({k_small, k_wide});
    const std::vector<uint8_t> next = std::vector<uint8_t>(g_SpriteTab[2], g_SpriteTab[2] + 8);
    Sprites_ReplaceFromBank(1, 1, donor.data(), uint32_t(donor.size()));
    EXPECT_EQ(std::vector<uint8_t>(g_SpriteTab[2], g_SpriteTab[2] + 8), next);
    Sprites_ReplaceFromBank(2, 1, donor.data(), 20);
    // A donor header that claims an enormous picture gives only what its bank has.
    std::vector<uint8_t> huge = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7, 7, 7, 7};
    Sprites_ReplaceFromBank(1, 1, huge.data(), uint32_t(huge.size()));
    EXPECT_EQ(g_SpriteTab[1][8], 8);
    EXPECT_EQ(std::vector<uint8_t>(g_SpriteTab[2], g_SpriteTab[2] + 8), next);
    Sprites_ReplaceFromBank(9, 1, donor.data(), uint32_t(donor.size()));    // absent sprite: nothing
    Sprites_ReplaceFromBank(1, 7, donor.data(), uint32_t(donor.size()));    // absent record: nothing
}

class SpriteFiles : public Sprites {
protected:
    void SetUp() override
    {
        Sprites::SetUp();
        pack_.assign(PACK_BUF_SIZE, 0);
        g_PackBuf = pack_.data();
        File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
        df::sprite_folder.set("spr\\");
        df::read_mode_text.set("rb");
        df::colour_file_name.set("spr\\mission.col");
        df::colour_missing_text.set("spr\\mission.col");
        df::not_found_text.set(" not found");
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override
    {
        host_shutdown();
        g_PackBuf = nullptr;
        Sprites::TearDown();
    }
    TempDir game;
    std::vector<uint8_t> pack_;
};

TEST_F(SpriteFiles, FirstCallLoadsTheBankLaterCallsTheSpriteColours)
{
    game.write("SPR/MAIN.SPX", spx_file({k_small, k_wide}));
    df::sprite_colour_offset = 0;
    const size_t size = sprite_bank({k_small, k_wide}).size();
    EXPECT_EQ(Sprites_LoadSpx("main.spx"), int(size));
    ASSERT_NE(g_SpriteBank, nullptr);
    EXPECT_EQ(g_SpriteBankSize, size);
    Sprite_DrawNow(100, 100, 2);
    Expect e;
    e.sprite(k_wide, 96, 100, 0);
    EXPECT_TRUE(vram_is(e));

    std::vector<uint8_t> col(96);
    for (int i = 0; i < 96; ++i) col[size_t(i)] = uint8_t(i % 64);
    game.write("SPR/MISSION.COL", col);
    std::memset(df::palette.ptr(), 0x55, 768);
    std::memset(dac, 0x22, sizeof dac);
    uint8_t* const bank = g_SpriteBank;
    EXPECT_EQ(Sprites_LoadSpx("other.spx"), 95);
    EXPECT_EQ(g_SpriteBank, bank);
    EXPECT_EQ(std::memcmp(df::palette.ptr() + 64 * 3, col.data(), 96), 0);
    EXPECT_EQ(std::memcmp(df::palette.ptr() + 96 * 3, col.data(), 96), 0);
    EXPECT_EQ(df::palette[63 * 3 + 2], 0x55);
    EXPECT_EQ(df::palette[128 * 3], 0x55);
    EXPECT_EQ(dac[64 * 3], 0x22) << "not uploaded";
}

TEST_F(SpriteFiles, DamagedAndMissingFiles)
{
    // A packed bank cut short unpacks to what it has; nothing is read or
    // written outside the bank (the sanitizer build watches).
    std::vector<uint8_t> spx = spx_file({k_wide, k_small, k_wide});
    spx.resize(spx.size() / 2);
    game.write("SPR/CUT.SPX", spx);
    Sprites_LoadSpx("cut.spx");
    for (int n = 1; n < SPRITE_TAB_SIZE; ++n)
        if (g_SpriteTab[n]) {
            EXPECT_GE(g_SpriteTab[n], g_SpriteBank);
            EXPECT_LE(g_SpriteTab[n] + 8, g_SpriteBank + g_SpriteBankSize);
        }
    for (int n = 1; n < 5; ++n) Sprite_DrawNow(100, 100, n);

    // The colour file of the later calls is required.
    const ExitResult r = capture_exit([] { Sprites_LoadSpx("x"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("spr\\mission.col not found"), std::string::npos) << r.err;

    // So is the bank.
    Sprites_ForgetBank();
    const ExitResult m = capture_exit([] { Sprites_LoadSpx("none.spx"); });
    EXPECT_EQ(m.status, 1) << m.err;
}

}  // namespace
