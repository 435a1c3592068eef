// Host video: the window and renderer. Presentation arrives with the VGA emulation.
#include <SDL3/SDL.h>

#include <cstdio>

#include "host.h"

namespace {
host_frame_source_fn frame_source = nullptr;
}

bool host_video_init(int scale, bool fullscreen)
{
    int w = scale > 0 ? scale * HOST_FRAME_W : 960;
    int h = scale > 0 ? scale * HOST_FRAME_H : 720;
    if (!SDL_CreateWindowAndRenderer("Talonvane", w, h, SDL_WINDOW_RESIZABLE, &host_window,
                                     &host_renderer)) {
        std::fprintf(stderr, "window/renderer failed: %s\n", SDL_GetError());
        return false;
    }
    if (fullscreen) SDL_SetWindowFullscreen(host_window, true);
    SDL_SetRenderLogicalPresentation(host_renderer, HOST_FRAME_W, HOST_FRAME_H,
                                     SDL_LOGICAL_PRESENTATION_LETTERBOX);
    return true;
}

void host_video_shutdown()
{
    if (host_renderer) SDL_DestroyRenderer(host_renderer);
    if (host_window) SDL_DestroyWindow(host_window);
    host_renderer = nullptr;
    host_window = nullptr;
}

void host_video_event(const SDL_Event*) {}

void host_set_frame_source(host_frame_source_fn source) { frame_source = source; }

void host_present(int64_t) {}
