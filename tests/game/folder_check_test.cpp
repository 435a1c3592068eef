// SPDX-License-Identifier: GPL-2.0-or-later
// rzport --check-folder on the demo folder, on copies with one file of each
// kind removed or cut short, and on an empty folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "demo_game.h"
#include "flow_files.h"
#include "process.h"
#include "temp_dir.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The name as the check prints it: upper case, DOS backslashes.
std::string Shown(std::string rel)
{
    std::replace(rel.begin(), rel.end(), '/', '\\');
    std::transform(rel.begin(), rel.end(), rel.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    return rel;
}

class CheckFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        demo = new TempDir;
        write_demo_game(*demo);
    }
    static void TearDownTestSuite()
    {
        delete demo;
        demo = nullptr;
    }
    // A fresh copy of the demo folder for one case.
    void Copy()
    {
        ASSERT_TRUE(demo->copy_to(game.path()));  // std::filesystem::copy fails on Windows
    }
    ProcessResult Check(const std::string& folder) { return run_rzport({"--game-dir", folder, "--check-folder"}); }

    static TempDir* demo;
    TempDir game;
};
TempDir* CheckFolder::demo = nullptr;

TEST_F(CheckFolder, TheDemoFolderHasEverything)
{
    const ProcessResult r = Check(demo->path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(CheckFolder, OneLinePerMissingOrDamagedFileOfEachKind)
{
    // size -1 removes the file; otherwise it is cut to that many bytes.
    const struct {
        const char* rel;
        long size;
        const char* problem;
    } cases[] = {
        {"DATA/GAME.DAT", -1, "missing"},                                    // start-up text file
        {"DATA/START.TAB", -1, "missing"},                                   // start-up table
        {"DATA/WEAPONS.LST", -1, "missing"},                                 // a list the menu reads
        {"SPR/SPRITES.SPX", 3, "damaged (too short for a packed file)"},     // the sprite bank
        {"SPR/COLOURS.DAT", -1, "missing"},                                  // sprite colours
        {"FNT/BIG.FNT", -1, "missing"},                                      // font
        {"GFX/MENU.PAX", 1000, "damaged (the packed data ends early)"},      // picture
        {"GFX/HANGAR.PAL", -1, "missing"},                                   // palette
        {"GFX/PANEL.PAX", 200, "damaged (the packed data ends early)"},      // the instrument panel
        {"GFX/DEATHPC4.PAX", -1, "missing"},                                 // an end screen
        {"DATA/M1", -1, "missing"},                                          // a mission file
        {"MAP/COAST07.MXP", 100, "damaged (the packed data ends early)"},    // a map a record names
        {"MAP/SEA.VAL", -1, "missing"},
        {"GFX/SCENE.TLX", -1, "missing"},                                    // its tileset
        {"GFX/SCENE.DX1", -1, "missing"},                                    // the storm's backdrop
        {"DATA/STORY1", -1, "missing"},                                      // a story screen
        {"SPR/VEHICA.SPX", -1, "missing"},                                   // the scenery's vehicles
        {"PLANE/P60BANK.SPX", 500, "damaged (the packed data ends early)"},  // a plane record's bank
        {"INTRO/ZOOM3.PIC", -1, "missing"},                                  // intro files
        {"INTRO/SPR.RAW", 100, "damaged (100 of 221984 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        Copy();
        if (c.size < 0)
            std::filesystem::remove(game / c.rel);
        else
            std::filesystem::resize_file(game / c.rel, static_cast<uintmax_t>(c.size));
        const ProcessResult r = Check(game.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(Lines(r.out), std::vector<std::string>{Shown(c.rel) + ": " + c.problem});
    }
}

TEST_F(CheckFolder, TheEffectBankCountsWhileTheEffectsAreOn)
{
    Copy();
    std::filesystem::remove(game / "MISC/JETSOUND.AAF");
    game.write("RZ.CFG", rz_cfg_bytes(false, false));
    EXPECT_EQ(Check(game.path()).status, 0) << "the game never opens it with the effects off";
    game.write("RZ.CFG", rz_cfg_bytes(false, true));
    ProcessResult r = Check(game.path());
    EXPECT_EQ(Lines(r.out), std::vector<std::string>{"MISC\\JETSOUND.AAF: missing"});
    game.write("MISC/JETSOUND.AAF", std::string(1000, '\x80'));
    r = Check(game.path());
    EXPECT_EQ(Lines(r.out), std::vector<std::string>{"MISC\\JETSOUND.AAF: damaged (1000 of 297594 bytes)"});
}

TEST_F(CheckFolder, ARecordOfJunkNamesItsFilesInPrintableCharacters)
{
    Copy();
    std::string record(450, '\0');
    record.replace(320, 4, "M\x01\xE9P");  // the map's name
    game.write("DATA/M3", record);
    const ProcessResult r = Check(game.path());
    EXPECT_EQ(r.status, 1);
    for (const std::string& line : Lines(r.out)) {
        EXPECT_EQ(line.rfind("MAP\\M??P", 0), 0u) << line;
        for (unsigned char ch : line) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << line;
    }
    EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;  // its VAL, MP2 and MXP
}

TEST_F(CheckFolder, ABrokenExecutableStillLetsTheRestBeNamed)
{
    Copy();
    std::filesystem::resize_file(game / "RZ_CDROM.EXE", 1000);
    std::filesystem::remove(game / "INTRO/FONT1.BIN");
    std::filesystem::remove_all(game / "MAP");
    const ProcessResult r = Check(game.path());
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("RZ_CDROM.EXE: damaged (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "INTRO\\FONT1.BIN: missing");
    EXPECT_EQ(lines[2], "MAP: missing");

    TempDir empty;
    const ProcessResult e = Check(empty.path());
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(Lines(e.out), (std::vector<std::string>{"RZ_CDROM.EXE: missing", "INTRO\\INTRO.EXE: missing",
                                                      "DATA: missing", "GFX: missing", "MAP: missing",
                                                      "MISC: missing", "PLANE: missing"}));
}

}  // namespace
