// SPDX-License-Identifier: GPL-2.0-or-later
#include "intro_files.h"

#include "game_folder.h"

namespace {

// Fills an intro folder with data made by simple formulas, so that a test can work out what the
// screen should show. The constructor puts texts, palettes, sample lengths and captions into the
// executable image and keeps the raw data in vectors; write_intro_game then writes out both. The
// image takes its own copies, so a palette or sample length changed after construction does not
// reach it without another set call.
struct NamedFile {
    uint32_t offset;   // of its name in the image
    const char* name;
    uint32_t size;
};

// Names short enough for their image slots.
const NamedFile k_files[] = {
    {37, "SPR.RAW", 221984},  {47, "FONT1.BIN", 3200},  {59, "FONT2.BIN", 2512}, {71, "SMALL.FNT", 3216},
    {84, "TILES.TIL", 98304}, {94, "CHAR1.BIN", 13304}, {104, "STARS.DT", 4860},
};
// Indexed by the number in the ZOOM name, not by load order.
const uint32_t k_frame_sizes[8] = {6720, 12800, 27520, 48320, 57600, 64960, 69440, 76800};

std::string frame_name(int i) { return "ZOOM" + std::to_string(i) + ".PIC"; }

void put_i32(std::vector<uint8_t>& v, size_t at, int32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(uint32_t(x) >> (8 * i));
}

}  // namespace

IntroFiles::IntroFiles()
{
    exe.set_text(17, "Not enough memory for the intro\r\n");
    for (const NamedFile& f : k_files) exe.set_text(f.offset, f.name);
    // A slot is 11 bytes; "ZOOM0.PIC" with its terminator takes 10.
    for (int i = 0; i < 8; ++i) exe.set_text(113 + 11 * i, frame_name(i));
    exe.set_text(608, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!");

    palette_low.resize(96);
    // The two palette parts have different scales: target_palette multiplies these values by 4 and
    // divides the high ones by 4, so that both end within 0 to 63.
    for (int i = 0; i < 96; ++i) palette_low[i] = uint8_t(i % 16);
    palette_high.resize(480);
    for (int i = 0; i < 480; ++i) palette_high[i] = uint8_t((i * 4 + 1) % 256);
    exe.set_bytes(876, palette_low);
    exe.set_bytes(972, palette_high);

    sample_lengths = {300, 200, 250, 120, 180, 90, 600};
    for (int k = 0; k < 7; ++k) {
        exe.set_u32(1805 + 4 * k, uint32_t(sample_lengths[k]));
    }
    samples.resize(259076);
    // The i / 256 term makes each 256-byte block differ from the one before.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t((i * 7 + i / 256) & 0xFF);

    // Captions: texts after the image's tables, one line and two lines.
    uint32_t at = 2000;
    // The pointers end at 1881 and the number pairs at 1973, so texts from 2000 on overwrite
    // neither table. Odd captions carry a backslash between their two lines.
    for (int c = 0; c < 11; ++c) {
        const std::string text = c % 2 ? "WING " + std::to_string(c) + "\\LINE TWO" : "CAPTION " + std::to_string(c);
        exe.set_text(at, text);
        exe.add_pointer(1837 + 4 * c, at);
        exe.set_u32(1885 + 8 * c, 100);
        exe.set_u32(1885 + 8 * c + 4, 90);
        at += uint32_t(text.size() + 1);
    }

    // 96 transparent sprites of 16 x 2 pixels.
    for (int n = 0; n < 96; ++n) {
        sprite_w16[n] = 1;
        sprite_h[n] = 2;
        sprite_colour[n] = 0;
    }

    font.assign(5712, 0);
    tiles.resize(98304);
    // A tile is four planes of 64 bytes, each with 16 rows of 4. Pixel x is in plane x % 4 at byte
    // x / 4 of its row: x = 6, y = 1 lies at 2 * 64 + 4 + 1 = 133.
    for (int t = 0; t < 384; ++t)
        for (int p = 0; p < 4; ++p)
            for (int y = 0; y < 16; ++y)
                for (int i = 0; i < 4; ++i) tiles[size_t(t) * 256 + p * 64 + y * 4 + i] = tile_pixel(t, p + 4 * i, y);

    // Stars far right of the screen: they take 600 frames to come into view.
    stars.resize(4860);
    for (int s = 0; s < 405; ++s) {
        put_i32(stars, size_t(s) * 12, 1000);
        put_i32(stars, size_t(s) * 12 + 4, s % 40);
        put_i32(stars, size_t(s) * 12 + 8, 33);
    }
}

// Records follow each other without gaps, and a size of width * 16 * height includes the 4-byte
// big-endian header: a default sprite takes 32 bytes. All 96 together must fit the bank.
std::vector<uint8_t> IntroFiles::sprite_bank() const
{
    std::vector<uint8_t> bank(221984, 0);
    size_t at = 0;
    for (int n = 0; n < 96; ++n) {
        const size_t bytes = size_t(sprite_w16[n]) * 16 * size_t(sprite_h[n]);
        for (size_t i = 4; i < bytes; ++i) bank[at + i] = sprite_colour[n];
        bank[at] = uint8_t(sprite_w16[n] >> 8);
        bank[at + 1] = uint8_t(sprite_w16[n]);
        bank[at + 2] = uint8_t(sprite_h[n] >> 8);
        bank[at + 3] = uint8_t(sprite_h[n]);
        at += bytes;
    }
    return bank;
}

std::vector<uint8_t> IntroFiles::target_palette() const
{
    std::vector<uint8_t> pal(768, 0);
    for (int i = 0; i < 96; ++i) pal[i] = uint8_t(palette_low[i] * 4);
    for (int i = 0; i < 480; ++i) pal[96 + i] = uint8_t(palette_high[i] / 4);
    return pal;
}

std::vector<std::string> intro_file_names()
{
    std::vector<std::string> names{"INTRO.SAM"};
    for (const NamedFile& f : k_files) names.push_back(f.name);
    // ZOOM6 is loaded ahead of the others.
    for (int i : {6, 0, 1, 2, 3, 4, 5, 7}) names.push_back(frame_name(i));
    return names;
}

void write_intro_game(const TempDir& game, const IntroFiles& intro, const std::string& skip)
{
    write_intro_exe(game, intro.exe);
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        if (name != skip) game.write("INTRO/" + name, bytes);
    };
    put("INTRO.SAM", intro.samples);
    put(k_files[0].name, intro.sprite_bank());
    // The font vector holds both files end to end, split at byte 3200.
    put(k_files[1].name, std::vector<uint8_t>(intro.font.begin(), intro.font.begin() + 3200));
    put(k_files[2].name, std::vector<uint8_t>(intro.font.begin() + 3200, intro.font.end()));
    put(k_files[3].name, std::vector<uint8_t>(3216, 5));
    put(k_files[4].name, intro.tiles);
    put(k_files[5].name, std::vector<uint8_t>(13304, 6));
    put(k_files[6].name, intro.stars);
    for (int i = 0; i < 8; ++i) put(frame_name(i), std::vector<uint8_t>(k_frame_sizes[i], 0));
}
