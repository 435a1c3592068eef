// SPDX-License-Identifier: GPL-2.0-or-later
#include "launcher_frame.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/simplebook.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "file_io.h"
#include "launch.h"
#include "launcher_icon.h"
#include "message.h"
#include "paths.h"
#include "rz_version.h"
#include "settings.h"
#include "wx_text.h"

namespace {
// ShowPage disables these items and ShowMainPage enables them again. An item left out of the list
// would stay live while a settings page is open.
const int kPageMenuItems[] = {ID_OPTIONS, ID_GRAPHICS, ID_SOUND, ID_KEYS, ID_GAMEPAD};
#ifdef __WINDOWS__
// The toolkit reads this as pairs of description and pattern separated by bars; the first pair is
// the one selected when the dialog opens.
const char kProgramFilter[] = "Programs (*.exe)|*.exe|All files (*.*)|*.*";
#else
// Programs have no extension here: the first filter shows every file.
const char kProgramFilter[] = "All files (*)|*|Programs (*.exe)|*.exe";
#endif

// The bitmap bundle lets the toolkit pick a size that suits the display's scaling.
wxStaticBitmap* ArtIcon(wxWindow* parent, const wxArtID& id)
{
    return new wxStaticBitmap(parent, wxID_ANY, wxArtProvider::GetBitmapBundle(id, wxART_MENU));
}

// A check box of a settings page, named for the tests.
wxCheckBox* NamedCheckBox(wxWindow* page, const char* label, const char* name, const char* tip)
{
    auto* box = new wxCheckBox(page, wxID_ANY, label);
    box->SetName(name);
    box->SetToolTip(tip);
    return box;
}

// A control with its RZ.CFG note icon 6 pixels to its right.
wxSizer* WithNote(wxWindow* control, wxWindow* note)
{
    // The sizer only places the two windows; both must already be children of the window whose
    // sizer this row ends up in.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(note, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, control->FromDIP(6));
    return row;
}
}  // namespace

// Lays label and control pairs out in two columns that read downward, while the grid itself is
// filled line by line. The cells keep their creation order, so Tab still follows the list.
// `border` is the space between the first column's controls and the second column's labels.
wxFlexGridSizer* TwoColumnRows(const std::vector<std::pair<wxWindow*, wxWindow*>>& cells, int row_gap, int gap,
                               int border)
{
    const int rows = static_cast<int>(cells.size());
    // Rounded up, so an odd count leaves the gap at the foot of the second column. Five cells give
    // half = 3 and the lines (0, 3), (1, 4) and (2, empty).
    const int half = (rows + 1) / 2;
    auto* grid = new wxFlexGridSizer(4, row_gap, gap);
    // Grid columns 1 and 3 hold the controls: spare width goes to them and the labels keep their
    // natural size.
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    for (int line = 0; line < half; ++line) {
        for (int row : {line, line + half}) {
            // A missing pair still has to use up its two grid cells, as the sizer places items by
            // count alone.
            if (row >= rows) {
                grid->AddSpacer(0);
                grid->AddSpacer(0);
                continue;
            }
            grid->Add(cells[row].first, 0, wxALIGN_CENTER_VERTICAL | (row >= half ? wxLEFT : 0), border);
            grid->Add(cells[row].second, 1, wxEXPAND);
        }
    }
    return grid;
}

// Builds the pages first, then fills in the stored settings, then checks the folder, and places
// the window last. Each step uses what the one before it made, so the order matters.
LauncherFrame::LauncherFrame()
    : wxFrame(nullptr, wxID_ANY, "Talonvane", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX)
{
    SetIcons(LauncherIcons());
    // Needed before the pages: CreateKeysPage ends by drawing the key names from pending_keys.
    config = DefaultGameConfig();
    pending_keys = config;
    // Makes RefreshStatus and the timer's check return at once until the controls they use exist
    // and hold the stored settings.
    building = true;

    book = new wxSimplebook(this);
    book->SetName("pages");
    // The pages must be added in the order of the Page values, because a Page is cast to a book
    // index and back in ShownPage, ShowPage and RefreshStatus.
    book->AddPage(CreateMainPage(book), "Game");
    book->AddPage(CreateOptionsPage(book), "Options");
    book->AddPage(CreateGraphicsPage(book), "Graphics");
    book->AddPage(CreateSoundPage(book), "Sound");
    book->AddPage(CreateKeysPage(book), "Key bindings");
    book->AddPage(CreateGamepadPage(book), "Gamepad");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND);
    SetSizer(sizer);

    // Must come before ShowMainPage, which enables items through GetMenuBar().
    CreateMenus();

    // Writes to controls on several pages, so it waits until they have all been created.
    SetControlValues(LoadLauncherSettings(Settings(), LauncherFolder()));

    // Cleared before the call below, which would otherwise do nothing. That first refresh checks
    // the stored folder and reads its RZ.CFG.
    building = false;
    RefreshStatus();

    // Files may have been copied or removed while another program was in front. Skip() lets the
    // toolkit's own activation handling, such as restoring the focus, go on.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive()) RefreshStatus();
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, &LauncherFrame::OnClose, this);
    recheck_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RecheckFolder(); });
    // Every 3000 milliseconds, for changes made while the launcher keeps the focus.
    recheck_timer.Start(3000);
    Bind(wxEVT_CHAR_HOOK, &LauncherFrame::OnCharHook, this);

    // Gives the window its real size, which the position check below needs for the width.
    ShowMainPage();
    std::vector<ScreenRect> displays;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetGeometry();
        displays.push_back({r.x, r.y, r.width, r.height});
    }
    // On success the call fills in x and y. Otherwise, for example when no usable position is
    // stored, the window is centred.
    int x = 0, y = 0;
    if (RestoreWindowPosition(Settings(), "Game", GetSize().x, displays, x, y))
        Move(x, y);
    else
        CentreOnScreen();
}

// The book's selection is the single record of which page is open; no separate field has to be
// kept in step with it.
Page LauncherFrame::ShownPage() const { return static_cast<Page>(book->GetSelection()); }

wxWindow* LauncherFrame::CreateMainPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    const int gap = FromDIP(6), border = FromDIP(12);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, "Game files");
    wxWindow* inner = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, gap, gap);
    // Column 1 holds the two path fields, which take the spare width; the labels and Browse
    // buttons do not stretch.
    grid->AddGrowableCol(1);
    folder_text = new wxTextCtrl(inner, wxID_ANY);
    folder_text->SetName("folder");
    folder_text->SetToolTip("The folder with the original game's files (RZ_CDROM.EXE, INTRO, DATA, GFX, "
                            "MAP, MISC, PLANE ...).");
    auto* folder_browse = new wxButton(inner, wxID_ANY, "B&rowse...");
    folder_browse->SetName("browse_folder");
    program_text = new wxTextCtrl(inner, wxID_ANY);
    program_text->SetName("program");
    program_text->SetToolTip("rzport, the game.");
    auto* program_browse = new wxButton(inner, wxID_ANY, "B&rowse...");
    program_browse->SetName("browse_program");
    grid->Add(new wxStaticText(inner, wxID_ANY, "&Folder:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(folder_text, 1, wxEXPAND);
    grid->Add(folder_browse);
    grid->Add(new wxStaticText(inner, wxID_ANY, "&Program:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(program_text, 1, wxEXPAND);
    grid->Add(program_browse);
    box->Add(grid, 0, wxEXPAND | wxALL, gap);

    status_icon = ArtIcon(page, wxART_WARNING);
    status_text = new wxStaticText(page, wxID_ANY, "");
    status_text->SetName("status");
    game_check_text = new wxStaticText(page, wxID_ANY, "");
    game_check_text->SetName("game_check");
    game_check_text->SetForegroundColour(wxColour(170, 0, 0));  // what will stop the game, in red
    // Stays hidden until RefreshStatus has lines from the game's own check to show.
    game_check_text->Hide();
    music_icon = ArtIcon(page, wxART_WARNING);
    music_text = new wxStaticText(page, wxID_ANY, "");
    music_text->SetName("music");
    // The texts wrap inside the narrowest page, beside their icons, so they
    // never widen the window.
    status_wrap = FromDIP(520) - 2 * border - status_icon->GetBestSize().x - gap;
    // With an unscaled display and a 16 pixel icon, status_wrap is 520 - 24 - 16 - 6 = 474 and
    // this is 450.
    music_wrap = status_wrap - FromDIP(24);
    auto* status_row = new wxBoxSizer(wxHORIZONTAL);
    status_row->Add(status_icon, 0, wxRIGHT, gap);
    // The check's lines stand under the status text in the same column, so both begin to the right
    // of the icon.
    auto* status_column = new wxBoxSizer(wxVERTICAL);
    status_column->Add(status_text, 0, wxEXPAND);
    status_column->Add(game_check_text, 0, wxEXPAND | wxTOP, FromDIP(4));
    status_row->Add(status_column, 1);
    auto* music_row = new wxBoxSizer(wxHORIZONTAL);
    music_row->Add(music_icon, 0, wxRIGHT, gap);
    music_row->Add(music_text, 1);

    rip_button = new wxButton(page, wxID_ANY, "Rip CD &music...");
    rip_button->SetName("rip");
    rip_button->SetToolTip("Writes the CD's music tracks to MUSIC\\TRACK02..15.WAV in the game folder, "
                           "from a CD image: a .cue file and the .img/.bin with raw 2352-byte sectors it "
                           "names (as tools/cdrip.py does).");
    play_button = new wxButton(page, wxID_ANY, "&Play");
    play_button->SetName("play");
    auto* close_button = new wxButton(page, wxID_ANY, "Close");
    close_button->SetName("close");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(play_button);
    buttons->AddSpacer(FromDIP(8));
    buttons->Add(close_button);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(status_row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(music_row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(rip_button, 0, wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    page->SetSizer(sizer);

    // Runs for typing and for SetValue, which the Browse functions use. ChangeValue sends no text
    // event, so SetControlValues does not come through here.
    auto refresh = [this](wxCommandEvent&) {
        if (!building) RefreshStatus();
    };
    folder_text->Bind(wxEVT_TEXT, refresh);
    program_text->Bind(wxEVT_TEXT, refresh);
    folder_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseFolder(); });
    program_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseProgram(); });
    rip_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RipMusic(); });
    play_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Play(); });
    // Close() sends the close event, so this button, the Exit item and the title bar all end in
    // OnClose, where the settings are saved.
    close_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // Puts the Play button in the table of first controls under Page::Game; ShowMainPage itself
    // focuses play_button directly.
    first_controls[static_cast<int>(Page::Game)] = play_button;
    return page;
}

// Mixes two kinds of settings: the joystick box is a word of RZ.CFG, while the other two boxes
// belong to the launcher's own settings and reach the game as options.
wxWindow* LauncherFrame::CreateOptionsPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    joystick_box = new wxCheckBox(page, wxID_ANY, "&Joystick on");
    joystick_box->SetName("joystick");
    joystick_box->SetToolTip("The port reads the first SDL gamepad: stick or D-pad steers, the south button "
                             "(A / Cross) fires the guns. It works with this off as well. No calibration is "
                             "needed: the launcher keeps the calibration words of RZ.CFG at usable neutral "
                             "values.");
    no_intro_box = new wxCheckBox(page, wxID_ANY, "&Skip the intro");
    no_intro_box->SetName("no_intro");
    no_intro_box->SetToolTip("The intro (INTRO.EXE, which RZ.BAT ran before the game) is skipped "
                             "(--no-intro). In the intro, Esc ends it.");
    focus_pause_box = NamedCheckBox(page, "Pause when the window loses &focus", "focus_pause",
                                    "The game waits, silent, while another window has the focus, and goes on "
                                    "when you come back (off: --no-focus-pause).");
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(WithNote(joystick_box, AddConfigNote(page, "Joystick on",
                                                      "The joystick, and whether the game starts with its intro.")));
    content->Add(no_intro_box, 0, wxTOP, FromDIP(6));
    content->Add(focus_pause_box, 0, wxTOP, FromDIP(6));
    // Controls in this list edit RZ.CFG, and RefreshStatus disables them when the folder's state
    // does not allow that. The launcher's own boxes stay out of it and remain usable.
    cfg_controls.push_back(joystick_box);
    first_controls[static_cast<int>(Page::Options)] = joystick_box;
    // With an empty title LayOutPage adds no heading row, and the tip is then not used either.
    LayOutPage(page, Page::Options, "", "", content, kApplyTip, kCancelTip, nullptr);
    return page;
}

// The detail box is the one control here that is stored in RZ.CFG; the rest are launcher settings.
wxWindow* LauncherFrame::CreateGraphicsPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    const int gap = FromDIP(6);
    scale_choice = new wxChoice(page, wxID_ANY);
    scale_choice->SetName("scale");
    // Entry k - 1 stands for scale k. ControlValues and Play add the 1 again, and SetControlValues
    // takes it off, so the list must start at 1 and have no gaps.
    for (int k = 1; k <= 6; ++k) scale_choice->Append(WxText(ScaleLabel(k)));
    scale_choice->SetToolTip("The window's size when the game starts. Alt+Enter switches to full screen.");
    auto* info = ArtIcon(page, wxART_INFORMATION);
    info->SetToolTip("The game's window and picture.");
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->Add(new wxStaticText(page, wxID_ANY, "&Window size:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(WithNote(scale_choice, info));

    fullscreen_box = new wxCheckBox(page, wxID_ANY, "Start in f&ull screen (Alt+Enter switches)");
    fullscreen_box->SetName("fullscreen");
    detail_box = new wxCheckBox(page, wxID_ANY, "&Detail (parallax scrolling)");
    detail_box->SetName("detail");
    detail_box->SetToolTip("CONFIG.EXE recommended it only with a VESA local bus graphics card; no cost in the "
                           "port.");

    integer_scale_box = NamedCheckBox(page, "&Integer scaling", "integer_scale",
                                      "The picture at the largest whole multiple that fits the window, with "
                                      "black bars around it: every pixel the same size (--integer-scale).");
    vsync_box = NamedCheckBox(page, "&Vertical sync", "vsync",
                              "Frames are shown with the display's vertical sync; on a 60 Hz or 120 Hz display "
                              "every frame is then shown equally long (--vsync).");

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(grid);
    content->Add(fullscreen_box, 0, wxTOP, gap);
    content->Add(integer_scale_box, 0, wxTOP, gap);
    content->Add(vsync_box, 0, wxTOP, gap);
    // The empty help text is passed on as it is to CfgToolTip when the status is refreshed.
    content->Add(WithNote(detail_box, AddConfigNote(page, "Detail", "")), 0, wxTOP, gap);
    cfg_controls.push_back(detail_box);
    first_controls[static_cast<int>(Page::Graphics)] = scale_choice;
    LayOutPage(page, Page::Graphics, "", "", content, kApplyTip, kCancelTip, nullptr);
    return page;
}

// The two check boxes are words of RZ.CFG; the rate and the volumes are launcher settings.
wxWindow* LauncherFrame::CreateSoundPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    const int gap = FromDIP(6);
    music_box = new wxCheckBox(page, wxID_ANY, "CD &music");
    music_box->SetName("cd_music");
    music_box->SetToolTip("The CD's music tracks (MUSIC\\TRACKnn.WAV in the port).");
    effects_box = new wxCheckBox(page, wxID_ANY, "Sound &effects");
    effects_box->SetName("effects");
    effects_box->SetToolTip("The Sound Blaster's effects.");
    sb_rate_choice = new wxChoice(page, wxID_ANY);
    sb_rate_choice->SetName("sb_rate");
    // The order is relied on elsewhere: index 1 means 3906 and anything else means 19920 in
    // ControlValues and Play.
    sb_rate_choice->Append("19 920 Hz: as designed (default)");
    sb_rate_choice->Append("3 906 Hz: what the original actually plays");
    sb_rate_choice->SetToolTip("The original means to play its effects at 19 920 Hz, but a bug programs the "
                               "card for 3 906 Hz: lower, slower, muffled effects, as players heard them in "
                               "1994 (--sb-rate).");
    auto* rate_row = new wxBoxSizer(wxHORIZONTAL);
    rate_row->Add(new wxStaticText(page, wxID_ANY, "Sound &Blaster rate:"), 0, wxALIGN_CENTER_VERTICAL);
    rate_row->Add(sb_rate_choice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);

    // Both sliders run from 0 to 100 and start at 100 until SetControlValues puts in the stored
    // value.
    auto volume = [&](const char* name, const char* tip) {
        auto* slider = new wxSlider(page, wxID_ANY, 100, 0, 100, wxDefaultPosition, wxSize(FromDIP(200), -1),
                                    wxSL_HORIZONTAL | wxSL_VALUE_LABEL);
        slider->SetName(name);
        slider->SetToolTip(tip);
        return slider;
    };
    music_volume_slider = volume("music_volume", "The CD music's loudness in the port, 0 to 100 (--music-volume).");
    effects_volume_slider = volume("effects_volume", "The sound effects' loudness in the port, 0 to 100 "
                                                     "(--effects-volume).");
    auto* volumes = new wxFlexGridSizer(2, gap, gap);
    volumes->Add(new wxStaticText(page, wxID_ANY, "M&usic volume:"), 0, wxALIGN_CENTER_VERTICAL);
    volumes->Add(music_volume_slider);
    volumes->Add(new wxStaticText(page, wxID_ANY, "Effects v&olume:"), 0, wxALIGN_CENTER_VERTICAL);
    volumes->Add(effects_volume_slider);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(WithNote(music_box,
                          AddConfigNote(page, "CD music and sound effects",
                                        "The CD music, the sound effects and the rate they are played at.")));
    content->Add(effects_box, 0, wxTOP, gap);
    content->Add(rate_row, 0, wxTOP, FromDIP(12));
    content->Add(volumes, 0, wxTOP, FromDIP(12));
    cfg_controls.push_back(music_box);
    cfg_controls.push_back(effects_box);
    first_controls[static_cast<int>(Page::Sound)] = music_box;
    LayOutPage(page, Page::Sound, "", "", content, kApplyTip, kCancelTip, nullptr);
    return page;
}

// The last step of each settings page: puts the finished content between an optional heading and
// the button row, and connects Apply and Cancel to the page `p`. `extra`, when given, must already
// be a child of `page`; it goes to the left end of the row.
void LauncherFrame::LayOutPage(wxWindow* page, Page p, const wxString& title, const wxString& tip,
                               wxSizer* content, const wxString& apply_tip, const wxString& cancel_tip,
                               wxButton* extra)
{
    const int border = FromDIP(12);
    // Created after the page's content, so Tab reaches Apply and Cancel last.
    auto* apply = new wxButton(page, wxID_APPLY, "&Apply");
    apply->SetName("apply");
    apply->SetToolTip(apply_tip);
    auto* cancel = new wxButton(page, wxID_CANCEL, "Cancel");
    cancel->SetName("cancel");
    cancel->SetToolTip(cancel_tip);
    // ShowPage looks the button up here to make it the one that Enter presses.
    apply_buttons[static_cast<int>(p)] = apply;
    // `p` is captured by value, since the handler runs long after this call has returned.
    apply->Bind(wxEVT_BUTTON, [this, p](wxCommandEvent&) { ApplyPage(p); });
    cancel->Bind(wxEVT_BUTTON, [this, p](wxCommandEvent&) { CancelPage(p); });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (extra) buttons->Add(extra);
    // Pushes Apply and Cancel to the right edge, with or without an extra button on the left.
    buttons->AddStretchSpacer();
    buttons->Add(apply);
    buttons->AddSpacer(FromDIP(8));
    buttons->Add(cancel);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!title.empty()) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* heading = new wxStaticText(page, wxID_ANY, title);
        heading->SetFont(page->GetFont().Bold().Scaled(1.5f));
        row->Add(heading, 0, wxALIGN_CENTER_VERTICAL);
        if (!tip.empty()) {
            auto* info = ArtIcon(page, wxART_INFORMATION);
            info->SetToolTip(tip);
            row->Add(info, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
        }
        sizer->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, border);
    }
    // Proportion 1 gives spare height to the content, which keeps the buttons at the bottom of the
    // page.
    sizer->Add(content, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    page->SetSizer(sizer);
}

// Registers an icon whose tool tip depends on the state of RZ.CFG. The icon has no tip yet:
// RefreshStatus builds it from the label, the help and the current note, and does so again at each
// refresh.
wxStaticBitmap* LauncherFrame::AddConfigNote(wxWindow* parent, const std::string& label, const std::string& help)
{
    auto* icon = ArtIcon(parent, wxART_INFORMATION);
    cfg_notes.push_back({icon, label, help});
    return icon;
}

void LauncherFrame::CreateMenus()
{
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "E&xit\tAlt+F4");
    auto* settings = new wxMenu;
    // The ellipsis is not ASCII, so the text is converted explicitly and not through the current
    // locale.
    settings->Append(ID_OPTIONS, wxString::FromUTF8("&Options\u2026"));
    settings->Append(ID_GRAPHICS, wxString::FromUTF8("&Graphics\u2026"));
    settings->Append(ID_SOUND, wxString::FromUTF8("&Sound\u2026"));
    settings->Append(ID_KEYS, wxString::FromUTF8("&Key bindings\u2026"));
    settings->Append(ID_GAMEPAD, wxString::FromUTF8("Game&pad\u2026"));
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(settings, "&Game settings");
#ifdef __WXMSW__
    SetMenuBar(bar);
    AppendAboutCommand();
#else
    // GTK has no plain command on a menu bar: About is an ordinary menu there.
    auto* about = new wxMenu;
    about->Append(ID_ABOUT, "&About Talonvane");
    bar->Append(about, "A&bout");
    SetMenuBar(bar);
#endif

    // Menu commands arrive at the frame, so the handlers are bound here by id and not on the
    // menus.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMenuPage(Page::Options); }, ID_OPTIONS);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMenuPage(Page::Graphics); }, ID_GRAPHICS);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMenuPage(Page::Sound); }, ID_SOUND);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMenuPage(Page::Keys); }, ID_KEYS);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMenuPage(Page::Gamepad); }, ID_GAMEPAD);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(); }, ID_ABOUT);
}

// Opens a settings page from the main page alone. Going from one settings page straight to another
// would take new snapshots in ShowPage, and Cancel could no longer undo the edits on the first.
void LauncherFrame::OnMenuPage(Page p)
{
    if (ShownPage() == Page::Game) ShowPage(p);
}

// Takes the snapshot that Cancel relies on before the page can be edited. Key edits go to the copy
// in pending_keys; on the other pages the controls themselves are edited and the old values wait
// in `saved`.
void LauncherFrame::ShowPage(Page p)
{
    if (p == Page::Game) {
        ShowMainPage();
        return;
    }
    if (p == Page::Keys) {
        // A fresh copy also drops the edits of an earlier visit that ended in Cancel.
        pending_keys = config;
        RefreshKeyRows();
    } else {
        // The boxes backed by RZ.CFG are not part of LauncherSettings, so they are set from
        // config, and `saved` covers the rest.
        SetCheckBoxesFromConfig();
        saved = ControlValues();
    }
    // Before FitToPage, which measures the page the book has selected.
    book->SetSelection(static_cast<size_t>(p));
    FitToPage();
    for (int id : kPageMenuItems) GetMenuBar()->Enable(id, false);
    wxButton* apply = apply_buttons[static_cast<int>(p)];
    apply->SetDefault();
    SetDefaultItem(apply);
    // After the page is selected, because a control on a hidden page can't take the focus.
    first_controls[static_cast<int>(p)]->SetFocus();
}

// Shows the page without saving or undoing anything; ApplyPage and CancelPage take care of the
// edits themselves.
void LauncherFrame::ShowMainPage()
{
    book->SetSelection(static_cast<size_t>(Page::Game));
    FitToPage();
    for (int id : kPageMenuItems) GetMenuBar()->Enable(id, true);
    play_button->SetDefault();
    SetDefaultItem(play_button);
    play_button->SetFocus();
}

// Sizes the window to the shown page, so its height changes from page to page. A page whose best
// width is 600 gets 600, but the key page would get 780 (both before scaling). KeepOnDisplay comes
// last because it needs the new size.
void LauncherFrame::FitToPage()
{
    wxWindow* page = book->GetCurrentPage();
    const int min_width = FromDIP(ShownPage() == Page::Keys ? 780 : 520);
    const wxSize best = page->GetBestSize();
    SetClientSize(std::max(best.x, min_width), best.y);
    Layout();
    KeepOnDisplay();
}

void LauncherFrame::KeepOnDisplay()
{
    // A taller page grows the window downward from where the last one stood:
    // move it back onto its display's work area, bottom and right edges first.
    const int index = wxDisplay::GetFromWindow(this);
    // A window on no display is measured against display 0. The client area leaves out the taskbar
    // and similar bars.
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    wxRect r = GetRect();
    // GetRight() is the last pixel inside, hence the + 1. On an area from 0 to 1919, a window 520
    // wide at x = 1700 moves to 1920 - 520 = 1400. The outer max wins when the window is larger
    // than the area, so the top left corner with the title stays visible.
    r.x = std::max(area.x, std::min(r.x, area.GetRight() + 1 - r.width));
    r.y = std::max(area.y, std::min(r.y, area.GetBottom() + 1 - r.height));
    if (r.GetPosition() != GetPosition()) Move(r.GetPosition());
}

// Makes the edits of page `p` count and returns to the main page. RZ.CFG is written only if one of
// its values changed, while the launcher's settings are saved on each Apply outside the key page.
void LauncherFrame::ApplyPage(Page p)
{
    if (ShownPage() != p) return;
    if (p == Page::Keys) {
        // Compares the words of the key actions alone; the others in config do not come from this
        // page.
        bool changed = false;
        for (const KeyAction& action : KeyActions()) {
            if (config.words[action.word] != pending_keys.words[action.word]) {
                config.words[action.word] = pending_keys.words[action.word];
                changed = true;
            }
        }
        ShowMainPage();
        // Also serves the key page: the check boxes already mirror config, so the call leaves
        // their settings as they are and writes the new keys. It comes after ShowMainPage, so an
        // error message appears over the main page.
        if (changed) ApplyCheckBoxes();
        return;
    }
    // Tested before ApplyCheckBoxes copies the boxes into config, after which there would be no
    // difference left to find.
    const bool changed = CheckBoxesDiffer();
    SaveLauncherState();
    ShowMainPage();
    if (changed) ApplyCheckBoxes();
}

// The key page needs no undoing, since its edits are in pending_keys, which ShowPage overwrites at
// the next visit. The other pages get back the values ShowPage stored in `saved`, so a page must
// have been opened through ShowPage.
void LauncherFrame::CancelPage(Page p)
{
    if (ShownPage() != p) return;
    if (p != Page::Keys) {
        SetCheckBoxesFromConfig();
        SetControlValues(saved);
    }
    ShowMainPage();
}

// A word counts as on for any value but 0.
void LauncherFrame::SetCheckBoxesFromConfig()
{
    music_box->SetValue(config.words[cfg_music] != 0);
    effects_box->SetValue(config.words[cfg_effects] != 0);
    detail_box->SetValue(config.words[cfg_detail] != 0);
    joystick_box->SetValue(config.words[cfg_joystick] != 0);
}

// Compares on and off, not the raw words: a ticked box and a word of 2 are no difference, so Apply
// does not rewrite the file for that.
bool LauncherFrame::CheckBoxesDiffer() const
{
    return music_box->GetValue() != (config.words[cfg_music] != 0) ||
           effects_box->GetValue() != (config.words[cfg_effects] != 0) ||
           detail_box->GetValue() != (config.words[cfg_detail] != 0) ||
           joystick_box->GetValue() != (config.words[cfg_joystick] != 0);
}

// Copies the boxes into config, then writes the whole of it, changed keys included. When nothing
// is written, config still holds the new values in memory and the status is not refreshed.
void LauncherFrame::ApplyCheckBoxes()
{
    config.words[cfg_music] = music_box->GetValue() ? 1 : 0;
    config.words[cfg_effects] = effects_box->GetValue() ? 1 : 0;
    config.words[cfg_detail] = detail_box->GetValue() ? 1 : 0;
    if (joystick_box->GetValue()) {
        config.words[cfg_joystick] = 1;
        // Done only with the joystick on; with it off the calibration words stay as they were
        // read.
        FixJoystickCalibration(config);
    } else {
        config.words[cfg_joystick] = 0;
    }
    if (WriteConfig()) RefreshStatus();
}

// Relies on folder_check from the latest RefreshStatus. Returns false without a message when game
// files are missing or there is no path for RZ.CFG; a write that fails shows its error first.
bool LauncherFrame::WriteConfig()
{
    // Only into a folder that holds the game.
    if (!folder_check.missing.empty() || folder_check.cfg_path.empty()) return false;
    std::string error;
    if (!WriteGameConfig(folder_check.cfg_path, config, error)) {
        ShowError(this, error);
        return false;
    }
    // The file now holds a full config, so the old load error no longer applies. RefreshStatus
    // would not clear it, because it reloads only when the folder changes.
    cfg_error.clear();
    return true;
}

// Needs folder_check to be that of `folder` already. Replaces config and anything derived from it,
// including key edits not yet applied, so the pages show what the new folder holds.
void LauncherFrame::ReloadConfig(const std::string& folder)
{
    loaded_folder = folder;
    const LoadedGameConfig loaded = LoadGameConfig(folder_check.cfg_found, folder_check.cfg_path);
    config = loaded.config;
    cfg_error = loaded.error;
    SetCheckBoxesFromConfig();
    pending_keys = config;
    RefreshKeyRows();
}

// Brings what the window shows in line with the two path fields and the files on disk. It runs on
// edits, activation, timer changes and after writes, and it may run while a settings page is open.
void LauncherFrame::RefreshStatus()
{
    if (building) return;
    const std::string folder = Utf8Text(folder_text->GetValue());
    const std::string program = Utf8Text(program_text->GetValue());
    folder_check = CheckGameFolder(folder);
    const bool program_ok = IsRegularFile(program);
    // Compared as full paths: new text that leads to the same full path does not reload RZ.CFG and
    // so does not discard values held in memory.
    const std::string full = FullPath(folder);
    if (full != loaded_folder) ReloadConfig(full);

    const FolderStatus s = BuildFolderStatus(folder_check, program, program_ok, cfg_error);
    // Here cfg_error is already that of the current folder, as any reload has happened above.
    for (wxWindow* control : cfg_controls) control->Enable(s.cfg_controls_enabled);
    for (const ConfigNote& note : cfg_notes)
        note.icon->SetToolTip(WxText(CfgToolTip(note.label, note.help, s.cfg_note)));

    // SetLabelText shows an & in a path as it is, where SetLabel would take it for a mnemonic.
    // Wrap puts line breaks into the label, so it has to follow each new text.
    status_text->SetLabelText(WxText(s.folder_line));
    status_text->Wrap(status_wrap);
    // What the game itself will miss, asked of it once the folder passes.
    const GameFilesCheck game_files = s.folder_ok && program_ok ? CheckGameFiles(program, folder) : GameFilesCheck();
    game_check_text->SetLabelText(WxText(CheckSummary(game_files.lines)));
    game_check_text->Wrap(status_wrap);
    game_check_text->Show(!game_files.lines.empty());
    // What is now on screen; RecheckFolder compares the disk with these two to see whether it has
    // gone stale.
    timer_check = folder_check;
    timer_program_ok = program_ok;
    status_icon->Show(s.folder_warning);
    music_icon->Show(s.music_warning);
    music_text->SetLabelText(WxText(s.music_text));
    music_text->Wrap(music_wrap);
    rip_button->Enable(s.rip_enabled);
    play_button->Enable(s.play_enabled);

    // Texts may have gained or lost lines, so the main page is laid out anew before the window is
    // fitted to whichever page is shown.
    book->GetPage(static_cast<size_t>(Page::Game))->Layout();
    FitToPage();
}

// Reads the launcher's settings from the controls, which exist on hidden pages too. The values of
// RZ.CFG are not included; they live in config.
LauncherSettings LauncherFrame::ControlValues() const
{
    LauncherSettings s;
    s.game_folder = Utf8Text(folder_text->GetValue());
    s.program = Utf8Text(program_text->GetValue());
    // No selection (-1) also falls to 19920.
    s.sb_rate = sb_rate_choice->GetSelection() == 1 ? 3906 : 19920;
    s.scale = scale_choice->GetSelection() + 1;
    s.fullscreen = fullscreen_box->GetValue();
    s.no_intro = no_intro_box->GetValue();
    s.host.focus_pause = focus_pause_box->GetValue();
    s.host.music_volume = music_volume_slider->GetValue();
    s.host.effects_volume = effects_volume_slider->GetValue();
    s.host.integer_scale = integer_scale_box->GetValue();
    s.host.vsync = vsync_box->GetValue();
    // Stored as text in the page's own form, so a button set to an action keeps following that
    // action when its key is changed.
    s.host.pad_map = PadSetupText(PadSetupFromPage());
    return s;
}

// The counterpart of ControlValues, used at start and by Cancel. It does not refresh the status,
// so the constructor calls RefreshStatus itself.
void LauncherFrame::SetControlValues(const LauncherSettings& s)
{
    // The paths can't change while a settings page is shown, so Cancel puts
    // back the same texts.
    folder_text->ChangeValue(WxText(s.game_folder));
    program_text->ChangeValue(WxText(s.program));
    sb_rate_choice->SetSelection(s.sb_rate == 3906 ? 1 : 0);
    // Scale 1 is entry 0 and scale 6 is entry 5, as CreateGraphicsPage filled the list.
    scale_choice->SetSelection(s.scale - 1);
    fullscreen_box->SetValue(s.fullscreen);
    no_intro_box->SetValue(s.no_intro);
    focus_pause_box->SetValue(s.host.focus_pause);
    music_volume_slider->SetValue(s.host.music_volume);
    effects_volume_slider->SetValue(s.host.effects_volume);
    integer_scale_box->SetValue(s.host.integer_scale);
    vsync_box->SetValue(s.host.vsync);
    SetPadPage(ParsePadSetup(s.host.pad_map));
}

// A light check for the timer. A full refresh every three seconds would run CheckGameFiles again
// and lay out the window each time, so RefreshStatus is called only when something differs.
// Settings pages are left alone while they are open.
void LauncherFrame::RecheckFolder()
{
    if (building || ShownPage() != Page::Game) return;
    const FolderCheck now = CheckGameFolder(Utf8Text(folder_text->GetValue()));
    const bool program_ok = IsRegularFile(Utf8Text(program_text->GetValue()));
    // A difference in one of these is enough: missing files, the presence of RZ.CFG, the number of
    // music tracks, or the program's presence.
    if (now.missing != timer_check.missing || now.cfg_found != timer_check.cfg_found ||
        now.track_count != timer_check.track_count || program_ok != timer_program_ok)
        RefreshStatus();
}

// Stores what the controls hold at this moment, so edits that are to be dropped must be undone
// first, as OnClose does.
void LauncherFrame::SaveLauncherState()
{
    SettingsStore::ChangeSet changes(Settings());  // one write of the file for all of them
    SaveLauncherSettings(Settings(), ControlValues(), LauncherFolder());
    const wxPoint pos = GetPosition();
    // The iconized state is passed along because the position of a minimized window is not where
    // the user left it.
    SaveWindowPosition(Settings(), "Game", IsIconized(), pos.x, pos.y);
}

void LauncherFrame::BrowseFolder()
{
    const auto folder = ChooseFolder(this, "Choose the folder with the game's files",
                                     Utf8Text(folder_text->GetValue()));
    // SetValue sends the text event, which refreshes the status and loads the new folder's RZ.CFG.
    // After a cancelled dialog the text stays as it was.
    if (folder) folder_text->SetValue(WxText(*folder));
}

void LauncherFrame::BrowseProgram()
{
    const std::string current = Utf8Text(program_text->GetValue());
    // The dialog opens in the current program's folder with its name filled in.
    const auto program = ChooseFile(this, "Choose rzport", FolderOf(current), FileNameOf(current), kProgramFilter);
    if (program) program_text->SetValue(WxText(*program));
}

// Saves the settings, checks the files again, makes sure there is a usable RZ.CFG and then starts
// the game with the values of the controls. The launcher stays open afterwards.
void LauncherFrame::Play()
{
    SaveLauncherState();
    // The files may have changed since the last check, and both the test below and WriteConfig go
    // by folder_check.
    RefreshStatus();
    if (!folder_check.cfg_found || !cfg_error.empty()) {
        // The game can't start without RZ.CFG; a short one is replaced.
        if (!WriteConfig()) return;
        // Picks up the file just written, so folder_check and the status text include it.
        RefreshStatus();
    }
    LaunchOptions options;
    // Full paths, so that the result does not depend on the directory the game is started in.
    options.program = FullPath(Utf8Text(program_text->GetValue()));
    options.game_folder = FullPath(Utf8Text(folder_text->GetValue()));
    options.scale = scale_choice->GetSelection() + 1;
    options.fullscreen = fullscreen_box->GetValue();
    options.sb_rate = sb_rate_choice->GetSelection() == 1 ? 3906 : 19920;
    options.no_intro = no_intro_box->GetValue();
    // Takes over focus, volumes, scaling and sync in one go; the pad map that comes with them is
    // replaced below.
    options.host = ControlValues().host;
    // The settings keep the page's own form; the game gets keys.
    options.host.pad_map = PadMapArgument(PadSetupFromPage(), config);
    std::string error;
    if (!StartGame(options, error)) ShowError(this, error);
}

// Only the blank line between the paragraphs is fixed here; ShowAbout wraps the rest to its width.
const char kAboutText[] =
    "This launcher starts rzport, the SDL3 port of the game's 1994 PC CD version, "
    "and takes the place of the game's own CONFIG.EXE.\n\n"
    "Free software under the GNU General Public License, version 2 or (at your "
    "option) any later version. It comes with no warranty.";

// On Windows a task dialog is tried first. The dialog below is built when that returns false, and
// on the other platforms.
void LauncherFrame::ShowAbout()
{
#ifdef __WXMSW__
    if (ShowAboutTaskDialog()) return;
#endif
    // On the stack, as ShowModal returns only when it is closed; the dialog deletes the child
    // windows made with new.
    wxDialog dialog(this, wxID_ANY, "About Talonvane");
    const int border = FromDIP(12);
    auto* heading = new wxStaticText(&dialog, wxID_ANY, "Talonvane " RZ_VERSION);
    heading->SetFont(dialog.GetFont().Bold().Scaled(1.5f));
    auto* text = new wxStaticText(&dialog, wxID_ANY, kAboutText);
    // Wrapped before SetSizerAndFit, so the dialog's height is worked out from the broken lines.
    text->Wrap(FromDIP(360));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(heading);
    column->Add(text, 0, wxTOP, FromDIP(8));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(&dialog, wxID_ANY, LauncherIconBitmap(FromDIP(32))), 0, wxRIGHT, border);
    row->Add(column, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, border);
    dialog.SetSizerAndFit(sizer);
    dialog.CentreOnParent();
    dialog.ShowModal();
}

// Closing on a settings page counts as Cancel. Without that, SaveLauncherState would store edits
// that were never applied, since it reads the controls directly.
void LauncherFrame::OnClose(wxCloseEvent&)
{
    if (ShownPage() != Page::Game) CancelPage(ShownPage());
    SaveLauncherState();
    // Destroy() puts off the deletion of a frame until pending events are done, so the timer is
    // stopped first and can't start another check in between.
    recheck_timer.Stop();
    Destroy();
}

// Sees keys before the focused control does, so Esc cancels a settings page from any field on it.
void LauncherFrame::OnCharHook(wxKeyEvent& event)
{
    // Plain Esc only; combinations with a modifier go on as usual, and on the main page Esc has no
    // special meaning here.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE && ShownPage() != Page::Game) {
        CancelPage(ShownPage());
        return;
    }
    // Without Skip() the controls would receive no typed keys at all.
    event.Skip();
}
