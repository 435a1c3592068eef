// SPDX-License-Identifier: GPL-2.0-or-later
// The synthetic game folders are copied out of their temporary folder by
// make_demo_game and make_menu_game: on Windows the destination is usually on
// the temporary folder's own drive.
#include <gtest/gtest.h>

#include "temp_dir.h"

TEST(TempDir, CopiesIntoAFolderBesideItOverWhatIsThere)
{
    TempDir game, dest;
    game.write("RZ.CFG", std::string(60, '\1'));
    game.write("GFX/TITLE.PAX", std::string("packed"));
    game.write("MUSIC/EMPTY", std::string());
    dest.write("GFX/TITLE.PAX", std::string("an older picture, longer than the new one"));
    dest.write("SAVEGAM.SA1", std::string("kept"));
    ASSERT_TRUE(game.copy_to(dest.path()));
    EXPECT_EQ(read_text(dest / "RZ.CFG"), std::string(60, '\1'));
    EXPECT_EQ(read_text(dest / "GFX/TITLE.PAX"), "packed");
    EXPECT_EQ(read_text(dest / "SAVEGAM.SA1"), "kept");
    EXPECT_TRUE(file_exists(dest / "MUSIC/EMPTY"));
    // Into a folder that is not there yet, and again over the copy.
    ASSERT_TRUE(game.copy_to(dest / "new/game"));
    ASSERT_TRUE(game.copy_to(dest / "new/game"));
    EXPECT_EQ(read_text(dest / "new/game/GFX/TITLE.PAX"), "packed");
}
