// SPDX-License-Identifier: GPL-2.0-or-later
// What the window tests share: a frame opened on a folder, the answers to its
// message boxes and choosers, and ways to press its buttons, menus and keys.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/weakref.h>

#include "launcher_frame.h"
#include "arg_recorder.h"
#include "message.h"
#include "temp_dir.h"

class wxDialog;

// Called for every modal dialog the windows open; return wxID_NONE to let it
// run. Unset, a modal dialog fails the test and is answered with Cancel.
extern std::function<int(wxDialog*)> g_on_modal;

// Lays out a game folder below `dir`: executables, INTRO and the data folders.
void MakeGame(const TempDir& dir, const std::string& sub);

#ifdef RZ_HAVE_XTEST
// A key goes down or up on the X server, named by its X keysym ("Shift_R",
// "Super_L", "Return"). A second press without a release is a key repeat.
bool SendXKey(const char* keysym_name, bool down);
// Presses and releases it.
bool PressXKey(const char* keysym_name);
#endif

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the folder and program in the settings and opens the window.
    void Open(const std::string& folder, const std::string& program = "");
    wxWindow* Find(const wxString& name) const;
    template <class T> T* Get(const wxString& name) const
    {
        T* w = dynamic_cast<T*>(Find(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The named control of the page shown (Apply and Cancel exist on every page).
    wxWindow* OnPage(const char* name) const;
    void Click(wxWindow* button);
    void Click(const wxString& name) { Click(Find(name)); }
    void Menu(int id);
    void Key(int key_code, bool shift = false, bool ctrl = false);
    int ClientWidth() const;  // device-independent pixels
    void Pump();

    TempDir dir;
    wxWeakRef<LauncherFrame> frame;
    std::vector<MessageRequest> messages;
    std::deque<int> answers;  // message box answers; wxOK when empty
};
