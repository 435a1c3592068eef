// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary cue sheets against a few small images: ParseCue and RipTracks
// must give a result or one of their error texts, never crash, hang or write
// anything but TRACKnn.WAV files in the output folder, and no track may hold
// more than the whole sectors of one image.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ripper.h"

namespace fs = std::filesystem;

namespace {

// The images beside the cue sheet, as a disc in one image or one per track
// would name them.
struct ImageFile {
    const char* name;
    std::size_t bytes;
};
constexpr ImageFile kImages[] = {
    {"disc.bin", kSectorBytes * 40 + 100},  // 40 sectors and a partial one
    {"Disc (Track 1).bin", kSectorBytes * 12},
    {"Disc (Track 2).bin", kSectorBytes * (150 + 9)},  // a two-second pregap first
    {"b.bin", kSectorBytes * 3 + 1},
};
constexpr std::size_t kLargestImage = kSectorBytes * (150 + 9);

const std::string& Folder()
{
    static const std::string dir = [] {
        std::string tmpl = "/tmp/rzcuefuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        uint8_t seed = 0;
        for (const ImageFile& file : kImages) {
            std::vector<uint8_t> image(file.bytes);
            ++seed;
            for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + seed);
            std::FILE* f = std::fopen((tmpl + "/" + file.name).c_str(), "wb");
            if (!f) std::abort();
            std::fwrite(image.data(), 1, image.size(), f);
            std::fclose(f);
        }
        return tmpl;
    }();
    return dir;
}

bool IsBesideTheCue(const std::string& name)
{
    if (name == "disc.cue" || name == "out") return true;
    for (const ImageFile& file : kImages)
        if (name == file.name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string cue = Folder() + "/disc.cue";
    const std::string out = Folder() + "/out";
    std::FILE* f = std::fopen(cue.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::string error;
    std::vector<std::string> images;
    std::vector<CueTrack> tracks;
    const bool parsed = ParseCue(cue, images, tracks, error);
    if (!parsed && error.empty()) std::abort();  // a failure without a message
    if (parsed) {
        if (images.empty()) std::abort();
        if (std::set<std::string>(images.begin(), images.end()).size() != images.size()) std::abort();
        for (const CueTrack& t : tracks)
            if (t.image < 0 || static_cast<std::size_t>(t.image) >= images.size() || t.start < 0) std::abort();
    }

    // An image named outside the folder (an absolute name, "..", "~") may be
    // any size; the bound below holds for the images made here.
    bool own_images = true;
    for (const std::string& image : images)
        own_images = own_images && fs::path(image).parent_path() == fs::path(Folder());

    std::vector<std::string> written;
    int calls = 0;
    const bool ripped = RipTracks(cue, out, [&](int, double fraction) {
        if (fraction < 0 || fraction > 1.0) std::abort();
        return ++calls < 50;
    }, error, written);
    if (ripped && !parsed) std::abort();
    if (!ripped && !parsed && error.empty()) std::abort();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("TRACK", 0) != 0 || name.size() < 11 || name.substr(name.size() - 4) != ".WAV") std::abort();
        // A track is made of the sectors of its own image only.
        if (own_images && entry.file_size(ec) > 44 + kLargestImage) std::abort();
    }
    for (const auto& entry : fs::directory_iterator(Folder(), ec))
        if (!IsBesideTheCue(entry.path().filename().string())) std::abort();  // nothing written beside
    fs::remove_all(out, ec);
    return 0;
}
