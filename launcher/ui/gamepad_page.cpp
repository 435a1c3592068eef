// SPDX-License-Identifier: GPL-2.0-or-later
// The Gamepad page of the main window: what each button of the first gamepad
// does in the game, and the stick's dead zone.
#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "launcher_frame.h"
#include "wx_text.h"

namespace {
// The entries of each button's choice: the joystick's own job, the 18
// actions of RZ.CFG, then every key of the PC keyboard.
struct PadEntries {
    // The two lists run in parallel: label n names choice n, so a selection number from a wxChoice
    // is an index into choices. Entry 0 has to stay the joystick's job, since PadSetupFromPage and
    // SetPadPage treat 0 that way.
    std::vector<PadChoice> choices;
    wxArrayString labels;
};

// Built on the first call and then shared, so the labels put into the controls and the choices
// looked up later are in the same order.
const PadEntries& Entries()
{
    static const PadEntries entries = [] {
        PadEntries e;
        e.choices.push_back({PadChoice::Joystick, 0});
        e.labels.push_back("(as the joystick)");
        for (const KeyAction& a : KeyActions()) {
            e.choices.push_back({PadChoice::Action, a.word});
            e.labels.push_back(wxString::FromUTF8(a.name));
        }
        // Codes that are no PC key are skipped, so a selection is no fixed offset from a scancode:
        // with 18 actions the first key lands at 19, and the later ones depend on the gaps.
        for (uint16_t code = 1; code < 0x80; ++code) {
            if (!IsPcKey(code)) continue;
            e.choices.push_back({PadChoice::Key, code});
            e.labels.push_back("Key " + WxText(KeyName(code)));
        }
        return e;
    }();
    return entries;
}
}  // namespace

wxWindow* LauncherFrame::CreateGamepadPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    const int gap = FromDIP(6), border = FromDIP(12);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, "Buttons");
    wxWindow* inner = box->GetStaticBox();
    const auto& buttons = PadButtons();
    const int rows = static_cast<int>(buttons.size());
    std::vector<std::pair<wxWindow*, wxWindow*>> cells;
    for (int i = 0; i < rows; ++i) {
        auto* name = new wxStaticText(inner, wxID_ANY, buttons[i].label);
        auto* choice = new wxChoice(inner, wxID_ANY, wxDefaultPosition, wxDefaultSize, Entries().labels);
        choice->SetName(buttons[i].pad_name);
        choice->SetToolTip(wxString::Format("%s: a game action (the key RZ.CFG gives it), a key, or the joystick's "
                                            "own job (--pad-map %s=...).",
                                            buttons[i].label, buttons[i].pad_name));
        // Kept in PadButtons() order: position i here is also setup.buttons[i] in PadSetupFromPage
        // and SetPadPage.
        pad_choices.push_back(choice);
        cells.emplace_back(name, choice);
    }
    wxFlexGridSizer* grid = TwoColumnRows(cells, FromDIP(2), gap, border);
    box->Add(grid, 0, wxEXPAND | wxALL, gap);

    dead_zone_slider = new wxSlider(page, wxID_ANY, 0, 0, kMaxDeadZone, wxDefaultPosition, wxSize(FromDIP(200), -1),
                                    wxSL_HORIZONTAL | wxSL_VALUE_LABEL);
    dead_zone_slider->SetName("dead_zone");
    dead_zone_slider->SetToolTip("Stick positions nearer the centre than this share of its travel read as the "
                                 "centre, so a worn stick does not drift (percent).");
    auto* zone_row = new wxBoxSizer(wxHORIZONTAL);
    zone_row->Add(new wxStaticText(page, wxID_ANY, "Stick's &dead zone (%):"), 0, wxALIGN_CENTER_VERTICAL);
    zone_row->Add(dead_zone_slider, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(box, 0, wxEXPAND);
    content->Add(zone_row, 0, wxTOP, border);

    auto* defaults = new wxButton(page, wxID_ANY, "&Default");
    defaults->SetName("default_pad");
    defaults->SetToolTip("Every button back to the joystick's own job, no dead zone.");
    // Changes the controls and nothing else; the settings follow on Apply, and Cancel brings the
    // old map back.
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetPadPage(PadSetup()); });

    LayOutPage(page, Page::Gamepad, "Gamepad",
               "The first gamepad is the joystick: the stick and D-pad steer, South and East are its two buttons. "
               "Give a button a game action or a key here; Apply keeps them for Play (--pad-map).",
               content, kApplyTip, kCancelTip, defaults);
    first_controls[static_cast<int>(Page::Gamepad)] = pad_choices.front();
    // A new wxChoice has no selection, so each gets one now; the constructor replaces these values
    // with the stored settings once the pages exist.
    SetPadPage(PadSetup());
    return page;
}

// Reads the controls whichever page is shown; ControlValues and Play both depend on this.
PadSetup LauncherFrame::PadSetupFromPage() const
{
    PadSetup setup;
    const auto& choices = Entries().choices;
    for (size_t i = 0; i < pad_choices.size(); ++i) {
        const int n = pad_choices[i]->GetSelection();
        // wxNOT_FOUND (-1) and 0 leave the button as PadSetup() made it, and the upper bound keeps
        // the index inside the table. Selection 3 stores choices[3], the third action.
        if (n > 0 && n < static_cast<int>(choices.size())) setup.buttons[i] = choices[n];
    }
    setup.dead_zone = dead_zone_slider->GetValue();
    return setup;
}

void LauncherFrame::SetPadPage(const PadSetup& setup)
{
    const auto& choices = Entries().choices;
    for (size_t i = 0; i < pad_choices.size(); ++i) {
        const auto at = std::find(choices.begin(), choices.end(), setup.buttons[i]);
        // A choice that is not in the table shows as entry 0, the joystick's own job, and is then
        // read back as that.
        pad_choices[i]->SetSelection(at == choices.end() ? 0 : static_cast<int>(at - choices.begin()));
    }
    dead_zone_slider->SetValue(setup.dead_zone);
}
