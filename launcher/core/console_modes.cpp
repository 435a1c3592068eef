// SPDX-License-Identifier: GPL-2.0-or-later
#include "console_modes.h"

#include <filesystem>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/log.h>

#include "file_io.h"
#include "game_config.h"
#include "ripper.h"
#include "rz_version.h"
#include "wx_text.h"

namespace {
int Fail(std::FILE* out, const std::string& text)
{
    std::fprintf(out, "FAIL: %s\n", text.c_str());
    return 1;
}
// A fresh empty file "rzcfg..." in the system's temporary folder.
std::string CreateTempConfigFile()
{
    wxLogNull quiet;
    const wxString prefix = wxFileName(wxFileName::GetTempDir(), "rzcfg").GetFullPath();
#ifdef _WIN32
    // Mended: the toolkit's temporary name comes from GetTempFileName there, which
    // keeps three letters of a prefix ("rzc"): the name is made here, the
    // file created only when it does not exist yet.
    for (unsigned n = 0; n < 1000; ++n) {
        const wxString path = wxString::Format("%s%lu-%u.tmp", prefix, wxGetProcessId(), n);
        wxFile file;
        if (file.Create(path, false)) return Utf8Text(path);
    }
    return {};
#else
    return Utf8Text(wxFileName::CreateTempFileName(prefix));
#endif
}
}  // namespace

int SelfTestConfig(const std::string& path, std::FILE* out)
{
    // Mended: the whole file was read to compare it with the 60 bytes written
    // back (4 GB of memory for a 4 GB file). One byte more than the launcher
    // writes is all the comparison needs; the length comes from the file.
    std::vector<uint8_t> stored;
    std::uintmax_t stored_length = 0;
    if (!ReadFileHead(path, kGameConfigBytes + 1, stored, stored_length)) {
        std::fprintf(out, "FAIL: can't read %s\n", path.c_str());
        return 1;
    }
    GameConfig config;
    std::string error;
    if (!ReadGameConfig(path, config, error)) return Fail(out, "RZ.CFG " + error);

    const auto& w = config.words;
    std::fprintf(out,
                 "music %d, effects %d, detail %d, joystick %d (calibration %d %d %d %d), SB IRQ %d\n",
                 w[cfg_music], w[cfg_effects], w[cfg_detail], w[cfg_joystick], w[cfg_joy_x_low],
                 w[cfg_joy_y_low], w[cfg_joy_x_high], w[cfg_joy_y_high], w[cfg_sb_irq]);
    for (const KeyAction& a : KeyActions())
        std::fprintf(out, "  %-40s %s (0x%02x)\n", a.name, KeyName(w[a.word]).c_str(), w[a.word]);

    const std::string temp = CreateTempConfigFile();
    std::error_code ec;
    if (temp.empty() || !WriteGameConfig(temp, config, error)) {
        if (!temp.empty()) std::filesystem::remove(Utf8Path(temp), ec);
        return Fail(out, "can't write a temporary file");
    }
    std::vector<uint8_t> written;
    const bool read_back = ReadFileBytes(temp, written);
    std::filesystem::remove(Utf8Path(temp), ec);
    if (!read_back || written.size() != stored_length || written != stored)
        return Fail(out, Format("written %zu bytes differ from the %ju read", written.size(), stored_length));

    std::fprintf(out, "OK: %zu bytes written back byte-identical\n", written.size());
    const bool defaults = stored_length == kGameConfigBytes && stored == GameConfigBytes(DefaultGameConfig());
    std::fprintf(out, "%s: equal to the launcher's defaults\n", defaults ? "OK" : "NOTE: not");
    return 0;
}

int Rip(const std::string& cue, const std::string& folder, std::FILE* out)
{
    // Remembers the last track printed, so repeated progress calls for one track give a single
    // line.
    int last_track = -1;
    auto progress = [&](int track, double) {
        if (track != last_track) {
            last_track = track;
            std::fprintf(out, "track %2d\n", track);
            std::fflush(out);
        }
        return true;
    };
    std::string error;
    std::vector<std::string> written;
    if (!RipTracks(cue, folder, progress, error, written)) return Fail(out, error);
    for (const std::string& path : written) std::fprintf(out, "%s\n", path.c_str());
    return 0;
}

bool IsConsoleMode(const std::vector<std::string>& args)
{
    return (args.size() > 2 && args[1] == "--selftest-cfg") || (args.size() > 3 && args[1] == "--rip") ||
           (args.size() == 2 && args[1] == "--version");
}

std::optional<int> RunConsoleMode(const std::vector<std::string>& args, std::FILE* out)
{
    std::optional<int> code;
    if (args.size() > 2 && args[1] == "--selftest-cfg")
        code = SelfTestConfig(args[2], out);
    else if (args.size() > 3 && args[1] == "--rip")
        code = Rip(args[2], args[3], out);
    else if (args.size() == 2 && args[1] == "--version")
        code = std::fprintf(out, "Talonvane %s\n", RZ_VERSION) > 0 ? 0 : 1;
    if (code) std::fflush(out);
    return code;
}
