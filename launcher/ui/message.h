// SPDX-License-Identifier: GPL-2.0-or-later
// Every message box, question and file chooser of the launcher's windows goes
// through these functions, so that the window tests can answer them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <wx/string.h>

class wxWindow;

// A message box: returns wxOK, wxYES, wxNO or wxCANCEL as wxMessageBox does.
int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style);
// The launcher's error box: titled "Talonvane", OK and the error icon.
void ShowError(wxWindow* parent, const std::string& text);

// A folder chooser for existing folders; nothing when cancelled.
std::optional<std::string> ChooseFolder(wxWindow* parent, const wxString& title, const std::string& start);
// A file chooser for an existing file; nothing when cancelled.
std::optional<std::string> ChooseFile(wxWindow* parent, const wxString& title, const std::string& folder,
                                      const std::string& name, const wxString& filter);

// Tests put their own answers in place of the dialogs; an empty function
// brings the real dialogs back.
struct MessageRequest {
    wxString text;
    wxString caption;
    long style = 0;
};
using MessageHandler = std::function<int(const MessageRequest&)>;
void SetMessageHandler(MessageHandler handler);

struct ChooserRequest {
    bool folder = false;  // a folder chooser, else a file chooser
    wxString title;
    std::string start;    // the folder to start in
    std::string name;     // the proposed file name
    wxString filter;
};
using ChooserHandler = std::function<std::optional<std::string>(const ChooserRequest&)>;
void SetChooserHandler(ChooserHandler handler);
