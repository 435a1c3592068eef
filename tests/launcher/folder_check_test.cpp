// SPDX-License-Identifier: GPL-2.0-or-later
#include "folder_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "temp_dir.h"

namespace {

// Lays out a game folder: the executables, INTRO and the data folders, with
// names in the given case; `skip` leaves entries out.
void MakeGame(const TempDir& dir, const std::string& sub, bool lower = false,
              const std::vector<std::string>& skip = {})
{
    // Takes a copy, so the caller's string keeps its case. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    auto name = [&](std::string s) {
        if (lower)
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Compares the upper-case names before name() changes them, so `skip` is written in upper case
    // even for a lower-case layout.
    auto skipped = [&](const std::string& s) { return std::find(skip.begin(), skip.end(), s) != skip.end(); };
    dir.mkdir(sub);
    if (!skipped("RZ_CDROM.EXE")) dir.write(sub + "/" + name("RZ_CDROM.EXE"), std::string("MZ"));
    // Skipping INTRO leaves out both the folder and its program; a test that wants the folder
    // alone adds it separately.
    if (!skipped("INTRO")) dir.write(sub + "/" + name("INTRO") + "/" + name("INTRO.EXE"), std::string("MZ"));
    for (const char* d : {"DATA", "GFX", "MAP", "MISC", "PLANE"})
        if (!skipped(d)) dir.mkdir(sub + "/" + name(d));
}

// Adds tracks first to last, both included: 2 and 9 give the eight files TRACK02.WAV to
// TRACK09.WAV. File names stay upper case even when the music folder is lower case.
void AddTracks(const TempDir& dir, const std::string& music, int first, int last)
{
    dir.mkdir(music);
    for (int n = first; n <= last; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/TRACK%02d.WAV", n);
        dir.write(music + name, std::string("RIFF"));
    }
}

TEST(FindInFolder, TriesAsWrittenThenUpperThenLowerCase)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are case-insensitive: every spelling is found as written";
#endif
    TempDir dir;
    // The file x is there only so that its parent folder exists. In the last layout MUSIC is
    // itself a file, to test the folder flag both ways.
    dir.write("lower/music/x", std::string());
    dir.write("upper/MUSIC/x", std::string());
    dir.write("mixed/Music/x", std::string());
    dir.write("file/MUSIC", std::string());
    EXPECT_EQ(FindInFolder(dir / "lower", "Music", true), dir / "lower/music");
    EXPECT_EQ(FindInFolder(dir / "upper", "Music", true), dir / "upper/MUSIC");
    EXPECT_EQ(FindInFolder(dir / "mixed", "Music", true), dir / "mixed/Music");
    // The tries for "MUSIC" are MUSIC, again MUSIC, then music, so a folder called Music isn't
    // found. The line above finds it only because it was asked for exactly as spelled.
    EXPECT_EQ(FindInFolder(dir / "mixed", "MUSIC", true), "");
    EXPECT_EQ(FindInFolder(dir / "file", "MUSIC", true), "") << "a file is not a folder";
    EXPECT_EQ(FindInFolder(dir / "file", "MUSIC", false), dir / "file/MUSIC");
    EXPECT_EQ(FindInFolder(dir / "upper", "MUSIC", false), "") << "a folder is not a file";
    // An empty folder gives an empty result and not a path relative to the current directory.
    EXPECT_EQ(FindInFolder("", "MUSIC", true), "");
}

TEST(CheckGameFolder, FindsTheFirstMissingItem)
{
    TempDir dir;
    MakeGame(dir, "complete");
    MakeGame(dir, "lower", true);
    // Three items are left out, but only the first in checking order is reported: the executable,
    // then INTRO.EXE, then the data folders.
    MakeGame(dir, "noexe", false, {"RZ_CDROM.EXE", "INTRO", "GFX"});
    MakeGame(dir, "nointro", false, {"INTRO", "GFX"});
    // Gives this folder an INTRO without INTRO.EXE. MakeGame clears nothing and skips INTRO here,
    // so the README stays the only thing in it.
    dir.write("nointroexe/INTRO/README", std::string());
    MakeGame(dir, "nointroexe", false, {"INTRO"});
    MakeGame(dir, "mixedintro", false, {"INTRO"});
    dir.write("mixedintro/Intro/INTRO.EXE", std::string("MZ"));
    MakeGame(dir, "nogfxmisc", false, {"GFX", "MISC"});
    MakeGame(dir, "noplane", false, {"PLANE"});
    // An empty `missing` means the folder is complete. The reported names are fixed texts, upper
    // case and with a backslash, whatever the platform's separator.
    const struct {
        std::string folder;
        std::string missing;
    } cases[] = {
        {dir / "complete", ""},
        {dir / "lower", ""},
        {"", "the folder"},
        {dir / "nothere", "the folder"},
        {dir / "noexe", "RZ_CDROM.EXE"},
        {dir / "nointro", "INTRO\\INTRO.EXE"},
        {dir / "nointroexe", "INTRO\\INTRO.EXE"},
#ifdef _WIN32
        {dir / "mixedintro", ""},  // names are case-insensitive: "Intro" is INTRO
#else
        {dir / "mixedintro", "INTRO\\INTRO.EXE"},
#endif
        {dir / "nogfxmisc", "GFX folder"},
        {dir / "noplane", "PLANE folder"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckGameFolder(c.folder).missing, c.missing) << c.folder;
}

TEST(CheckGameFolder, ConfigAndMusicPathsAreKnownEvenForAnIncompleteFolder)
{
    TempDir dir;
    // The game's own names are lower case here, yet the paths expected below for the absent RZ.CFG
    // and MUSIC are upper case: the fallback doesn't follow the spelling of the other entries.
    MakeGame(dir, "game", true);
    FolderCheck check = CheckGameFolder(dir / "game");
    EXPECT_FALSE(check.cfg_found);
    EXPECT_EQ(check.cfg_path, dir / "game/RZ.CFG");
    EXPECT_EQ(check.music_dir, dir / "game/MUSIC");
    EXPECT_EQ(check.track_count, 0);
    // Track numbers begin at 2, so with no music folder the first missing one is TRACK02.
    EXPECT_EQ(check.first_missing_track, "TRACK02.WAV");

    // Now both exist in lower case, and a new check must return the spelling found on disk in
    // place of the fallback.
    dir.write("game/rz.cfg", std::string(60, '\0'));
    AddTracks(dir, "game/music", 2, 9);
    check = CheckGameFolder(dir / "game");
    EXPECT_TRUE(check.cfg_found);
#ifdef _WIN32
    // Names are case-insensitive: the names as the launcher first tries them.
    EXPECT_EQ(check.cfg_path, dir / "game/RZ.CFG");
    EXPECT_EQ(check.music_dir, dir / "game/MUSIC");
#else
    EXPECT_EQ(check.cfg_path, dir / "game/rz.cfg");
    EXPECT_EQ(check.music_dir, dir / "game/music");
#endif
    // Tracks 2 to 9 are eight files, so the next missing one is TRACK10.
    EXPECT_EQ(check.track_count, 8);
    EXPECT_EQ(check.first_missing_track, "TRACK10.WAV");

    check = CheckGameFolder(dir / "incomplete");  // not there at all
    EXPECT_EQ(check.cfg_path, dir / "incomplete/RZ.CFG");
    EXPECT_EQ(check.music_dir, dir / "incomplete/MUSIC");

    // With no folder chosen the paths stay empty; a fallback name on its own would point somewhere
    // outside a game folder.
    check = CheckGameFolder("");
    EXPECT_EQ(check.cfg_path, "");
    EXPECT_EQ(check.music_dir, "");
}

TEST(FolderStatus, TextsAndEnabledStates)
{
    TempDir dir;
    MakeGame(dir, "empty_music");
    dir.mkdir("empty_music/MUSIC");
    MakeGame(dir, "some_music");
    AddTracks(dir, "some_music/MUSIC", 2, 9);
    MakeGame(dir, "gap");
    AddTracks(dir, "gap/MUSIC", 2, 15);
    // Leaves 13 of 14 tracks with the gap at the start, so the count can't be mistaken for the
    // length of the run from TRACK02.
    std::filesystem::remove(dir / "gap/MUSIC/TRACK02.WAV");
    MakeGame(dir, "all_music");
    AddTracks(dir, "all_music/MUSIC", 2, 15);
    dir.write("all_music/RZ.CFG", std::string(60, '\0'));
    MakeGame(dir, "nogfx", false, {"GFX", "MISC"});

    const std::string no_cfg =
        "No RZ.CFG yet: the original settings. It is written when you apply a change or play.";
    // Starts with a space because it is appended to the track name or the count in the expected
    // texts.
    const std::string rip = " isn't in MUSIC, so the game plays without music. Rip the tracks from a CD image (.cue).";
    // `cfg_error` is an input, the caller's result of reading RZ.CFG. It decides the note ahead of
    // the file's presence: "gap" has no RZ.CFG, yet its error text is shown and not the "No RZ.CFG
    // yet" note. The two all_music rows differ only in this input.
    const struct {
        std::string folder;
        bool program_ok;
        std::string cfg_error;
        std::string folder_line, cfg_note, music_text;
        bool folder_ok, music_warning;
    } cases[] = {
        {"", true, "", "This folder isn't there.", "Choose the game folder first.", "", false, false},
        {dir / "nogfx", true, "", "This folder needs the game's files: GFX folder is missing.",
         "Choose the game folder first.", "", false, false},
        {dir / "empty_music", true, "", "Found Talonvane (CD version).", no_cfg,
         "CD music: TRACK02..15.WAV (14 tracks)" + rip, true, true},
        {dir / "some_music", false, "", "rzport isn't there.", no_cfg,
         "CD music: TRACK10.WAV (8 of 14 there)" + rip, true, true},
        {dir / "gap", true, "is shorter than 60 bytes", "Found Talonvane (CD version).",
         "RZ.CFG is shorter than 60 bytes: the original settings are shown.",
         "CD music: TRACK02.WAV (13 of 14 there)" + rip, true, true},
        {dir / "all_music", true, "", "Found Talonvane (CD version).", "Apply writes a change to it.",
         "CD music: all 14 tracks are in MUSIC.", true, false},
        {dir / "all_music", true, "can't be opened", "Found Talonvane (CD version).",
         "RZ.CFG can't be opened: the original settings are shown.",
         "CD music: all 14 tracks are in MUSIC.", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.cfg_error);
        // Only the last part of the program path appears in the text, as in "rzport isn't there."
        // That message takes the place of the "Found" line even though the folder itself is
        // complete.
        const FolderStatus s =
            BuildFolderStatus(CheckGameFolder(c.folder), "/opt/talonvane/rzport", c.program_ok, c.cfg_error);
        EXPECT_EQ(s.folder_line, c.folder_line);
        EXPECT_EQ(s.cfg_note, c.cfg_note);
        EXPECT_EQ(s.music_text, c.music_text);
        EXPECT_EQ(s.folder_ok, c.folder_ok);
        // The settings and the rip need only a good folder, while play needs the program too. In
        // the some_music row the program is missing, so play is off and the folder warning is on,
        // but settings and rip stay enabled.
        EXPECT_EQ(s.cfg_controls_enabled, c.folder_ok);
        EXPECT_EQ(s.rip_enabled, c.folder_ok);
        EXPECT_EQ(s.play_enabled, c.folder_ok && c.program_ok);
        EXPECT_EQ(s.folder_warning, !(c.folder_ok && c.program_ok));
        EXPECT_EQ(s.music_warning, c.music_warning);
    }
}

TEST(FolderStatus, ToolTipsOfConfigControlsEndWithTheNote)
{
    const std::string note = "Choose the game folder first.";
    // With an empty description the text starts at the label, without a blank paragraph before it;
    // with one, as below, a blank line separates the two.
    EXPECT_EQ(CfgToolTip("Music", "", note),
              "Music: kept in RZ.CFG in the game folder, the file CONFIG.EXE wrote. "
              "Choose the game folder first.");
    EXPECT_EQ(CfgToolTip("Eject", "Leaves the aircraft.", "Apply writes a change to it."),
              "Leaves the aircraft.\n\nEject: kept in RZ.CFG in the game folder, the file "
              "CONFIG.EXE wrote. Apply writes a change to it.");
}

}  // namespace
