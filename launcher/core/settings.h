// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's own settings: settings.ini in the folder "Talonvane" of the
// user's configuration folder, an INI file with the groups Game and Windows.
// Every change set (one write, or the writes made while a ChangeSet lives)
// is saved at once and whole: the new file is renamed over the old one, so a
// crash or a kill leaves either the old settings or the new, never none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "launch.h"

class wxFileConfig;

class SettingsStore {
public:
    // Opens the INI file at `file` (created on the first write), creating its
    // folder with all missing parents.
    explicit SettingsStore(const std::string& file);
    // An in-memory store read from INI text; writes stay in memory.
    static std::unique_ptr<SettingsStore> FromText(const std::string& ini_text);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Missing, malformed and out-of-range values give the default.
    int ReadInt(const std::string& group, const std::string& key, int def) const;
    std::string ReadString(const std::string& group, const std::string& key,
                           const std::string& def) const;
    void WriteInt(const std::string& group, const std::string& key, int value);
    void WriteString(const std::string& group, const std::string& key, const std::string& value);

    // While one lives, writes stay in memory; the last one to end saves them
    // in one replace of the file.
    class ChangeSet {
    public:
        explicit ChangeSet(SettingsStore& store) : store_(store) { ++store_.open_changes_; }
        ~ChangeSet();
        ChangeSet(const ChangeSet&) = delete;
        ChangeSet& operator=(const ChangeSet&) = delete;

    private:
        SettingsStore& store_;
    };

private:
    SettingsStore();
    void Changed();
    void Save();
    std::unique_ptr<wxFileConfig> config_;
    std::string file_;  // empty: an in-memory store
    int open_changes_ = 0;
    bool unsaved_ = false;
};

// <the toolkit's user configuration folder>/Talonvane/settings.ini; on Linux
// the XDG folder ($XDG_CONFIG_HOME, else ~/.config).
std::string SettingsFilePath();
// The process-wide store at SettingsFilePath(), opened on first use.
SettingsStore& Settings();

// The folder that holds the launcher's own executable.
std::string LauncherFolder();
// <exe folder>/Game and <exe folder>/rzport (".exe" on Windows).
std::string DefaultGameFolder(const std::string& exe_folder);
std::string DefaultProgram(const std::string& exe_folder);

// The values of the main window's controls that the settings keep.
struct LauncherSettings {
    std::string game_folder;  // Folder field
    std::string program;      // Program field
    int sb_rate = 19920;      // 19920 or 3906
    int scale = 3;            // window multiple 1 to 6
    bool fullscreen = false;
    bool no_intro = false;
    HostChoices host;         // the Options, Graphics, Sound and Gamepad pages' host options
};

// Fills the controls' values; empty paths become the defaults.
LauncherSettings LoadLauncherSettings(const SettingsStore& store, const std::string& exe_folder);
// Stores them; a path equal to its default is stored empty, so the launcher
// and its Game folder can move together.
void SaveLauncherSettings(SettingsStore& store, const LauncherSettings& values,
                          const std::string& exe_folder);

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// "%d,%d"; false for anything else.
bool ParseWindowPosition(const std::string& text, int& x, int& y);
// True when a window of `width` at (x, y) shows its title bar on one of the
// displays: the point (x + width/2, y + 8), or else (x + 8, y + 8).
bool PositionOnScreen(int x, int y, int width, const std::vector<ScreenRect>& displays);
// Reads "Windows"/key; true with the position when it is on a display.
bool RestoreWindowPosition(const SettingsStore& store, const std::string& key, int width,
                           const std::vector<ScreenRect>& displays, int& x, int& y);
// Writes "Windows"/key, unless the window is minimised.
void SaveWindowPosition(SettingsStore& store, const std::string& key, bool minimised, int x, int y);
