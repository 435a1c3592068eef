// SPDX-License-Identifier: GPL-2.0-or-later
// The key dialog of the key bindings page: waits for one key press and turns
// it into the PC keyboard scancode that RZ.CFG stores.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

class wxKeyEvent;
class wxStaticText;

// The set-1 scancode of a key press, from the hardware code where the
// platform gives one (a code with no name is refused), else from the
// toolkit's key code; 0 for a key the game can't use.
uint16_t ScancodeFromKeyEvent(const wxKeyEvent& event);

class KeyDialog : public wxDialog {
public:
    // `own_key` is the action's shipped key: the game's fixed keys are taken
    // at once for it, for another action only when pressed a second time.
    KeyDialog(wxWindow* parent, const wxString& action, const wxString& current, uint16_t own_key = 0);
    uint16_t Result() const { return result; }
    wxString RefusalText() const;
    // The key hook: every key press comes here before any control sees it;
    // repeats of a held key are ignored.
    void OnCharHook(wxKeyEvent& event);

private:
    uint16_t result = 0;
    uint16_t own_key = 0;
    uint16_t clash_key = 0;  // a fixed key pressed once, taken when pressed again
    wxStaticText* message = nullptr;
    std::vector<int> held_keys;  // key codes down when the dialog opened, until released
};

// Shows the key dialog; the scancode pressed, or 0 when cancelled.
uint16_t AskKey(wxWindow* parent, const wxString& action, const wxString& current, uint16_t own_key = 0);

// Tests answer the key dialog with their own function; empty restores it.
using AskKeyHandler = std::function<uint16_t(const wxString& action, const wxString& current)>;
void SetAskKeyHandler(AskKeyHandler handler);
