// SPDX-License-Identifier: GPL-2.0-or-later
// Talonvane, the launcher: the application object and the process entry.
// The console modes (--selftest-cfg, --rip, --version) run without any window; anything
// else starts the window.
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/init.h>
#include <wx/log.h>

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#include <io.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "console_modes.h"
#include "launcher_frame.h"

class LauncherApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    // Arguments the window does not know are ignored, not an error.
    bool OnCmdLineError(wxCmdLineParser&) override { return true; }

private:
    bool console_mode = false;  // a console mode ran; OnRun returns exit_code
    int exit_code = 0;
};

namespace {

// Before the toolkit starts: no assertion dialogs, and no debug or trace
// messages in the log.
void PrepareToolkit()
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
}

// A Windows GUI program started from a console has no standard output of its
// own; for the console modes it borrows the parent's console. Elsewhere a GUI
// program keeps its standard output and this does nothing.
void AttachParentConsole()
{
#ifdef __WXMSW__
    const int fd = _fileno(stdout);
    if (fd < 0 || _get_osfhandle(fd) < 0) {
        if (AttachConsole(ATTACH_PARENT_PROCESS) && std::freopen("CONOUT$", "w", stdout))
            std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

std::vector<std::string> Arguments(int argc, const wxCmdLineArgsArray& argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    return args;
}

}  // namespace

bool LauncherApp::OnInit()
{
    SetAppName("Talonvane");  // also names the settings folder
    const std::vector<std::string> args = Arguments(argc, argv);
    if (IsConsoleMode(args)) {
        AttachParentConsole();
        exit_code = RunConsoleMode(args, stdout).value_or(1);
        console_mode = true;
        return true;
    }
    if (!wxApp::OnInit()) return false;

    auto* frame = new LauncherFrame();
    frame->Show();
    return true;
}

int LauncherApp::OnRun() { return console_mode ? exit_code : wxApp::OnRun(); }

wxIMPLEMENT_APP_NO_MAIN(LauncherApp);

#ifdef __WXMSW__
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    PrepareToolkit();
    return wxEntry(instance, previous, command_line, show);
}
#else
int main(int argc, char** argv)
{
    PrepareToolkit();
    // The console modes are decided here, before wxEntry: starting the GUI
    // toolkit (GTK) needs a display, and these modes must also work where
    // there is none, on a build machine or over ssh. They run on the
    // toolkit's console application object instead, which needs no display.
    const std::vector<std::string> args(argv, argv + argc);
    if (IsConsoleMode(args)) {
        wxApp::SetInstance(new wxAppConsole);
        wxInitializer toolkit(argc, argv);
        // The console object is no wxApp: reach it as what it is.
        wxAppConsole::GetInstance()->SetAppName("Talonvane");
        return RunConsoleMode(args, stdout).value_or(1);
    }
    return wxEntry(argc, argv);
}
#endif
