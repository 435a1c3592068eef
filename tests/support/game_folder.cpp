// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_folder.h"

#include <stdexcept>
#include <string_view>

namespace {
// Writes an executable image into a game folder under the path its layout names. The builder must
// be made for the same executable; otherwise this throws before anything is written.
void write_exe(const TempDir& game, const LeImageBuilder& exe, const ImageLayout& layout)
{
    if (std::string_view(exe.layout().file) != layout.file) throw std::invalid_argument("the builder is for another executable");
    game.write(layout.file, exe.build().bytes);
}
}  // namespace

void write_game_exe(const TempDir& game, const LeImageBuilder& exe) { write_exe(game, exe, DSEG_LAYOUT); }

void write_intro_exe(const TempDir& game, const LeImageBuilder& exe) { write_exe(game, exe, ISEG_LAYOUT); }
