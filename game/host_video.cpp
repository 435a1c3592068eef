// Host video: the window, the renderer and one streaming texture. The VGA
// emulation registers a frame source that fills a 320 x 240 true-colour frame;
// each present copies it into the texture, and the renderer scales it with
// letterboxing and nearest-neighbour sampling to whatever size the window has.
#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "png_writer.h"

namespace {

constexpr int k_frame_pitch = HOST_FRAME_W * 4;
constexpr int64_t k_default_snapshot_interval_ns = 2'000'000'000;

SDL_Texture* texture = nullptr;
uint32_t frame[HOST_FRAME_W * HOST_FRAME_H];
host_frame_source_fn frame_source = nullptr;

// The frame on the screen now. The game often waits many retraces on a still
// picture (menus, briefings); scaling the same frame to the window again at
// 60 Hz only burns processor time, so an unchanged frame is not drawn again
// until a window event (resize, expose, fullscreen) may have spoilt the screen.
uint32_t shown[HOST_FRAME_W * HOST_FRAME_H];
bool shown_valid = false;
int64_t presents_drawn = 0;

struct SnapshotState {
    bool looked_up = false;
    std::string dir;
    int64_t interval_ns = k_default_snapshot_interval_ns;
    int64_t last_ns = 0;
    int count = 0;
};
SnapshotState snap;

// Writes the presented frame as snapNNNN.png when RZ_SNAPSHOT_DIR is set, at
// most once per interval (RZ_SNAPSHOT_MS, default two seconds).
void snapshot()
{
    if (!snap.looked_up) {
        snap.looked_up = true;
        const char* dir = SDL_getenv("RZ_SNAPSHOT_DIR");
        snap.dir = dir ? dir : "";
        const char* ms = SDL_getenv("RZ_SNAPSHOT_MS");
        const long long v = ms ? std::strtoll(ms, nullptr, 10) : 0;
        if (v > 0 && v < INT64_MAX / 1'000'000) snap.interval_ns = v * 1'000'000;
    }
    if (snap.dir.empty()) return;
    // In fast-forward the interval is one of the virtual clock.
    const int64_t now = host_fast_forward() ? static_cast<int64_t>(host_vclock() * 1e9)
                                            : static_cast<int64_t>(SDL_GetTicksNS());
    if (snap.count > 0 && now - snap.last_ns < snap.interval_ns) return;
    snap.last_ns = now;
    char name[1024];
    std::snprintf(name, sizeof name, "%s/snap%04d.png", snap.dir.c_str(), snap.count);
    ++snap.count;
    const std::vector<uint8_t> png = png_encode_xrgb(frame, HOST_FRAME_W, HOST_FRAME_H, k_frame_pitch);
    if (!SDL_SaveFile(name, png.data(), png.size()))
        std::fprintf(stderr, "snapshot %s: %s\n", name, SDL_GetError());
}

// Alt+Enter switches between window and fullscreen; the key's auto-repeat
// does not switch again.
bool is_fullscreen_toggle(const SDL_Event* event)
{
    return event->type == SDL_EVENT_KEY_DOWN && !event->key.repeat && event->key.scancode == SDL_SCANCODE_RETURN &&
           (event->key.mod & SDL_KMOD_ALT) != 0;
}

}  // namespace

bool host_video_init(int scale, bool fullscreen)
{
    const int w = scale > 0 ? scale * HOST_FRAME_W : 960;
    const int h = scale > 0 ? scale * HOST_FRAME_H : 720;
    if (!SDL_CreateWindowAndRenderer("Talonvane", w, h, SDL_WINDOW_RESIZABLE, &host_window, &host_renderer)) {
        std::fprintf(stderr, "window/renderer failed: %s\n", SDL_GetError());
        host_video_shutdown();
        return false;
    }
    if (fullscreen) SDL_SetWindowFullscreen(host_window, true);
    SDL_SetRenderLogicalPresentation(host_renderer, HOST_FRAME_W, HOST_FRAME_H, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    texture = SDL_CreateTexture(host_renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, HOST_FRAME_W,
                                HOST_FRAME_H);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    return true;
}

void host_video_shutdown()
{
    if (texture) SDL_DestroyTexture(texture);
    if (host_renderer) SDL_DestroyRenderer(host_renderer);
    if (host_window) SDL_DestroyWindow(host_window);
    texture = nullptr;
    host_renderer = nullptr;
    host_window = nullptr;
    shown_valid = false;
}

void host_video_event(const SDL_Event* event)
{
    if (event->type >= SDL_EVENT_WINDOW_FIRST && event->type <= SDL_EVENT_WINDOW_LAST) shown_valid = false;
    if (!host_window || !is_fullscreen_toggle(event)) return;
    const bool is_fullscreen = (SDL_GetWindowFlags(host_window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(host_window, !is_fullscreen);
}

void host_set_frame_source(host_frame_source_fn source)
{
    frame_source = source;
    shown_valid = false;
}

void host_present(int64_t retrace)
{
    if (!frame_source) return;
    const bool composed = frame_source(frame, retrace);
    snapshot();
    if (!texture) return;
    if (shown_valid && (!composed || std::memcmp(shown, frame, sizeof frame) == 0)) return;
    std::memcpy(shown, frame, sizeof frame);
    shown_valid = true;
    ++presents_drawn;
    SDL_UpdateTexture(texture, nullptr, frame, k_frame_pitch);
    SDL_SetRenderDrawColor(host_renderer, 0, 0, 0, 255);
    SDL_RenderClear(host_renderer);
    SDL_RenderTexture(host_renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(host_renderer);
}

int64_t host_video_presents_drawn() { return presents_drawn; }
