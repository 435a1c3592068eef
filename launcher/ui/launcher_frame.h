// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's only top-level window: the main page (game folder, program,
// status, Rip and Play) and four settings pages reached from the menu, one
// page at a time. Each settings page is applied or cancelled as a whole and
// leads back to the main page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "folder_check.h"
#include "game_config.h"
#include "pad_setup.h"
#include "settings.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxSimplebook;
class wxSlider;
class wxSizer;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

enum class Page { Game = 0, Options = 1, Graphics = 2, Sound = 3, Keys = 4, Gamepad = 5 };

// Menu ids of the settings pages and About.
enum : int {
    ID_OPTIONS = 6000,
    ID_GRAPHICS = 6001,
    ID_SOUND = 6002,
    ID_KEYS = 6003,
    ID_ABOUT = 6004,
    ID_GAMEPAD = 6005,
};

// The About box's text.
extern const char kAboutText[];

class wxFlexGridSizer;

// Rows of (label, control) in two columns side by side, the first half on
// the left: the key and gamepad pages, which must fit a 768-pixel screen.
wxFlexGridSizer* TwoColumnRows(const std::vector<std::pair<wxWindow*, wxWindow*>>& cells, int row_gap, int gap,
                               int border);

// The Apply and Cancel tips of the settings pages other than the key page.
inline constexpr const char* kApplyTip = "Keep these settings and go back.";
inline constexpr const char* kCancelTip = "Go back without changing the settings.";

class LauncherFrame : public wxFrame {
public:
    LauncherFrame();

    // What the window holds, for the application and the tests.
    Page ShownPage() const;
    const GameConfig& Config() const { return config; }
    const GameConfig& PendingKeys() const { return pending_keys; }
    const FolderCheck& LastFolderCheck() const { return folder_check; }

    void ShowPage(Page p);
    void ShowMainPage();
    void RefreshStatus();
    void Play();
    void RipMusic();
    void ShowAbout();
    // The timer's look at the folder: a refresh when what the folder check
    // sees changed since the last one (a folder written while the launcher is open).
    void RecheckFolder();
    bool RecheckRunning() const { return recheck_timer.IsRunning(); }

#ifdef __WXMSW__
    // Catches the plain About command on the native menu bar.
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wparam, WXLPARAM lparam) override;
#endif

private:
#ifdef __WXMSW__
    // Windows: "A&bout" as a plain command on the native menu bar, and the
    // About box as a task dialog (false when the system has none).
    void AppendAboutCommand();
    bool ShowAboutTaskDialog();
#endif
    wxWindow* CreateMainPage(wxWindow* parent);
    wxWindow* CreateOptionsPage(wxWindow* parent);
    wxWindow* CreateGraphicsPage(wxWindow* parent);
    wxWindow* CreateSoundPage(wxWindow* parent);
    wxWindow* CreateKeysPage(wxWindow* parent);
    wxWindow* CreateGamepadPage(wxWindow* parent);
    PadSetup PadSetupFromPage() const;
    void SetPadPage(const PadSetup& setup);
    void LayOutPage(wxWindow* page, Page p, const wxString& title, const wxString& tip, wxSizer* content,
                    const wxString& apply_tip, const wxString& cancel_tip, wxButton* extra);
    wxStaticBitmap* AddConfigNote(wxWindow* parent, const std::string& label, const std::string& help);
    void CreateMenus();

    void FitToPage();
    void KeepOnDisplay();
    void ApplyPage(Page p);
    void CancelPage(Page p);
    void ApplyCheckBoxes();
    bool WriteConfig();
    void ReloadConfig(const std::string& folder);
    void SetCheckBoxesFromConfig();
    bool CheckBoxesDiffer() const;
    void SaveLauncherState();
    // The values of the controls the launcher settings keep (not RZ.CFG's).
    LauncherSettings ControlValues() const;
    void SetControlValues(const LauncherSettings& values);
    void BrowseFolder();
    void BrowseProgram();
    void OnMenuPage(Page p);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    void RefreshKeyRows();
    void UpdateKeyWarning();
    void ChangeKey(int row);
    void DefaultKeys();

    GameConfig config;
    GameConfig pending_keys;
    std::string cfg_error;
    std::string loaded_folder;
    FolderCheck folder_check;
    FolderCheck timer_check;  // what the last timer tick saw
    bool timer_program_ok = false;
    wxTimer recheck_timer;
    bool building = true;
    LauncherSettings saved;  // the settings controls when a page opened, for Cancel

    struct ConfigNote {
        wxStaticBitmap* icon;
        std::string label;
        std::string help;
    };
    std::vector<wxWindow*> cfg_controls;
    std::vector<ConfigNote> cfg_notes;
    std::array<wxButton*, 6> apply_buttons{};
    std::array<wxWindow*, 6> first_controls{};

    wxSimplebook* book = nullptr;
    // Main page.
    wxTextCtrl* folder_text = nullptr;
    wxTextCtrl* program_text = nullptr;
    wxStaticBitmap* status_icon = nullptr;
    wxStaticText* status_text = nullptr;
    wxStaticText* game_check_text = nullptr;  // the first lines of rzport --check-folder
    wxStaticBitmap* music_icon = nullptr;
    wxStaticText* music_text = nullptr;
    wxButton* rip_button = nullptr;
    wxButton* play_button = nullptr;
    int status_wrap = 0;
    int music_wrap = 0;
    // Settings pages.
    wxCheckBox* joystick_box = nullptr;
    wxCheckBox* no_intro_box = nullptr;
    wxChoice* scale_choice = nullptr;
    wxCheckBox* fullscreen_box = nullptr;
    wxCheckBox* detail_box = nullptr;
    wxCheckBox* music_box = nullptr;
    wxCheckBox* effects_box = nullptr;
    wxChoice* sb_rate_choice = nullptr;
    wxCheckBox* focus_pause_box = nullptr;
    wxCheckBox* integer_scale_box = nullptr;
    wxCheckBox* vsync_box = nullptr;
    wxSlider* music_volume_slider = nullptr;
    wxSlider* effects_volume_slider = nullptr;
    // Key bindings page.
    wxWindow* keys_page = nullptr;
    std::vector<std::pair<int, wxButton*>> key_rows;  // word index and its button
    wxStaticBitmap* key_warning_icon = nullptr;
    wxStaticText* key_warning_text = nullptr;
    // Gamepad page: a choice per button of PadButtons, and the dead zone.
    std::vector<wxChoice*> pad_choices;
    wxSlider* dead_zone_slider = nullptr;
};
