// Talonvane, the launcher. Its windows arrive with the launcher issues;
// until then the program only says what it is.
#include <wx/app.h>
#include <wx/msgdlg.h>

class LauncherApp : public wxApp {
public:
    bool OnInit() override
    {
        wxMessageBox("The launcher's windows are not built yet.", "Talonvane");
        return false;
    }
};

wxIMPLEMENT_APP(LauncherApp);
