// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a seed corpus for fuzz/dseg_parse_fuzz: good executables of both
// images, plain and with records of every kind and form the loader reads.
//
//   le_seed_corpus OUTDIR
#include <cstdio>
#include <fstream>
#include <string>

#include "le_writer.h"

namespace {

bool save(const std::string& dir, const std::string& name, const LeImageBuilder& exe)
{
    const std::vector<uint8_t> bytes = exe.build().bytes;
    std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Every kind, both object and offset widths, a source list, the page
// boundaries and the object's ends.
LeImageBuilder every_fixup(const ImageLayout& layout)
{
    LeImageBuilder exe(layout);
    const auto data = static_cast<uint16_t>(exe.data_object());
    const int64_t end = layout.object_size;
    int64_t site = 200;
    for (uint8_t kind : {0, 2, 3, 5, 6, 7, 8}) {
        exe.add_fixup(site, kind, data, 0x100 + kind);
        exe.add_fixup(site + 8, kind, 1, 0x10 * kind);
        site += 16;
    }
    exe.add_fixup(LE_PAGE_SIZE - 2, 7, data, 0x300);
    exe.add_fixup(-2, 7, data, 0x300);
    exe.add_fixup(end - 4, 6, data, 0x400);
    exe.add_fixup(end - 2, 3, 1, 0x40);
    exe.add_record(1, LeFixup{.kind = 7, .object = data, .offset = 0x500, .sources = {16, 24, -8},
                              .object16 = true, .offset32 = false});
    exe.add_record(2, LeFixup{.kind = 8, .object = 1, .offset = 0x20, .sources = {40}, .list = true});
    return exe;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = save(dir, "game.exe", LeImageBuilder(DSEG_LAYOUT)) &&
                    save(dir, "intro.exe", LeImageBuilder(ISEG_LAYOUT)) &&
                    save(dir, "game_fixups.exe", every_fixup(DSEG_LAYOUT)) &&
                    save(dir, "intro_fixups.exe", every_fixup(ISEG_LAYOUT));
    if (!ok) std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
