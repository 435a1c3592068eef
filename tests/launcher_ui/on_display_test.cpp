// SPDX-License-Identifier: GPL-2.0-or-later
// Every page keeps the whole window on its display, also on a small screen
// (ctest runs these once more on a 1366 x 768 display) and when the window
// stood low on the screen before a taller page opened.
#include <gtest/gtest.h>

#include <wx/display.h>

#include "game_config.h"
#include "ui_harness.h"

namespace {

class OnTheDisplay : public FrameTest {
protected:
    wxRect Area() const
    {
        const int index = wxDisplay::GetFromWindow(frame.get());
        return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    }
    void ExpectInside(wxWindow* window, const char* what)
    {
        ASSERT_NE(window, nullptr) << what;
        const wxRect r = window->GetScreenRect();
        EXPECT_TRUE(Area().Contains(r)) << what << " at " << r.x << "," << r.y << " " << r.width << "x"
                                        << r.height << " on a display of " << Area().width << "x"
                                        << Area().height;
    }
};

TEST_F(OnTheDisplay, EveryPageFromTheCentreAndFromTheBottomCorner)
{
    MakeGame(dir, "g");
    GameConfig shared = DefaultGameConfig();
    shared.words[cfg_key_pause] = 0x39;  // the key-use warning makes the page taller still
    dir.write("g/RZ.CFG", GameConfigBytes(shared));
    Open(dir / "g");
    const std::pair<int, const char*> pages[] = {
        {ID_OPTIONS, "options"}, {ID_GRAPHICS, "graphics"}, {ID_SOUND, "sound"}, {ID_KEYS, "keys"},
        {ID_GAMEPAD, "gamepad"}};
    for (const bool low : {false, true}) {
        if (low) {
            // The main page as far right and down as the screen lets it stand.
            const wxRect r = frame->GetScreenRect();
            frame->Move(Area().GetRight() + 1 - r.width, Area().GetBottom() + 1 - r.height);
            Pump();
        }
        ExpectInside(frame.get(), "main page");
        for (const auto& [id, name] : pages) {
            SCOPED_TRACE(std::string(name) + (low ? ", low" : ", centred"));
            Menu(id);
            Pump();
            ExpectInside(frame.get(), "window");
            ExpectInside(OnPage("apply"), "Apply");
            ExpectInside(OnPage("cancel"), "Cancel");
            if (id == ID_KEYS) {
                ExpectInside(Find("key17"), "Self-destruct");
                ExpectInside(Find("key_warning"), "the warning");
                ExpectInside(Find("default_keys"), "Default");
                // Room left on a 768-pixel screen for a title bar and a panel.
                EXPECT_LE(frame->ToDIP(frame->GetClientSize()).y, 768 - 100);
            }
            Key(WXK_ESCAPE);
            Pump();
        }
    }
}

}  // namespace
