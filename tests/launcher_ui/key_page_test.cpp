// The key bindings page and the key dialog.
#include <gtest/gtest.h>

#include <wx/app.h>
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
    EXPECT_FALSE(WarningShown());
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

wxKeyEvent KeyPress(int key_code, unsigned raw = 0)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key_code;
    event.m_rawFlags = raw;
    return event;
}

// Runs `steps` inside the real modal loop of the key dialog.
uint16_t RunKeyDialog(const std::function<void(KeyDialog&)>& steps)
{
    wxFrame parent(nullptr, wxID_ANY, "parent");
    KeyDialog dialog(&parent, "Pause", "P");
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
    // A hardware code with no name falls back to the key code.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) { Press(d, KeyPress(WXK_NUMPAD_ENTER, 300)); }), 0x1C);
}

TEST(KeyDialog, RealKeyPressesReachTheHook)
{
    // Through the X server: the hardware keycode tells Right Shift from Left.
    const auto press = [](int key) {
        return RunKeyDialog([key](KeyDialog& d) {
            d.Raise();
            d.SetFocus();
            wxUIActionSimulator sim;
            for (int i = 0; i < 50 && !d.IsShownOnScreen(); ++i) wxTheApp->Yield(true), wxMilliSleep(10);
            sim.Char(key);
            for (int i = 0; i < 200 && d.IsModal(); ++i) wxTheApp->Yield(true), wxMilliSleep(10);
        });
    };
    EXPECT_EQ(press('p'), 0x19);
    EXPECT_EQ(press(WXK_SHIFT), 0x2A);
#ifdef RZ_HAVE_XTEST
    // The right Shift key, which the toolkit's key code alone calls Shift.
    EXPECT_EQ(RunKeyDialog([](KeyDialog& d) {
                  d.Raise();
                  d.SetFocus();
                  for (int i = 0; i < 50 && !d.IsShownOnScreen(); ++i) wxTheApp->Yield(true), wxMilliSleep(10);
                  ASSERT_TRUE(PressRightShift());
                  for (int i = 0; i < 200 && d.IsModal(); ++i) wxTheApp->Yield(true), wxMilliSleep(10);
              }),
              0x36);
#endif
}

}  // namespace
