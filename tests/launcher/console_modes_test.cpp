// SPDX-License-Identifier: GPL-2.0-or-later
// The console modes, run as the launcher's own process without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_config.h"
#include "process.h"
#include "rz_version.h"
#include "temp_dir.h"

#ifdef TALONVANE_EXE
namespace {

// Runs the built program as a child process and checks its exit status and printed text for the
// config self-test, the CD rip and the version print. The file-based tests lay out their input in
// a TempDir, pass its paths as arguments and compare r.out with literal text, so wording, spacing
// and line order are part of what is tested. Success is status 0; a failure that a console mode
// reports is status 1 with a FAIL line on standard output. The huge-file test calls run_process
// directly, because it needs a different command around the program.
ProcessResult RunTalonvane(const std::vector<std::string>& args, double timeout_s = 60.0)
{
    // No display at all: the console modes must not need one.
    return run_process(TALONVANE_EXE, args, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, timeout_s);
}

// The report's key lines for the default bindings, matched byte for byte, so order and column
// padding count. Eject and Self-destruct are left out; a test that compares the whole output adds
// them after this block.
const char* const kKeyLines =
    "  Rotate anti-clockwise / helicopter up    Up / Keypad 8 (0x48)\n"
    "  Rotate clockwise / helicopter down       Down / Keypad 2 (0x50)\n"
    "  Throttle down / helicopter left          Left / Keypad 4 (0x4b)\n"
    "  Throttle up / helicopter right           Right / Keypad 6 (0x4d)\n"
    "  Helicopter turn left                     Left Shift (0x2a)\n"
    "  Helicopter turn right                    Right Shift (0x36)\n"
    "  Fire guns                                Space (0x39)\n"
    "  Fire left weapon                         Alt (0x38)\n"
    "  Fire right weapon                        Ctrl (0x1d)\n"
    "  Undercarriage up / down                  U (0x16)\n"
    "  Autothrottle on / off                    Tab (0x0f)\n"
    "  Agile (hover) mode                       Enter (0x1c)\n"
    "  Look around                              Keypad * (0x37)\n"
    "  Change target                            Backspace (0x0e)\n"
    "  Mission briefing                         B (0x30)\n"
    "  Pause                                    P (0x19)\n";

TEST(SelfTestCfg, DefaultFileRoundTrips)
{
    TempDir dir;
    dir.write("RZ.CFG", GameConfigBytes(DefaultGameConfig()));
    const ProcessResult r = RunTalonvane({"--selftest-cfg", dir / "RZ.CFG"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The first literal is wrapped in std::string because kKeyLines is a pointer, and two
    // character pointers can't be added.
    EXPECT_EQ(r.out, std::string("music 1, effects 1, detail 1, joystick 0 (calibration 277 264 1059 1052), SB IRQ 5\n") +
                         kKeyLines +
                         "  Eject                                    E (0x12)\n"
                         "  Self-destruct                            Esc (0x01)\n"
                         "OK: 60 bytes written back byte-identical\n"
                         "OK: equal to the launcher's defaults\n");
}

TEST(SelfTestCfg, ChangedFileRoundTripsWithANote)
{
    TempDir dir;
    GameConfig c = DefaultGameConfig();
    // A code without a key name is printed as "Scancode 0x54". The next value, 0xABCD, doesn't fit
    // in a byte, so it shows that the whole 16-bit word survives reading, printing and writing
    // back.
    c.words[cfg_key_eject] = 0x54;
    c.words[cfg_key_self_destruct] = 0xABCD;
    c.words[cfg_joystick] = 1;
    dir.write("RZ.CFG", GameConfigBytes(c));
    // The extra argument shows that the mode still runs when given more than it needs.
    const ProcessResult r = RunTalonvane({"--selftest-cfg", dir / "RZ.CFG", "ignored"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("joystick 1 (calibration"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Eject                                    Scancode 0x54 (0x54)\n"), std::string::npos);
    EXPECT_NE(r.out.find("  Self-destruct                            Scancode 0xABCD (0xabcd)\n"), std::string::npos);
    // The leading newline makes OK start a line of its own. Differing from the defaults gives only
    // a NOTE, and the status stays 0.
    EXPECT_NE(r.out.find("\nOK: 60 bytes written back byte-identical\nNOTE: not: equal to the launcher's defaults\n"),
              std::string::npos)
        << r.out;
}

TEST(SelfTestCfg, FailuresPrintOneFailLine)
{
    TempDir dir;
    std::vector<uint8_t> bytes = GameConfigBytes(DefaultGameConfig());
    // The same buffer serves two files: 60 bytes padded with zeros to 72, then cut to 59, which is
    // the default config without its last byte.
    bytes.resize(72, 0);
    dir.write("long.cfg", bytes);
    bytes.resize(59);
    dir.write("short.cfg", bytes);
    dir.write("empty.cfg", std::vector<uint8_t>{});
    const struct {
        std::string path;
        std::string last_line;
    } cases[] = {
        {dir / "long.cfg", "FAIL: written 60 bytes differ from the 72 read\n"},
        {dir / "short.cfg", "FAIL: RZ.CFG is shorter than 60 bytes\n"},
        {dir / "empty.cfg", "FAIL: RZ.CFG is shorter than 60 bytes\n"},
        {dir / "missing.cfg", "FAIL: can't read " + (dir / "missing.cfg") + "\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunTalonvane({"--selftest-cfg", c.path});
        EXPECT_EQ(r.status, 1) << c.path;
        // Must stop the test here: with shorter output the unsigned subtraction below would wrap
        // round and substr would throw.
        ASSERT_GE(r.out.size(), c.last_line.size());
        EXPECT_EQ(r.out.substr(r.out.size() - c.last_line.size()), c.last_line) << r.out;
        // find gives the first FAIL, so it can equal the start of the last line only if no earlier
        // FAIL was printed.
        EXPECT_EQ(r.out.find("FAIL"), r.out.size() - c.last_line.size()) << "one FAIL line only";
    }
    // The long file's report still lists the keys before the failure.
    EXPECT_NE(RunTalonvane({"--selftest-cfg", dir / "long.cfg"}).out.find(kKeyLines), std::string::npos);
}

TEST(SelfTestCfg, AHugeFileIsComparedWithoutReadingItWhole)
{
    // A sparse 4 GiB file; the self-test runs with 1 GB of address space
    // (not under AddressSanitizer, which reserves far more for itself).
    TempDir dir;
    const std::string path = dir / "huge.cfg";
    {
        // The inner block closes the stream, so the 60 bytes are on disk before resize_file
        // extends the file.
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(GameConfigBytes(DefaultGameConfig()).data()), 60);
    }
    // This is 2^32, which a 32-bit size would cut to 0; the message checked below must show the
    // full number.
    std::filesystem::resize_file(path, 4294967296ull);
#if defined(_WIN32)
    // No address-space limit for a process there: the result alone.
    const ProcessResult r = run_process(TALONVANE_EXE, {"--selftest-cfg", path}, {}, 60.0);
#else
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit = "";
#else
    // With && the program doesn't start at all if the limit can't be set, so the test can't pass
    // without it.
    const std::string limit = "ulimit -v 1000000 && ";
#endif
    // After -c and the script, sh takes the next arguments as $0 and $1, so paths with spaces need
    // no quoting in the script text. exec replaces the shell, which keeps the limit and makes the
    // status the program's own.
    const ProcessResult r = run_process("/bin/sh", {"-c", limit + "exec \"$0\" --selftest-cfg \"$1\"", TALONVANE_EXE, path},
                                        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 60.0);
#endif
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string last = "FAIL: written 60 bytes differ from the 4294967296 read\n";
    ASSERT_GE(r.out.size(), last.size()) << r.out << r.err;
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last);
}

TEST(RipMode, PrintsTracksAndWrittenFiles)
{
    TempDir dir;
    // 40 sectors of 2352 bytes. The cue times are minutes:seconds:frames with one sector per
    // frame, so track 2 covers sectors 10 to 29 and track 3 sectors 30 to 39.
    dir.write("cd/disc.bin", std::vector<uint8_t>(2352 * 40, 0x5A));
    dir.write("cd/disc.cue",
              "FILE \"disc.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
              "TRACK 02 AUDIO\nINDEX 01 00:00:10\nTRACK 03 AUDIO\nINDEX 01 00:00:30\n");
    // new/MUSIC doesn't exist yet, so the rip has to create it. The data track gets neither a
    // progress line nor a file.
    const ProcessResult r = RunTalonvane({"--rip", dir / "cd/disc.cue", dir / "new/MUSIC"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "track  2\ntrack  3\n" + (dir / "new/MUSIC/TRACK02.WAV") + "\n" +
                         (dir / "new/MUSIC/TRACK03.WAV") + "\n");
    // A 44-byte WAV header and 10 sectors: 44 + 23520 = 23564 bytes. The last track ends where the
    // image ends.
    EXPECT_EQ(read_file(dir / "new/MUSIC/TRACK03.WAV").size(), 44u + 10 * 2352);

    // Without a FILE line there is no image to read, and the failure comes before a progress line
    // is printed.
    dir.write("nofile.cue", "TRACK 02 AUDIO\nINDEX 01 00:00:00\n");
    const ProcessResult bad = RunTalonvane({"--rip", dir / "nofile.cue", dir / "out"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "FAIL: The .cue file names no BINARY image file.\n");
}

TEST(RipMode, RipsAnImagePerTrack)
{
    // A data track, then audio tracks whose images begin with a two-second
    // pregap; each track is ripped from its own image.
    TempDir dir;
    std::string cue;
    std::vector<std::vector<uint8_t>> images;
    for (int t = 1; t <= 3; ++t) {
        // Track 1 gets 300 sectors, track 2 gets 190 and track 3 gets 210. Two seconds of pregap
        // are 150 sectors, which leaves 40 and 60 sectors of audio.
        images.emplace_back(2352 * (t == 1 ? 300 : 150 + 20 * t));
        // The value depends on position and track, so reading the wrong image or offset shows up.
        // The pattern repeats after 256 bytes, but the pregap of 352800 bytes is 32 past a
        // multiple of 256, so audio that wrongly included it would not match.
        for (std::size_t i = 0; i < images.back().size(); ++i) images.back()[i] = static_cast<uint8_t>(i * 7 + t);
        const std::string name = "Disc (Track " + std::to_string(t) + ").bin";
        dir.write("cd/" + name, images.back());
        cue += "FILE \"" + name + "\" BINARY\n  TRACK 0" + std::to_string(t) +
               (t == 1 ? " MODE1/2352\n    INDEX 01 00:00:00\n"
                       : " AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n");
    }
    dir.write("cd/Disc.cue", cue);
    const ProcessResult r = RunTalonvane({"--rip", dir / "cd/Disc.cue", dir / "MUSIC"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "track  2\ntrack  3\n" + (dir / "MUSIC/TRACK02.WAV") + "\n" + (dir / "MUSIC/TRACK03.WAV") + "\n");
    for (int t = 2; t <= 3; ++t) {
        const std::vector<uint8_t> wav = read_file(dir / ("MUSIC/TRACK0" + std::to_string(t) + ".WAV"));
        // Stops the test on a wrong size, because std::equal below reads as many image bytes as
        // the WAV holds and could run past the image's end.
        ASSERT_EQ(wav.size(), 44u + 2352 * 20 * t) << t;
        EXPECT_TRUE(std::equal(wav.begin() + 44, wav.end(), images[t - 1].begin() + 2352 * 150)) << t;
    }
}

TEST(ConsoleModes, VersionNeedsNoDisplay)
{
    const ProcessResult r = RunTalonvane({"--version"}, 20.0);
    EXPECT_EQ(r.status, 0);
    // RZ_VERSION is the value this test was compiled with, so the test and the program must be
    // built from the same header.
    EXPECT_EQ(r.out, std::string("Talonvane ") + RZ_VERSION + "\n");
}

TEST(ConsoleModes, TooFewArgumentsStartTheWindow)
{
    // Without a display the window can't open: the process fails in the
    // toolkit instead of running a console mode.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--rip", "/x.cue"},
                                                 std::vector<std::string>{"--selftest-cfg"}}) {
        // Both commands are one argument short of what their mode needs. The shorter timeout
        // bounds the wait should the window open after all.
        const ProcessResult r = RunTalonvane(args, 20.0);
        // Only a nonzero status is required, since the toolkit chooses the value; the missing FAIL
        // below shows that no console mode reported the error.
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
    }
}

}  // namespace
#endif
