// SPDX-License-Identifier: GPL-2.0-or-later
// Palette effects: fades step by step as the retraces show them, the lightning
// flash and colour cycle of the page flip, and the night palette.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "dseg_fields.h"
#include "host.h"
#include "video.h"

namespace {

using Dac = std::array<uint8_t, 768>;
// Each entry is a full copy of the DAC, so index b holds what fade step b put on show, and the
// size is the number of presents since the last clear.
std::vector<Dac> g_shown;  // the DAC at each present
bool record(uint32_t*, int64_t)
{
    // A copy is needed because the next step overwrites the DAC in place.
    Dac d;
    std::memcpy(d.data(), dac, d.size());
    g_shown.push_back(d);
    return false;
}

class Palette : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The remainder keeps every component in the DAC's range of 0 to 63, and the extra j / 3
        // shifts the pattern from entry to entry; byte 3 gets 21 + 1 = 22.
        for (int j = 0; j < 768; ++j) df::palette[j] = static_cast<uint8_t>((j * 7 + j / 3) % 64);
        // A uniform 0x2A marks the DAC, so an entry that a call left alone can be recognised
        // afterwards.
        std::memset(dac, 0x2A, sizeof dac);
        // A fade that repeats the last type does nothing, so the stored type must start as none of
        // the types 0 to 3 used here, or a test's first fade could be skipped.
        df::last_fade_type = -1;
        df::fade_target_colour = 0;
        g_shown.clear();
        host_set_frame_source(record);
    }
    void TearDown() override { host_set_frame_source(nullptr); }
    static uint8_t pal(int j) { return df::palette[j]; }
};

TEST_F(Palette, FadeOutStepsOncePerRetraceAndStopsShortOfBlack)
{
    // The fade must work on the DAC only; this copy proves at the end that the game's palette kept
    // its colours.
    const std::vector<uint8_t> before(df::palette.ptr(), df::palette.ptr() + 768);
    Pal_Fade(0, 256, 0, 32);
    ASSERT_EQ(g_shown.size(), 32u);
    // Step b shows (32 - b) / 32 of each component. Step 0 is still full colour, and step 31
    // leaves 63 * 1 / 32 = 1, which is why the fade ends just short of black.
    for (int b : {0, 1, 16, 31})
        for (int j = 0; j < 768; ++j)
            ASSERT_EQ(g_shown[b][j], before[j] * (32 - b) / 32) << "step " << b << " byte " << j;
    EXPECT_EQ(std::memcmp(dac, g_shown[31].data(), 768), 0) << "the DAC keeps the last step";
    EXPECT_EQ(std::vector<uint8_t>(df::palette.ptr(), df::palette.ptr() + 768), before);

    // The same fade again does nothing at all.
    Pal_Fade(0, 256, 0, 32);
    EXPECT_EQ(g_shown.size(), 32u);
}

TEST_F(Palette, FadeInOfOneGroupEndsAtFullColour)
{
    // The range is half open: entries 64 to 127 change, while 63 and 128 keep their marker.
    Pal_Fade(64, 128, 1, 16);
    ASSERT_EQ(g_shown.size(), 16u);
    // The last step shown is only 15/16 of the colour, 59 for a component of 63. The comparison of
    // the DAC below shows that the full colour is written after that last present.
    for (int b : {0, 5, 15})
        for (int j = 64 * 3; j < 128 * 3; ++j) ASSERT_EQ(g_shown[b][j], pal(j) * b / 16) << b << " " << j;
    EXPECT_EQ(g_shown[3][63 * 3 + 2], 0x2A) << "entries outside the group untouched";
    EXPECT_EQ(g_shown[3][128 * 3], 0x2A);
    EXPECT_EQ(std::memcmp(dac + 64 * 3, df::palette.ptr() + 64 * 3, 64 * 3), 0);
    EXPECT_EQ(dac[0], 0x2A);
}

TEST_F(Palette, HalfFadesGoHalfWayAndBack)
{
    Pal_Fade(0, 256, 2, 16);
    ASSERT_EQ(g_shown.size(), 16u);
    for (int j = 0; j < 768; ++j) {
        ASSERT_EQ(g_shown[0][j], pal(j));
        // Type 2 takes half as much per step, so step b shows (32 - b) / 32 and the sixteenth step
        // stops at 17/32, for example 63 to 33.
        ASSERT_EQ(g_shown[15][j], pal(j) * 17 / 32);
    }
    Pal_Fade(0, 256, 3, 16);
    ASSERT_EQ(g_shown.size(), 32u);
    for (int j = 0; j < 768; ++j) {
        // Type 3 starts from exactly half, not from the 17/32 left by the fade before it. It
        // climbs to 31/32, and the full colour follows after the last present: 63 goes 31, then
        // 61, then 63.
        ASSERT_EQ(g_shown[16][j], pal(j) / 2);
        ASSERT_EQ(g_shown[31][j], pal(j) * 31 / 32);
        ASSERT_EQ(dac[j], pal(j));
    }
    // No steps at all: a half fade with n = 0 only records its type.
    Pal_Fade(0, 256, 2, 0);
    EXPECT_EQ(g_shown.size(), 32u);
    EXPECT_EQ(df::last_fade_type, 2);
}

TEST_F(Palette, FadeTowardATargetColourAndAnEmptyRangeOnlyWaits)
{
    df::fade_target_colour = 5;
    Pal_Fade(0, 256, 0, 32);
    for (int j = 0; j < 768; ++j) {
        // The remainder of j picks the matching red, green or blue of entry 5. One step before the
        // end at most 63 / 32 of the distance is left, so a tolerance of 2 covers it with
        // rounding.
        const int w = pal(5 * 3 + j % 3);
        EXPECT_NEAR(g_shown[31][j], w, 2) << j;
    }
    std::memset(dac, 0x2A, sizeof dac);
    g_shown.clear();
    // With no entries to change the call still takes its 32 retraces, so it serves as a plain
    // delay.
    Pal_Fade(0, 0, 1, 32);
    EXPECT_EQ(g_shown.size(), 32u);
    for (const Dac& d : g_shown) EXPECT_EQ(d[100], 0x2A);
}

TEST_F(Palette, LightningFlashRunsWithThePageFlip)
{
    df::storm = 1;
    df::parallax_detail = 1;
    df::extra_retrace_waits = 0;
    // The three components cover a middling value, the lowest value and one already at full, which
    // must not move during the flash.
    for (int k = 0; k < 48; ++k) df::sky_base_colours[k] = static_cast<uint8_t>(k % 3 == 0 ? 10 : k % 3 == 1 ? 0 : 63);
    df::palette_cycle_step = 1;
    // After the arming flip: 50, 75, 100, 75, 50 and 25 per cent of the way to
    // white, then the base colours.
    const int want_10[8] = {-1, 36, 49, 63, 49, 36, 23, 10};
    const int want_0[8] = {-1, 31, 47, 63, 47, 31, 15, 0};
    for (int flip = 0; flip < 8; ++flip) {
        // The marker is put back before every flip, so a match below proves that this very flip
        // wrote the DAC. The three bytes sample the first, fourth and last of the sixteen sky
        // entries.
        dac[192 * 3] = dac[195 * 3 + 1] = dac[207 * 3 + 2] = 0x2A;
        Video_FlipPage();
        if (flip == 0) {
            EXPECT_EQ(df::palette_cycle_step, 101);
            EXPECT_EQ(dac[192 * 3], 0x2A);
            continue;
        }
        EXPECT_EQ(dac[192 * 3], want_10[flip]) << flip;
        EXPECT_EQ(dac[195 * 3 + 1], want_0[flip]) << flip;
        EXPECT_EQ(dac[207 * 3 + 2], 63) << flip;
        EXPECT_EQ(df::palette[192 * 3], want_10[flip]) << flip;
    }
    EXPECT_EQ(df::palette_cycle_step, 0);
    // No storm: nothing moves.
    df::storm = 0;
    df::palette_cycle_step = 5;
    Pal_CycleEffects();
    EXPECT_EQ(df::palette_cycle_step, 5);
    df::palette_cycle_step = 0;
}

TEST_F(Palette, ColourCycleOfEntry64EndsOnBlack)
{
    df::storm = 1;
    df::parallax_detail = 0;
    // Each word holds one colour with four bits per component, and a component is scaled by 4 for
    // the DAC: 0xF84 gives 60, 32 and 16. From step 0 the first call shows word 1.
    df::flash_colour_cycle[1] = 0x0F0;
    df::flash_colour_cycle[2] = 0xF84;
    df::flash_colour_cycle[3] = 0;
    df::palette_cycle_step = 0;
    Pal_CycleEffects();
    EXPECT_EQ(dac[64 * 3], 0);
    EXPECT_EQ(dac[64 * 3 + 1], 60);
    EXPECT_EQ(dac[64 * 3 + 2], 0);
    Pal_CycleEffects();
    EXPECT_EQ(df::palette[64 * 3], 60);
    EXPECT_EQ(df::palette[64 * 3 + 1], 32);
    EXPECT_EQ(df::palette[64 * 3 + 2], 16);
    EXPECT_EQ(df::palette_cycle_step, 2);
    Pal_CycleEffects();
    // The zero word is itself shown as black, and it also ends the cycle by setting the step back
    // to 0.
    EXPECT_EQ(dac[64 * 3] | dac[64 * 3 + 1] | dac[64 * 3 + 2], 0);
    EXPECT_EQ(df::palette_cycle_step, 0);
    df::storm = 0;
}

TEST_F(Palette, NightPaletteTablesAndShades)
{
    df::palette[1 * 3] = 63;
    df::palette[1 * 3 + 1] = 1;
    df::palette[1 * 3 + 2] = 2;
    // Taken before the call, because saving the night palette also changes entries of the live
    // one, such as 254.
    const std::vector<uint8_t> day(df::palette.ptr(), df::palette.ptr() + 768);
    Pal_SaveNight();
    EXPECT_EQ(std::memcmp(df::saved_palette.ptr(), day.data(), 768), 0);
    EXPECT_EQ(dac[254 * 3], 48);
    EXPECT_EQ(df::palette[254 * 3 + 1], 0);
    EXPECT_EQ(df::fog_level_applied, -2);
    // The components are added as 256, 16 and 1 without masking, so a red above 15 spills past the
    // low twelve bits: 63, 1, 2 gives 0x3F12.
    EXPECT_EQ(df::palette_low12[1], (63u * 256 + 1 * 16 + 2) & 0xFFFF);
    // The lightest row (n = 14) and the darkest (n = 0) of the grey ramps.
    const int row0[16] = {4, 5, 5, 6, 7, 7, 8, 9, 10, 10, 11, 12, 12, 13, 14, 15};
    const int row14[16] = {10, 10, 10, 11, 11, 11, 11, 13, 12, 12, 12, 13, 13, 13, 14, 14};
    for (int k = 0; k < 16; ++k) {
        // Multiplying by 0x111 repeats one level in all three four-bit components, so 10 becomes
        // 0xAAA.
        EXPECT_EQ(df::night_grey_ramps[k], uint32_t(row0[k]) * 0x111) << k;
        EXPECT_EQ(df::night_grey_ramps[14 * 16 + k], uint32_t(row14[k]) * 0x111) << k;
    }
    for (int i = 0; i < 240; ++i) EXPECT_LE(df::night_grey_ramps[i] / 0x111, 15u);

    // Shade 0 high up: the saved colours come back.
    std::memset(df::palette.ptr(), 0, 768);
    // With both palettes zeroed, any colour found below can only have come from the saved copy.
    std::memset(dac, 0, sizeof dac);
    df::fog_level = 0;
    df::camera_y = -200;
    Pal_NightAltitude();
    EXPECT_EQ(df::fog_level_applied, 0);
    for (int base : {64, 128, 192})
        for (int j = base * 3; j < (base + 16) * 3; ++j) {
            ASSERT_EQ(df::palette[j], day[j]) << j;
            ASSERT_EQ(dac[j], day[j]) << j;
        }
    // Thick fog and the lowest view: toward white.
    df::fog_level = 15;
    df::camera_y = 870;
    // Known saved values make the shift toward white easy to follow: 0 in the first group becomes
    // 63 * 15 / 21 = 45, while the third group goes all the way to 63.
    df::saved_palette[64 * 3] = 0;
    df::saved_palette[128 * 3 + 1] = 20;
    df::saved_palette[192 * 3 + 2] = 0;
    Pal_NightAltitude();
    EXPECT_EQ(dac[64 * 3], 45);
    EXPECT_EQ(dac[128 * 3 + 1], 50);   // (63 - 20) * 15 / 21 + 20 = 50.7
    EXPECT_EQ(dac[192 * 3 + 2], 63);
    EXPECT_EQ(dac[80 * 3], 0) << "only 16 entries of each group";

    Pal_Restore();
    EXPECT_EQ(df::palette[64 * 3], 0);
    // Entry 100 lies outside the sixteen entries that the altitude shading touches, so only the
    // restore can have brought it back from zero.
    EXPECT_EQ(df::palette[100 * 3 + 1], day[100 * 3 + 1]);
}

}  // namespace
