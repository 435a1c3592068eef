// SPDX-License-Identifier: GPL-2.0-or-later
// The key bindings page of the main window and its key dialog.
#include "key_page.h"

#include <algorithm>
#include <vector>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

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

    // The 18 keys stand in two columns of nine and the fixed keys below
    // them, so that the page fits a screen 768 pixels high.
    auto* keys_box = new wxStaticBoxSizer(wxVERTICAL, page, "Keys (RZ.CFG)");
    wxWindow* inner = keys_box->GetStaticBox();
    const auto& actions = KeyActions();
    const int rows = static_cast<int>(actions.size());
    std::vector<std::pair<wxWindow*, wxWindow*>> cells;
    for (int row = 0; row < rows; ++row) {
        // Created in table order, so Tab walks down the first column, then the second.
        auto* name = new wxStaticText(inner, wxID_ANY, wxString::FromUTF8(actions[row].name));
        auto* button = new wxButton(inner, wxID_ANY, "");
        button->SetName(wxString::Format("key%d", row));
        button->SetMinSize(wxSize(FromDIP(150), -1));
        button->Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { ChangeKey(row); });
        key_rows.emplace_back(actions[row].word, button);
        cfg_controls.push_back(button);
        cells.emplace_back(name, button);
    }
    wxFlexGridSizer* grid = TwoColumnRows(cells, FromDIP(2), gap, border);
    keys_box->Add(grid, 0, wxEXPAND | wxALL, gap);

    key_warning_icon = new wxStaticBitmap(page, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_WARNING, wxART_MENU));
    key_warning_text = new wxStaticText(page, wxID_ANY, "");
    key_warning_text->SetName("key_warning");
    auto* warning_row = new wxBoxSizer(wxHORIZONTAL);
    warning_row->Add(key_warning_icon, 0, wxRIGHT, gap);
    warning_row->Add(key_warning_text, 1);
    key_warning_icon->Hide();
    key_warning_text->Hide();

    // Two pairs to a line.
    auto* fixed_box = new wxStaticBoxSizer(wxVERTICAL, page, "Keys that keep their job");
    wxWindow* fixed_inner = fixed_box->GetStaticBox();
    auto* fixed_grid = new wxFlexGridSizer(4, gap, border);
    for (const auto& pair : kFixedKeys) {
        fixed_grid->Add(new wxStaticText(fixed_inner, wxID_ANY, pair[0]));
        fixed_grid->Add(new wxStaticText(fixed_inner, wxID_ANY, pair[1]));
    }
    fixed_box->Add(fixed_grid, 0, wxALL, gap);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(keys_box, 0, wxEXPAND);
    content->Add(warning_row, 0, wxEXPAND | wxTOP, gap);
    content->Add(fixed_box, 0, wxEXPAND | wxTOP, gap);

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
    const std::string text = KeyPageWarning(pending_keys);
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
    const uint16_t key = AskKey(this, wxString::FromUTF8(action.name), WxText(KeyName(old)),
                                DefaultGameConfig().words[action.word]);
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
    // such as the two Shift keys. When there is one, it alone decides: the
    // toolkit gives keys the PC keyboard lacks (the Windows keys, Meta) the
    // key code of a key it has (Alt).
#if defined(__WXMSW__)
    if ((event.GetRawKeyFlags() >> 16) & 0xFF) return ScancodeFromWindowsKeyFlags(event.GetRawKeyFlags());
#elif defined(__WXGTK__)
    if (event.GetRawKeyFlags() != 0) return ScancodeFromX11Keycode(event.GetRawKeyFlags());
#endif
    return ScancodeFromKeyCode(event.GetKeyCode());
}

KeyDialog::KeyDialog(wxWindow* parent, const wxString& action, const wxString& current, uint16_t shipped_key)
    : wxDialog(parent, wxID_ANY, "Press new key", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      own_key(shipped_key)
{
    const int border = FromDIP(12), gap = FromDIP(6);
    auto* prompt = new wxStaticText(this, wxID_ANY, "");
    prompt->SetName("prompt");
    prompt->SetFont(GetFont().Bold());
    prompt->SetLabelText("Press the new key for " + action + ".");
    // GTK sizes the label in the dialog's plain font: wide enough for the
    // bold text, or the longer action names lose their end.
    wxSize prompt_size = prompt->GetBestSize();
    prompt_size.IncTo(prompt->GetTextExtent(prompt->GetLabelText()));
    prompt->SetMinSize(prompt_size);
    auto* now = new wxStaticText(this, wxID_ANY, "");
    now->SetLabelText(wxString::Format("Now: %s. Esc cancels.", current));
    message = new wxStaticText(this, wxID_ANY, "");
    message->SetName("refusal");
    message->SetForegroundColour(*wxRED);
    // Esc cancels here, yet it is a key RZ.CFG can hold (Self-destruct's):
    // a button takes it. No mnemonic: every key press is the answer.
    auto* use_esc = new wxButton(this, wxID_ANY, "Use Esc");
    use_esc->SetName("use_esc");
    use_esc->SetToolTip("Takes Esc as the new key.");
    use_esc->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        result = 0x01;
        EndModal(wxID_OK);
    });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(use_esc);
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

#if defined(__WXGTK__)
    const bool key_state_known = wxGetDisplayInfo().type == wxDisplayX11;
#else
    const bool key_state_known = true;
#endif
    if (key_state_known) {
        for (int key : {WXK_RETURN, WXK_NUMPAD_ENTER, WXK_SPACE})
            if (wxGetKeyState(static_cast<wxKeyCode>(key))) held_keys.push_back(key);
    }
    // Key releases go to the focused control, not to the dialog's hook.
    const auto released = [this](wxKeyEvent& event) {
        std::erase(held_keys, event.GetKeyCode());
        event.Skip();
    };
    Bind(wxEVT_KEY_UP, released);
    for (wxWindow* child : GetChildren()) child->Bind(wxEVT_KEY_UP, released);
}

wxString KeyDialog::RefusalText() const { return message->GetLabelText(); }

void KeyDialog::OnCharHook(wxKeyEvent& event)
{
    // A key held down since before the dialog opened (Enter or Space on the
    // key button) repeats into it: only a fresh press counts.
    // A key held down since before the dialog opened (Enter or Space pressed
    // the key button) repeats into it until it is let go: only a fresh press
    // counts. The toolkit does not mark repeats on every platform.
    if (std::find(held_keys.begin(), held_keys.end(), event.GetKeyCode()) != held_keys.end()) return;
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
        return;
    }
    const uint16_t code = ScancodeFromKeyEvent(event);
    const std::string job = code == own_key || code == clash_key ? std::string() : FixedKeyJob(code);
    if (code != 0 && job.empty()) {
        result = code;
        EndModal(wxID_OK);
        return;
    }
    clash_key = code;
    if (code != 0)
        message->SetLabelText(WxText(Format("%s is a key the game keeps for itself: %s. Press it again to take it "
                                            "all the same, or press another key.",
                                            KeyName(code).c_str(), job.c_str())));
    else
        message->SetLabelText("The game can't use that key: RZ.CFG only keeps the keys of the PC keyboard.");
    message->Wrap(FromDIP(360));
    Layout();
    Fit();
}

uint16_t AskKey(wxWindow* parent, const wxString& action, const wxString& current, uint16_t shipped_key)
{
    if (AskKeyHook()) return AskKeyHook()(action, current);
    KeyDialog dialog(parent, action, current, shipped_key);
    dialog.ShowModal();
    return dialog.Result();
}

void SetAskKeyHandler(AskKeyHandler handler) { AskKeyHook() = std::move(handler); }
