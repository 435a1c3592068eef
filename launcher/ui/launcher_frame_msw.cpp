// SPDX-License-Identifier: GPL-2.0-or-later
// The window's Windows interfaces: the plain "A&bout" command on the native
// menu bar, and the About box as the system's task dialog.
#include "launcher_frame.h"

#ifdef __WXMSW__
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/msw/wrapcctl.h>
#include <wx/msw/wrapwin.h>

#include "launcher_icon.h"
#include "rz_version.h"

void LauncherFrame::AppendAboutCommand()
{
    // The toolkit's menu bar knows only drop-down menus: the command goes
    // straight onto the native bar, and MSWWindowProc catches it.
    HMENU bar = static_cast<HMENU>(GetMenuBar()->GetHMenu());
    if (bar && AppendMenuW(bar, MF_STRING, ID_ABOUT, L"A&bout")) DrawMenuBar(GetHWND());
}

WXLRESULT LauncherFrame::MSWWindowProc(WXUINT message, WXWPARAM wparam, WXLPARAM lparam)
{
    // From a menu: no control handle. The box opens after this message.
    if (message == WM_COMMAND && LOWORD(wparam) == ID_ABOUT && HIWORD(wparam) == 0 && lparam == 0) {
        CallAfter([this] { ShowAbout(); });
        return 0;
    }
    return wxFrame::MSWWindowProc(message, wparam, lparam);
}

bool LauncherFrame::ShowAboutTaskDialog()
{
    // comctl32 version 6 (the manifest asks for it) has the task dialog;
    // looked up at run time, so the launcher still starts without it.
    using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    const auto task_dialog =
        comctl ? reinterpret_cast<TaskDialogFunction>(
                     reinterpret_cast<void*>(GetProcAddress(comctl, "TaskDialogIndirect")))
               : nullptr;
    if (!task_dialog) return false;

    const wxString title = "About Talonvane";
    const wxString heading = "Talonvane " RZ_VERSION;
    const wxString text = wxString::FromUTF8(kAboutText);
    wxIcon icon;
    icon.CopyFromBitmap(LauncherIconBitmap(FromDIP(32)));
    TASKDIALOGCONFIG box{};
    box.cbSize = sizeof box;
    box.hwndParent = GetHWND();
    box.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW | (icon.IsOk() ? TDF_USE_HICON_MAIN : 0);
    box.dwCommonButtons = TDCBF_OK_BUTTON;
    box.pszWindowTitle = title.wc_str();
    box.pszMainInstruction = heading.wc_str();
    box.pszContent = text.wc_str();
    if (icon.IsOk()) box.hMainIcon = static_cast<HICON>(icon.GetHICON());
    return SUCCEEDED(task_dialog(&box, nullptr, nullptr, nullptr));
}
#endif
