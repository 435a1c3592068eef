// SPDX-License-Identifier: GPL-2.0-or-later
#include "folder_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "file_io.h"
#include "paths.h"

namespace fs = std::filesystem;

namespace {
// Works on its own copy, so the caller's text stays as it was. Each char goes through unsigned
// char because toupper and tolower are undefined for negative values, which bytes of UTF-8 names
// can be.
std::string Cased(std::string s, int (*convert)(int))
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [convert](char c) { return static_cast<char>(convert(static_cast<unsigned char>(c))); });
    return s;
}
}  // namespace

std::string FindInFolder(const std::string& folder, const std::string& name, bool want_folder)
{
    if (folder.empty()) return {};
    // Only `name` changes case; `folder` is used as given. Where the file system ignores case, the
    // first spelling already matches, so the path returned may differ in case from the name on the
    // disk.
    for (const std::string& spelling : {name, Cased(name, std::toupper), Cased(name, std::tolower)}) {
        const std::string path = JoinPath(folder, spelling);
        std::error_code ec;
        // status follows symbolic links, so a link to a folder counts as a folder.
        const fs::file_status st = fs::status(Utf8Path(path), ec);
        if (ec) continue;
        if (want_folder ? fs::is_directory(st) : fs::is_regular_file(st)) return path;
    }
    return {};
}

FolderCheck CheckGameFolder(const std::string& folder)
{
    FolderCheck check;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(Utf8Path(folder), ec)) {
        // BuildFolderStatus compares `missing` with this exact text to pick its message; change
        // both together.
        check.missing = "the folder";
    } else if (FindInFolder(folder, "RZ_CDROM.EXE", false).empty()) {
        check.missing = "RZ_CDROM.EXE";
    } else {
        const std::string intro = FindInFolder(folder, "INTRO", true);
        // INTRO.EXE is looked for under the spelling of INTRO that was found, so the two names may
        // differ in case.
        if (intro.empty() || FindInFolder(intro, "INTRO.EXE", false).empty())
            check.missing = "INTRO\\INTRO.EXE";
        if (check.missing.empty()) {
            for (const char* name : {"DATA", "GFX", "MAP", "MISC", "PLANE"}) {
                if (FindInFolder(folder, name, true).empty()) {
                    check.missing = std::string(name) + " folder";
                    break;
                }
            }
        }
    }

    // RZ.CFG and MUSIC get paths even for an incomplete folder, for later
    // writes and rips; whether those may happen is decided from `missing`.
    check.cfg_path = FindInFolder(folder, "RZ.CFG", false);
    // Must be set before the fallback below fills cfg_path; after that, a path no longer means
    // that the file exists.
    check.cfg_found = !check.cfg_path.empty();
    if (!check.cfg_found && !folder.empty()) check.cfg_path = JoinPath(folder, "RZ.CFG");

    check.music_dir = FindInFolder(folder, "MUSIC", true);
    if (!check.music_dir.empty()) {
        // 2 to 15 makes 14 tracks, the total BuildFolderStatus tests for. A gap doesn't end the
        // count: with only tracks 2, 3 and 5 there, track_count is 3 and first_missing_track is
        // TRACK04.WAV.
        for (int n = 2; n <= 15; ++n) {
            const std::string name = Format("TRACK%02d.WAV", n);
            if (!FindInFolder(check.music_dir, name, false).empty())
                ++check.track_count;
            else if (check.first_missing_track.empty())
                check.first_missing_track = name;
        }
    } else {
        if (!folder.empty()) check.music_dir = JoinPath(folder, "MUSIC");
        check.first_missing_track = "TRACK02.WAV";
    }
    return check;
}

FolderStatus BuildFolderStatus(const FolderCheck& check, const std::string& program_path,
                               bool program_ok, const std::string& cfg_error)
{
    FolderStatus s;
    s.folder_ok = check.missing.empty();
    s.program_ok = program_ok;
    s.cfg_controls_enabled = s.folder_ok;

    // The order ranks the notes: an incomplete folder hides a read error, and a read error hides
    // the note for a found file.
    if (!s.folder_ok)
        s.cfg_note = "Choose the game folder first.";
    else if (!cfg_error.empty())
        s.cfg_note = "RZ.CFG " + cfg_error + ": the original settings are shown.";
    else if (check.cfg_found)
        s.cfg_note = "Apply writes a change to it.";
    else
        s.cfg_note = "No RZ.CFG yet: the original settings. It is written when you apply a change or play.";

    if (!s.folder_ok && check.missing == "the folder")
        s.folder_line = "This folder isn't there.";
    else if (!s.folder_ok)
        s.folder_line = "This folder needs the game's files: " + check.missing + " is missing.";
    else if (program_ok)
        s.folder_line = "Found Talonvane (CD version).";
    else
        s.folder_line = FileNameOf(program_path) + " isn't there.";
    // True for every folder_line except the "Found" one.
    s.folder_warning = !(s.folder_ok && program_ok);

    s.music_warning = s.folder_ok && check.track_count < 14;
    if (!s.folder_ok) {
        s.music_text.clear();
    } else if (check.track_count == 14) {
        s.music_text = "CD music: all 14 tracks are in MUSIC.";
    } else {
        // With only track 7 missing this gives "TRACK07.WAV (13 of 14 there)"; with none there,
        // "TRACK02..15.WAV (14 tracks)".
        const std::string what = check.track_count > 0 ? check.first_missing_track : "TRACK02..15.WAV";
        const std::string count =
            check.track_count > 0 ? Format(" (%d of 14 there)", check.track_count) : " (14 tracks)";
        s.music_text = "CD music: " + what + count +
                       " isn't in MUSIC, so the game plays without music. Rip the tracks from a CD "
                       "image (.cue).";
    }

    // Ripping needs only a complete folder, playing also the program. Missing music blocks
    // neither.
    s.rip_enabled = s.folder_ok;
    s.play_enabled = s.folder_ok && program_ok;
    return s;
}

std::string CfgToolTip(const std::string& label, const std::string& help, const std::string& note)
{
    std::string tip;
    // Without a help text the blank line goes too, and the tip starts with the label.
    if (!help.empty()) tip = help + "\n\n";
    return tip + label + ": kept in RZ.CFG in the game folder, the file CONFIG.EXE wrote. " + note;
}
