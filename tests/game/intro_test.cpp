// SPDX-License-Identifier: GPL-2.0-or-later
// The intro: its mixer, keyboard handler and random generator in process, and
// whole headless runs on the synthetic intro files: the scrolling background
// on the screen, the keys that end it, the game going on into the menu, and
// the stops on missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flow_files.h"
#include "intro.h"
#include "intro_files.h"
#include "menu_game.h"
#include "png_reader.h"
#include "png_writer.h"
#include "process.h"
#include "temp_dir.h"
#include "video.h"

namespace {

const std::string k_closing =
    "Thank you for playing.\nSynthetic game folder of the rzport tests.\nLine three.\nLine four.\nGoodbye.\n";

EnvList scripted(const std::string& keys, const std::string& snaps = "")
{
    EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_KEYS", keys}, {"RZ_QUIT_AFTER", "60"}};
    if (!snaps.empty()) {
        env.push_back({"RZ_SNAPSHOT_DIR", snaps});
        env.push_back({"RZ_SNAPSHOT_MS", "1"});
    }
    return env;
}

// The background after `frames` passes of the frame loop: the view scrolls
// one pixel every third frame, and each 16 pixels the tile map turns one
// column left. Returns the frame as the snapshot PNG shows it.
std::vector<uint8_t> expected_background(const IntroFiles& intro, int frames)
{
    int scroll = 0, counter = 0, turns = 0;
    for (int f = 0; f < frames; ++f)
        if (++counter == 3) {
            counter = 0;
            if (scroll == 15) {
                scroll = 0;
                ++turns;
            } else {
                ++scroll;
            }
        }
    std::memset(vram, 0, VRAM_SIZE);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 384; ++x) {
            const int row = y / 16, col = x / 16;
            const int tile = row * 24 + (col + turns) % 24;
            vram[size_t(y) * VGA_LINE_PIXELS + x] = IntroFiles::tile_pixel(tile, x % 16, y % 16);
        }
    const std::vector<uint8_t> pal = intro.target_palette();
    std::memcpy(dac, pal.data(), 768);
    crtc = {uint16_t(scroll / 4), uint8_t(scroll % 4), VGA_SPLIT_NONE};
    std::vector<uint32_t> frame(320 * 240);
    compose(frame.data(), 0);
    return png_encode_xrgb(frame.data(), 320, 240, 320 * 4);
}

// How many of the run's snapshots show the background after any of the
// frame counts first..last.
int background_snapshots(const TempDir& snaps, const IntroFiles& intro, int first, int last)
{
    std::vector<std::vector<uint8_t>> want;
    for (int f = first; f <= last; ++f) want.push_back(expected_background(intro, f));
    int matches = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = snaps / snapshot_name(i);
        if (!file_exists(name)) break;
        const std::vector<uint8_t> got = read_file(name);
        for (const auto& w : want)
            if (got == w) {
                ++matches;
                break;
            }
    }
    return matches;
}

// The screen colour of palette colour c while the intro runs.
uint32_t screen_colour(const IntroFiles& intro, uint8_t c)
{
    std::memset(vram, c, VRAM_SIZE);
    const std::vector<uint8_t> pal = intro.target_palette();
    std::memcpy(dac, pal.data(), 768);
    crtc = {0, 0, VGA_SPLIT_NONE};
    std::vector<uint32_t> frame(320 * 240);
    compose(frame.data(), 0);
    return frame[0];
}


}  // namespace

TEST(IntroMixer, ChannelsAddTheirShiftedSamplesModulo256AndEndOrLoop)
{
    const uint8_t a[] = {0x80, 0xFF, 0x10, 0x40};
    const uint8_t b[] = {0xF0, 0x20};
    std::vector<uint8_t> out(6);

    I_Mixer_Set(1, IntroChannel{}, false);
    I_Mixer_Render(out.data(), 6);
    EXPECT_EQ(out, std::vector<uint8_t>(6, 128));  // mixer off: silence

    // Channel 0 alone: ((s << 4) >> 8) - 128, step 1, looping over 4 bytes.
    I_Mixer_Set(0, IntroChannel{a, 4, 0, 1, 4, 1}, true);
    I_Mixer_Render(out.data(), 6);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x88, 0x8F, 0x81, 0x84, 0x88, 0x8F}));

    // Channel 1 added on top with shift 6, step 1, played once: channel 0
    // carries on from where it was.
    I_Mixer_Set(1, IntroChannel{b, 2, 0, 0, 6, 1}, true);
    out.resize(4);
    I_Mixer_Render(out.data(), 4);
    EXPECT_EQ(out, (std::vector<uint8_t>{uint8_t(0x81 + 0x3C), uint8_t(0x84 + 0x08), 0x88, 0x8F}));

    // A step of 3 on a 4-byte sample plays bytes 0 and 3, then restarts.
    I_Mixer_Set(1, IntroChannel{}, true);
    I_Mixer_Set(0, IntroChannel{a, 4, 0, 1, 8, 3}, true);
    out.resize(3);
    I_Mixer_Render(out.data(), 3);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0xC0, 0x00}));
    I_Mixer_Set(0, IntroChannel{}, false);
}

TEST(IntroKeysAndRandom, ReleaseSetsTheFlagPressClearsItAndTheGeneratorRepeats)
{
    I_Kbd_ISR(0x81);
    EXPECT_EQ(ifd::intro_key_released[1], 1);
    I_Kbd_ISR(0x01);
    EXPECT_EQ(ifd::intro_key_released[1], 0);
    I_Kbd_ISR(0xA0);
    EXPECT_EQ(ifd::intro_key_released[0x20], 1);

    s_RandSeed = 1;
    EXPECT_EQ(I_Rand(), 16838);
    EXPECT_EQ(I_Rand(), 5758);
    EXPECT_EQ(I_Rand(), 10113);
}

TEST(IntroRun, ScrollsTheBackgroundEndsOnEscReleaseAndGoesOnIntoTheMenu)
{
    TempDir game, snaps;
    const IntroFiles intro;
    write_menu_game(game);
    write_intro_game(game, intro);
    // Esc released at 2.0 s ends the intro; the menu then quits (down, right, Enter).
    const ProcessResult r = run_rzport({"--game-dir", game.path()},
                                       scripted("2.0:01,4.0:E050,4.5:E04D,5.0:1C", snaps.path()), 120);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, k_closing);
    // The frame loop starts after the 25-retrace fade-in: at 1.0 s it has run
    // about 35 frames, and after a column turn (48 frames) about 90.
    EXPECT_GE(background_snapshots(snaps, intro, 30, 40), 3);
    EXPECT_GE(background_snapshots(snaps, intro, 85, 95), 3);
    EXPECT_EQ(background_snapshots(snaps, intro, 120, 140), 0);  // it did end at 2 s
}

TEST(IntroRun, HoldingEscArrowsAndEnterDoNotEndItReleasingDDoes)
{
    TempDir game, snaps;
    const IntroFiles intro;
    write_menu_game(game);
    write_intro_game(game, intro);
    const ProcessResult r = run_rzport(
        {"--game-dir", game.path()},
        scripted("1.0:01p,1.2:E048,1.4:E050,1.6:E04D,1.8:E04B,2.0:1C,3.0:20,5.0:E050,5.5:E04D,6.0:1C", snaps.path()),
        120);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, k_closing);
    EXPECT_GE(background_snapshots(snaps, intro, 140, 150), 3);  // still running at 2.9 s
    EXPECT_EQ(background_snapshots(snaps, intro, 170, 200), 0);
}

TEST(IntroRun, AfterTheFirstCycleTheTitleStaysInTheMiddleOfTheScreen)
{
    TempDir game, snaps;
    IntroFiles intro;
    intro.sprite_w16[65] = 8;  // the title: 128 x 40 pixels of colour 3
    intro.sprite_h[65] = 40;
    intro.sprite_colour[65] = 0x23;  // masked to colour 3 at load
    write_menu_game(game);
    write_intro_game(game, intro);
    EnvList env = scripted("24.0:01,26.0:E050,26.5:E04D,27.0:1C", snaps.path());
    env.back().second = "1000";
    const ProcessResult r = run_rzport({"--game-dir", game.path()}, env, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, k_closing);

    const uint32_t title = screen_colour(intro, 3);
    auto title_shown = [&](int second) {
        const RgbImage img = read_snapshot(snaps, second);
        if (img.pixels.empty()) return false;
        // Centred, 12 lines above the middle; the first four pixels of its
        // first row were the bank's header and are clear.
        for (int y = 88; y < 128; ++y)
            for (int x = 96; x < 224; ++x)
                if ((img.at(x, y) == title) != (y > 88 || x >= 100)) return false;
        return img.at(95, 100) != title && img.at(224, 100) != title && img.at(150, 128) != title;
    };
    EXPECT_FALSE(title_shown(5));
    EXPECT_FALSE(title_shown(12));
    EXPECT_TRUE(title_shown(21));
    EXPECT_TRUE(title_shown(23));
}

TEST(IntroRun, ACaptionShowsForAHundredFramesCentredOnLine100ThenPauses)
{
    TempDir game, snaps;
    IntroFiles intro;
    intro.font.assign(5712, 7);
    write_menu_game(game);
    write_intro_game(game, intro);
    EnvList env = scripted("3.0:01,5.0:E050,5.5:E04D,6.0:1C", snaps.path());
    env.back().second = "100";
    const ProcessResult r = run_rzport({"--game-dir", game.path()}, env, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    const uint32_t glyph = screen_colour(intro, 7);
    // "CAPTION 0", 100 pixels wide: from x 110, glyphs 16 x 9 from line 100,
    // 11 pixels apart, the blank after N leaving x 187 to 197 clear.
    auto caption_shown = [&](int i) {
        const RgbImage img = read_snapshot(snaps, i);
        for (int y = 100; y < 109; ++y)
            for (int x = 110; x < 187; ++x)
                if (img.at(x, y) != glyph) return false;
        return img.at(109, 104) != glyph && img.at(150, 109) != glyph && img.at(150, 99) != glyph;
    };
    // Fade-in to 0.42 s; the caption is up for frames 1 to 100 (to 2.08 s)
    // and away for the next 42 (to 2.78 s).
    for (int i : {6, 10, 15, 19}) EXPECT_TRUE(caption_shown(i)) << i;
    for (int i : {23, 25, 26}) EXPECT_FALSE(caption_shown(i)) << i;
}

TEST(IntroRun, AMissingIntroFileStopsWithItsName)
{
    for (const std::string& name : intro_file_names()) {
        TempDir game;
        write_menu_game(game);
        write_intro_game(game, IntroFiles(), name);
        const ProcessResult r = run_rzport({"--game-dir", game.path()}, scripted("2.0:01"), 60);
        EXPECT_EQ(r.status, 1) << name;
        const std::string shown = name == "INTRO.SAM" ? "intro.sam" : name;
        EXPECT_EQ(r.err, "intro\\" + shown + " not found\n") << name;
    }
}
