// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the desktop icons from the project's icon picture: OUTDIR/NNxNN/talonvane.png
// (nearest-pixel enlargements, as the picture is pixel art) and OUTDIR/scalable/talonvane.svg
// (one square a run of pixels).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_writer.h"
#include "talonvane_icon.h"

namespace {

namespace fs = std::filesystem;
using talonvane_icon::kSize;

// Builds one SVG and eight PNGs in memory from the same picture and writes them under the
// directory named on the command line. The SVG is made from the picture's characters and the PNGs
// from its ARGB pixels. The exit status gathers the results of all the writes.
bool write_file(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string png_of_size(int size)
{
    const auto px = talonvane_icon::Pixels();
    std::vector<uint32_t> big(static_cast<size_t>(size) * size);
    // Multiplying before dividing keeps the source index below kSize: were kSize 32, x = 47 at
    // size 48 would give 1504 / 48 = 31, and size 16 would take every second pixel.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) big[y * size + x] = px[(y * kSize / size) * kSize + x * kSize / size];
    const auto png = png_encode_argb(big.data(), size, size, size * 4);
    return std::string(png.begin(), png.end());
}

std::string svg()
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\""
                    " shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize;) {
            const char c = talonvane_icon::kPicture[y][x];
            int run = 1;
            while (x + run < kSize && talonvane_icon::kPicture[y][x + run] == c) ++run;
            const uint32_t argb = talonvane_icon::Colour(c);
            // A run whose alpha is zero gets no square, but x still moves past it below.
            if (argb >> 24) {
                char rect[128];
                std::snprintf(rect, sizeof rect, "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n",
                              x, y, run, argb & 0xFFFFFFu);
                s += rect;
            }
            // The run is at least 1, so the loop always moves on.
            x += run;
        }
    }
    return s + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    bool ok = write_file(out / "scalable" / "talonvane.svg", svg());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        // The write stands left of && so that an earlier failure does not skip the remaining
        // sizes.
        ok = write_file(out / dim / "talonvane.png", png_of_size(size)) && ok;
    }
    return ok ? 0 : 1;
}
