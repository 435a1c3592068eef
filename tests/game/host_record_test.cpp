// SPDX-License-Identifier: GPL-2.0-or-later
// Recorded games: --record writes the seed and the keys the game got, --play
// replays them, and the replay's trace is the recording's byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "demo_game.h"
#include "host_record.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// Seconds per emulated retrace, about 59.94 a second. Expected times are built as whole multiples
// of it, so it has to agree with the host's own step.
constexpr double k_period_s = 0.016683217477656404;

}  // namespace

TEST(Recording, EntriesAreWrittenLowAndReadBack)
{
    struct Case {
        int code;
        bool make;
        double time;
        // Expected entry: the time cut to four decimals, a colon, E0 when bit 0x100 of the code is
        // set, the low byte in two hex digits, then p for a press or r for a release.
        const char* text;
    };
    // Times are cut, not rounded: 123.45678 becomes 123.4567, since 123.4568 would lie after the
    // key event itself.
    const Case cases[] = {
        {0x1C, true, 72 * k_period_s, "1.2011:1Cp"},  // 1.20119...
        {0x148, false, 3.0, "2.9999:E048r"},           // exactly on a decimal: written below it
        {0x02, true, 0.0, "0.0000:02p"},
        {0x138, true, 123.45678, "123.4567:E038p"},
    };
    std::string keys;
    for (const Case& c : cases) {
        const std::string e = host_recording_entry(c.code, c.make, c.time);
        EXPECT_EQ(e, c.text);
        keys += (keys.empty() ? "" : ",") + e;
    }
    HostRecording rec;
    std::string why;
    // The entries are joined into one file text, so the comment line and the separators are tested
    // too. The ASSERT guards the reads of rec below.
    ASSERT_TRUE(host_parse_recording("# a comment\nRZ_SEED=77\nRZ_VCLOCK=1\nRZ_KEYS=" + keys + "\n", &rec, &why)) << why;
    EXPECT_EQ(rec.seed, "77");
    ASSERT_EQ(rec.entries.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rec.entries[i].codes[0], cases[i].code);
        EXPECT_EQ(rec.entries[i].press_only, cases[i].make);
        EXPECT_EQ(rec.entries[i].release_only, !cases[i].make);
        EXPECT_LE(rec.entries[i].time, cases[i].time);
        // 3.0 was written as 2.9999, a full 0.0001 early, so the bound allows that plus a little
        // floating-point slack.
        EXPECT_GT(rec.entries[i].time, cases[i].time - 0.00011);
    }
    // Rejected in turn: no RZ_KEYS line, an entry that cannot be parsed, and an unknown name. An
    // empty RZ_KEYS, checked after the loop, is a valid recording without keys.
    const char* bad[] = {"RZ_SEED=1\n", "RZ_KEYS=1:1Cp,x\n", "RZ_KEYS=\nFOO=1\n"};
    for (const char* text : bad) EXPECT_FALSE(host_parse_recording(text, &rec, &why)) << text;
    EXPECT_TRUE(host_parse_recording("RZ_KEYS=\n", &rec, &why));
}

TEST(Recording, AScriptedFlightReplaysFrameForFrame)
{
    TempDir game, tmp;
    write_demo_game(game);
    const std::string file = tmp / "flight.rzrec";
    // Through story, briefing and hangar; full throttle, then the gun and
    // both racks: the enemies and the weapons draw random numbers.
    const std::string keys = "1.2:1C,5.0:1C,9.0:1C,13.0:1C,15.0:0B,24.0:1D,25.0:2C,26.0:2D,30.0:1D,31:E048p,32:E048r";
    const std::vector<std::string> args = {"--game-dir", game.path(), "--no-intro"};
    std::vector<std::string> rec_args = args;
    rec_args.insert(rec_args.end(), {"--record", file});
    const ProcessResult recorded = run_rzport(rec_args,
                                              {{"RZ_VCLOCK", "1"},
                                               {"RZ_FAST", "1"},
                                               {"RZ_KEYS", keys},
                                               {"RZ_SEED", "5"},
                                               {"RZ_QUIT_AFTER", "40"},
                                               {"RZ_TRACE", "1"}},
                                              120);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // Two runs that both stopped early would also have equal traces, so the recorded one must
    // reach f150 first.
    ASSERT_NE(recorded.out.find(" f150 "), std::string::npos) << "a flight of some length";
    const std::string text = read_text(file);
    EXPECT_EQ(text.rfind("# rzport recording", 0), 0u) << text;
    EXPECT_NE(text.find("\nRZ_SEED=5\nRZ_VCLOCK=1\nRZ_KEYS="), std::string::npos) << text;
    // Enter at the first retrace from 1.2 s on, its release 0.2 s later.
    const double enter = std::ceil(1.2 / k_period_s) * k_period_s;
    EXPECT_NE(text.find("RZ_KEYS=" + host_recording_entry(0x1C, true, enter) + "," +
                        host_recording_entry(0x1C, false, enter + std::ceil(0.2 / k_period_s) * k_period_s)),
              std::string::npos)
        << text;

    // The recording decides seed and keys, whatever the environment says.
    std::vector<std::string> play_args = args;
    play_args.insert(play_args.end(), {"--play", file});
    // The environment's keys and seed contradict the recording, so the traces can only be expected
    // to match if the file wins. RZ_VCLOCK is left to the file too.
    const ProcessResult played = run_rzport(
        play_args, {{"RZ_FAST", "1"}, {"RZ_KEYS", "2:01"}, {"RZ_SEED", "999"}, {"RZ_QUIT_AFTER", "40"}, {"RZ_TRACE", "1"}},
        120);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(played.out == recorded.out) << "the replay's trace differs from the recording's";

    // Without RZ_SEED the clock's seed is written down.
    const ProcessResult unseeded =
        run_rzport(rec_args, {{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_QUIT_AFTER", "2"}}, 60);
    ASSERT_EQ(unseeded.status, 0) << unseeded.err;
    const std::string t2 = read_text(file);
    const size_t at = t2.find("RZ_SEED=");
    ASSERT_NE(at, std::string::npos);
    // The same file is recorded over, so a leftover seed of 5 would fail here. The offset 8 skips
    // "RZ_SEED=", and seconds counted since 1970 are well above a billion.
    EXPECT_GT(std::strtoul(t2.c_str() + at + 8, nullptr, 10), 1'000'000'000ul) << t2;

    const ProcessResult missing = run_rzport({"--play", tmp / "none.rzrec"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read recording"), std::string::npos) << missing.err;
}
