// SPDX-License-Identifier: GPL-2.0-or-later
// rzport in a real X window (a private Xvfb server), driven by xdotool as a
// player's hands would: keys pressed and released at once still reach the
// menu and the flight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo_game.h"
#include "mission_trace.h"
#include "process.h"
#include "temp_dir.h"

namespace {

bool on_path(const char* program)
{
#ifdef _WIN32
    (void)program;
    return false;  // Xvfb and xdotool are programs of the X Window System
#endif
    return run_process("/bin/sh", {"-c", std::string("command -v ") + program}).status == 0;
}

// Runs `hands` (shell commands with xdotool) against rzport started with
// `args` on a fresh Xvfb display; rzport's standard output is returned in
// the result's `out`, the whole script's diagnostics in `err`.
ProcessResult run_in_window(const TempDir& tmp, const std::vector<std::string>& args, const EnvList& env,
                            const std::string& hands, double timeout_s)
{
    std::string cmd = "\"" RZPORT_EXE "\"";
    for (const std::string& a : args) cmd += " '" + a + "'";
    const std::string script =
        "T='" + tmp.path() + "'\n"
        "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$T/display\" 2>/dev/null &\n"
        "xpid=$!\n"
        "for i in $(seq 200); do [ -s \"$T/display\" ] && break; sleep 0.05; done\n"
        "export DISPLAY=:$(cat \"$T/display\")\n"
        "SDL_VIDEODRIVER=x11 " + cmd + " >\"$T/out\" 2>\"$T/err\" &\n"
        "gpid=$!\n"
        "wid=$(xdotool search --sync --name Talonvane | head -n 1)\n"
        "xdotool windowfocus --sync \"$wid\"\n" +
        hands +
        "\nwait $gpid; status=$?\n"
        "kill $xpid 2>/dev/null; wait $xpid 2>/dev/null\n"
        "cat \"$T/err\" >&2\n"
        "exit $status\n";
    ProcessResult r = run_process("/bin/sh", {"-c", script}, env, timeout_s);
    r.out = read_text(tmp / "out");
    return r;
}

}  // namespace

TEST(GameWindow, InstantTapsReachTheMenuAndTheFlightOnce)
{
    if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    TempDir game, tmp;
    write_demo_game(game);
    // Menu cells: four rows down and one to the right is the training
    // mission on the carrier, the one mission of the demo on the 120-column
    // sea map. A tap counted twice or lost lands on another cell. Then
    // Enter through story, briefing and hangar, and in flight the digit
    // keys 3 and 6 set the throttle to 2 and to 5.
    const std::string hands =
        "sleep 2\n"
        "for k in Down Down Down Down Right Return; do xdotool key --delay 0 $k; sleep 0.5; done\n"
        "for i in 1 2 3; do sleep 3.5; xdotool key --delay 0 Return; done\n"
        "sleep 3; xdotool key --delay 0 3; sleep 2; xdotool key --delay 0 6\n";
    const EnvList env{{"SDL_AUDIODRIVER", "dummy"}, {"RZ_VCLOCK", "1"}, {"RZ_SEED", "1"},
                      {"RZ_TRACE", "1"},            {"RZ_QUIT_AFTER", "22"}};
    const std::string recording = tmp / "taps.rzrec";
    const ProcessResult r =
        run_in_window(tmp, {"--game-dir", game.path(), "--no-intro", "--record", recording}, env, hands, 90);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("base 560..720 yoff 288 W 120 "), std::string::npos) << r.out.substr(0, 300);
    const std::vector<TraceFrame> frames = trace_frames(r.out);
    ASSERT_FALSE(frames.empty()) << r.out.substr(0, 300);
    std::vector<int> throttles;
    for (const TraceFrame& f : frames)
        if (throttles.empty() || throttles.back() != f.throttle) throttles.push_back(f.throttle);
    ASSERT_GE(throttles.size(), 2u);
    EXPECT_EQ(std::vector<int>(throttles.end() - 2, throttles.end()), (std::vector<int>{2, 5}));

    // What the hands did, played back headless and fast, is the same game.
    const ProcessResult replay = run_rzport({"--game-dir", game.path(), "--no-intro", "--play", recording},
                                            {{"RZ_FAST", "1"}, {"RZ_TRACE", "1"}, {"RZ_QUIT_AFTER", "22"}}, 60);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_TRUE(replay.out == r.out) << read_text(recording);
}
