// SPDX-License-Identifier: GPL-2.0-or-later
// What a newcomer sees and hears of the demo game: the folder is the same
// bytes every time, quick to write and small; its fonts cover every text it
// prints; its tiles look like what their attributes make them; and headless
// snapshots of the menu, the briefing and a flight show labels and texts in
// the font's glyphs and an aircraft that stands out from everything around
// it. A flight with sound on is heard: effects in the effect stream, music
// on the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo_game.h"
#include "demo_intro.h"
#include "demo_screens.h"
#include "demo_sprites.h"
#include "demo_world.h"
#include "flow_files.h"
#include "mission_trace.h"
#include "pixel_font.h"
#include "png_reader.h"
#include "process.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<uint8_t>> folder_files(const TempDir& dir)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir.path()).generic_string()] = read_file(e.path().string());
    return files;
}

// How the game prints a text in the small font: each glyph's rows at the
// pen, advancing by its highest ink column + 2, a space by 4. Rows of '#'
// (ink) and '.'.
std::vector<std::string> small_text_mask(const std::string& text)
{
    std::vector<std::string> rows(5);
    for (char c : text) {
        const PixelGlyph& g = pixel_glyph(PixelFace::small, c);
        int advance = 4;
        if (c != ' ') {
            int widest = 0;
            for (const std::string& r : g) widest = std::max(widest, int(r.find_last_of('#')));
            advance = widest + 2;
        }
        for (int y = 0; y < 5; ++y) {
            std::string cells(size_t(advance), '.');
            if (c != ' ')
                for (size_t x = 0; x < g[size_t(y)].size() && x < cells.size(); ++x) cells[x] = g[size_t(y)][x];
            rows[size_t(y)] += cells;
        }
    }
    return rows;
}

// The demo's canvas prints labels one blank column apart, a space 4 wide.
std::vector<std::string> label_mask(const std::string& text)
{
    std::vector<std::string> rows(5);
    for (size_t i = 0; i < text.size(); ++i) {
        const PixelGlyph& g = pixel_glyph(PixelFace::small, text[i]);
        for (int y = 0; y < 5; ++y) {
            rows[size_t(y)] += g.empty() ? std::string(4, '.') : g[size_t(y)] + (i + 1 < text.size() ? "." : "");
        }
    }
    return rows;
}

bool ink_at(const RgbImage& s, int x, int y, uint32_t ink) { return s.at(x, y) == ink; }

// True when `mask` appears in `ink` at (x, y): ink exactly where it has '#'.
bool mask_at(const RgbImage& s, const std::vector<std::string>& mask, int x, int y, uint32_t ink)
{
    for (size_t r = 0; r < mask.size(); ++r)
        for (size_t c = 0; c < mask[r].size(); ++c) {
            if (x + int(c) >= s.width || y + int(r) >= s.height) return false;
            if (ink_at(s, x + int(c), y + int(r), ink) != (mask[r][c] == '#')) return false;
        }
    return true;
}

bool find_mask(const RgbImage& s, const std::vector<std::string>& mask, int x0, int y0, int x1, int y1, uint32_t ink)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (mask_at(s, mask, x, y, ink)) return true;
    return false;
}

uint32_t rgb(const std::vector<uint8_t>& six_bit, size_t entry)
{
    auto c = [&](size_t k) { return uint32_t(six_bit[entry * 3 + k]) * 255 / 63; };
    return c(0) << 16 | c(1) << 8 | c(2);
}

// The aircraft's body colours (sprite colours 71..73) as the DAC shows them.
std::set<uint32_t> body_colours(const RgbImage& s, int cx, int cy)
{
    // Taken from the screen itself: the colours of the aircraft's hot spot
    // row, which the sprite's red fuselage crosses.
    std::set<uint32_t> found;
    for (int x = cx - 8; x <= cx + 8; ++x) found.insert(s.at(x, cy));
    return found;
}

}  // namespace

TEST(DemoFolder, TheSameBytesEveryTimeQuicklyAndSmall)
{
    TempDir a, b;
    // The processor time it takes (a busy machine does not count against it).
    const double t0 = cpu_seconds();  // not clock(): on Windows it counts wall time
    write_demo_game(a);
    const double seconds = cpu_seconds() - t0;
    write_demo_game(b);
    const auto fa = folder_files(a), fb = folder_files(b);
    EXPECT_EQ(fa, fb);
    size_t bytes = 0;
    for (const auto& [name, data] : fa) bytes += data.size();
    EXPECT_LT(bytes, 20u << 20);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(seconds, 1.0);
#else
    EXPECT_LT(seconds, 20.0);   // unoptimised or sanitised builds
#endif
    // Sound on: music and effects, with the bank and the fourteen tracks.
    EXPECT_EQ(fa.at("RZ.CFG"), rz_cfg_bytes(true, true));
    EXPECT_EQ(fa.at("MISC/JETSOUND.AAF").size(), EFFECT_BANK_BYTES);
    for (int track = 2; track <= 15; ++track) {
        const WavHeader h = read_wav_header(fa.at(music_track_name(track)));
        EXPECT_TRUE(h.valid && h.rate_hz == 44100 && h.channels == 2 && h.bits == 16 && h.data_bytes > 44100 * 4)
            << track;
    }
}

TEST(DemoFolder, TheFontsHoldEveryCharacterItsTextsUse)
{
    std::string texts;
    const MissionGame m = demo_missions();
    for (const auto* list : {&m.campaign, &m.training, &m.second_training, &m.aero})
        for (const MissionRecord& r : *list) texts += r.briefing;
    texts += m.story.text;
    for (const MenuLabel& l : demo_menu_labels()) texts += l.text;
    TempDir game;
    write_demo_game(game);
    texts += read_text(game / "DATA/COM.TXT") + read_text(game / "DATA/MSGS.TXT");
    for (char c : texts) {
        if (c == '\n' || c == ' ') continue;
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(std::strchr(DEMO_SMALL_ORDER, u), nullptr) << "'" << c << "' is not in the small font";
        EXPECT_FALSE(pixel_glyph(PixelFace::small, u).empty()) << "'" << c << "' has no small glyph";
        EXPECT_FALSE(pixel_glyph(PixelFace::big, u).empty()) << "'" << c << "' has no big glyph";
    }
}

// Each cell looks like what it is: open air (attribute 0) is mostly see-through
// to the backdrop, and the ground, runway, deck and sea are mostly solid
// paint; sky, ground, runway surface and sea share no colour.
TEST(DemoFolder, TilesLookLikeWhatTheirAttributesMakeThem)
{
    const std::vector<TilePicture> pics = demo_tile_pictures();
    const std::vector<uint8_t> pal = demo_tile_palette();
    for (const MapGame& m : {demo_map(), demo_sea_map()}) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < m.width; ++x) {
                const uint8_t t = m.tiles[size_t(y) * m.width + size_t(x)];
                const int opaque = int(std::count_if(pics[t].begin(), pics[t].end(), [](uint8_t c) { return c != 128; }));
                if (m.val[t] == 0) {
                    EXPECT_LE(opaque, 256 / 2) << m.map << " open air at " << x << "," << y;
                }
                const bool ground = t == demo_tile::ground || t == demo_tile::grass || t == demo_tile::rock ||
                                    t == demo_tile::runway || t == demo_tile::deck || t == demo_tile::sea ||
                                    t == demo_tile::hull || t == demo_tile::portholes || t == demo_tile::keel;
                if (ground) {
                    EXPECT_NE(m.val[t], 0) << m.map << " tile " << int(t) << " at " << x << "," << y;
                    EXPECT_GE(opaque, 256 * 3 / 4) << m.map << " tile " << int(t) << " at " << x << "," << y;
                }
            }
    }
    auto colours = [&](std::initializer_list<uint8_t> tiles, int rows) {
        std::set<uint32_t> s;
        for (uint8_t t : tiles)
            for (int i = 0; i < rows * 16; ++i)
                if (pics[t][size_t(i)] != 128) s.insert(rgb(pal, pics[t][size_t(i)] - 128u));
        return s;
    };
    // The sky is the backdrop's upper rows behind see-through tiles.
    TempDir game;
    write_demo_game(game);
    std::set<uint32_t> sky;
    for (const char* p : {"GFX/SCENE.P00", "GFX/SCENE.P01", "GFX/SCENE.P10"}) {
        const std::vector<uint8_t> f = read_file(game / p);
        ASSERT_EQ(f.size(), 48u * 4);
        std::vector<uint8_t> six;
        for (size_t i = 0; i < 48; ++i) six.push_back(uint8_t(f[i * 4] >> 2));
        for (size_t e = 0; e < 9; ++e) sky.insert(rgb(six, e));
    }
    const std::vector<std::pair<const char*, std::set<uint32_t>>> families = {
        {"sky", sky},
        {"ground", colours({demo_tile::ground, demo_tile::grass, demo_tile::rock}, 16)},
        {"runway", colours({demo_tile::runway}, 4)},
        {"sea", colours({demo_tile::sea}, 16)},
    };
    for (size_t i = 0; i < families.size(); ++i)
        for (size_t j = i + 1; j < families.size(); ++j)
            for (uint32_t c : families[i].second)
                EXPECT_EQ(families[j].second.count(c), 0u)
                    << families[i].first << " and " << families[j].first << " share colour " << std::hex << c;
}

// Every picture of the aircraft's heading table is a drawing (no empty or
// block sprites), the same size as the rest so the planes' banks can
// replace them, with the hot spot in its middle.
TEST(DemoFolder, TheAircraftIsDrawnInEveryHeading)
{
    for (int livery = 0; livery < 3; ++livery) {
        const std::vector<SpriteImage> s = demo_aircraft_sprites(livery);
        ASSERT_EQ(s.size(), 44u);
        std::set<std::vector<uint8_t>> distinct;
        for (size_t n = 0; n < s.size(); ++n) {
            EXPECT_EQ(s[n].w4 * 4, 32);
            EXPECT_EQ(s[n].h, 32);
            EXPECT_EQ(s[n].hot_x, 16);
            const int ink = int(std::count_if(s[n].pixels.begin(), s[n].pixels.end(), [](uint8_t c) { return c != 64; }));
            EXPECT_GT(ink, 80) << "sprite " << n + 1;
            EXPECT_LT(ink, 32 * 32 / 2) << "sprite " << n + 1;
            distinct.insert(s[n].pixels);
        }
        // 17 headings and 5 with the wheels down, each in two engine frames.
        EXPECT_EQ(distinct.size(), 44u);
    }
}

namespace {

const std::string k_enter_to_flight = "1.2:1C,5.0:1C,9.0:1C,13.0:1C,";

}  // namespace

// The menu's cells carry their labels in the font's glyphs; the briefing's
// text is printed by the game in the small font as the glyph table draws
// it; in flight the aircraft's colours are its own: on the runway, in the
// climb and over the hill no other pixel of the view has them.
TEST(DemoSnapshots, MenuBriefingAndFlightAsAPersonSeesThem)
{
    TempDir game, snaps;
    write_demo_game(game);
    const EnvList env{{"RZ_VCLOCK", "1"},
                      {"RZ_FAST", "1"},
                      {"RZ_KEYS", k_enter_to_flight + demo_landing_keys(14.16)},
                      {"RZ_QUIT_AFTER", "36"},
                      {"RZ_SEED", "1"},
                      {"RZ_TRACE", "1"},
                      {"RZ_SNAPSHOT_DIR", snaps.path()},
                      {"RZ_SNAPSHOT_MS", "250"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 120);
    ASSERT_EQ(r.status, 0) << r.err;

    const RgbImage menu = read_snapshot(snaps, 3);   // 0.75 s: the menu is up
    ASSERT_FALSE(menu.pixels.empty());
    const uint32_t white = 0xFFFFFF;
    for (const MenuLabel& l : demo_menu_labels()) {
        if (l.y1 >= 200) continue;   // the last row lies below the picture
        EXPECT_TRUE(find_mask(menu, label_mask(l.text), l.x0, l.y0, l.x1 - 4, l.y1 - 4, white)) << l.text;
    }

    const RgbImage brief = read_snapshot(snaps, 30);   // 7.5 s: the briefing
    ASSERT_FALSE(brief.pixels.empty());
    const std::string first = demo_missions().campaign[0].briefing.substr(0, 40);
    EXPECT_TRUE(find_mask(brief, small_text_mask(first), 0, 20, 60, 140, brief.at(0, 0) == white ? 0 : white)) << first;

    const std::vector<std::vector<TraceFrame>> flights = trace_flights(trace_frames(r.out));
    ASSERT_EQ(flights.size(), 1u);
    int checked = 0;
    for (const TraceFrame& f : flights[0]) {
        const int i = int(f.t / 0.25 + 0.5);
        if (std::abs(i * 0.25 - f.t) > 0.03 || i % 8) continue;   // frames that a snapshot shows, every 2 s
        const RgbImage s = read_snapshot(snaps, i);
        if (s.pixels.empty()) continue;
        std::set<uint32_t> body = body_colours(s, f.scr_x, f.scr_y);
        // Only the aircraft's own colours: leave out what the background shows right next to it.
        for (int x = f.scr_x - 8; x <= f.scr_x + 8; ++x) body.erase(s.at(x, std::max(20, f.scr_y - 20)));
        ASSERT_FALSE(body.empty()) << "t " << f.t;
        int inside = 0, outside = 0;
        for (int y = 20; y < 175; ++y)
            for (int x = 0; x < 320; ++x) {
                if (!body.count(s.at(x, y))) continue;
                const bool near = std::abs(x - f.scr_x) <= 16 && std::abs(y - f.scr_y) <= 16;
                (near ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 30) << "t " << f.t;
        EXPECT_EQ(outside, 0) << "t " << f.t;
        ++checked;
    }
    EXPECT_GE(checked, 5);

    // A second after the flight, the debriefing's comment on it is up in the
    // small font: one of the comment file's lines.
    std::vector<std::string> comments;
    for (std::string text = read_text(game / "DATA/COM.TXT"); !text.empty();) {
        const size_t end = text.find('\n');
        comments.push_back(text.substr(0, std::min<size_t>(end, 16)));
        text = end == std::string::npos ? "" : text.substr(end + 1);
    }
    const RgbImage landed = read_snapshot(snaps, int(flights[0].back().t / 0.25) + 4);
    ASSERT_FALSE(landed.pixels.empty());
    const bool commented = std::any_of(comments.begin(), comments.end(), [&](const std::string& c) {
        return find_mask(landed, small_text_mask(c), 0, 20, 319, 70, white);
    });
    EXPECT_TRUE(commented) << "no comment of the debriefing at t " << flights[0].back().t;
}

// The aero contest's page prints in the big font: white glyphs with a black
// shadow one pixel right and down, each glyph as wide as its ink and shadow
// and one blank column.
TEST(DemoSnapshots, TheAeroPagePrintsInTheBigFont)
{
    TempDir game, snaps;
    write_demo_game(game);
    const EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_KEYS", "1.2:E050,1.8:1C"},
                      {"RZ_QUIT_AFTER", "4"}, {"RZ_SNAPSHOT_DIR", snaps.path()}, {"RZ_SNAPSHOT_MS", "1000"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    const RgbImage s = read_snapshot(snaps, 3);
    ASSERT_FALSE(s.pixels.empty());
    std::vector<std::string> mask(8);
    for (char c : std::string("PLAY")) {
        const PixelGlyph& g = pixel_glyph(PixelFace::big, c);
        std::vector<std::string> cells(8, std::string(g[0].size() + 2, '.'));
        for (size_t y = 0; y < g.size(); ++y)
            for (size_t x = 0; x < g[y].size(); ++x)
                if (g[y][x] == '#') {
                    cells[y][x] = '#';
                    if (cells[y + 1][x + 1] == '.') cells[y + 1][x + 1] = 'S';
                }
        for (size_t y = 0; y < 8; ++y) mask[y] += cells[y];
    }
    bool found = false;
    for (int y = 20; y < 200 && !found; ++y)
        for (int x = 100; x < 220 && !found; ++x) {
            bool all = true;
            for (size_t r2 = 0; r2 < mask.size() && all; ++r2)
                for (size_t c2 = 0; c2 < mask[r2].size() && all; ++c2) {
                    const uint32_t px = s.at(x + int(c2), y + int(r2));
                    const char m = mask[r2][c2];
                    all = m == '#' ? px == 0xFFFFFF : m == 'S' ? px == 0 : px != 0xFFFFFF && px != 0;
                }
            found = all;
        }
    EXPECT_TRUE(found) << "PLAY in the big font";
}

// The intro's first caption in its font: the big face at double width, one
// glyph every 11 pixels (7 for I, 12 for W).
TEST(DemoSnapshots, TheIntroCaptionsItsScenes)
{
    TempDir game, snaps;
    write_demo_game(game);
    const EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_QUIT_AFTER", "3"},
                      {"RZ_SNAPSHOT_DIR", snaps.path()}, {"RZ_SNAPSHOT_MS", "1000"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path()}, env, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    const RgbImage s = read_snapshot(snaps, 2);
    ASSERT_FALSE(s.pixels.empty());
    const std::string caption = demo_intro_captions()[0];
    std::vector<std::string> mask(7);
    for (char c : caption) {
        const PixelGlyph& g = pixel_glyph(PixelFace::big, c);
        const size_t advance = c == 'I' ? 7 : c == 'W' ? 12 : 11;
        for (size_t y = 0; y < 7; ++y) {
            std::string cells(advance, '.');
            for (size_t x = 0; !g.empty() && x < g[y].size(); ++x)
                if (g[y][x] == '#') cells[2 * x] = cells[2 * x + 1] = '#';
            mask[y] += cells;
        }
    }
    bool found = false;
    for (int x = 0; x < 60 && !found; ++x) {
        const int x0 = (320 - int(mask[0].size())) / 2 + x;
        const size_t first = mask[0].find('#');
        found = mask_at(s, mask, x0, 100, s.at(x0 + int(first), 100));
    }
    EXPECT_TRUE(found) << caption;
}

// A flight with effects and music on, in real time: the effect stream (the
// audio dump) is silent at the menu and carries the engine in flight; the
// device (SDL's disk driver) carries the mission's music on top: louder
// than the same flight without the music files.
TEST(DemoSound, AFlightIsHeardWithEffectsAndMusic)
{
    TempDir with_music, without_music, out;
    write_demo_game(with_music);
    write_demo_game(without_music);
    fs::remove_all(without_music / "MUSIC");
    const std::string keys = k_enter_to_flight + "14.5:0B";
    auto run = [&](const TempDir& game, const std::string& name) {
        EnvList env{{"SDL_AUDIODRIVER", "disk"},       {"SDL_AUDIO_DISK_OUTPUT_FILE", out / (name + ".raw")},
                    {"RZ_AUDIO_DUMP", out / (name + ".wav")}, {"RZ_VCLOCK", "1"},
                    {"RZ_SEED", "1"},                   {"RZ_KEYS", keys},
                    {"RZ_QUIT_AFTER", "17"}};
        return run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 120);
    };
    auto a = std::async(std::launch::async, run, std::cref(with_music), "music");
    auto b = std::async(std::launch::async, run, std::cref(without_music), "quiet");
    ASSERT_EQ(a.get().status, 0);
    ASSERT_EQ(b.get().status, 0);

    // The dump: 8-bit samples at the mixer's rate, 128 silence.
    const std::vector<uint8_t> dump = read_file(out / "music.wav");
    const WavHeader h = read_wav_header(dump);
    ASSERT_TRUE(h.valid);
    auto spread = [&](double from, double to) {
        const size_t a0 = 44 + size_t(from * h.rate_hz), a1 = std::min(dump.size(), 44 + size_t(to * h.rate_hz));
        if (a0 >= a1) return 0;
        const auto [lo, hi] = std::minmax_element(dump.begin() + long(a0), dump.begin() + long(a1));
        return int(*hi) - int(*lo);
    };
    EXPECT_EQ(spread(1.0, 11.0), 0) << "no effect on the menu and the screens";
    EXPECT_GT(spread(15.0, 16.5), 20) << "the engine in flight";

    // The device: 16-bit stereo at 44,100 Hz as SDL mixed it.
    auto rms = [&](const std::string& name, double from, double to) {
        const std::vector<uint8_t> dev = read_file(out / (name + ".raw"));
        double sum = 0;
        size_t n = 0;
        for (size_t i = size_t(from * 44100) * 4; i + 1 < dev.size() && i < size_t(to * 44100) * 4; i += 2, ++n) {
            const double v = int16_t(dev[i] | dev[i + 1] << 8);
            sum += v * v;
        }
        return n ? std::sqrt(sum / double(n)) : 0.0;
    };
    EXPECT_EQ(rms("music", 1.0, 11.0), 0.0) << "no music on the menu and the screens";
    const double with = rms("music", 14.5, 16.5), without = rms("quiet", 14.5, 16.5);
    EXPECT_GT(with, without + 1500) << "the mission's track over the effects (" << with << " against " << without << ")";
}
