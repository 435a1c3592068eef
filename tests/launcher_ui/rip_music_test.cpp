// SPDX-License-Identifier: GPL-2.0-or-later
// The main page's ripper command around the core ripper.
#include <gtest/gtest.h>

#include <wx/stattext.h>

#include "settings.h"
#include "ui_harness.h"
#include "wx_text.h"

namespace {

// A CD image with a data track 1 and music tracks 2 (3 sectors) and 3 (2 sectors).
void MakeImage(const TempDir& dir, const std::string& cue_text)
{
    // Seven raw sectors of 2352 bytes: two of data, then 3 + 2 of music, which has to agree with
    // the frame numbers in kCue.
    dir.write("cd/disc.bin", std::vector<uint8_t>(7 * 2352, 0x5A));
    dir.write("cd/disc.cue", cue_text);
}

// INDEX times are minutes:seconds:frames, one frame per sector. Track 2 starts at frame 2 and
// track 3 at frame 5, so track 2 has 5 - 2 = 3 sectors; the last track runs to the end of the
// image, 7 - 5 = 2.
const char kCue[] =
    "FILE \"disc.bin\" BINARY\n"
    "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
    "  TRACK 02 AUDIO\n    INDEX 01 00:00:02\n"
    "  TRACK 03 AUDIO\n    INDEX 01 00:00:05\n";

TEST_F(FrameTest, RipAsksBeforeReplacingTracksAndReportsWhatItWrote)
{
    MakeGame(dir, "g");
    // One existing track is enough to bring up the question, and its text shows later whether it
    // was overwritten.
    dir.write("g/MUSIC/TRACK02.WAV", std::string("old"));
    MakeImage(dir, kCue);
    Open(dir / "g");
    std::vector<ChooserRequest> asked;
    SetChooserHandler([&](const ChooserRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        return dir / "cd/disc.cue";
    });

    // A No must leave the old track alone and write no new one, yet the folder of the chosen sheet
    // is still remembered.
    answers = {wxNO};
    Click("rip");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Choose the CD image's .cue file");
    EXPECT_EQ(asked[0].filter, "CD images (*.cue)|*.cue;*.CUE|All files (*.*)|*.*");
    EXPECT_EQ(Settings().ReadString("Game", "CueFolder", ""), dir / "cd");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, WxText("Replace the music tracks in " + (dir / "g/MUSIC") + "?"));
    EXPECT_EQ(messages[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(read_text(dir / "g/MUSIC/TRACK02.WAV"), "old");
    EXPECT_FALSE(file_exists(dir / "g/MUSIC/TRACK03.WAV"));

    // Only the question takes this answer; the closing report finds the queue empty and gets wxOK.
    answers = {wxYES};
    Click("rip");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].start, dir / "cd");
    // The list still holds the first question, so the new question is at index 1 and the report at
    // index 2.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, WxText("2 music tracks written to " + (dir / "g/MUSIC") + "."));
    EXPECT_EQ(messages[2].style, wxOK | wxICON_INFORMATION);
    // A 44-byte WAV header and the sectors unchanged: 44 + 3 * 2352 = 7100 bytes.
    EXPECT_EQ(read_file(dir / "g/MUSIC/TRACK02.WAV").size(), 44u + 3 * 2352);
    EXPECT_EQ(read_file(dir / "g/MUSIC/TRACK03.WAV").size(), 44u + 2 * 2352);
    EXPECT_NE(Get<wxStaticText>("music")->GetLabelText().Find("TRACK04.WAV (2 of 14 there)"), wxNOT_FOUND);
}

TEST_F(FrameTest, RipShowsWhyACueSheetCantBeUsed)
{
    MakeGame(dir, "g");
    Open(dir / "g");
    SetChooserHandler([&](const ChooserRequest&) -> std::optional<std::string> { return dir / "cd/disc.cue"; });
    const std::pair<const char*, const char*> cases[] = {
        {"FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
         "This CD image has no music tracks."},
        {"  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", "The .cue file names no BINARY image file."},
    };
    for (const auto& [cue, text] : cases) {
        MakeImage(dir, cue);
        // Cleared for each case, so that index 0 is this case's box and a count of one proves no
        // question came before the error.
        messages.clear();
        Click("rip");
        ASSERT_EQ(messages.size(), 1u) << cue;
        EXPECT_EQ(messages[0].text, text);
        EXPECT_EQ(messages[0].style, wxOK | wxICON_ERROR);
    }
    // MakeGame lays out no MUSIC folder, so finding one here would mean a refused sheet still left
    // something behind.
    EXPECT_FALSE(file_exists(dir / "g/MUSIC"));
}

}  // namespace
