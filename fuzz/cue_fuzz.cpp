// Arbitrary cue sheets against a small image: ParseCue and RipTracks must
// give a result or one of their error texts, never crash, hang or write
// anything but TRACKnn.WAV files in the output folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ripper.h"

namespace fs = std::filesystem;

namespace {
const std::string& Folder()
{
    static const std::string dir = [] {
        std::string tmpl = "/tmp/rzcuefuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        // 40 sectors and a partial one.
        std::vector<uint8_t> image(kSectorBytes * 40 + 100);
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31);
        std::FILE* f = std::fopen((tmpl + "/disc.bin").c_str(), "wb");
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
        return tmpl;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string cue = Folder() + "/disc.cue";
    const std::string out = Folder() + "/out";
    std::FILE* f = std::fopen(cue.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::string image, error;
    std::vector<CueTrack> tracks;
    const bool parsed = ParseCue(cue, image, tracks, error);
    if (!parsed && error.empty()) std::abort();  // a failure without a message

    std::vector<std::string> written;
    int calls = 0;
    const bool ripped = RipTracks(cue, out, [&](int, double fraction) {
        if (fraction < 0 || fraction > 1.0) std::abort();
        return ++calls < 50;
    }, error, written);
    if (ripped && !parsed) std::abort();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("TRACK", 0) != 0 || name.size() < 11 || name.substr(name.size() - 4) != ".WAV") std::abort();
    }
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "disc.bin" && name != "disc.cue" && name != "out") std::abort();  // nothing written beside
    }
    fs::remove_all(out, ec);
    return 0;
}
