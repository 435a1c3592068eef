// SPDX-License-Identifier: GPL-2.0-or-later
// The main page's "Rip CD music..." command: choose a cue sheet, ask before
// replacing tracks, and rip with a progress dialog that can be cancelled.
#include <wx/progdlg.h>

#include "launcher_frame.h"
#include "message.h"
#include "paths.h"
#include "ripper.h"
#include "settings.h"
#include "wx_text.h"

// Runs the command from cue sheet to finished tracks on the calling thread. The cue is parsed and
// its audio tracks counted before the replace question, so an unusable image ends in an error box
// without asking anything.
void LauncherFrame::RipMusic()
{
    const auto cue = ChooseFile(this, "Choose the CD image's .cue file", Settings().ReadString("Game", "CueFolder", ""),
                                "", "CD images (*.cue)|*.cue;*.CUE|All files (*.*)|*.*");
    if (!cue) return;
    // Stored before parsing, so the next chooser opens in this folder even if the sheet is
    // rejected.
    Settings().WriteString("Game", "CueFolder", FolderOf(*cue));

    std::string error;
    std::vector<std::string> images;
    std::vector<CueTrack> tracks;
    if (!ParseCue(*cue, images, tracks, error)) {
        ShowError(this, error);
        return;
    }
    const int audio = CountAudioTracks(tracks);
    if (audio == 0) {
        ShowError(this, "This CD image has no music tracks.");
        return;
    }
    const std::string music = folder_check.music_dir;
    if (folder_check.track_count > 0 &&
        ShowMessage(this, WxText(RipReplaceQuestion(music)), "Talonvane", wxYES_NO | wxICON_QUESTION) != wxYES)
        return;

    wxProgressDialog progress("Ripping the CD music", WxText(RipWritingMessage(audio, music)), 1000, this,
                              wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME |
                                  wxPD_AUTO_HIDE);
    std::vector<std::string> written;
    const bool ok = RipTracks(
        *cue, music,
        [&](int number, double fraction) {
            // Update returns false once Cancel is pressed, and that result goes back to RipTracks.
            return progress.Update(RipProgressValue(fraction), WxText(RipTrackMessage(number, audio)));
        },
        error, written);
    // Hidden first, so the app-modal progress window does not compete with the result box.
    progress.Hide();

    // A failure that leaves error empty shows no box.
    if (ok)
        ShowMessage(this, WxText(RipDoneMessage(written.size(), music)), "Talonvane", wxOK | wxICON_INFORMATION);
    else if (!error.empty())
        ShowError(this, error);
    // Reached after failed rips too, unlike the early returns above.
    RefreshStatus();
}
