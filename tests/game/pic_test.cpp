// SPDX-License-Identifier: GPL-2.0-or-later
// Full-screen pictures and the HUD panel picture: where they land in video
// memory, their palettes, and the files that stop the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "files.h"
#include "host.h"
#include "lzw_pack.h"
#include "pic.h"
#include "pic_writer.h"
#include "png_reader.h"
#include "process.h"
#include "temp_dir.h"
#include "video.h"

namespace {

// Fills video memory before a load, so that bytes the loader never wrote stand out.
constexpr uint8_t k_canary = 0xC3;

// Gives each test fresh load buffers, marked video memory and palettes, and a temporary game
// folder holding one picture and its palette.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        pack_.assign(PACK_BUF_SIZE, 0);
        pic_.assign(PIC_BUF_SIZE, 0);
        // The globals only borrow the fixture's vectors, which must therefore keep their size
        // while a test runs.
        g_PackBuf = pack_.data();
        g_PicBuf = pic_.data();
        File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
        std::memset(vram, k_canary, sizeof vram);
        std::memset(dac, 7, sizeof dac);
        // The DAC and the game's palette get different fills, 7 and 9, so a test can tell which of
        // the two a load has touched.
        std::memset(df::palette.ptr(), 9, 768);
        pixels = picture_like(200, 11);
        colours = test_palette(5);
        game.write("GFX/TITLE.PAX", pax_file(pixels));
        // The mixed case is deliberate test data: the tests ask for title.pax and its palette must
        // still be found.
        game.write("GFX/Title.Pal", palette_file(colours));
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override
    {
        host_shutdown();
        // The vectors die with the fixture, so the globals are cleared to avoid leaving dangling
        // pointers for the next test.
        g_PackBuf = g_PicBuf = nullptr;
    }

    // Colour i of the test palette as the DAC holds it.
    uint8_t dac_component(int i, int k) const
    {
        const Rgb8& c = colours[i];
        // The palette is made of 8-bit components and the DAC holds 6 bits, so 255 becomes 63.
        return static_cast<uint8_t>((k == 0 ? c.r : k == 1 ? c.g : c.b) / 4);
    }

    TempDir game;
    std::vector<uint8_t> pixels;
    Palette64 colours{};

private:
    std::vector<uint8_t> pack_, pic_;
};

}  // namespace

TEST_F(Pictures, PaxLandsOnItsPageWithItsPalette)
{
    df::picture_palette_mode = 1;
    // The result is the number of palette bytes, 64 colours of 3; it is 0 when the palette mode is
    // 0 and no palette is read.
    EXPECT_EQ(Pic_LoadPax("title.pax", 1, 1), 192);

    // Page 1 is lines 240..479; the picture fills lines 260..459, columns 0..319,
    // and the rest of the page is cleared.
    for (uint32_t i = 0; i < VRAM_SIZE; ++i) {
        const uint32_t line = i / VGA_LINE_PIXELS, x = i % VGA_LINE_PIXELS;
        // The order of the next cases matters: untouched memory first, then the cleared page over
        // it, then the picture over the page.
        uint8_t want = k_canary;
        if (line >= 240 && line < 480) want = 0;
        if (line >= 260 && line < 460 && x < 320) want = pixels[(line - 260) * 320 + x];
        ASSERT_EQ(vram[i], want) << "line " << line << " x " << x;
    }
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(uint8_t(df::palette[i * 3 + k]), dac_component(i, k)) << i;
            EXPECT_EQ(dac[i * 3 + k], dac_component(i, k)) << i;
        }
    // Entry 64 is the first one past the picture's colours, and it must keep its fill in both
    // places.
    EXPECT_EQ(uint8_t(df::palette[64 * 3]), 9);
    EXPECT_EQ(dac[64 * 3], 7);
}

TEST_F(Pictures, WithoutUploadTheColoursStayBlackUntilTheGameUploads)
{
    df::picture_palette_mode = 1;
    EXPECT_EQ(Pic_LoadPax("TITLE.PAX", 0, 0), 192);
    // Without the upload flag the 64 DAC entries are blacked out rather than left alone, while the
    // real colours wait in the game's palette for a later upload.
    for (int i = 0; i < 64 * 3; ++i) EXPECT_EQ(dac[i], 0) << i;
    EXPECT_EQ(dac[64 * 3], 7);
    EXPECT_EQ(uint8_t(df::palette[5 * 3]), dac_component(5, 0));
    EXPECT_EQ(vram[20 * VGA_LINE_PIXELS], pixels[0]);
}

TEST_F(Pictures, PaletteModeZeroDrawsOverThePageAndOpensNoPalette)
{
    game.write("GFX/PLAIN.PAX", pax_file(pixels));  // no PLAIN.PAL beside it
    df::picture_palette_mode = 0;
    EXPECT_EQ(Pic_LoadPax("plain.pax", 0, 1), 0);
    EXPECT_EQ(vram[0], k_canary);                          // the page is not cleared
    EXPECT_EQ(vram[20 * VGA_LINE_PIXELS + 320], k_canary);  // right of the picture
    EXPECT_EQ(vram[219 * VGA_LINE_PIXELS + 319], pixels[199 * 320 + 319]);
    EXPECT_EQ(dac[0], 7);
    EXPECT_EQ(uint8_t(df::palette[0]), 9);
}

TEST_F(Pictures, PagesBeyondMemoryAreClippedNotOverrun)
{
    df::picture_palette_mode = 1;
    // Page 2 starts at line 480 and only 202 of its lines exist; page 255 lies wholly outside.
    EXPECT_EQ(Pic_LoadPax("title.pax", 2, 0), 192);
    // The byte just before the page checks that clipping and clearing do not reach back into page
    // 1.
    EXPECT_EQ(vram[480 * VGA_LINE_PIXELS - 1], k_canary);
    EXPECT_EQ(vram[480 * VGA_LINE_PIXELS], 0);
    EXPECT_EQ(vram[500 * VGA_LINE_PIXELS + 5], pixels[5]);
    EXPECT_EQ(vram[VRAM_SIZE - 1], pixels[(682 - 500) * 320 + 255]);  // line 682, x 255: the last byte
    std::memset(vram, k_canary, sizeof vram);
    EXPECT_EQ(Pic_LoadPax("title.pax", 255 + 256 * 3, 0), 192);  // the page is taken as a byte
    for (uint32_t i = 0; i < VRAM_SIZE; ++i) ASSERT_EQ(vram[i], k_canary);
}

TEST_F(Pictures, MissingOrOversizedFilesStop)
{
    df::picture_palette_mode = 1;
    game.write("GFX/NOPAL.PAX", pax_file(pixels));
    // These two sizes sit on either side of the limit: 82000 bytes are still accepted and one more
    // stops the game.
    game.write("GFX/HUGE.PAX", pax_file(std::vector<uint8_t>(82001, 3)));
    game.write("GFX/FULL.PAX", pax_file(std::vector<uint8_t>(82000, 3)));
    game.write("GFX/FULL.PAL", palette_file(colours));

    // The loader ends the program on these errors, so each call runs under capture_exit, which
    // hands back the exit status and the error text and lets the test go on.
    ExitResult r = capture_exit([] { Pic_LoadPax("gone.pax", 0, 1); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx/gone.pax not found\n");
    // Here the picture exists and only its palette is missing; the message shows that the
    // palette's name is the picture's name with the extension replaced.
    r = capture_exit([] { Pic_LoadPax("nopal.pax", 0, 1); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx/nopal.pal not found\n");
    r = capture_exit([] { Pic_LoadPax("huge.pax", 0, 1); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "gfx/huge.pax: picture larger than g_PicBuf (the original would overwrite memory)\n");
    EXPECT_EQ(Pic_LoadPax("full.pax", 0, 1), 192);
}

// Unlike the full-screen pictures, the panel loader is run without load buffers being set up here,
// but it takes its folder, extension and messages from text fields that the fixture must fill.
class HudPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected error texts further down are joined from these strings, so changing one
        // here changes what those tests must compare with.
        df::read_mode_text.set("rb");
        df::not_found_text.set(" not found");
        df::hud_panel_folder.set("gfx\\");
        df::hud_panel_palette_ext.set(".PAL");
        df::hud_palette_missing_text.set(" (no palette)");
        df::hud_panel_alloc_text.set("No memory for ");
        std::memset(vram, k_canary, sizeof vram);
        std::memset(dac, 7, sizeof dac);
        // The display starts without a split, so the split found after a load was set by the
        // loader.
        crtc = {0, 2, VGA_SPLIT_NONE};
        // A panel is 66 lines of 320 pixels, 21120 bytes in all.
        panel = picture_like(66, 4);
        colours = test_palette(8);
        game.write("GFX/COCKPIT.PAX", pax_file(panel));
        game.write("GFX/COCKPIT.PAL", palette_file(colours));
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override { host_shutdown(); }

    TempDir game;
    std::vector<uint8_t> panel;
    Palette64 colours{};
};

TEST_F(HudPanel, PanelFillsMemoryFromAddressZeroAndSetsTheSplit)
{
    Pic_LoadHudPanel("cockpit.pax");
    for (uint32_t i = 0; i < VRAM_SIZE; ++i) {
        const uint32_t line = i / VGA_LINE_PIXELS, x = i % VGA_LINE_PIXELS;
        // Everything outside the panel must be zero, including the part of each line right of
        // column 319, so the loader clears all of video memory and not just the panel's lines.
        const uint8_t want = (line < 66 && x < 320) ? panel[line * 320 + x] : 0;
        ASSERT_EQ(vram[i], want) << "line " << line << " x " << x;
    }
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(uint8_t(df::palette[i * 3]), colours[i].r / 4);
        EXPECT_EQ(uint8_t(df::palette[i * 3 + 2]), colours[i].b / 4);
    }
    EXPECT_EQ(dac[0], 7);  // not uploaded here
    // Below the split line a VGA restarts its display at address zero, which is why the panel has
    // to be stored there.
    EXPECT_EQ(crtc.split, 175);
    EXPECT_EQ(crtc.start, 7872);

    // What the display shows below the split is the panel.
    std::vector<uint32_t> frame(HOST_FRAME_W * HOST_FRAME_H);
    // The loader left the DAC alone, so the colours must be uploaded before a composed frame can
    // show them.
    Pal_Upload(0, 64);
    compose(frame.data(), 0);
    const Rgb8 c = colours[panel[10 * 320 + 7]];
    // Spreads 6 bits over 8 by repeating the top bits at the bottom, so 63 becomes 255 rather than
    // 252, and 32 becomes 130.
    auto widen = [](uint8_t v8) { const uint32_t v = v8 / 4u; return (v << 2) | (v >> 4); };
    EXPECT_EQ(frame[(175 + 10) * HOST_FRAME_W + 7], widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b));
}

TEST_F(HudPanel, ShortPaletteFileLeavesTheRestBlack)
{
    std::vector<uint8_t> pal = palette_file(colours);
    // Thirty bytes hold ten whole colours, so entry 9 is the last one read and entries 10 to 63
    // must come out black.
    pal.resize(30);
    game.write("GFX/COCKPIT.PAL", pal);
    Pic_LoadHudPanel("cockpit.pax");
    EXPECT_EQ(uint8_t(df::palette[9 * 3 + 0]), colours[9].r / 4);
    EXPECT_EQ(uint8_t(df::palette[10 * 3 + 0]), 0);
    EXPECT_EQ(uint8_t(df::palette[63 * 3 + 2]), 0);
}

TEST_F(HudPanel, FilesThatStopTheGame)
{
    // One byte more than the 0x5280 = 21120 bytes of a full panel, the smallest size that has to
    // be refused.
    std::vector<uint8_t> big = lzw_pack(std::vector<uint8_t>(21121, 1));
    game.write("GFX/BIG.PAX", big);
    game.write("GFX/BIG.PAL", palette_file(colours));
    game.write("GFX/NOPAL.PAX", pax_file(panel));

    ExitResult r = capture_exit([] { Pic_LoadHudPanel("big.pax"); });
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.err, "gfx\\big.pax: picture larger than its 0x5280-byte buffer (the original would overwrite memory)\n");
    r = capture_exit([] { Pic_LoadHudPanel("gone.pax"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx\\gone.pax not found\n");
    r = capture_exit([] { Pic_LoadHudPanel("nopal.pax"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx\\nopal.PAL (no palette)\n");
    // A file too short for a header is an empty panel, not a crash.
    game.write("GFX/TINY.PAX", std::vector<uint8_t>{1, 2});
    // The palette is supplied so that the load cannot stop for a missing one before the short
    // picture is judged.
    game.write("GFX/TINY.PAL", palette_file(colours));
    Pic_LoadHudPanel("tiny.pax");
    // Memory was filled with the marker, so a zero here shows that the clearing still happens when
    // there is no picture to draw.
    EXPECT_EQ(vram[0], 0);
}

// The snapshot of the screen after a picture is loaded: run in a fresh process
// (the snapshot settings are read once) by the test below.
TEST(PictureSnapshotChild, LoadAndPresent)
{
    const char* dir = std::getenv("RZ_PIC_SNAPSHOT_GAME");
    // In a normal run of the whole program the variable is not set and this test skips itself;
    // only the parent test below supplies the folder.
    if (!dir) GTEST_SKIP() << "runs only as the child of PictureSnapshot";
    ASSERT_TRUE(host_init(dir, 1, false, true));
    Video_Init();
    Video_SetModeX();
    // Static storage keeps these large buffers off the stack and valid until the process ends.
    static uint8_t pack[PACK_BUF_SIZE], pic[PIC_BUF_SIZE];
    g_PackBuf = pack;
    g_PicBuf = pic;
    File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
    df::picture_palette_mode = 1;
    EXPECT_EQ(Pic_LoadPax("title.pax", 0, 1), 192);
    // The retrace wait comes after the load and before the shutdown, so that the loaded picture
    // gets shown and the parent has a snapshot to read.
    Video_WaitVSync();
    host_shutdown();
}

TEST(PictureSnapshot, ShowsThePictureAsPackedWithItsPalette)
{
    TempDir game, snaps;
    const std::vector<uint8_t> pixels = picture_like(200, 21);
    const Palette64 colours = test_palette(22);
    game.write("GFX/TITLE.PAX", pax_file(pixels));
    game.write("GFX/TITLE.PAL", palette_file(colours));
    // The program starts itself again with a filter that selects just the child test. The dummy
    // drivers let it run without a screen or sound device.
    ProcessResult child = run_process(own_program(), {"--gtest_filter=PictureSnapshotChild.*"},
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
                                       {"RZ_PIC_SNAPSHOT_GAME", game.path()}, {"RZ_SNAPSHOT_DIR", snaps.path()}});
    // A failed expectation in the child makes its exit status nonzero and so fails here, with the
    // child's output as the explanation.
    ASSERT_EQ(child.status, 0) << child.out << child.err;
    // A skipped child would also exit with 0, so the file itself is what proves that a picture was
    // shown.
    ASSERT_TRUE(file_exists(snaps / "snap0000.png"));

#ifdef _WIN32
    // No ImageMagick for a Windows program: the tests' own PNG reader.
    ProcessResult rgb;
    const RgbImage image = png_read_rgb(read_file(snaps / "snap0000.png"));
    // An image that could not be read has no pixels; turning that into a failing status lets both
    // branches share the checks below.
    rgb.status = image.pixels.empty() ? 1 : 0;
    // Each pixel is unpacked from its high byte down into red, green, blue, the same byte order
    // that the other branch gets from its converter.
    for (uint32_t p : image.pixels)
        for (int shift : {16, 8, 0}) rgb.out += static_cast<char>(p >> shift);
#else
    // ImageMagick turns the PNG back into raw RGB.
    ProcessResult rgb = run_process("/usr/bin/env", {"convert", snaps / "snap0000.png", "-depth", "8", "rgb:-"});
#endif
    ASSERT_EQ(rgb.status, 0) << rgb.err;
    ASSERT_EQ(rgb.out.size(), size_t(HOST_FRAME_W * HOST_FRAME_H * 3));
    auto widen = [](uint8_t v8) { const unsigned v = v8 / 4u; return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    for (int y = 0; y < HOST_FRAME_H; ++y)
        for (int x = 0; x < HOST_FRAME_W; ++x) {
            // 200 picture lines from line 20; the cleared lines show colour 0.
            const int colour = (y >= 20 && y < 220) ? pixels[(y - 20) * 320 + x] : 0;
            const Rgb8 c = colours[colour];
            const size_t at = (size_t(y) * HOST_FRAME_W + x) * 3;
            // The output is held in chars, which may be signed, so the cast is needed for values
            // above 127 to compare correctly.
            ASSERT_EQ(uint8_t(rgb.out[at]), widen(c.r)) << x << "," << y;
            ASSERT_EQ(uint8_t(rgb.out[at + 1]), widen(c.g)) << x << "," << y;
            ASSERT_EQ(uint8_t(rgb.out[at + 2]), widen(c.b)) << x << "," << y;
        }
}
