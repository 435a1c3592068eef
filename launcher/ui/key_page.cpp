// The key bindings page of the main window and its key dialog.
#include "key_page.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "file_io.h"
#include "key_bindings.h"
#include "launcher_frame.h"
#include "message.h"
#include "wx_text.h"

namespace {
// Shown for information: keys the game uses that RZ.CFG does not hold.
const char* const kFixedKeys[7][2] = {
    {"Space  Enter", "confirm in menus and on every screen"},
    {"1 ... 9  0", "throttle setting (0 = full)"},
    {"F1 ... F10", "save / load slot (at the briefing)"},
    {"Down (parked at base)", "rearm: weapon select"},
    {"Esc  D", "end the intro (on release)"},
    {"Alt+Enter", "full screen (the port)"},
    {"Gamepad", "stick or D-pad steers, A / Cross fires"},
};

AskKeyHandler& AskKeyHook()
{
    static AskKeyHandler handler;
    return handler;
}
}  // namespace

wxWindow* LauncherFrame::CreateKeysPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    keys_page = page;
    const int gap = FromDIP(6), border = FromDIP(12);

    auto* keys_box = new wxStaticBoxSizer(wxVERTICAL, page, "Keys (RZ.CFG)");
    wxWindow* inner = keys_box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, FromDIP(2), border);
    grid->AddGrowableCol(1);
    const auto& actions = KeyActions();
    for (int row = 0; row < static_cast<int>(actions.size()); ++row) {
        grid->Add(new wxStaticText(inner, wxID_ANY, wxString::FromUTF8(actions[row].name)), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* button = new wxButton(inner, wxID_ANY, "");
        button->SetName(wxString::Format("key%d", row));
        button->SetMinSize(wxSize(FromDIP(170), -1));
        button->Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { ChangeKey(row); });
        grid->Add(button, 1, wxEXPAND);
        key_rows.emplace_back(actions[row].word, button);
        cfg_controls.push_back(button);
    }
    keys_box->Add(grid, 0, wxEXPAND | wxALL, gap);

    key_warning_icon = new wxStaticBitmap(page, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_WARNING, wxART_MENU));
    key_warning_text = new wxStaticText(page, wxID_ANY, "");
    key_warning_text->SetName("key_warning");
    auto* warning_row = new wxBoxSizer(wxHORIZONTAL);
    warning_row->Add(key_warning_icon, 0, wxRIGHT, gap);
    warning_row->Add(key_warning_text, 1);
    key_warning_icon->Hide();
    key_warning_text->Hide();

    auto* fixed_box = new wxStaticBoxSizer(wxVERTICAL, page, "Keys that keep their job");
    wxWindow* fixed_inner = fixed_box->GetStaticBox();
    auto* fixed_grid = new wxFlexGridSizer(2, gap, border);
    for (const auto& pair : kFixedKeys) {
        fixed_grid->Add(new wxStaticText(fixed_inner, wxID_ANY, pair[0]));
        fixed_grid->Add(new wxStaticText(fixed_inner, wxID_ANY, pair[1]));
    }
    fixed_box->Add(fixed_grid, 0, wxALL, gap);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(keys_box, 0, wxEXPAND);
    left->Add(warning_row, 0, wxEXPAND | wxTOP, gap);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(left, 1, wxEXPAND);
    content->Add(fixed_box, 0, wxLEFT, border);

    auto* defaults = new wxButton(page, wxID_ANY, "&Default");
    defaults->SetName("default_keys");
    defaults->SetToolTip("Put every key back as the game has it (the shipped RZ.CFG).");
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DefaultKeys(); });
    cfg_controls.push_back(defaults);

    LayOutPage(page, Page::Keys, "Key bindings",
               "Click a key to change it, then press the new key. Keys in bold differ from the game's own. "
               "Apply writes them to RZ.CFG in the game folder. Hover over an action for what it does.",
               content, "Write these keys to RZ.CFG and go back.", "Go back without changing the keys.", defaults);
    first_controls[static_cast<int>(Page::Keys)] = key_rows.front().second;
    RefreshKeyRows();
    return page;
}

void LauncherFrame::RefreshKeyRows()
{
    const auto& actions = KeyActions();
    for (int row = 0; row < static_cast<int>(key_rows.size()); ++row) {
        wxButton* button = key_rows[row].second;
        const wxString name = WxText(KeyName(pending_keys.words[key_rows[row].first]));
        wxString label = name;
        label.Replace("&", "&&");
        button->SetLabel(label);
        button->SetToolTip(wxString::Format("%s: %s. Click to change it.\n%s", wxString::FromUTF8(actions[row].name),
                                            name, wxString::FromUTF8(actions[row].help)));
        wxFont font = keys_page->GetFont();
        if (KeyRowChanged(pending_keys, row)) font.MakeBold();
        button->SetFont(font);
    }
    UpdateKeyWarning();
}

void LauncherFrame::UpdateKeyWarning()
{
    const std::string text = KeyUseWarning(pending_keys);
    if (!text.empty()) {
        key_warning_text->SetLabelText(WxText(text));
        key_warning_text->Wrap(FromDIP(320));
    }
    key_warning_icon->Show(!text.empty());
    key_warning_text->Show(!text.empty());
    keys_page->Layout();
    if (book && ShownPage() == Page::Keys) FitToPage();
}

void LauncherFrame::ChangeKey(int row)
{
    const KeyAction& action = KeyActions()[row];
    const uint16_t old = pending_keys.words[action.word];
    const uint16_t key = AskKey(this, wxString::FromUTF8(action.name), WxText(KeyName(old)));
    RebindKey(pending_keys, row, key, [&](int other) {
        return ShowMessage(this, WxText(KeySwapQuestion(key, other, row, old)), "Key bindings",
                           wxYES_NO | wxICON_QUESTION) == wxYES;
    });
    // Also after a No: swaps made by earlier answers show.
    RefreshKeyRows();
}

void LauncherFrame::DefaultKeys()
{
    const GameConfig defaults = DefaultGameConfig();
    for (const KeyAction& action : KeyActions()) pending_keys.words[action.word] = defaults.words[action.word];
    RefreshKeyRows();
}

uint16_t ScancodeFromKeyEvent(const wxKeyEvent& event)
{
    // The hardware code tells apart the keys that share a toolkit key code,
    // such as the two Shift keys.
    uint16_t code = 0;
#if defined(__WXMSW__)
    code = ScancodeFromWindowsKeyFlags(event.GetRawKeyFlags());
#elif defined(__WXGTK__)
    code = ScancodeFromX11Keycode(event.GetRawKeyFlags());
#endif
    return code != 0 ? code : ScancodeFromKeyCode(event.GetKeyCode());
}

KeyDialog::KeyDialog(wxWindow* parent, const wxString& action, const wxString& current)
    : wxDialog(parent, wxID_ANY, "Press new key", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    const int border = FromDIP(12), gap = FromDIP(6);
    auto* prompt = new wxStaticText(this, wxID_ANY, "");
    prompt->SetLabelText("Press the new key for " + action + ".");
    prompt->SetFont(GetFont().Bold());
    auto* now = new wxStaticText(this, wxID_ANY, "");
    now->SetLabelText(wxString::Format("Now: %s. Esc cancels.", current));
    message = new wxStaticText(this, wxID_ANY, "");
    message->SetName("refusal");
    message->SetForegroundColour(*wxRED);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(prompt, 0, wxLEFT | wxRIGHT | wxTOP, border);
    sizer->Add(now, 0, wxALL, gap);
    sizer->Add(message, 1, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    SetSizer(sizer);
    SetMinSize(wxSize(FromDIP(380), -1));
    Fit();
    CentreOnParent();
    Bind(wxEVT_CHAR_HOOK, &KeyDialog::OnCharHook, this);
}

wxString KeyDialog::RefusalText() const { return message->GetLabelText(); }

void KeyDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
        return;
    }
    const uint16_t code = ScancodeFromKeyEvent(event);
    if (code != 0) {
        result = code;
        EndModal(wxID_OK);
        return;
    }
    message->SetLabelText("The game can't use that key: RZ.CFG only keeps the keys of the PC keyboard.");
    message->Wrap(FromDIP(360));
    Layout();
    Fit();
}

uint16_t AskKey(wxWindow* parent, const wxString& action, const wxString& current)
{
    if (AskKeyHook()) return AskKeyHook()(action, current);
    KeyDialog dialog(parent, action, current);
    dialog.ShowModal();
    return dialog.Result();
}

void SetAskKeyHandler(AskKeyHandler handler) { AskKeyHook() = std::move(handler); }
