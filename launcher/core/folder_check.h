// SPDX-License-Identifier: GPL-2.0-or-later
// The game folder check: does the folder hold the game, where are RZ.CFG and
// the music, and the texts and enabled states of the main page that follow.
#pragma once

#include <string>

struct FolderCheck {
    std::string missing;             // first missing item as shown to the user; empty = complete
    bool cfg_found = false;          // RZ.CFG exists
    std::string cfg_path;            // found RZ.CFG, else <folder>/RZ.CFG, else empty
    std::string music_dir;           // found MUSIC folder, else <folder>/MUSIC, else empty
    int track_count = 0;             // how many of TRACK02.WAV to TRACK15.WAV exist
    std::string first_missing_track; // first of them that is missing; empty when all are there
};

// `folder` joined with `name` as written, in upper case or in lower case,
// whichever exists first as a folder (want_folder) or file; else empty. The
// DOS names on a CD copy come in either case; mixed case is not tried.
std::string FindInFolder(const std::string& folder, const std::string& name, bool want_folder);

FolderCheck CheckGameFolder(const std::string& folder);

// What the main page shows for a folder check.
struct FolderStatus {
    bool folder_ok = false;
    bool program_ok = false;
    bool cfg_controls_enabled = false;  // the controls that edit RZ.CFG
    std::string cfg_note;               // the note on RZ.CFG, also ending every such tool tip
    std::string folder_line;            // the status line beside the warning icon
    bool folder_warning = false;
    std::string music_text;
    bool music_warning = false;
    bool rip_enabled = false;
    bool play_enabled = false;
};

// `program_ok` says the program path names an existing file; `cfg_error` is
// the fragment of the last failed RZ.CFG read, or empty.
FolderStatus BuildFolderStatus(const FolderCheck& check, const std::string& program_path,
                               bool program_ok, const std::string& cfg_error);

// The tool tip of a control that edits RZ.CFG.
std::string CfgToolTip(const std::string& label, const std::string& help, const std::string& note);
