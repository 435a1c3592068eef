// SPDX-License-Identifier: GPL-2.0-or-later
// Ripping copies the image at disk speed: RipTracks on a 300 MB CD image next
// to plain copies of the same image, in the same run. Compare the bytes/s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ripper.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kImageSectors = 300 * 1000 * 1000 / kSectorBytes;  // about 300 MB
constexpr int kDataSectors = 1000;                                // a data track first

// One image for the whole run: a data track, then 14 audio tracks.
const TempDir& Disc()
{
    static TempDir dir;
    static bool made = false;
    if (!made) {
        std::vector<uint8_t> sector(kSectorBytes);
        std::ofstream image(dir / "disc.bin", std::ios::binary);
        for (int s = 0; s < kImageSectors; ++s) {
            for (int i = 0; i < kSectorBytes; ++i) sector[i] = static_cast<uint8_t>(s + i * 7);
            image.write(reinterpret_cast<const char*>(sector.data()), kSectorBytes);
        }
        image.close();
        std::string cue = "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
        const int per_track = (kImageSectors - kDataSectors) / 14;
        for (int t = 0; t < 14; ++t) {
            const int start = kDataSectors + t * per_track;
            char lines[96];
            std::snprintf(lines, sizeof lines, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", t + 2,
                          start / 4500, start / 75 % 60, start % 75);
            cue += lines;
        }
        dir.write("disc.cue", cue);
        made = true;
    }
    return dir;
}

const int64_t kAudioBytes = static_cast<int64_t>(kImageSectors - kDataSectors) * kSectorBytes;
const int64_t kImageBytes = static_cast<int64_t>(kImageSectors) * kSectorBytes;

void BM_RipTracks(benchmark::State& state)
{
    const TempDir& disc = Disc();
    for (auto _ : state) {
        std::string error;
        std::vector<std::string> written;
        if (!RipTracks(disc / "disc.cue", disc / "MUSIC", nullptr, error, written)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        fs::remove_all(disc / "MUSIC");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kAudioBytes);
}

// What `cp` does: the library's file copy (in-kernel where it can).
void BM_CopyFile(benchmark::State& state)
{
    const TempDir& disc = Disc();
    for (auto _ : state) {
        fs::copy_file(disc / "disc.bin", disc / "copy.bin", fs::copy_options::overwrite_existing);
        state.PauseTiming();
        fs::remove(disc / "copy.bin");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kImageBytes);
}

// A plain read-and-write loop with the ripper's chunk size.
void BM_ReadWriteCopy(benchmark::State& state)
{
    const TempDir& disc = Disc();
    std::vector<char> buffer(static_cast<std::size_t>(kCopySectors) * kSectorBytes);
    for (auto _ : state) {
        std::FILE* in = std::fopen((disc / "disc.bin").c_str(), "rb");
        std::FILE* out = std::fopen((disc / "copy.bin").c_str(), "wb");
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) std::fwrite(buffer.data(), 1, n, out);
        std::fclose(in);
        std::fclose(out);
        state.PauseTiming();
        fs::remove(disc / "copy.bin");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kImageBytes);
}

}  // namespace

BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadWriteCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RipTracks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
