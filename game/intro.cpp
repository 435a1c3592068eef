// SPDX-License-Identifier: GPL-2.0-or-later
// The intro sequence: a loop of aircraft scenes over a scrolling tiled
// background and a star field, captions in the middle of the screen, and once
// per cycle the title picture zooming in. Releasing Esc or D ends it.
//
// The intro had its own keyboard handler, its own random generator and its own
// four-channel sample mixer on the Sound Blaster; all three live here. The
// mixer runs on the host's audio thread: the main thread changes a channel
// only under host_audio_lock.
#include "intro.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files.h"
#include "host.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

using namespace ifd;

// State of I_Rand. The sequence does not reseed it, so a second run in the same process continues
// where the first stopped.
uint32_t s_RandSeed = 1;

// A linear congruential generator whose unsigned product wraps at 32 bits. It returns bits 16 to
// 30, so 0 to 32767; seed 1 gives 16838 first. Scenes and smoke draw from the same stream, so
// adding or dropping a call changes all later motion.
int32_t I_Rand()
{
    s_RandSeed = s_RandSeed * 1103515245u + 12345u;
    return static_cast<int32_t>((s_RandSeed >> 16) & 0x7FFF);
}

namespace {

// The buffers from here to s_Frame78Block belong to this code and are freed by free_all; the
// sample buffer can go earlier, in release_samples.
uint8_t* ig_SamBuf = nullptr;
uint8_t* ig_RawBuf = nullptr;
uint8_t* ig_BigFont = nullptr;
uint8_t* ig_SmallFontBuf = nullptr;
uint8_t* ig_TilBuf = nullptr;
uint8_t* ig_Char1Buf = nullptr;
uint8_t* ig_AosetBuf = nullptr;
// Entries 0 to 5 own their memory. Entries 6 and 7 point into s_Frame78Block and must not be freed
// by themselves.
uint8_t* ig_FrameBuf[8] = {};
uint8_t* s_Frame78Block = nullptr;
constexpr uint32_t FRAME78_SIZE = 146204;
constexpr uint32_t FRAME7_OFFSET = 69404;
// 36 bytes more than FRAME7_OFFSET, so reading frame 6 spills into the start of frame 7. load_all
// therefore reads frame 7 afterwards.
constexpr uint32_t FRAME6_READ = 69440;

// Mixer channels; one without data adds nothing to the output.
IntroChannel s_Chan[4];
// While false, the mixer puts out silence and does not look at the channels.
bool s_DmaOn = false;

// --- pixels --------------------------------------------------------------

// Pixel (x, y) of the page at VGA address `page`; writes beyond video memory
// are dropped, as the card ignored them.
inline void put(int32_t page, int x, int y, uint8_t c)
{
    // A page address counts groups of four pixels, hence the factor 4. The test covers video
    // memory as a whole, not the line: an x beyond the line's end lands on the next line.
    const int64_t i = int64_t(page) * 4 + int64_t(y) * VGA_LINE_PIXELS + x;
    if (i >= 0 && i <= 0x3FFFF) vram[i] = c;
}
// Returns -1 outside video memory, which draw_stars treats as a covered pixel.
inline int get(int32_t page, int x, int y)
{
    const int64_t i = int64_t(page) * 4 + int64_t(y) * VGA_LINE_PIXELS + x;
    return (i >= 0 && i <= 0x3FFFF) ? vram[i] : -1;
}

// Draws `width` x `height` row-major pixels (0 transparent) of which only
// `avail` bytes exist; nothing when x + width <= 0, x >= 336 or y < 0, and
// columns left of 0 and from 352 on are clipped.
void blit(const uint8_t* data, size_t avail, int x, int y, int width, int height, int32_t page)
{
    if (!data || width <= 0 || height <= 0 || x + width <= 0 || x >= 336 || y < 0) return;
    // The visible column range. At x = -10 a 16 pixel wide sprite draws columns 10 to 15; at x =
    // 330 a 32 pixel wide one draws columns 0 to 21.
    const int x0 = std::max(0, -x), x1 = std::min(width, 352 - x);
    for (int r = 0; r < height; ++r) {
        const size_t row = size_t(r) * size_t(width);
        if (row >= avail) break;
        for (int c = x0; c < x1; ++c) {
            if (row + size_t(c) >= avail) break;
            const uint8_t p = data[row + c];
            if (p) put(page, x + c, y + r, p);
        }
    }
}

// For pictures known to be complete: data must hold width * height bytes, since that is the amount
// blit is told it may read.
void I_Spr_BlitClip(const uint8_t* data, int x, int y, int width, int height, int32_t page)
{
    // A negative height would become a huge unsigned size, so it is raised to 0 first.
    blit(data, size_t(width) * size_t(std::max(height, 0)), x, y, width, height, page);
}

// Sprites are numbered from 1, while the size and offset tables start at 0. A number out of range,
// a missing bank or an offset beyond the bank draws nothing, and blit gets the bytes left in the
// bank as its limit.
void draw_sprite(int n, int x, int y, int32_t page)
{
    if (n < 1 || n > INTRO_SPRITES || !ig_RawBuf) return;
    const int w = intro_sprite_sizes[2 * (n - 1)], h = intro_sprite_sizes[2 * (n - 1) + 1];
    const int32_t off = intro_sprite_offsets[n - 1];
    if (off < 0 || uint32_t(off) >= INTRO_SPRITE_BANK_SIZE) return;
    blit(ig_RawBuf + off, INTRO_SPRITE_BANK_SIZE - uint32_t(off), x, y, w, h, page);
}

void draw_logo(int scroll, int32_t page)
{
    const int w = intro_sprite_sizes[2 * 65], h = intro_sprite_sizes[2 * 65 + 1];
    const int x = scroll + (320 - w) / 2;
    // 216 is the tallest logo that still starts at y 0: (240 - 216) / 2 - 12. One line more would
    // give y -1, which blit rejects.
    if (h > 216 || x >= 336) return;
    draw_sprite(66, x, (240 - h) / 2 - 12, page);
}

// --- samples -------------------------------------------------------------

bool samples_loaded() { return intro_sound_on == 1 && ig_SamBuf; }

// Sample k of the sample file, kept inside the buffer (a damaged length table
// would otherwise send the mixer past it).
IntroChannel sample(int k, int32_t loop, uint8_t shift)
{
    // Samples lie one after another, so the start is the sum of the lengths before k.
    int64_t start = 0;
    for (int i = 0; i < k; ++i) start += intro_sample_lengths[i];
    int64_t len = intro_sample_lengths[k];
    IntroChannel c;
    // The empty channel returned here is silent, so callers need no error check.
    if (start < 0 || start >= INTRO_SAM_SIZE || len <= 0) return c;
    len = std::min<int64_t>(len, INTRO_SAM_SIZE - start);
    c.data = ig_SamBuf + start;
    c.length = uint32_t(len);
    c.loop = loop;
    // The mixer computes (byte << shift) >> 8: shift 4 leaves a sixteenth of the level, 0 to 15,
    // and shift 6 a quarter, 0 to 63.
    c.shift = shift;
    // The mixer moves three sample bytes for each output byte.
    c.step = 3;
    return c;
}

// Puts the looping sample 6 on channel 0, the channel that sets the mixer's base value. Calling it
// again starts the loop from its beginning.
void Intro_PlaySample()
{
    if (!samples_loaded()) return;
    HostAudioLock lock;
    s_Chan[0] = sample(6, 1, 4);
}

// Plays sample k once, replacing whatever the channel was playing. After release_samples it does
// nothing, because the sample buffer is gone.
void start_effect(int k, int channel)
{
    if (!samples_loaded()) return;
    HostAudioLock lock;
    s_Chan[channel] = sample(k, 0, 6);
}

void release_samples()
{
    // title_zoom calls this on several frames and Intro_Main once more at the end; the flag lets
    // the work happen once.
    if (!intro_sound_live) return;
    if (samples_loaded()) {
        {
            // The channels are emptied under the lock before the buffer is freed. Otherwise the
            // audio thread could still read through their pointers.
            HostAudioLock lock;
            s_DmaOn = false;
            for (IntroChannel& c : s_Chan) c = IntroChannel{};
        }
        std::free(ig_SamBuf);
        ig_SamBuf = nullptr;
    }
    intro_sound_live = 0;
}

// --- files ---------------------------------------------------------------

void load(const char* name, uint8_t* buffer, uint32_t length)
{
    char path[64];
    // The name comes from the intro's image; one too long for the path is
    // no file of the intro's folder.
    const int n = std::snprintf(path, sizeof path, "intro\\%s", name);
    FILE* f = (n > 0 && size_t(n) < sizeof path) ? Platform_Fopen(path, "rb") : nullptr;
    // The read below needs an open file, so this call must not come back.
    if (!f) host_fatal_code(1, "%s not found", path);
    const size_t got = std::fread(buffer, 1, length, f);
    (void)got;  // a short file leaves the rest of the zeroed buffer as it was
    std::fclose(f);
}

// Works after a partial load too, since free accepts null and each pointer is cleared afterwards.
// The audio must be closed first, because the mixer reads from ig_SamBuf.
void free_all()
{
    for (uint8_t** p : {&ig_SamBuf, &ig_RawBuf, &ig_BigFont, &ig_SmallFontBuf, &ig_TilBuf, &ig_Char1Buf,
                        &ig_AosetBuf, &s_Frame78Block}) {
        std::free(*p);
        *p = nullptr;
    }
    // Frames 6 and 7 went with s_Frame78Block above, so the loop stops at 6.
    for (int i = 0; i < 6; ++i) std::free(ig_FrameBuf[i]);
    for (uint8_t*& p : ig_FrameBuf) p = nullptr;
}

// Zeroed memory, or null on failure. The zeroes matter for files shorter than their buffer.
uint8_t* zalloc(size_t n) { return static_cast<uint8_t*>(std::calloc(n, 1)); }

// Walks the sprite bank: sizes and offsets of the 96 sprites, pixels masked
// to colours 0 to 31, headers cleared (the first four pixels are then
// transparent). A bank whose sizes run past its end leaves the rest empty.
void index_sprites()
{
    uint32_t off = 0;
    for (int n = 0; n < INTRO_SPRITES; ++n) {
        int32_t w = 0, h = 0;
        if (off + 4 <= INTRO_SPRITE_BANK_SIZE) {
            const uint8_t* p = ig_RawBuf + off;
            // The header holds two big-endian words: the width in units of 16 pixels, then the
            // height. Bytes 0, 3, 0, 32 mean 48 x 32 pixels.
            w = ((p[0] << 8) | p[1]) * 16;
            h = (p[2] << 8) | p[3];
        }
        const uint64_t bytes = uint64_t(w) * uint64_t(h);
        intro_sprite_sizes[2 * n] = w;
        intro_sprite_sizes[2 * n + 1] = h;
        intro_sprite_offsets[n] = int32_t(off);
        // The four header bytes count as part of the width * height bytes, so the next header
        // follows after exactly that many. A sprite with no area does not advance, and the header
        // cleared below then makes all later sprites empty as well.
        const uint64_t end = std::min<uint64_t>(uint64_t(off) + bytes, INTRO_SPRITE_BANK_SIZE);
        for (uint64_t i = off; i < end; ++i) ig_RawBuf[i] &= 0x1F;
        for (uint32_t i = off; i < off + 4 && i < INTRO_SPRITE_BANK_SIZE; ++i) ig_RawBuf[i] = 0;
        off = uint32_t(end);
    }
}

// --- background, stars, captions ------------------------------------------

void draw_tiles(int rows, int32_t page)
{
    // 24 columns of 16 pixels make 384, wider than the 320 pixel screen, which leaves material for
    // the fine scroll.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 24; ++col) {
            const int32_t t = intro_tile_map[row * 24 + col];
            if (t < 0 || t >= 384) continue;
            const uint8_t* tile = ig_TilBuf + 256 * t;
            for (int p = 0; p < 4; ++p)
                for (int y = 0; y < 16; ++y)
                    for (int i = 0; i < 4; ++i) put(page, col * 16 + p + 4 * i, row * 16 + y, tile[p * 64 + y * 4 + i]);
        }
}

void draw_stars(int scroll, int32_t page)
{
    // Each star is three numbers: x, y and colour.
    for (int s = 0; s < INTRO_STARS; ++s) {
        const int32_t x = intro_stars[3 * s];
        // Stars at 368 to 383 wait unseen beyond the right edge. With a scroll of at most 15, a
        // drawn star stays at x 382 or less.
        if (x > 367) continue;
        const int32_t y = wrap32(int64_t{intro_stars[3 * s + 1]} + 158);  // the star file's numbers, in 32 bits
        const int now = get(page, scroll + x, y);
        // A star shows over colour 0 and colours 32 to 36 and is hidden by other tile pixels, so
        // the tiles must be drawn first.
        if (now == 0 || (now >= 32 && now <= 36)) put(page, scroll + x, y, uint8_t(intro_stars[3 * s + 2]));
    }
}

void draw_caption(int index, int scroll, int32_t page)
{
    // Zeroed and one longer than the 51 characters copied at most, so the text is terminated even
    // when cut.
    char text[52] = {};
    uint32_t off;
    const uint32_t ptr = intro_caption_texts[index];
    // The table holds linear addresses. One outside the intro's data leaves the text empty, and
    // nothing is drawn.
    if (ptr >= ISEG_LINEAR_BASE && ptr - ISEG_LINEAR_BASE < ISEG_OBJECT_SIZE) {
        off = ptr - ISEG_LINEAR_BASE;
        for (int i = 0; i < 51 && off + i < ISEG_OBJECT_SIZE; ++i) {
            text[i] = char(g_iseg[off + i]);
            if (!text[i]) break;
        }
    }
    const char* chars = intro_font_chars.c_str();
    int y = (intro_logo_shown || intro_zoom_active || intro_scene == 7) ? 150 : 100;
    // Centres the first line by its width from the table: a width of 200 starts 60 pixels in, plus
    // the scroll.
    int x = wrap32(int64_t{scroll} + wrap32(320 - int64_t{intro_caption_widths[2 * index]}) / 2);
    for (const char* c = text; *c; ++c) {
        if (*c == '\\') {
            x = wrap32(int64_t{scroll} + wrap32(320 - int64_t{intro_caption_widths[2 * index + 1]}) / 2);
            y += 12;
            continue;
        }
        if (*c == ' ') {
            x += 11;
            continue;
        }
        // A character the font lacks draws nothing but still takes its space.
        const char* at = std::strchr(chars, *c);
        if (at) {
            const int k = int(at - chars);
            // Glyphs are 16 x 9 pixels, 144 bytes each. The first 17 are offset by 16 bytes and
            // later ones by 32: glyph 16 starts at 2320, glyph 17 at 2480.
            const size_t glyph = size_t(k) * 144 + (k <= 16 ? 16 : 32);
            if (glyph < INTRO_FONT1_SIZE + INTRO_FONT2_SIZE)
                blit(ig_BigFont + glyph, INTRO_FONT1_SIZE + INTRO_FONT2_SIZE - glyph, x, y, 16, 9, page);
        }
        x += *c == 'I' ? 7 : *c == 'W' ? 12 : 11;
    }
}

// --- aircraft scenes -----------------------------------------------------

struct Craft {
    // speed is vertical and its sign depends on the scene: scene_1 subtracts it from y, scene_6
    // adds it.
    int x, y, sprite, speed;
};
struct Puff {
    int x, y, sprite, age;
};

struct Scenes {
    Craft a{-96, 100, 1, 0}, b{-120, 144, 1, 0};
    int a_drift = 0, a_climb = 0, b_speed = 0, b_climb = 0, a_hspeed = 0;
    // Counts the frames a scene waits before handing over; once above 0 it also makes run_scene
    // update on each frame.
    int timer = 0;
    // One flag per effect, not cleared when the scenes start over, so each effect is started once
    // per run.
    bool started[5] = {};
    bool fresh = false;       // the scene's first frame is still to come
    bool smoke_begun = false;
    Puff puffs[60] = {};
    int puff_count = 0;
    int smoke_x = 0, smoke_y = 0, smoke_sprite = 68, drift = 0;
    // Frames since the last scene update: raised in the main loop, cleared by run_scene.
    int counter = 0;
    int zoom_step = 1, zoom_frame = 0;
    int caption_counter = 0;
};

void add_puff(Scenes& s, int x, int y, int sprite)
{
    // Puffs beyond the right edge, or past the 60 slots, are dropped.
    if (x <= 319 && s.puff_count < 60) s.puffs[s.puff_count++] = Puff{x, y, sprite, 0};
}

void draw_puffs(const Scenes& s, int scroll, int32_t page)
{
    if (s.puff_count < 2) return;
    // Slot 0 is neither drawn nor aged, here and in smoke_update, so a trail becomes visible from
    // its second puff on.
    for (int i = s.puff_count - 1; i >= 1; --i) draw_sprite(s.puffs[i].sprite, scroll + s.puffs[i].x, s.puffs[i].y, page);
}

void smoke_update(Scenes& s, int drift, int scroll, int32_t page)
{
    if (s.puff_count < 2) return;
    // Runs from the end because an expired puff is replaced by the last one; that one has already
    // been handled in this pass.
    for (int i = s.puff_count - 1; i >= 1; --i) {
        Puff& p = s.puffs[i];
        draw_sprite(p.sprite, scroll + p.x, p.y, page);
        const int32_t r = I_Rand();
        --p.x;
        --p.y;
        // Puffs age by 1 a pass, or by 4 with drift set, which clears the trail faster.
        p.age += 3 * drift + 1;
        if (r % 3 == 1 && p.sprite < 70) ++p.sprite;
        // The more puffs there are, the sooner they expire: with 40 in the list one goes once its
        // age passes 40.
        if (p.age > 80 - s.puff_count) s.puffs[i] = s.puffs[--s.puff_count];
    }
}

// Puffs from the previous smoke point to (nx, ny): at a quarter, a half,
// three quarters and the point itself.
void lay_puffs(Scenes& s, int nx, int ny, int sprite)
{
    const int px = s.smoke_x, py = s.smoke_y;
    // From x 0 to x 8 this gives 2, 4, 6 and 8. The old point is left out because the previous
    // call placed it.
    for (int k = 1; k <= 4; ++k) add_puff(s, px + k * (nx - px) / 4, py + k * (ny - py) / 4, sprite);
    s.smoke_x = nx;
    s.smoke_y = ny;
}

// run_scene has already read intro_scene for this frame, so the new scene starts on the next one,
// where the fresh flag triggers its opening effect.
void next_scene(Scenes& s, int scene)
{
    intro_scene = scene;
    s.timer = 0;
    s.fresh = true;
}

void scene_1(Scenes& s, int scroll, int32_t page)
{
    const int32_t r1 = I_Rand(), r2 = I_Rand();
    // The random part is 0 to 18, so the craft advances steadily up to x 99, then in fits, and
    // stops for good beyond 117. The first frame it holds back starts effect 0.
    if ((r1 % 22) * (r2 % 10) / 10 + 99 >= s.a.x)
        s.a.x += 2;
    else if (!s.started[0]) {
        s.started[0] = true;
        start_effect(0, 1);
    }
    const int32_t r3 = I_Rand(), r4 = I_Rand();
    if (!((r3 % 22) * (r4 % 10) / 10 + 85 < s.b.x)) s.b.x += 2;
    s.a.y -= s.a.speed;
    s.b.y -= s.b.speed;
    const int32_t r5 = I_Rand(), r6 = I_Rand();
    // A slow bob: at y 100 there is a 1 in 22 chance per frame to climb one pixel a frame; at 97
    // the direction turns, and back at 100 the draw is repeated.
    if (s.a.y == 100) s.a.speed = (r5 % 22 == 1) ? 1 : 0;
    else if (s.a.y == 97) s.a.speed = -1;
    if (s.b.y == 144) s.b.speed = (r6 % 22 == 1) ? 1 : 0;
    else if (s.b.y == 141) s.b.speed = -1;
    draw_sprite(1, scroll + s.a.x, s.a.y, page);
    draw_sprite(1, scroll + s.b.x, s.b.y, page);
    // The wait of 150 frames counts only while both craft have reached their places.
    if (s.a.x > 99 && s.b.x > 85) ++s.timer;
    if (s.timer > 150) {
        s.a_drift = s.a_climb = s.b_speed = s.b_climb = 1;
        next_scene(s, 2);
    }
}

void scene_2(Scenes& s, bool update, int scroll, int32_t page)
{
    if (update) {
        s.b.x -= s.b_speed;
        s.b.y -= s.b_climb;
        s.a.x -= s.a_drift;
        s.a.y -= s.a_climb;
        // The first craft turns one sprite per update; the second follows once the first is past
        // sprite 4, so they peel off one after the other.
        s.a.sprite = std::min(s.a.sprite + 1, 21);
        s.a_climb = std::min(s.a_climb + 1, 5);
        if (s.a.sprite > 4) {
            s.b.sprite = std::min(s.b.sprite + 1, 21);
            ++s.a_drift;
            ++s.b_speed;
            s.b_climb = std::min(s.b_climb + 1, 5);
        }
    }
    // From sprite 20 on neither craft is drawn, and the scene waits out its timer.
    if (s.a.sprite <= 19) {
        draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
        draw_sprite(s.b.sprite, scroll + s.b.x, s.b.y, page);
    } else if (update && ++s.timer > 50) {
        s.a = Craft{-96, 100, 23, s.a.speed};
        next_scene(s, 3);
    }
}

void scene_3(Scenes& s, bool update, int scroll, int32_t page)
{
    if (update) {
        const int old = s.a.sprite;
        s.a.x += 3;
        if (s.a.x > 80 && old > 30) --s.a.y;
        // x moves in steps of 3 from -96, so the remainder is 1 at 6, 21, 36 and so on: one sprite
        // step per 15 pixels, up to sprite 34.
        if (s.a.x > 0 && s.a.x % 5 == 1) s.a.sprite = std::min(s.a.sprite + 1, 34);
        if (s.a.x > 300 && !s.started[3]) {
            s.started[3] = true;
            start_effect(3, 2);
        }
    }
    if (s.a.x <= 320)
        draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
    else if (update && ++s.timer > 80) {
        s.a = Craft{-96, 100, 1, s.a.speed};
        next_scene(s, 4);
    }
}

void scene_4(Scenes& s, bool update, int scroll, int32_t page)
{
    if (update) {
        if (s.a.x > 200 && !s.started[4]) {
            s.started[4] = true;
            start_effect(4, 1);
        }
        s.a.x += 4;
    }
    if (s.a.x <= 320)
        draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
    else if (update && ++s.timer > 30) {
        s.a = Craft{0, 100, 51, s.a.speed};
        // Scene 5 lays its own trail, so old puffs and the old smoke point are dropped here.
        s.puff_count = 0;
        s.smoke_begun = false;
        next_scene(s, 5);
    }
}

void scene_5(Scenes& s, int scroll, int32_t page)
{
    s.a.x += 4;
    // Once the craft has left the screen the trail ages faster.
    s.drift = s.a.x > 320 ? 1 : 0;
    if (s.a.x > 100) {
        if (!s.smoke_begun) {
            s.smoke_begun = true;
            s.smoke_x = s.a.x;
            s.smoke_y = s.a.y + 6;
            s.smoke_sprite = 68;
        }
        // Four puffs 4 pixels apart cover the 16 pixels the smoke point moves each frame, so the
        // trail has no gaps.
        for (int k = 1; k <= 4; ++k) add_puff(s, s.smoke_x + 4 * k, s.smoke_y, s.smoke_sprite);
        s.smoke_x += 16;
    }
    // Runs on to x 400, well past the edge, to give the smoke time to thin out.
    if (s.a.x <= 400) {
        draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
        smoke_update(s, s.drift, scroll, page);
    } else if (++s.timer > 50) {
        s.a = Craft{0, 191, 35, 0};
        s.a_hspeed = 16;
        s.drift = 1;
        s.puff_count = 0;
        next_scene(s, 6);
    }
}

void scene_6(Scenes& s, bool update, int scroll, int32_t page)
{
    // The page is painted over each frame, so a frame without an update must still draw craft and
    // smoke at their old places.
    if (!update) {
        draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
        draw_puffs(s, scroll, page);
        return;
    }
    s.a.y += s.a.speed;
    s.a.speed -= s.a.y <= 149 ? 2 : 1;
    // Sprite 49 ends the climb: the title zoom starts, the caption count restarts, and the craft
    // becomes sprite 50 at the left for scene 7.
    if (s.a.sprite == 49) {
        intro_logo_shown = 0;
        intro_zoom_active = 1;
        s.zoom_step = 1;
        s.zoom_frame = 0;
        s.caption_counter = 0;
        s.a = Craft{-64, 80, 50, s.a.speed};
        lay_puffs(s, s.a.x + 24, s.a.y + 32, 71);
        smoke_update(s, 1, scroll, page);
        next_scene(s, 7);
        return;
    }
    s.a.x += s.a_hspeed;
    // Sideways speed falls by 1 per update and stays at 0.
    s.a_hspeed = std::max(s.a_hspeed, 1) - 1;
    const int old = s.a.sprite++;
    draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
    // The smoke sprite follows the craft's: old sprite 35 gives 68, 36 gives 69, 39 gives 70, 42
    // gives 71.
    lay_puffs(s, s.a.x + 24, s.a.y + 32, s.a.sprite > 45 ? 71 : 68 + (old - 33) / 3);
    smoke_update(s, 1, scroll, page);
}

void scene_7(Scenes& s, bool update, int scroll, int32_t page)
{
    if (!update) {
        if (s.timer == 0) draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
        return;
    }
    if (I_Rand() % 3 == 1) s.a.sprite = std::max(std::min(s.a.sprite + 1, 65), 50);
    s.a.x += 3;
    // Timer 0 means still flying; setting it to 1 past the right edge starts the wait, after which
    // both craft return to their first positions and scene 1 begins again.
    if (s.timer == 0) {
        draw_sprite(s.a.sprite, scroll + s.a.x, s.a.y, page);
        if (s.a.x > 320) s.timer = 1;
    } else if (++s.timer > 50) {
        s.a = Craft{-96, 100, 1, 0};
        s.b = Craft{-120, 144, 1, 0};
        next_scene(s, 1);
    }
}

void run_scene(Scenes& s, int scroll, int32_t page)
{
    const int scene = intro_scene;
    if (s.fresh) {
        s.fresh = false;
        if (scene == 2 && !s.started[1]) {
            s.started[1] = true;
            start_effect(1, 2);
        }
        if (scene == 3 && !s.started[2]) {
            s.started[2] = true;
            start_effect(2, 1);
        }
    }
    if (scene == 1) {
        scene_1(s, scroll, page);
        return;
    }
    const int threshold = scene == 2 ? 2 : (scene == 6 || scene == 7) ? 1 : 0;
    // A threshold of 2 updates on every third frame, 1 on every second and 0 on each. Once a
    // scene's timer runs, each frame counts.
    const bool update = s.counter > threshold || s.timer > 0;
    if (update) s.counter = 0;
    switch (scene) {
    case 2: scene_2(s, update, scroll, page); break;
    case 3: scene_3(s, update, scroll, page); break;
    case 4: scene_4(s, update, scroll, page); break;
    case 5: scene_5(s, scroll, page); break;
    case 6: scene_6(s, update, scroll, page); break;
    case 7: scene_7(s, update, scroll, page); break;
    default: break;
    }
}

void title_zoom(Scenes& s, int scroll, int32_t page)
{
    // Holds each later step for four frames, the first for three.
    if (s.zoom_frame > 2) {
        s.zoom_frame = 0;
        ++s.zoom_step;
    } else {
        ++s.zoom_frame;
    }
    if (s.zoom_step <= 8) {
        const int k = s.zoom_step - 1;
        // Drawn before the zoom picture, so the picture lies over the logo.
        if (s.zoom_step >= 6) draw_logo(scroll, page);
        const uint8_t* pic = ig_FrameBuf[k];
        I_Spr_BlitClip(pic, scroll, INTRO_ZOOM_LINES[k], 320, INTRO_FRAME_HEIGHTS[k], page);
        return;
    }
    if (s.zoom_step > 9) intro_zoom_active = 0;
    // From step 9 the logo stands alone. intro_logo_shown makes the main loop keep drawing it
    // after the zoom is switched off at step 10.
    draw_logo(scroll, page);
    intro_logo_shown = 1;
    release_samples();
}

// --- the sequence ----------------------------------------------------------

void show_palette(int step)
{
    // Scales the target by step / 25: a value of 50 at step 10 becomes 20. The wait for the
    // retrace paces the fade at one step per frame.
    for (int i = 0; i < 768; ++i) intro_palette[i] = uint8_t(step * intro_target_palette[i] / 25);
    std::memcpy(dac, intro_palette.ptr(), 768);
    host_wait_vretrace();
}

bool open_sound()
{
    const int rate = g_SBRate == 3906 ? 3906 : 40000;
    // Intro_Main ignores a failure: without a sample buffer, samples_loaded is false and the intro
    // runs without effects.
    if (!host_audio_open(rate, I_Mixer_Render)) return false;
    intro_sound_on = 1;
    ig_SamBuf = zalloc(INTRO_SAM_SIZE);
    FILE* f = Platform_Fopen("intro\\intro.sam", "rb");
    if (!f || !ig_SamBuf) host_fatal_code(1, "intro\\intro.sam not found");
    const size_t got = std::fread(ig_SamBuf, 1, INTRO_SAM_SIZE, f);
    (void)got;
    std::fclose(f);
    // Flips the top bit, converting between signed and unsigned samples; the mixer treats the
    // bytes as unsigned.
    for (uint32_t i = 0; i < INTRO_SAM_SIZE; ++i) ig_SamBuf[i] ^= 0x80;
    Intro_PlaySample();
    HostAudioLock lock;
    // The callback has been running since the device was opened. It is switched on here, once
    // buffer and channel are ready.
    s_DmaOn = true;
    return true;
}

// On false the buffers already allocated stay in their pointers, and Intro_Run frees them.
bool load_all()
{
    ig_RawBuf = zalloc(INTRO_SPRITE_BANK_SIZE);
    ig_BigFont = zalloc(INTRO_FONT1_SIZE + INTRO_FONT2_SIZE);
    ig_SmallFontBuf = zalloc(INTRO_SMALL_FONT_SIZE);
    ig_TilBuf = zalloc(INTRO_TILE_FILE_SIZE);
    ig_Char1Buf = zalloc(INTRO_CHAR1_SIZE);
    ig_AosetBuf = zalloc(76800);
    if (!ig_RawBuf || !ig_BigFont || !ig_SmallFontBuf || !ig_TilBuf || !ig_Char1Buf) {
        std::printf("%s", intro_nomem_text.c_str());
        return false;
    }
    for (int i = 0; i < 6; ++i) ig_FrameBuf[i] = zalloc(INTRO_FRAME_SIZES[i]);
    s_Frame78Block = zalloc(FRAME78_SIZE);
    for (int i = 0; i < 6; ++i)
        if (!ig_FrameBuf[i]) host_fatal_code(1, "INTRO: out of memory");
    if (!s_Frame78Block) host_fatal_code(1, "INTRO: out of memory");
    ig_FrameBuf[6] = s_Frame78Block;
    ig_FrameBuf[7] = s_Frame78Block + FRAME7_OFFSET;

    load(intro_sprite_file, ig_RawBuf, INTRO_SPRITE_BANK_SIZE);
    load(intro_font_file1, ig_BigFont, INTRO_FONT1_SIZE);
    load(intro_font_file2, ig_BigFont + INTRO_FONT1_SIZE, INTRO_FONT2_SIZE);
    load(intro_small_font_file, ig_SmallFontBuf, INTRO_SMALL_FONT_SIZE);
    load(intro_tile_file, ig_TilBuf, INTRO_TILE_FILE_SIZE);
    load(intro_char1_file, ig_Char1Buf, INTRO_CHAR1_SIZE);
    load(intro_star_file, intro_stars.ptr(), INTRO_STAR_FILE_SIZE);
    // Frame 6 goes first because its last 36 bytes fall into frame 7, which the next line then
    // reads over them.
    load(intro_frame_files[6], ig_FrameBuf[6], FRAME6_READ);
    for (int i : {0, 1, 2, 3, 4, 5, 7}) load(intro_frame_files[i], ig_FrameBuf[i], INTRO_FRAME_SIZES[i]);
    return true;
}

void Intro_Main()
{
    {
        // Channels are cleared before open_sound starts the callback, so it meets no stale
        // pointers.
        HostAudioLock lock;
        s_DmaOn = false;
        for (IntroChannel& c : s_Chan) c = IntroChannel{};
    }
    intro_sound_live = 1;
    open_sound();

    for (int i = 0; i < 128; ++i) intro_key_released[i] = 0;
    // Both palette parts are scaled in place, so the tables must be freshly loaded before each
    // run.
    for (int i = 0; i < 96; ++i) intro_palette_low[i] = uint8_t(intro_palette_low[i] * 4);
    for (int i = 0; i < 480; ++i) intro_palette_high[i] = uint8_t(intro_palette_high[i] / 4);
    std::memset(intro_palette.ptr(), 0, 768);

    if (!load_all()) return;
    index_sprites();

    host_set_kbd_handler(I_Kbd_ISR);
    std::memset(dac, 0, sizeof dac);
    std::memset(vram, 0, VRAM_SIZE);
    crtc.start = 0;
    crtc.pan = 0;
    crtc.split = VGA_SPLIT_NONE;

    // Copies 576 bytes, the 96 of the low part and the 480 after it, so the high part must follow
    // directly in memory.
    std::memcpy(intro_target_palette.ptr(), intro_palette_low.ptr(), 576);
    std::memcpy(dac, intro_palette.ptr(), 768);
    intro_scene = 1;
    intro_zoom_active = 0;
    intro_logo_shown = 0;
    // At first each of the 16 rows of 24 cells shows its own tile; scrolling rotates the rows
    // later.
    for (int i = 0; i < 384; ++i) intro_tile_map[i] = i;

    draw_tiles(14, 0);
    for (int s = 0; s < INTRO_STARS; ++s) intro_stars[3 * s + 1] -= 2;
    draw_stars(0, 0);

    for (int step = 1; step <= 25; ++step) show_palette(step);

    Intro_PlaySample();
    if (char* track = File_FindRegular("MUSIC/TRACK02.WAV")) {
        host_music_play(track);
        host_free(track);
    }

    Scenes s;
    int scroll = 0, draw_page = 0, scroll_counter = 0, star_counter = 0;
    bool caption_visible = true;
    for (;;) {
        // Shows the page finished in the last pass while this pass draws the other. The start
        // address moves in steps of four pixels and the pan adds the rest: scroll 13 is 3 and 1.
        crtc.start = uint16_t((draw_page == 0 ? INTRO_PAGE_1 : 0) + scroll / 4);
        crtc.pan = uint8_t(scroll % 4);
        host_wait_vretrace();
        const int32_t page = draw_page == 0 ? 0 : INTRO_PAGE_1;

        ++scroll_counter;
        ++star_counter;
        ++s.caption_counter;
        ++s.counter;
        if (scroll_counter == 3) {
            scroll_counter = 0;
            // After 15 the map rotates one column left and the scroll returns to 0, which together
            // equal one more pixel. The first column wraps round to the last.
            if (scroll == 15) {
                for (int row = 0; row < 16; ++row) {
                    const int32_t first = intro_tile_map[row * 24];
                    for (int col = 0; col < 23; ++col) intro_tile_map[row * 24 + col] = intro_tile_map[row * 24 + col + 1];
                    intro_tile_map[row * 24 + 23] = first;
                }
                scroll = 0;
            } else {
                ++scroll;
            }
        }
        // Stars move one pixel left every tenth frame and re-enter at 383, still out of sight.
        if (star_counter == 10) {
            star_counter = 0;
            for (int i = 0; i < INTRO_STARS; ++i) {
                int32_t x = wrap32(int64_t{intro_stars[3 * i]} - 1);
                intro_stars[3 * i] = x < 0 ? 383 : x;
            }
        }
        // The order sets what covers what: tiles, stars, title, craft, then the caption on top.
        draw_tiles(15, page);
        draw_stars(scroll, page);
        if (intro_zoom_active)
            title_zoom(s, scroll, page);
        else if (intro_logo_shown)
            draw_logo(scroll, page);
        run_scene(s, scroll, page);

        if (caption_visible) {
            if (s.caption_counter < 200) {
                const int index = intro_caption_index;
                if (index >= 0 && index < INTRO_CAPTIONS) draw_caption(index, scroll, page);
                // The counter was already raised at the top of the loop, so it gains two per frame
                // while a caption shows: about 100 frames on, then about 40 off.
                ++s.caption_counter;
            } else {
                caption_visible = false;
                s.caption_counter = 0;
            }
        } else if (s.caption_counter > 40) {
            caption_visible = true;
            s.caption_counter = 0;
            intro_caption_index = intro_caption_index >= 10 ? 0 : intro_caption_index + 1;
        }

        if (intro_key_released[0x01]) {
            intro_key_released[0x01] = 0;
            break;
        }
        if (intro_key_released[0x20]) {
            intro_key_released[0x20] = 0;
            break;
        }
        // These keys have no effect; their flags are just cleared. The break leaves this small
        // loop, not the sequence.
        for (int key : {0x48, 0x50, 0x4D, 0x4B, 0x1C})
            if (intro_key_released[key]) {
                intro_key_released[key] = 0;
                break;
            }
        draw_page ^= 1;
    }

    // Sound and music stop before the picture fades from full to black.
    release_samples();
    host_music_stop();
    for (int step = 25; step >= 0; --step) show_palette(step);
}

}  // namespace

// Bit 7 of a scan code marks a release: 0x81 sets the flag of key 1, and pressing the key again
// clears it.
void I_Kbd_ISR(uint8_t byte) { intro_key_released[byte & 0x7F] = (byte & 0x80) ? 1 : 0; }

void I_Mixer_Render(uint8_t* out, int len)
{
    // 128 is the midpoint of unsigned 8-bit sound, so this is silence.
    if (!s_DmaOn) {
        std::memset(out, 128, size_t(std::max(len, 0)));
        return;
    }
    for (int i = 0; i < len; ++i) {
        uint8_t v = 128;
        for (int ch = 0; ch < 4; ++ch) {
            IntroChannel& c = s_Chan[ch];
            if (!c.data) continue;
            const int part = ((int(c.data[c.position]) << c.shift) >> 8);
            // Channel 0 sets the value and the others add to it, so it must come first. Its part
            // of 8 gives 136; without data the base stays 128. The sum is kept to 8 bits.
            if (ch == 0)
                v = uint8_t(part - 128);
            else
                v = uint8_t(v + (part & 0xFF));
            c.position += uint32_t(c.step);
            // A looped sample restarts at 0, dropping any overshoot from the step of three;
            // another kind empties its channel.
            if (c.position >= c.length) {
                if (c.loop == 1)
                    c.position = 0;
                else
                    c = IntroChannel{};
            }
        }
        out[i] = v;
    }
}

// Changes channel and switch under one lock, so the audio thread sees both or neither. The channel
// must be 0 to 3, and the data must outlive its playback.
void I_Mixer_Set(int channel, const IntroChannel& c, bool on)
{
    HostAudioLock lock;
    s_Chan[channel] = c;
    s_DmaOn = on;
}

void Intro_Run()
{
    // The intro's data must be loaded before Intro_Main reads its tables.
    Iseg_Load();
    Intro_Main();
    host_set_kbd_handler(nullptr);
    host_audio_close();
    {
        HostAudioLock lock;
        s_DmaOn = false;
        for (IntroChannel& c : s_Chan) c = IntroChannel{};
    }
    // Comes last: handler and audio are already shut down and the channels emptied, so nothing
    // still reads the buffers. This also cleans up when loading stopped early.
    free_all();
}
