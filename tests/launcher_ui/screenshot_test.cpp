// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of the five pages for the documentation: with RZ_UI_SHOTS=FOLDER
// this writes launcher-<page>.png there; without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "game_config.h"
#include "ui_harness.h"

namespace {

class Screenshots : public FrameTest {
protected:
    void Shoot(const std::string& folder, const char* name)
    {
        // A real event loop for a moment, so GTK resizes and repaints the window.
        wxEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(600);
        loop.Run();
        const wxRect r = frame->GetScreenRect();
        const std::string path = folder + "/launcher-" + name + ".png";
        // ImageMagick reads the X server's own pixels.
        const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" +
                                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                                    std::to_string(r.y) + " +repage '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(Screenshots, EachPage)
{
    const char* out = std::getenv("RZ_UI_SHOTS");
    if (!out) GTEST_SKIP() << "set RZ_UI_SHOTS to a folder to take the pictures";
    wxInitAllImageHandlers();
    MakeGame(dir, "Game");
    for (int n = 2; n <= 9; ++n) dir.write("Game/MUSIC/TRACK0" + std::to_string(n) + ".WAV", std::string("RIFF"));
    GameConfig stored = DefaultGameConfig();
    stored.words[cfg_key_pause] = 0x39;  // Pause on Space, which Fire guns also uses
    dir.write("Game/RZ.CFG", GameConfigBytes(stored));
    // A game whose folder check misses two files, shown under the status.
    dir.write("rzport", "#!/bin/sh\nprintf 'MAP\\\\SEA.VAL: missing\\nGFX\\\\SCENE.DX1: damaged (the packed "
                        "data ends early)\\n'\nexit 1\n");
    std::filesystem::permissions(dir / "rzport", std::filesystem::perms::owner_all);
    Open(dir / "Game", dir / "rzport");
    frame->Move(0, 0);
    Shoot(out, "main");
    const std::pair<int, const char*> pages[] = {
        {ID_OPTIONS, "options"}, {ID_GRAPHICS, "graphics"}, {ID_SOUND, "sound"}, {ID_KEYS, "keys"},
        {ID_GAMEPAD, "gamepad"}};
    for (const auto& [id, name] : pages) {
        Menu(id);
        Shoot(out, name);
        Key(WXK_ESCAPE);
    }
}

}  // namespace
