// SPDX-License-Identifier: GPL-2.0-or-later
// The key bindings page and the key dialog.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "game_config.h"
#include "key_page.h"
#include "ui_harness.h"
#include "wx_text.h"

namespace {

// A wrapped label as one line.
std::string Unwrapped(wxString text)
{
    text.Replace("\n", " ");
    return text.ToStdString();
}

int Row(int word)
{
    for (int row = 0; row < 18; ++row)
        if (KeyActions()[row].word == word) return row;
    return -1;
}

class KeyPageTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetAskKeyHandler([this](const wxString& action, const wxString& current) {
            asked.push_back(action + " / " + current);
            return next_key;
        });
    }
    void TearDown() override
    {
        SetAskKeyHandler({});
        FrameTest::TearDown();
    }
    wxButton* KeyButton(int word) { return Get<wxButton>(wxString::Format("key%d", Row(word))); }
    bool Bold(int word) { return KeyButton(word)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
    bool WarningShown() { return Find("key_warning")->IsShown(); }

    std::vector<wxString> asked;
    uint16_t next_key = 0;
};

TEST_F(KeyPageTest, SwapQuestionYesSwapsNoKeepsAndApplyWrites)
{
    MakeGame(dir, "g");
    dir.write("g/RZ.CFG", GameConfigBytes(DefaultGameConfig()));
    Open(dir / "g");
    Menu(ID_KEYS);
    for (const KeyAction& a : KeyActions()) EXPECT_FALSE(Bold(a.word)) << a.name;
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(KeyButton(cfg_key_look)->GetLabel(), "Keypad *");
    EXPECT_EQ(KeyButton(cfg_key_pause)->GetToolTipText(),
              "Pause: P. Click to change it.\nPauses the game; any key goes on.");

    next_key = 0x39;  // Space, the key of Fire guns
    answers = {wxNO};
    Click(KeyButton(cfg_key_pause));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Pause / P");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Space is already the key for Fire guns.\n\nUse it for Pause instead? Fire guns will get P.");
    EXPECT_EQ(messages[0].caption, "Key bindings");
    EXPECT_EQ(messages[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(frame->PendingKeys(), DefaultGameConfig());
    EXPECT_EQ(KeyButton(cfg_key_pause)->GetLabel(), "P");

    answers = {wxYES};
    Click(KeyButton(cfg_key_pause));
    EXPECT_EQ(KeyButton(cfg_key_pause)->GetLabel(), "Space");
    EXPECT_EQ(KeyButton(cfg_key_fire_guns)->GetLabel(), "P");
    EXPECT_TRUE(Bold(cfg_key_pause));
    EXPECT_TRUE(Bold(cfg_key_fire_guns));
    EXPECT_FALSE(Bold(cfg_key_eject));
    // No key is shared now, but Space also confirms on the game's screens.
    EXPECT_EQ(Unwrapped(Get<wxStaticText>("key_warning")->GetLabelText()),
              "Pause is on Space, a key the game keeps for itself: confirm in menus, the briefing and the hangar.");
    EXPECT_EQ(frame->Config(), DefaultGameConfig()) << "nothing applied yet";

    Click(OnPage("apply"));
    EXPECT_EQ(frame->ShownPage(), Page::Game);
    GameConfig expected = DefaultGameConfig();
    expected.words[cfg_key_pause] = 0x39;
    expected.words[cfg_key_fire_guns] = 0x19;
    EXPECT_EQ(GameConfigFromBytes(read_file(dir / "g/RZ.CFG").data()), expected);
    EXPECT_EQ(frame->Config(), expected);
}

TEST_F(KeyPageTest, SharedKeyWarningAndDefaultThenCancelChangesNothing)
{
    MakeGame(dir, "g");
    GameConfig stored = DefaultGameConfig();
    stored.words[cfg_key_look] = 0x0E;  // Look around and Change target both on Backspace
    stored.words[cfg_key_eject] = 0x54; // a code without a name
    dir.write("g/RZ.CFG", GameConfigBytes(stored));
    Open(dir / "g");
    Menu(ID_KEYS);
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(Unwrapped(Get<wxStaticText>("key_warning")->GetLabelText()),
              "Backspace does two things: Look around and Change target.");
    EXPECT_EQ(KeyButton(cfg_key_eject)->GetLabel(), "Scancode 0x54");
    EXPECT_TRUE(Bold(cfg_key_look));
    EXPECT_FALSE(Bold(cfg_key_change_target));
    EXPECT_GE(ClientWidth(), 780);

    Click("default_keys");
    EXPECT_FALSE(WarningShown());
    for (const KeyAction& a : KeyActions()) EXPECT_FALSE(Bold(a.word)) << a.name;
    Click(OnPage("cancel"));
    EXPECT_EQ(frame->Config(), stored);
    EXPECT_EQ(GameConfigFromBytes(read_file(dir / "g/RZ.CFG").data()), stored);

    // The page opens again from the stored keys.
    Menu(ID_KEYS);
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(KeyButton(cfg_key_eject)->GetLabel(), "Scancode 0x54");
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeyPageTest, AKeyTheGameKeepsForItselfIsNamedBesideASharedOne)
{
    MakeGame(dir, "g");
    GameConfig stored = DefaultGameConfig();
    stored.words[cfg_key_look] = 0x0E;  // Look around and Change target both on Backspace
    dir.write("g/RZ.CFG", GameConfigBytes(stored));
    Open(dir / "g");
    Menu(ID_KEYS);
    next_key = 0x3F;  // F5
    Click(KeyButton(cfg_key_briefing));
    EXPECT_EQ(Unwrapped(Get<wxStaticText>("key_warning")->GetLabelText()),
              "Backspace does two things: Look around and Change target. Mission briefing is on F5, a key the "
              "game keeps for itself: save / load slot at the briefing.");
    next_key = 0x37;
    Click(KeyButton(cfg_key_look));  // back onto its own Keypad *: only the fixed key is left
    EXPECT_EQ(Unwrapped(Get<wxStaticText>("key_warning")->GetLabelText()),
              "Mission briefing is on F5, a key the game keeps for itself: save / load slot at the briefing.");
    next_key = 0x30;
    Click(KeyButton(cfg_key_briefing));
    EXPECT_FALSE(WarningShown());
}

wxKeyEvent KeyPress(int key_code, unsigned raw = 0)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key_code;
    event.m_rawFlags = raw;
    return event;
}

// Runs `steps` inside the real modal loop of the key dialog.
uint16_t RunKeyDialog(const std::function<void(KeyDialog&)>& steps, uint16_t own_key = 0x19)
{
    wxFrame parent(nullptr, wxID_ANY, "parent");
    KeyDialog dialog(&parent, "Pause", "P", own_key);
    g_on_modal = [](wxDialog*) { return static_cast<int>(wxID_NONE); };
    bool ran = false;
    wxTheApp->CallAfter([&] {
        ran = true;
        steps(dialog);
        if (dialog.IsModal()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.EndModal(wxID_CANCEL);
        }
    });
    dialog.ShowModal();
    g_on_modal = nullptr;
    EXPECT_TRUE(ran);
    return dialog.Result();
}

void Press(KeyDialog& dialog, wxKeyEvent event)
{
    event.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(event);
}

TEST(KeyDialog, RefusedKeysKeepItOpenEscCancelsAPcKeyEndsIt)
{
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  EXPECT_EQ(d.GetTitle(), "Press new key");
                  EXPECT_GE(d.ToDIP(d.GetSize()).x, 380);
                  EXPECT_EQ(d.RefusalText(), "");
                  for (int refused : {WXK_WINDOWS_LEFT, WXK_PAUSE}) {
                      Press(d, KeyPress(refused));
                      EXPECT_TRUE(d.IsModal());
                      EXPECT_EQ(Unwrapped(d.RefusalText()),
                                "The game can't use that key: RZ.CFG only keeps the keys of the PC keyboard.");
                  }
                  Press(d, KeyPress(WXK_ESCAPE));
              }),
              0);
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) { Press(d, KeyPress('P')); }), 0x19);
    // The hardware code tells the right Shift key (X11 keycode 62) from the left.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) { Press(d, KeyPress(WXK_SHIFT, 62)); }), 0x36);
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) { Press(d, KeyPress(WXK_SHIFT)); }), 0x2A);
    // A hardware code with no name is refused, whatever key code the toolkit
    // gives it: GTK calls the left Windows key (X11 keycode 133) Alt.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  Press(d, KeyPress(WXK_ALT, 133));
                  EXPECT_TRUE(d.IsModal());
                  EXPECT_NE(d.RefusalText(), "");
                  Press(d, KeyPress(WXK_ESCAPE));
              }),
              0);
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) { Press(d, KeyPress(WXK_ALT, 64)); }), 0x38);  // left Alt
}

TEST(KeyDialog, FixedKeysTakeASecondPressEscTakesItsButton)
{
    // 5 sets the throttle: the first press warns, the second takes it; another key after the warning is taken.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  Press(d, KeyPress('5'));
                  EXPECT_TRUE(d.IsModal());
                  EXPECT_EQ(Unwrapped(d.RefusalText()),
                            "5 is a key the game keeps for itself: throttle setting (0 = full). Press it again to "
                            "take it all the same, or press another key.");
                  Press(d, KeyPress(WXK_F1));
                  EXPECT_TRUE(d.IsModal()) << "another fixed key warns anew";
                  EXPECT_NE(d.RefusalText().Find("F1 is a key"), wxNOT_FOUND);
                  Press(d, KeyPress(WXK_F1));
              }),
              0x3B);
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  Press(d, KeyPress(WXK_SPACE));
                  Press(d, KeyPress('Q'));
              }),
              0x10);
    // The action's own shipped key is taken at once, even when it is a fixed one.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) { Press(d, KeyPress(WXK_SPACE)); }, 0x39), 0x39);
    // Esc cancels, yet its button makes it the key.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  auto* button = dynamic_cast<wxButton*>(d.FindWindow("use_esc"));
                  ASSERT_NE(button, nullptr);
                  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                  click.SetEventObject(button);
                  button->ProcessWindowEvent(click);
              }),
              0x01);
}

// Runs the toolkit's events until `done` holds or `ms` milliseconds have passed.
bool WaitFor(const std::function<bool()>& done, int ms = 2000)
{
    for (int waited = 0; !done() && waited < ms; waited += 10) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

void Focus(KeyDialog& d)
{
    d.Raise();
    d.SetFocus();
    WaitFor([&] { return d.IsShownOnScreen(); }, 500);
}

TEST(KeyDialog, RealKeyPressesReachTheHook)
{
    const auto press = [](int key) {
        return RunKeyDialog([key](KeyDialog& d) {
            Focus(d);
            wxUIActionSimulator sim;
            sim.Char(key);
            WaitFor([&] { return !d.IsModal(); });
        });
    };
    EXPECT_EQ(press('p'), 0x19);
    EXPECT_EQ(press(WXK_SHIFT), 0x2A);
#ifdef RZ_HAVE_XTEST
    // Through the X server with real keycodes. The right Shift key, which the
    // toolkit's key code alone calls Shift:
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  Focus(d);
                  EXPECT_TRUE(PressXKey("Shift_R"));
                  WaitFor([&] { return !d.IsModal(); });
              }),
              0x36);
    // The Windows key, which the toolkit gives Alt's key code: refused, and
    // the dialog waits on until Esc.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  Focus(d);
                  EXPECT_TRUE(PressXKey("Super_L"));
                  EXPECT_TRUE(WaitFor([&] { return !d.RefusalText().empty(); }));
                  EXPECT_TRUE(d.IsModal());
                  EXPECT_TRUE(PressXKey("Escape"));
                  WaitFor([&] { return !d.IsModal(); });
              }),
              0);
    // Enter, held since before the dialog opened (it pressed the key button),
    // repeats into the dialog: the repeats choose nothing, a fresh key does.
    EXPECT_TRUE(SendXKey("Return", true));
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  Focus(d);
                  // The X server repeats a held key after 660 ms, 25 times a second.
                  WaitFor([&] { return !d.IsModal(); }, 1500);
                  EXPECT_TRUE(d.IsModal()) << "a repeat of the held Enter chose the key";
                  EXPECT_EQ(d.RefusalText(), "");
                  EXPECT_TRUE(SendXKey("Return", false));
                  EXPECT_TRUE(PressXKey("p"));
                  WaitFor([&] { return !d.IsModal(); });
              }),
              0x19);
#endif
}

TEST(KeyDialog, TheWholePromptFitsForEveryAction)
{
    wxFrame parent(nullptr, wxID_ANY, "parent");
    for (const KeyAction& a : KeyActions()) {
        const wxString name = wxString::FromUTF8(a.name);
        KeyDialog dialog(&parent, name, "P");
        auto* prompt = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("prompt", &dialog));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->GetLabelText(), "Press the new key for " + name + ".");
        EXPECT_EQ(prompt->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        // Measured in the prompt's own (bold) font.
        const int text_width = prompt->GetTextExtent(prompt->GetLabelText()).x;
        EXPECT_GE(prompt->GetSize().x, text_width) << a.name;
        EXPECT_LE(prompt->GetRect().GetRight(), dialog.GetClientSize().x) << a.name;
    }
}

}  // namespace
