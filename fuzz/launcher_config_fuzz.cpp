// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the launcher's two file readers: as an RZ.CFG and
// as the launcher's settings.ini. Neither may crash or throw, and a read
// RZ.CFG must write back to the same 60 bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/debug.h>

#include "game_config.h"
#include "settings.h"

namespace {
std::string TempPath(const char* name)
{
    static const std::string dir = [] {
        std::string tmpl = "/tmp/rzfuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir + "/" + name;
}
}  // namespace

// The launcher switches the toolkit's assertion messages off at start; so does the fuzzer.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxSetAssertHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string cfg = TempPath("RZ.CFG");
    if (std::FILE* f = std::fopen(cfg.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const LoadedGameConfig loaded = LoadGameConfig(true, cfg);
    if (loaded.error.empty() != (size >= 60)) std::abort();
    if (size >= 60) {
        if (GameConfigBytes(loaded.config) != std::vector<uint8_t>(data, data + 60)) std::abort();
        for (int n = 0; n < kGameConfigWords; ++n) (void)KeyName(loaded.config.words[n]);
        GameConfig fixed = loaded.config;
        FixJoystickCalibration(fixed);
        if (FixJoystickCalibration(fixed)) std::abort();  // the fix is final
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    auto store = SettingsStore::FromText(text);
    const LauncherSettings s = LoadLauncherSettings(*store, "/opt/talonvane");
    if (s.scale < 1 || s.scale > 6 || (s.sb_rate != 19920 && s.sb_rate != 3906)) std::abort();
    int x = 0, y = 0;
    RestoreWindowPosition(*store, "Game", 600, {{0, 0, 1920, 1080}}, x, y);
    ParseWindowPosition(text, x, y);
    return 0;
}
