// SPDX-License-Identifier: GPL-2.0-or-later
// The build's programs folder as a newcomer meets it: Talonvane, with no
// settings file, finds rzport beside itself, and make_menu_game beside them
// writes a folder that the launcher takes for the game, so Play is enabled.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_io.h"
#include "folder_check.h"
#include "paths.h"
#include "process.h"
#include "settings.h"
#include "temp_dir.h"

#if defined(TALONVANE_EXE) && defined(RZPORT_EXE) && defined(MAKE_MENU_GAME_EXE)
namespace {

TEST(ProgramsFolder, TalonvaneFindsRzportBesideItselfAndTheDemoFolderPassesTheCheck)
{
    namespace fs = std::filesystem;
    const std::string launcher_folder = FolderOf(TALONVANE_EXE);
    const auto no_file = SettingsStore::FromText("");
    const LauncherSettings s = LoadLauncherSettings(*no_file, launcher_folder);
    ASSERT_TRUE(IsRegularFile(s.program)) << s.program;
    EXPECT_TRUE(fs::equivalent(s.program, RZPORT_EXE)) << s.program;
    EXPECT_TRUE(fs::equivalent(FolderOf(MAKE_MENU_GAME_EXE), launcher_folder));

    TempDir dir;
    const ProcessResult made = run_process(MAKE_MENU_GAME_EXE, {dir / "Game"}, {}, 60.0);
    ASSERT_EQ(made.status, 0) << made.err;
    const FolderCheck check = CheckGameFolder(dir / "Game");
    EXPECT_EQ(check.missing, "");
    const FolderStatus status = BuildFolderStatus(check, s.program, true, "");
    EXPECT_TRUE(status.play_enabled);
}

}  // namespace
#endif
