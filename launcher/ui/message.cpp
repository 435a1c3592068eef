// SPDX-License-Identifier: GPL-2.0-or-later
#include "message.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "wx_text.h"

namespace {
// Shows message boxes and folder or file choosers, unless a handler is installed to answer in
// their place. Each handler lives in a function-local static that starts empty, and while it is
// empty the real dialog opens. Setting a handler replaces the previous one for later calls.
MessageHandler& Messages()
{
    static MessageHandler handler;
    return handler;
}

ChooserHandler& Choosers()
{
    static ChooserHandler handler;
    return handler;
}
}  // namespace

void SetMessageHandler(MessageHandler handler) { Messages() = std::move(handler); }
void SetChooserHandler(ChooserHandler handler) { Choosers() = std::move(handler); }

int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style)
{
    // The handler's result is returned in place of wxMessageBox's, so it must use the same codes,
    // such as wxOK or wxYES.
    if (Messages()) return Messages()(MessageRequest{text, caption, style});
    return wxMessageBox(text, caption, style, parent);
}

void ShowError(wxWindow* parent, const std::string& text)
{
    ShowMessage(parent, WxText(text), "Talonvane", wxOK | wxICON_ERROR);
}

std::optional<std::string> ChooseFolder(wxWindow* parent, const wxString& title, const std::string& start)
{
    // The leading true marks a folder request; ChooseFile passes false.
    if (Choosers()) return Choosers()(ChooserRequest{true, title, start, {}, {}});
    wxDirDialog dialog(parent, title, WxText(start), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return Utf8Text(dialog.GetPath());
}

std::optional<std::string> ChooseFile(wxWindow* parent, const wxString& title, const std::string& folder,
                                      const std::string& name, const wxString& filter)
{
    if (Choosers()) return Choosers()(ChooserRequest{false, title, folder, name, filter});
    wxFileDialog dialog(parent, title, WxText(folder), WxText(name), filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling yields nullopt, not an empty path.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return Utf8Text(dialog.GetPath());
}
