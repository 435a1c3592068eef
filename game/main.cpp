// SPDX-License-Identifier: GPL-2.0-or-later
// rzport's entry point: the command line, the LZW dump mode, and the start-up
// sequence host -> frame source -> intro -> data segment image -> rz_main.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "dseg.h"
#include "folder_check.h"
#include "game_flow.h"
#include "host.h"
#include "host_record.h"
#include "intro.h"
#include "lzw.h"
#include "platform.h"
#include "rz_version.h"
#include "sound.h"
#include "video.h"

namespace {

struct Options {
    const char* game_dir = "Game";
    int scale = 3;
    bool fullscreen = false;
    bool intro = true;
    const char* lzw_dump = nullptr;
    HostOptions host;
    const char* record = nullptr;
    const char* play = nullptr;
    const char* pad_map = nullptr;
    bool check_folder = false;
};

int usage(const char* prog)
{
    std::fprintf(stderr,
                 "usage: %s [--game-dir DIR] [--scale N] [--fullscreen] [--sb-rate 19920|3906] "
                 "[--lzw-dump OUTDIR]\n",
                 prog);
    return 2;
}

// A percentage 0..100, written in decimal and nothing else.
bool read_percent(const char* text, int* out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || v < 0 || v > 100) return false;
    *out = static_cast<int>(v);
    return true;
}

int bad_value(const char* prog, const char* option, const std::string& why)
{
    std::fprintf(stderr, "%s: %s %s\n", prog, option, why.c_str());
    return usage(prog);
}

// For the game's getenv and SDL's own copy of the environment alike.
void set_env(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value.c_str(), true);
}

// --play: the recording's seed and keys instead of RZ_SEED and RZ_KEYS, on
// the virtual clock it was recorded with.
bool start_playing(const char* prog, const char* path)
{
    size_t size = 0;
    char* data = static_cast<char*>(SDL_LoadFile(path, &size));
    if (!data) {
        std::fprintf(stderr, "%s: cannot read recording %s: %s\n", prog, path, SDL_GetError());
        return false;
    }
    const std::string text(data, size);
    SDL_free(data);
    HostRecording rec;
    std::string why;
    if (!host_parse_recording(text, &rec, &why)) {
        std::fprintf(stderr, "%s: recording %s: %s\n", prog, path, why.c_str());
        return false;
    }
    set_env("RZ_VCLOCK", "1");
    if (!rec.seed.empty()) set_env("RZ_SEED", rec.seed);
    host_input_play(std::move(rec.entries));
    return true;
}

// --record: the seed is RZ_SEED's, or the clock's as the game would take it,
// fixed for the whole run so that the replay draws the same numbers; the
// keys are timed by the virtual clock, as the replay will be.
bool start_recording(const char* prog, const char* path)
{
    const char* seed = SDL_getenv("RZ_SEED");
    const std::string s = (seed && seed[0]) ? seed : std::to_string(static_cast<unsigned long>(std::time(nullptr)));
    set_env("RZ_SEED", s);
    set_env("RZ_VCLOCK", "1");
    std::string why;
    if (!host_record_start(path, s, &why)) {
        std::fprintf(stderr, "%s: cannot write recording %s: %s\n", prog, path, why.c_str());
        return false;
    }
    return true;
}

// The packed formats of the game: pictures, sprite banks, tilesets, maps and
// the two backdrop layers.
const char* const k_packed_ext[] = {".PAX", ".SPX", ".TLX", ".MXP", ".DX0", ".DX1"};

// Compares the last four characters without regard to case, so "title.pax" matches ".PAX". The
// length test keeps name + n - 4 from pointing before the start of a short name.
bool is_packed_name(const char* name)
{
    size_t n = std::strlen(name);
    if (n < 4) return false;
    for (const char* ext : k_packed_ext)
        if (SDL_strcasecmp(name + n - 4, ext) == 0) return true;
    return false;
}

std::vector<std::string> list_dir(const std::string& dir)
{
    std::vector<std::string> names;
    int count = 0;
    char** entries = SDL_GlobDirectory(dir.c_str(), nullptr, 0, &count);
    if (entries) {
        // The glob walks the whole tree; keep the folder's own entries.
        // Mended: on Windows the glob separates with '\', and the deeper
        // entries counted as failures of the dump.
#ifdef _WIN32
        const char* const separators = "/\\";
#else
        const char* const separators = "/";
#endif
        for (int i = 0; i < count; ++i)
            if (!std::strpbrk(entries[i], separators)) names.emplace_back(entries[i]);
        SDL_free(entries);
    }
    return names;
}

// A failed query counts as "not a directory", and info is read only after a successful one.
bool is_directory(const std::string& path)
{
    SDL_PathInfo info;
    return SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_DIRECTORY;
}

// Unpacks every packed file one folder below the game folder into outdir.
int lzw_dump(const Options& opt)
{
    if (!host_init(opt.game_dir, opt.scale, false, false)) return 1;
    SDL_CreateDirectory(opt.lzw_dump);

    int unpacked = 0;
    int failed = 0;
    const std::string root = opt.game_dir;
    for (const std::string& sub : list_dir(root)) {
        const std::string subdir = root + "/" + sub;
        if (!is_directory(subdir)) continue;
        for (const std::string& file : list_dir(subdir)) {
            if (!is_packed_name(file.c_str())) continue;
            const std::string path = subdir + "/" + file;
            size_t size = 0;
            auto* data = static_cast<uint8_t*>(SDL_LoadFile(path.c_str(), &size));
            // LZW_PackedSize reads four bytes, so shorter files stop here. SDL_free accepts null,
            // which lets both failures share this branch.
            if (!data || size < 4) {
                ++failed;
                SDL_free(data);
                continue;
            }
            ++unpacked;
            uint32_t out_size = LZW_PackedSize(data);
            // An announced size of 0 still requests one byte, so a null result can only mean that
            // the allocation failed.
            auto* out = static_cast<uint8_t*>(SDL_malloc(out_size ? out_size : 1));
            if (!out) {
                ++failed;
                SDL_free(data);
                continue;
            }
            // Returns the size from the header even if the codes run out early, so a truncated
            // file is saved at full length and does not count as failed.
            uint32_t produced = LZW_Unpack(data, static_cast<uint32_t>(size), out);
            char name[1024];
            // The folder prefix keeps equal names from different folders apart: gfx/A.PAX becomes
            // gfx_A.PAX.bin.
            std::snprintf(name, sizeof name, "%s/%s_%s.bin", opt.lzw_dump, sub.c_str(), file.c_str());
            if (!SDL_SaveFile(name, out, produced)) ++failed;
            SDL_free(out);
            SDL_free(data);
        }
    }
    std::printf("lzw-dump: %d files unpacked to %s, %d failed\n", unpacked, opt.lzw_dump, failed);
    std::fflush(stdout);
    host_shutdown();
    return failed ? 1 : 0;
}

// Dseg_Load has to precede rz_main, which takes its file names from the image and reads the
// configuration over part of it. FatalError never returns, so host_shutdown here serves only a
// normal end.
int run_game(const Options& opt)
{
    if (!host_init(opt.game_dir, opt.scale, opt.fullscreen, true)) return 1;
    Video_Init();
    if (opt.intro) Intro_Run();
    Dseg_Load();
    int status = rz_main();
    host_shutdown();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before anything starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("rzport %s\n", RZ_VERSION);
        return 0;
    }
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (std::strcmp(a, "--game-dir") == 0) {
            if (!value(v)) return usage(argv[0]);
            opt.game_dir = v;
        } else if (std::strcmp(a, "--scale") == 0) {
            if (!value(v)) return usage(argv[0]);
            opt.scale = std::atoi(v);
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            opt.fullscreen = true;
        } else if (std::strcmp(a, "--no-intro") == 0) {
            opt.intro = false;
        } else if (std::strcmp(a, "--sb-rate") == 0) {
            if (!value(v)) return usage(argv[0]);
            g_SBRate = (std::atoi(v) == 3906) ? 3906 : 19920;
        } else if (std::strcmp(a, "--lzw-dump") == 0) {
            if (!value(v)) return usage(argv[0]);
            opt.lzw_dump = v;
        } else if (std::strcmp(a, "--check-folder") == 0) {
            opt.check_folder = true;
        } else if (std::strcmp(a, "--no-focus-pause") == 0) {
            opt.host.focus_pause = HostFocusPause::off;
        } else if (std::strcmp(a, "--music-volume") == 0 || std::strcmp(a, "--effects-volume") == 0) {
            if (!value(v)) return usage(argv[0]);
            int* volume = a[2] == 'm' ? &opt.host.music_volume : &opt.host.effects_volume;
            if (!read_percent(v, volume)) return bad_value(argv[0], a, "takes a number from 0 to 100");
        } else if (std::strcmp(a, "--integer-scale") == 0) {
            opt.host.integer_scale = true;
        } else if (std::strcmp(a, "--vsync") == 0) {
            opt.host.vsync = true;
        } else if (std::strcmp(a, "--record") == 0) {
            if (!value(v)) return usage(argv[0]);
            opt.record = v;
        } else if (std::strcmp(a, "--play") == 0) {
            if (!value(v)) return usage(argv[0]);
            opt.play = v;
        } else if (std::strcmp(a, "--pad-map") == 0) {
            if (!value(v)) return usage(argv[0]);
            std::string why;
            if (!host_set_pad_map(v, &why)) return bad_value(argv[0], a, why);
            opt.pad_map = v;
        } else {
            return usage(argv[0]);
        }
    }
    if (opt.check_folder) return Folder_CheckMain(opt.game_dir);
    if (opt.lzw_dump) return lzw_dump(opt);
    host_set_options(opt.host);
    if (opt.play && !start_playing(argv[0], opt.play)) return 1;
    if (opt.record && !start_recording(argv[0], opt.record)) return 1;
    return run_game(opt);
}
