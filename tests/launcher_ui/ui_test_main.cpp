// SPDX-License-Identifier: GPL-2.0-or-later
// The window tests' entry: settings in a temporary folder, the toolkit
// started on the (virtual) display, asserts and stray modal dialogs made
// test failures instead of hangs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include "ui_harness.h"

namespace {
// Runs the window tests inside a toolkit that main starts by hand, without wx's own event loop.
// The hook sees each modal dialog before it is shown and either asks the running test's g_on_modal
// or fails the test and cancels. It is registered only around the test run, between toolkit start
// and shutdown.
class TestModalHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (g_on_modal) return g_on_modal(dialog);
        ADD_FAILURE() << "unexpected modal dialog: " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "wx assertion at " << file << ":" << line << " in " << func << ": " << cond << " " << msg;
}
}  // namespace

int main(int argc, char** argv)
{
    // A writable array, because mkdtemp fills in the X's in place.
    char config_home[] = "/tmp/talonvane-ui-XXXXXX";
    if (!mkdtemp(config_home)) return 2;
    // Must be set before anything opens the settings, or the tests would write to the user's own.
    setenv("XDG_CONFIG_HOME", config_home, 1);

    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new wxApp);
    // CallOnInit is reached only when the toolkit has started.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display for the window tests\n");
        return 2;
    }
    wxTheApp->SetAppName("Talonvane");
    wxLog::SetLogLevel(wxLOG_Info);
    TestModalHook hook;
    hook.Register();
    const int result = RUN_ALL_TESTS();
    hook.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    // With the error code, a failed removal doesn't throw and the test result still stands.
    std::filesystem::remove_all(config_home, ec);
    return result;
}
