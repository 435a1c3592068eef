// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui_harness.h"



#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "settings.h"
#include "wx_text.h"

// Drives a real launcher window from inside the test process. Set-up resets the stored settings
// and diverts message boxes and choosers to handlers, Open stores the folder and program before
// building the frame, and the input helpers hand made-up events straight to the window's handlers.
// Those run before the helper returns, while work they leave pending waits for Pump. Message boxes
// are recorded and answered from a queue that the test fills beforehand.
std::function<int(wxDialog*)> g_on_modal;

void MakeGame(const TempDir& dir, const std::string& sub)
{
    dir.write(sub + "/RZ_CDROM.EXE", std::string("MZ"));
    dir.write(sub + "/INTRO/INTRO.EXE", std::string("MZ"));
    // The folders stay empty, and MUSIC is left out, so a test that needs tracks writes them
    // itself.
    for (const char* d : {"DATA", "GFX", "MAP", "MISC", "PLANE"}) dir.mkdir(sub + "/" + d);
}

void FrameTest::SetUp()
{
    // Every test starts from the launcher's defaults.
    Settings().WriteInt("Game", "SbRate", 19920);
    Settings().WriteInt("Game", "Scale", 3);
    Settings().WriteInt("Game", "Fullscreen", 0);
    Settings().WriteInt("Game", "NoIntro", 0);
    // The host options back at the game's defaults.
    for (const char* key : {"FocusPause", "MusicVolume", "EffectsVolume", "IntegerScale", "Vsync", "PadMap"})
        Settings().WriteString("Game", key, "");
    Settings().WriteString("Windows", "Game", "");
    // The request is recorded before it is answered, so a test can check boxes it queued no answer
    // for. The cast gives both returns the type int, which the deduced return type needs.
    SetMessageHandler([this](const MessageRequest& request) {
        messages.push_back(request);
        if (answers.empty()) return static_cast<int>(wxOK);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
    // A test that expects a chooser installs its own handler after this; otherwise opening one is
    // a failure and counts as cancelled.
    SetChooserHandler([](const ChooserRequest& request) -> std::optional<std::string> {
        ADD_FAILURE() << "unexpected chooser: " << request.title;
        return std::nullopt;
    });
}

void FrameTest::TearDown()
{
    // Destroy only queues a top-level window for deletion; the idle step in Pump deletes it. The
    // handlers go last because the message handler captures this fixture and the closing window
    // may still call it.
    if (frame) frame->Destroy();
    Pump();
    SetMessageHandler({});
    SetChooserHandler({});
    g_on_modal = nullptr;
}

void FrameTest::Open(const std::string& folder, const std::string& program)
{
    Settings().WriteString("Game", "GameFolder", folder);
    Settings().WriteString("Game", "Program", program);
    // The settings must be written by now, as the frame gets neither value as an argument. The
    // frame is held by a weak reference, which turns null once the window is gone.
    frame = new LauncherFrame();
    frame->Show();
    Pump();
}

wxWindow* FrameTest::Find(const wxString& name) const { return wxWindow::FindWindowByName(name, frame.get()); }

wxWindow* FrameTest::OnPage(const char* name) const
{
    // Searching from the current page instead of the frame avoids finding a control of the same
    // name on a hidden page. Needs an open frame.
    auto* book = dynamic_cast<wxBookCtrlBase*>(Find("pages"));
    return wxWindow::FindWindowByName(name, book->GetCurrentPage());
}

void FrameTest::Click(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void FrameTest::Menu(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame.get());
    frame->ProcessWindowEvent(event);
}

void FrameTest::Key(int key_code, bool shift, bool ctrl)
{
    // Sent to the frame itself, whichever control has the focus.
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key_code;
    event.SetShiftDown(shift);
    event.SetControlDown(ctrl);
    event.SetEventObject(frame.get());
    frame->ProcessWindowEvent(event);
}

int FrameTest::ClientWidth() const { return frame->ToDIP(frame->GetClientSize()).x; }

void FrameTest::Pump()
{
    // Handling one event can queue another or leave idle work, so a few rounds are made; the count
    // is fixed, so this can't hang.
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}
