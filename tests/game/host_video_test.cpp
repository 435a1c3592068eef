// SPDX-License-Identifier: GPL-2.0-or-later
// The window and presentation: sizes, the Alt+Enter toggle, presenting the
// composed frame and the PNG snapshots (also without a real display).
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host.h"
#include "png_reader.h"
#include "png_writer.h"
#include "temp_dir.h"
#include "video.h"

namespace {

// Shared by several tests, so a test that checks the total has to set it to zero first.
int g_sources = 0;
// Returns true whether or not the picture changed, so a test that expects an unchanged frame not
// to be drawn cannot owe that to this result.
bool counting_source(uint32_t* frame, int64_t retrace)
{
    ++g_sources;
    compose(frame, retrace);
    return true;
}

SDL_Event key_down(SDL_Scancode sc, SDL_Keymod mod, bool repeat)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.scancode = sc;
    // The key code is derived from the scancode and modifiers, so both fields of the event
    // describe the same key.
    e.key.key = SDL_GetKeyFromScancode(sc, mod, false);
    e.key.mod = mod;
    e.key.down = true;
    e.key.repeat = repeat;
    return e;
}

bool fullscreen() { return (SDL_GetWindowFlags(host_window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Reads four bytes, most significant first, as PNG stores its numbers. The caller must make sure
// that at + 3 lies inside the buffer.
uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

TEST(Window, SizeFollowsTheScale)
{
    // Scale, then the expected width and height. Zero and negative scales give the same window as
    // scale 3.
    const int cases[][3] = {{1, 320, 240}, {2, 640, 480}, {0, 960, 720}, {-4, 960, 720}};
    for (const auto& c : cases) {
        ASSERT_TRUE(host_init(".", c[0], false, true)) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(host_window, &w, &h);
        EXPECT_EQ(w, c[1]) << "scale " << c[0];
        EXPECT_EQ(h, c[2]) << "scale " << c[0];
        EXPECT_STREQ(SDL_GetWindowTitle(host_window), "Talonvane");
        host_shutdown();
        // The next round calls host_init again, so shutdown must leave no stale window pointer
        // behind.
        EXPECT_EQ(host_window, nullptr);
    }
}

TEST(Window, AltEnterTogglesFullscreenOncePerPress)
{
    ASSERT_TRUE(host_init(".", 1, false, true)) << SDL_GetError();
    const SDL_Event press = key_down(SDL_SCANCODE_RETURN, SDL_KMOD_LALT, false);
    const SDL_Event repeat = key_down(SDL_SCANCODE_RETURN, SDL_KMOD_LALT, true);
    const SDL_Event plain = key_down(SDL_SCANCODE_RETURN, 0, false);
    const SDL_Event right_alt = key_down(SDL_SCANCODE_RETURN, SDL_KMOD_RALT, false);
    EXPECT_FALSE(fullscreen());
    host_video_event(&press);
    // SDL may finish a fullscreen change after the request returns. Without this wait the flag
    // could still show the old state.
    SDL_SyncWindow(host_window);
    EXPECT_TRUE(fullscreen());
    // Neither a held key's repeat nor Enter without Alt may toggle, so the window is still
    // fullscreen afterwards.
    host_video_event(&repeat);
    host_video_event(&plain);
    SDL_SyncWindow(host_window);
    EXPECT_TRUE(fullscreen());
    // Either Alt key counts: this new press with the right one goes back to a window.
    host_video_event(&right_alt);
    SDL_SyncWindow(host_window);
    EXPECT_FALSE(fullscreen());
    host_shutdown();
}

TEST(Window, PresentCallsTheFrameSourceWithOrWithoutAWindow)
{
    g_sources = 0;
    host_present(0);  // nothing registered: nothing happens
    host_set_frame_source(counting_source);
    host_present(1);  // no window: composes only
    ASSERT_TRUE(host_init(".", 1, false, true)) << SDL_GetError();
    host_present(2);
    host_present(3);
    host_shutdown();
    host_set_frame_source(nullptr);
    // Presents 1, 2 and 3 reach the source, the first of them without a window. Present 0 came
    // before the source was registered and adds nothing.
    EXPECT_EQ(g_sources, 3);
}

TEST(Window, UnchangedFrameIsNotDrawnAgainUntilAWindowEvent)
{
    host_set_frame_source(counting_source);
    ASSERT_TRUE(host_init(".", 1, false, true)) << SDL_GetError();
    Video_SetModeX();
    // Only differences from this value are compared, so draws counted by earlier tests do not
    // matter.
    const int64_t before = host_video_presents_drawn();
    host_present(1);
    host_present(2);  // same picture: composed, not drawn
    EXPECT_EQ(host_video_presents_drawn() - before, 1);
    // The palette holds three bytes per colour, so index 3 is the red part of colour 1. Full
    // intensity is 63, which appears as 0xFF on the screen.
    dac[3] = 63;  // colour 1 red
    Video_FillRect(0, 0, 9, 9, 1);
    host_present(3);
    EXPECT_EQ(host_video_presents_drawn() - before, 2);
    // The window's contents may be lost when it is exposed, so the next present must draw even
    // though the picture is the same.
    SDL_Event exposed{};
    exposed.type = SDL_EVENT_WINDOW_EXPOSED;
    host_video_event(&exposed);
    host_present(4);
    EXPECT_EQ(host_video_presents_drawn() - before, 3);
    host_shutdown();
    host_set_frame_source(nullptr);
}

// Without a graphics card (here the dummy driver, whose renderer is SDL's
// software one) the frame goes to the window surface, stretched and
// letterboxed on the processor.
TEST(Window, SurfaceShowsTheFrameStretchedAndLetterboxed)
{
    ASSERT_TRUE(host_init(".", 3, false, true)) << SDL_GetError();
    EXPECT_EQ(host_renderer, nullptr);
    Video_Init();
    Video_SetModeX();
    dac[3] = 63;  // colour 1 red
    Video_FillRect(0, 0, 9, 9, 1);
    // The surface is fetched on each call because resizing the window invalidates the old one. Its
    // pitch is in bytes, hence the division by 4, and the mask drops the unused top byte.
    auto pixel = [](int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(host_window);
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
    };
    host_present(0);
    // The rectangle's corners are inclusive: source pixels 0 to 9 at three times the size cover 0
    // to 29, so 30 is the first black one in either direction.
    EXPECT_EQ(pixel(29, 29), 0xFF0000u);
    EXPECT_EQ(pixel(30, 29), 0u);
    EXPECT_EQ(pixel(29, 30), 0u);
    // A taller window: black bars above and below, the picture four times.
    SDL_SetWindowSize(host_window, 1280, 1024);
    SDL_SyncWindow(host_window);
    // Handles the events of the resize before the next frame is placed in the window.
    host_pump();
    host_present(1);
    EXPECT_EQ(pixel(0, 31), 0u);
    // The factor is now 4 and the bar (1024 - 960) / 2 = 32 lines, so the red square covers
    // columns 0 to 39 and rows 32 to 71.
    EXPECT_EQ(pixel(0, 32), 0xFF0000u);
    EXPECT_EQ(pixel(39, 71), 0xFF0000u);
    EXPECT_EQ(pixel(40, 72), 0u);
    // A change in one line reaches the window.
    Video_PutPixel(100, 100, 1);
    host_present(2);
    // Source pixel 100 covers 400 to 403 in each direction. With the bar added its rows are 432 to
    // 435, and row 436 is black again.
    EXPECT_EQ(pixel(400, 32 + 400), 0xFF0000u);
    EXPECT_EQ(pixel(400, 32 + 404), 0u);
    host_shutdown();
    // Leaves no source registered for tests that run later in this process; the one that presents
    // with nothing registered relies on that.
    host_set_frame_source(nullptr);
}

TEST(SnapshotDeathTest, PresentedFramesAreSavedAsPng)
{
    // The body runs in a process of its own, so its environment variables and host state stay out
    // of the other tests. The exit code tells which check failed, for example 21 for a bad
    // signature in the second file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempDir dir;
            setenv("RZ_SNAPSHOT_DIR", dir.path().c_str(), 1);
            setenv("RZ_SNAPSHOT_MS", "50", 1);
            if (!host_init(".", 1, false, true)) std::exit(10);
            Video_Init();
            Video_SetModeX();
            dac[3] = 63;  // colour 1 red
            Video_FillRect(0, 0, 9, 9, 1);
            const double start = host_seconds();
            for (int i = 0; i < 8; ++i) host_wait_vretrace();  // about 133 ms
            const double elapsed = host_seconds() - start;
            host_shutdown();
            for (int i = 0; i < 2; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "snap%04d.png", i);
                const std::vector<uint8_t> png = read_file(dir / name);
                // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4,
                // data 13 and CRC 4. The size check keeps be32 below inside the buffer.
                if (png.size() < 33 || std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) != 0) std::exit(20 + i);
                // Width and height are the first two numbers of the IHDR data, which begins at 8 +
                // 4 + 4 = 16.
                if (be32(png, 16) != 320 || be32(png, 20) != 240) std::exit(30 + i);
            }
            // One snapshot per 50 ms at most, however slowly the frames came.
            char next[32];
            std::snprintf(next, sizeof next, "snap%04d.png", int(elapsed / 0.05) + 2);
            if (file_exists(dir / next)) std::exit(40);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The directory does not exist, so both saves fail. The 5 ms delay makes a second snapshot due at
// the 1 ms interval, and its message must name snap0001: a failure uses up its number and does not
// end the program.
TEST(SnapshotDeathTest, FailedSnapshotIsReportedAndTheCountGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("RZ_SNAPSHOT_DIR", "/nonexistent-rz-dir", 1);
            setenv("RZ_SNAPSHOT_MS", "1", 1);
            host_set_frame_source(compose_if_changed);
            host_present(0);
            SDL_Delay(5);
            host_present(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "snapshot /nonexistent-rz-dir/snap0000.png: .*\nsnapshot /nonexistent-rz-dir/snap0001.png: ");
}

TEST(Png, ChunksCarryTheirCrc)
{
    uint32_t px[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint8_t> png = png_encode_xrgb(px, 2, 2, 8);
    // IHDR: 13 bytes of data, and the CRC of "IHDR" and its data (zlib's crc32).
    ASSERT_GE(png.size(), 33u);
    // After the signature come the chunk's length at 8, its type at 12 and its data at 16. Those
    // 13 bytes put the CRC at 29.
    EXPECT_EQ(be32(png, 8), 13u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(png[24], 8);  // bit depth
    EXPECT_EQ(png[25], 2);  // RGB
    EXPECT_EQ(be32(png, 29), 0xFDD49A73u);
    // IEND has no data, so its type and CRC are the last eight bytes, and its CRC is the same in
    // every PNG.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    EXPECT_EQ(be32(png, png.size() - 4), 0xAE426082u);
}

namespace {

// Collects what the keyboard handler passes to the game. It must still be empty after the Print
// Screen presses.
std::vector<uint8_t> g_game_bytes;
void game_keyboard(uint8_t b) { g_game_bytes.push_back(b); }

}  // namespace

// The Pictures folder is redirected to a temporary directory through user-dirs.dirs. Each press
// must save a numbered file, and the first is compared with its 3x copy, where pixel (x, y) must
// equal (x / 3, y / 3) of the small one.
TEST(ScreenshotDeathTest, PrintScreenSavesTheScreenInThePicturesFolderAndNeverReachesTheGame)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Pictures folder comes from the Windows user profile, which a test cannot move";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempDir home;
            const std::string shots = home / "Shots";
            home.write("user-dirs.dirs", "XDG_PICTURES_DIR=\"" + shots + "\"\n");
            setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
            if (!host_init(".", 3, false, true)) std::exit(10);
            Video_Init();
            Video_SetModeX();
            dac[3] = 63;  // colour 1 red
            Video_FillRect(0, 0, 9, 9, 1);
            host_set_kbd_handler(game_keyboard);
            host_wait_vretrace();
            for (int i = 0; i < 2; ++i) {
                SDL_Event e = key_down(SDL_SCANCODE_PRINTSCREEN, 0, false);
                SDL_PushEvent(&e);
                // The same event is turned into the release, so both edges of the key are tested
                // against the game's handler.
                e.type = SDL_EVENT_KEY_UP;
                e.key.down = false;
                SDL_PushEvent(&e);
                // Gives the host several retraces to handle the key and save the picture before
                // the next press, which must get number 002.
                for (int r = 0; r < 6; ++r) host_wait_vretrace();
            }
            host_shutdown();
            if (!g_game_bytes.empty()) std::exit(11);
            char date[16];
            const std::time_t t = std::time(nullptr);
            std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&t));
            const std::string first = shots + "/rzport-" + date + "-001";
            const RgbImage one = png_read_rgb(read_file(first + ".png"));
            if (one.width != 320 || one.height != 240) std::exit(12);
            if (one.at(9, 9) != 0xFF0000 || one.at(10, 9) != 0 || one.at(9, 10) != 0) std::exit(13);
            const RgbImage three = png_read_rgb(read_file(first + "-3x.png"));
            if (three.width != 960 || three.height != 720) std::exit(14);
            for (int y = 0; y < 720; y += 7)
                for (int x = 0; x < 960; x += 5)
                    if (three.at(x, y) != one.at(x / 3, y / 3)) std::exit(15);
            if (!file_exists(shots + "/rzport-" + date + "-002.png")) std::exit(16);
            std::fprintf(stderr, "ok\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "screenshot: .*/Shots/rzport-[0-9-]*-001.png\nscreenshot: .*-001-3x.png\n.*ok");
}

TEST(Window, IntegerScaleLetterboxesOnEverySideAndTheCursorHides)
{
    HostOptions o;
    o.integer_scale = true;
    host_set_options(o);
    ASSERT_TRUE(host_init(".", 3, false, true)) << SDL_GetError();
    Video_Init();
    Video_SetModeX();
    dac[3] = 63;  // colour 1 red
    Video_FillRect(0, 0, 9, 9, 1);
    SDL_SetWindowSize(host_window, 1000, 700);
    SDL_SyncWindow(host_window);
    host_pump();
    host_present(0);
    // Taken after the resize and used only until the switch to fullscreen, since a change of
    // window size invalidates the surface.
    SDL_Surface* s = SDL_GetWindowSurface(host_window);
    ASSERT_NE(s, nullptr);
    auto pixel = [s](int x, int y) { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF; };
    // Twice the frame (640 x 480) in the middle of 1000 x 700.
    EXPECT_EQ(pixel(179, 110), 0u);
    EXPECT_EQ(pixel(180, 109), 0u);
    // 1000 / 320 is 3 but 700 / 240 is 2, so the factor is 2 and the bars are 180 and 110. The ten
    // red pixels cover columns 180 to 199 and rows 110 to 129.
    EXPECT_EQ(pixel(180, 110), 0xFF0000u);
    EXPECT_EQ(pixel(199, 129), 0xFF0000u);
    EXPECT_EQ(pixel(200, 129), 0u);
    EXPECT_EQ(pixel(199, 130), 0u);
    // In a window the pointer shows while the mouse moves; in fullscreen never.
    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;
    host_video_event(&motion);
    EXPECT_TRUE(SDL_CursorVisible());
    SDL_SetWindowFullscreen(host_window, true);
    SDL_SyncWindow(host_window);
    // The pointer was visible a moment ago; after the first frame presented in fullscreen it must
    // be hidden.
    host_present(1);
    EXPECT_FALSE(SDL_CursorVisible());
    host_shutdown();
    host_set_frame_source(nullptr);
    // Puts the default options back, or integer scaling would carry over into later tests in this
    // process.
    host_set_options({});
}
