// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/stdpaths.h>

#include "file_io.h"
#include "paths.h"
#include "wx_text.h"

namespace {
// Holds the launcher's choices and window positions as an INI tree in memory and writes that tree
// out whole. A write alters the tree first; the file then follows at once or, while a ChangeSet is
// open, when the last one ends. Reads come from the tree, so they also see values not yet on disk.
// The functions after the store turn its raw values into bounded settings and back, so the key
// names and defaults in the load and save halves must stay in step.
constexpr long kStyle = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS;

// The leading slash makes the path absolute, so the config object's current group plays no part:
// "Game" and "Scale" give "/Game/Scale".
wxString KeyPath(const std::string& group, const std::string& key)
{
    return WxText("/" + group + "/" + key);
}
}  // namespace

// Defined here because the header only forward-declares wxFileConfig, which unique_ptr needs
// complete. It leaves config_ null, so FromText must fill it before the store is used.
SettingsStore::SettingsStore() = default;

namespace {
std::unique_ptr<wxFileConfig> ConfigFromText(const std::string& ini_text)
{
    wxLogNull quiet;
    wxMemoryInputStream in(ini_text.data(), ini_text.size());
    auto config = std::make_unique<wxFileConfig>(in, wxConvAuto());
    // Values are stored as typed: a folder name with a '$' stays as it is.
    config->SetExpandEnvVars(false);
    return config;
}
}  // namespace

// Mended: the toolkit's own flush deletes the old file before it renames the
// new one in, and it ran after every single value; a launcher killed in
// between lost all its settings. The store writes the file only through
// ReplaceFileContents, once per change set.
SettingsStore::SettingsStore(const std::string& file) : file_(file)
{
    std::error_code ec;
    // The outcome in ec is not examined: without the folder the store still opens and keeps its
    // values in memory.
    std::filesystem::create_directories(Utf8Path(FolderOf(file)), ec);  // mode 0777 less umask
    wxLogNull quiet;
    config_ = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, WxText(file), wxEmptyString, kStyle,
                                             wxConvAuto());
    // Otherwise the config object would flush itself when destroyed, bypassing Save().
    config_->DisableAutoSave();
    config_->SetExpandEnvVars(false);
}

std::unique_ptr<SettingsStore> SettingsStore::FromText(const std::string& ini_text)
{
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->config_ = ConfigFromText(ini_text);
    return store;
}

SettingsStore::~SettingsStore() = default;

SettingsStore::ChangeSet::~ChangeSet()
{
    // The count drops first, so with two sets open the inner one goes from 2 to 1 and saves
    // nothing, and the outer one reaches 0 and saves. A set that saw no write leaves the file
    // alone.
    if (--store_.open_changes_ == 0 && store_.unsaved_) store_.Save();
}

void SettingsStore::Changed()
{
    // Set before the count is tested, because a closing ChangeSet relies on this flag to know
    // there is something to save.
    unsaved_ = true;
    if (open_changes_ == 0) Save();
}

void SettingsStore::Save()
{
    // Cleared before the outcome is known: after a failed save the values stay in memory, and the
    // next write tries the whole tree again.
    unsaved_ = false;
    if (file_.empty()) return;
    wxLogNull quiet;  // a folder that can't be written is not reported
    wxMemoryOutputStream out;
    // Serialising to memory first means the file is replaced only once the complete text exists.
    if (!config_->Save(out, wxConvUTF8)) return;
    std::vector<uint8_t> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    ReplaceFileContents(file_, bytes);
}

int SettingsStore::ReadInt(const std::string& group, const std::string& key, int def) const
{
    wxLogNull quiet;
    wxString text;
    if (!config_->Read(KeyPath(group, key), &text)) return def;
    long value = 0;
    // The whole trimmed text must be a number: " 42 " gives 42, "42px" gives def. The int limits
    // matter where long is 64 bits wide.
    if (!text.Trim(true).Trim(false).ToLong(&value) || value < INT_MIN || value > INT_MAX) return def;
    return static_cast<int>(value);
}

std::string SettingsStore::ReadString(const std::string& group, const std::string& key,
                                      const std::string& def) const
{
    wxLogNull quiet;
    wxString text;
    if (!config_->Read(KeyPath(group, key), &text)) return def;
    return Utf8Text(text);
}

void SettingsStore::WriteInt(const std::string& group, const std::string& key, int value)
{
    wxLogNull quiet;
    config_->Write(KeyPath(group, key), static_cast<long>(value));
    Changed();
}

void SettingsStore::WriteString(const std::string& group, const std::string& key,
                                const std::string& value)
{
    wxLogNull quiet;
    config_->Write(KeyPath(group, key), WxText(value));
    Changed();
}

std::string SettingsFilePath()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    // Must precede GetUserConfigDir(), because the layout decides which folder that call returns
    // on Unix.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    std::string folder = Utf8Text(paths.GetUserConfigDir());
#ifdef _WIN32
    // %APPDATA% names the same roaming folder, and can be set for one process.
    wxString appdata;
    // An unset or empty variable keeps the toolkit's folder.
    if (wxGetEnv("APPDATA", &appdata) && !appdata.empty()) folder = Utf8Text(appdata);
#endif
    return JoinPath(JoinPath(folder, "Talonvane"), "settings.ini");
}

SettingsStore& Settings()
{
    // Built on the first call, so the path is settled then and later changes to the environment
    // don't move the store.
    static SettingsStore store(SettingsFilePath());
    return store;
}

std::string LauncherFolder() { return FolderOf(Utf8Text(wxStandardPaths::Get().GetExecutablePath())); }

std::string DefaultGameFolder(const std::string& exe_folder) { return JoinPath(exe_folder, "Game"); }

std::string DefaultProgram(const std::string& exe_folder)
{
#ifdef _WIN32
    return JoinPath(exe_folder, "rzport.exe");
#else
    return JoinPath(exe_folder, "rzport");
#endif
}

namespace {
// Out-of-range numbers are clamped rather than defaulted: 250 gives 100 and -5 gives 0, while text
// that is no number gives 100.
int ReadPercent(const SettingsStore& store, const char* key)
{
    const int value = store.ReadInt("Game", key, 100);
    return value < 0 ? 0 : value > 100 ? 100 : value;
}

void ReadHostChoices(const SettingsStore& store, HostChoices& host)
{
    host.focus_pause = store.ReadInt("Game", "FocusPause", 1) != 0;
    host.music_volume = ReadPercent(store, "MusicVolume");
    host.effects_volume = ReadPercent(store, "EffectsVolume");
    host.integer_scale = store.ReadInt("Game", "IntegerScale", 0) != 0;
    host.vsync = store.ReadInt("Game", "Vsync", 0) != 0;
    host.pad_map = store.ReadString("Game", "PadMap", "");
}

// Each write reports a change of its own, so the caller should hold a ChangeSet to get a single
// save. Volumes go out as they are; ReadPercent bounds them on the way in.
void WriteHostChoices(SettingsStore& store, const HostChoices& host)
{
    store.WriteInt("Game", "FocusPause", host.focus_pause ? 1 : 0);
    store.WriteInt("Game", "MusicVolume", host.music_volume);
    store.WriteInt("Game", "EffectsVolume", host.effects_volume);
    store.WriteInt("Game", "IntegerScale", host.integer_scale ? 1 : 0);
    store.WriteInt("Game", "Vsync", host.vsync ? 1 : 0);
    store.WriteString("Game", "PadMap", host.pad_map);
}
}  // namespace

LauncherSettings LoadLauncherSettings(const SettingsStore& store, const std::string& exe_folder)
{
    LauncherSettings s;
    s.game_folder = store.ReadString("Game", "GameFolder", "");
    // Empty stands for both a missing key and a path that SaveLauncherSettings found equal to its
    // default.
    if (s.game_folder.empty()) s.game_folder = DefaultGameFolder(exe_folder);
    s.program = store.ReadString("Game", "Program", "");
    if (s.program.empty()) s.program = DefaultProgram(exe_folder);
    // Only two rates are accepted, so a stored 11025 becomes 19920.
    s.sb_rate = store.ReadInt("Game", "SbRate", 19920) == 3906 ? 3906 : 19920;
    const int scale = store.ReadInt("Game", "Scale", 3);
    s.scale = scale < 1 ? 1 : scale > 6 ? 6 : scale;
    s.fullscreen = store.ReadInt("Game", "Fullscreen", 0) != 0;
    s.no_intro = store.ReadInt("Game", "NoIntro", 0) != 0;
    ReadHostChoices(store, s.host);
    return s;
}

void SaveLauncherSettings(SettingsStore& store, const LauncherSettings& values,
                          const std::string& exe_folder)
{
    // Lives to the end of the function, so the twelve writes below, WriteHostChoices included,
    // cause one save.
    SettingsStore::ChangeSet changes(store);
    // Compared as paths, not as text, so another spelling of the default folder is still stored
    // empty.
    const bool default_folder = SamePath(values.game_folder, DefaultGameFolder(exe_folder));
    store.WriteString("Game", "GameFolder", default_folder ? "" : values.game_folder);
    const bool default_program = SamePath(values.program, DefaultProgram(exe_folder));
    store.WriteString("Game", "Program", default_program ? "" : values.program);
    store.WriteInt("Game", "SbRate", values.sb_rate == 3906 ? 3906 : 19920);
    store.WriteInt("Game", "Scale", values.scale);
    store.WriteInt("Game", "Fullscreen", values.fullscreen ? 1 : 0);
    store.WriteInt("Game", "NoIntro", values.no_intro ? 1 : 0);
    WriteHostChoices(store, values.host);
}

bool ParseWindowPosition(const std::string& text, int& x, int& y)
{
    // Two decimal integers separated by a comma, as "%d,%d" reads them
    // (blanks before a number allowed), each within the range of an int.
    const char* p = text.c_str();
    long values[2];
    for (int i = 0; i < 2; ++i) {
        // The comma must directly follow the first number: "10, 20" is accepted, "10 ,20" is not.
        if (i == 1 && *p++ != ',') return false;
        while (*p == ' ' || *p == '\t') ++p;
        if (!(*p == '-' || *p == '+' || (*p >= '0' && *p <= '9'))) return false;
        char* end = nullptr;
        // strtol sets errno only on failure, so an older ERANGE would otherwise reject a good
        // number.
        errno = 0;
        values[i] = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE || values[i] < INT_MIN || values[i] > INT_MAX) return false;
        p = end;
    }
    // Assigned only after both numbers parsed, so a failure leaves the caller's x and y untouched.
    x = static_cast<int>(values[0]);
    y = static_cast<int>(values[1]);
    return true;
}

bool PositionOnScreen(int x, int y, int width, const std::vector<ScreenRect>& displays)
{
    // Uses long long because a stored coordinate may lie near the int limits. Right and bottom
    // edges are exclusive: a display 1920 wide at 0 holds 1919 but not 1920.
    auto on_display = [&](long long px, long long py) {
        for (const ScreenRect& d : displays) {
            if (px >= d.x && py >= d.y && px < static_cast<long long>(d.x) + d.width &&
                py < static_cast<long long>(d.y) + d.height)
                return true;
        }
        return false;
    };
    // With one 1920-wide display at 0, a window 800 wide at x = 1600 has its middle at 2000, off
    // screen, but passes through its left point at 1608.
    return on_display(static_cast<long long>(x) + width / 2, static_cast<long long>(y) + 8) ||
           on_display(static_cast<long long>(x) + 8, static_cast<long long>(y) + 8);
}

bool RestoreWindowPosition(const SettingsStore& store, const std::string& key, int width,
                           const std::vector<ScreenRect>& displays, int& x, int& y)
{
    int px = 0, py = 0;
    // A key never stored reads as empty text, which fails to parse, so the caller keeps its own
    // position.
    if (!ParseWindowPosition(store.ReadString("Windows", key, ""), px, py)) return false;
    if (!PositionOnScreen(px, py, width, displays)) return false;
    x = px;
    y = py;
    return true;
}

void SaveWindowPosition(SettingsStore& store, const std::string& key, bool minimised, int x, int y)
{
    // The position stored earlier stays in place.
    if (minimised) return;
    store.WriteString("Windows", key, Format("%d,%d", x, y));
}
