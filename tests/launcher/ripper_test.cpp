// SPDX-License-Identifier: GPL-2.0-or-later
#include "ripper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "file_io.h"
#include "temp_dir.h"

namespace {

// One rip that keeps every progress call, the files written and the error.
struct RipRun {
    // RipTracks() fills this and `written` by reference. Use a new RipRun for each rip, as `calls`
    // only grows.
    std::string error;
    std::vector<std::string> written;
    std::vector<std::pair<int, double>> calls;
    bool rip(const std::string& cue, const std::string& folder)
    {
        // The return value decides whether the rip goes on. This one returns true at each call, so
        // a rip through RipRun is not cancelled from here.
        auto progress = [this](int track, double fraction) {
            calls.emplace_back(track, fraction);
            return true;
        };
        return RipTracks(cue, folder, progress, error, written);
    }
};

// Sector bytes that differ by track, sector and position, so any misplaced
// byte shows.
uint8_t SectorByte(int sector, int offset) { return static_cast<uint8_t>(sector * 7 + offset * 13 + (offset >> 8)); }

// `disc_sector` numbers the first sector, so that the images of one disc
// differ from each other too.
std::vector<uint8_t> Image(int sectors, int extra_bytes = 0, int disc_sector = 0)
{
    // The cast makes the product a size_t before it can overflow an int. Extra bytes, fewer than a
    // sector, make the partial sector that a rip must leave out.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(sectors) * kSectorBytes + extra_bytes);
    // SectorByte() adds 7 per sector in eight bits, so the pattern repeats after 256 sectors (7 *
    // 256 is a multiple of 256). Two images, or two places in one, can only be told apart if their
    // sector numbers do not differ by a multiple of 256.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = SectorByte(disc_sector + static_cast<int>(i / kSectorBytes), static_cast<int>(i % kSectorBytes));
    return bytes;
}

// The WAV a track of the image should give: the header, then its sectors as they are.
std::vector<uint8_t> ExpectedWav(const std::vector<uint8_t>& image, int first, int count)
{
    // The header takes the size of the sound data in bytes. A count of 0 gives the bare 44-byte
    // header, which is what an empty track should become.
    std::vector<uint8_t> wav = WavHeader(static_cast<uint32_t>(count) * kSectorBytes);
    // The range must lie inside the image, as iterators past its end are undefined; first + count
    // may be at most the image's length in sectors.
    wav.insert(wav.end(), image.begin() + static_cast<std::ptrdiff_t>(first) * kSectorBytes,
               image.begin() + static_cast<std::ptrdiff_t>(first + count) * kSectorBytes);
    return wav;
}

TEST(WavHeader, CdAudioLayout)
{
    const std::vector<uint8_t> h = WavHeader(2352 * 3);
    // Numbers are little-endian. Three sectors are 7056 bytes, 0x1B90, in the data chunk; the RIFF
    // size adds the 36 header bytes after it, giving 7092 or 0x1BB4. The format is PCM with 2
    // channels at 44100 Hz (0xAC44), so 176400 bytes a second (0x2B110), 4 bytes a frame and 16
    // bits a sample.
    const uint8_t expected[44] = {
        'R', 'I', 'F', 'F', 0xB4, 0x1B, 0x00, 0x00, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0, 4, 0, 16, 0,
        'd', 'a', 't', 'a', 0x90, 0x1B, 0x00, 0x00};
    EXPECT_EQ(h, std::vector<uint8_t>(expected, expected + 44));
}

// A data track, then audio tracks 2 to 5 with pregaps (INDEX 00), one of
// them empty, in an image with a partial sector at the end.
struct Disc {
    TempDir dir;
    // One hundred whole sectors and 1000 bytes more. The last track must end at sector 100.
    std::vector<uint8_t> image = Image(100, 1000);
    Disc()
    {
        dir.write("cd/disc.bin", image);
        // The sheet mixes CRLF and LF line ends, and indents with spaces and a tab, with blanks at
        // the end of the last line, so the parser has to accept all of these. PREGAP describes
        // silence that is not in the image and must not move a start.
        dir.write("cd/disc.cue",
                  "REM made by the test\r\n"
                  "FILE \"disc.bin\" BINARY\r\n"
                  "  TRACK 01 MODE1/2352\r\n"
                  "    INDEX 01 00:00:00\r\n"
                  "  TRACK 02 AUDIO\r\n"
                  "    PREGAP 00:02:00\r\n"
                  "    INDEX 00 00:00:08\r\n"
                  "    INDEX 01 00:00:10\r\n"
                  "  TRACK 03 AUDIO\r\n"
                  "    INDEX 1 00:00:40\r\n"          // the leading zero may be missing
                  "  TRACK 04 AUDIO\r\n"
                  "    INDEX 00 00:00:50\r\n"
                  "    INDEX 01 00:00:55\r\n"
                  "  TRACK 05 AUDIO\r\n"
                  "    INDEX 01 00:00:55\r\n"        // where track 04 starts: 04 is empty
                  "  TRACK 06 AUDIO\n"
                  "\tINDEX 01 00:01:05   \n");
    }
};

TEST(ParseCue, ReadsTracksAndTheirFirstSectors)
{
    Disc disc;
    std::string error;
    std::vector<std::string> images;
    std::vector<CueTrack> tracks;
    ASSERT_TRUE(ParseCue(disc.dir / "cd/disc.cue", images, tracks, error)) << error;
    // The image comes back as a path in the cue sheet's folder, not as the bare name in the FILE
    // line.
    EXPECT_EQ(images, std::vector<std::string>{disc.dir / "cd/disc.bin"});
    ASSERT_EQ(tracks.size(), 6u);
    // Starts are INDEX 01 times in sectors, at 75 a second: 00:01:05 is 75 + 5 = 80. The INDEX 00
    // times 8 and 50 must not show up here, and neither must the two seconds of PREGAP.
    const int starts[] = {0, 10, 40, 55, 55, 80};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tracks[i].number, i + 1);
        EXPECT_EQ(tracks[i].type, i == 0 ? "MODE1/2352" : "AUDIO");
        EXPECT_EQ(tracks[i].start, starts[i]) << i;
        EXPECT_EQ(tracks[i].image, 0) << i;
    }
}

TEST(RipTracks, WritesEveryAudioTrackByteForByte)
{
    Disc disc;
    RipRun run;
    // Neither out nor out/MUSIC exists yet, so the rip has to make both folders.
    ASSERT_TRUE(run.rip(disc.dir / "cd/disc.cue", disc.dir / "out/MUSIC")) << run.error;
    const auto& written = run.written;
    const auto& calls = run.calls;
    const std::string out = disc.dir / "out/MUSIC";
    // The list is in track order and includes the empty track 04, which still gets a file.
    EXPECT_EQ(written, (std::vector<std::string>{disc.dir / "out/MUSIC/TRACK02.WAV", disc.dir / "out/MUSIC/TRACK03.WAV",
                                                 disc.dir / "out/MUSIC/TRACK04.WAV", disc.dir / "out/MUSIC/TRACK05.WAV",
                                                 disc.dir / "out/MUSIC/TRACK06.WAV"}));
    // Each track runs to the next one's INDEX 01 (its pregap included); the
    // last one to the last whole sector.
    EXPECT_EQ(read_file(out + "/TRACK02.WAV"), ExpectedWav(disc.image, 10, 30));
    // Track 03 runs from 40 to 55. Sectors 50 to 54, the pregap of track 04, therefore stay at its
    // end.
    EXPECT_EQ(read_file(out + "/TRACK03.WAV"), ExpectedWav(disc.image, 40, 15));
    EXPECT_EQ(read_file(out + "/TRACK04.WAV"), ExpectedWav(disc.image, 55, 0));
    EXPECT_EQ(read_file(out + "/TRACK04.WAV").size(), 44u);
    EXPECT_EQ(read_file(out + "/TRACK05.WAV"), ExpectedWav(disc.image, 55, 25));
    // From sector 80 to 100, without the 1000 bytes that follow.
    EXPECT_EQ(read_file(out + "/TRACK06.WAV"), ExpectedWav(disc.image, 80, 20));
    EXPECT_FALSE(file_exists(out + "/TRACK01.WAV"));

    // The checks below take the first and last call, which is undefined on an empty vector, so
    // this one must stop the test.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().first, 2);
    // The audio tracks hold 30 + 15 + 0 + 25 + 20 = 90 sectors, and the data track is not counted.
    // The first call comes when track 2 has been copied whole, as 30 sectors fit in one chunk.
    EXPECT_DOUBLE_EQ(calls.front().second, 30.0 / 90.0);
    EXPECT_EQ(calls.back().first, 6);
    EXPECT_DOUBLE_EQ(calls.back().second, 1.0);
}

TEST(RipTracks, CopiesLongTracksInChunks)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(1500);
    dir.write("a.img", image);
    // The track number has one digit here, but the file name still gets two: TRACK02.WAV.
    dir.write("a.cue", "FILE \"a.img\" BINARY\nTRACK 2 AUDIO\nINDEX 01 00:00:00\n");
    std::string error;
    std::vector<std::string> written;
    std::vector<double> fractions;
    ASSERT_TRUE(RipTracks(dir / "a.cue", dir / "m", [&](int, double f) { fractions.push_back(f); return true; },
                          error, written));
    // One call follows each chunk of 600 sectors, and the last chunk holds the remaining 300. The
    // doubles are compared exactly, so the rip has to divide sectors done by the total rather than
    // add up fractions.
    EXPECT_EQ(fractions, (std::vector<double>{600.0 / 1500, 1200.0 / 1500, 1.0}));
    EXPECT_EQ(read_file(dir / "m/TRACK02.WAV"), ExpectedWav(image, 0, 1500));
}

TEST(RipTracks, CancelKeepsFinishedTracksAndDeletesThePartialOne)
{
    TempDir dir;
    // At 75 sectors a second the tracks start at 10, 750, 1500 and 2250. Track 4 is 750 sectors
    // long, more than one chunk of 600, so its first progress call comes while the file is still
    // incomplete.
    dir.write("c.bin", Image(3000));
    dir.write("c.cue",
              "FILE \"c.bin\" BINARY\n"
              "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
              "TRACK 02 AUDIO\nINDEX 01 00:00:10\n"
              "TRACK 03 AUDIO\nINDEX 01 00:10:00\n"
              "TRACK 04 AUDIO\nINDEX 01 00:20:00\n"
              "TRACK 05 AUDIO\nINDEX 01 00:30:00\n");
    // A cancelled rip returns false just as a failed one does, and the empty error text is what
    // tells them apart. Starting with some text shows that the rip clears it.
    std::string error = "not cleared";
    std::vector<std::string> written;
    auto cancel_in_track_4 = [](int track, double) { return track != 4; };
    EXPECT_FALSE(RipTracks(dir / "c.cue", dir / "m", cancel_in_track_4, error, written));
    EXPECT_EQ(error, "");
    EXPECT_EQ(written, (std::vector<std::string>{dir / "m/TRACK02.WAV", dir / "m/TRACK03.WAV"}));
    // Track 3 was finished before the cancel and must be whole: sectors 750 to 1499 after the
    // header.
    EXPECT_EQ(read_file(dir / "m/TRACK03.WAV").size(), 44u + 750u * kSectorBytes);
    EXPECT_FALSE(file_exists(dir / "m/TRACK04.WAV"));
    // Nothing is started after the track in which the rip was cancelled.
    EXPECT_FALSE(file_exists(dir / "m/TRACK05.WAV"));
}

TEST(RipTracks, AFailedOrCancelledReRipKeepsTheOldTracks)
{
    TempDir dir;
    dir.write("c.bin", Image(3000));
    dir.write("short.bin", Image(2));
    // Both sheets share this track list, so the two cases differ only in the image behind it and
    // in how the rip ends.
    const std::string tracks = "TRACK 02 AUDIO\nINDEX 01 00:00:10\nTRACK 03 AUDIO\nINDEX 01 00:10:00\n"
                               "TRACK 04 AUDIO\nINDEX 01 00:20:00\nTRACK 05 AUDIO\nINDEX 01 00:30:00\n";
    dir.write("c.cue", "FILE \"c.bin\" BINARY\n" + tracks);
    dir.write("short.cue", "FILE \"short.bin\" BINARY\n" + tracks);  // ends inside track 2
    const struct {
        const char* cue;
        int new_tracks;  // tracks 2.. that are replaced
        bool cancel_in_track_4;
    } cases[] = {{"c.cue", 2, true}, {"short.cue", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        // Each case starts from four old files. Without this, the second would find the tracks
        // that the first replaced.
        for (int n = 2; n <= 5; ++n) dir.write(Format("m/TRACK%02d.WAV", n), Format("old track %d", n));
        // The name has the form of a temporary file beside its track. The count of entries at the
        // end shows that a later rip clears such a file away, even when that rip does not succeed
        // itself.
        dir.write("m/TRACK04.WAV.new-0000abcd", std::string(1000, 'x'));  // from a rip that was killed
        std::string error;
        std::vector<std::string> written;
        auto progress = [&](int track, double) { return !(c.cancel_in_track_4 && track == 4); };
        // One case ends by cancelling and the other by an error, and both return false.
        EXPECT_FALSE(RipTracks(dir / c.cue, dir / "m", progress, error, written));
        for (int n = 2; n <= 5; ++n) {
            const std::vector<uint8_t> bytes = read_file(dir / Format("m/TRACK%02d.WAV", n));
            const std::string old = Format("old track %d", n);
            // With new_tracks = 2, tracks 2 and 3 must have changed while 4 and 5 hold their old
            // text. With 0, all four must be the old ones. A track is therefore only replaced once
            // its new file is complete.
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()) == old, n >= 2 + c.new_tracks) << n;
        }
        int entries = 0;
        // Only the count matters: the four tracks and nothing else, neither the planted leftover
        // nor a temporary file of this rip.
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "m")) ++entries;
        EXPECT_EQ(entries, 4) << "no temporary file is left";
    }
}

TEST(RipTracks, ImageNamedRelativeToTheCueSheetsFolder)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(20);
    dir.write("discs/images/Talon \xc3\xa9.bin", image);  // é, written as ISO-8859-1 in the sheet
    // The path resolves to discs/t.cue, which is how it is opened below. The sheet's single byte
    // 0xE9 has to become the two UTF-8 bytes of the file name before the image can be found.
    dir.write("discs/cue/../t.cue", "FILE \"./images/Talon \xe9.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:05\n");
    // No folder images/x is made. The ".." therefore has to be folded away in the text of the
    // path, as some systems refuse a path through a missing folder.
    dir.write("discs/sub/sub.cue", "FILE \"../images/x/../Talon \xe9.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:05\n");
    std::string error;
    std::vector<std::string> written;
    // A null progress function is allowed: the rip runs to its end without reporting.
    ASSERT_TRUE(RipTracks(dir / "discs/t.cue", dir / "out", nullptr, error, written)) << error;
    // From sector 5 to the end of 20 sectors, so 15 are left.
    EXPECT_EQ(read_file(dir / "out/TRACK02.WAV"), ExpectedWav(image, 5, 15));

    // In a sibling folder of the cue sheet's.
    ASSERT_TRUE(RipTracks(dir / "discs/sub/sub.cue", dir / "out2", nullptr, error, written)) << error;
    EXPECT_EQ(read_file(dir / "out2/TRACK02.WAV"), ExpectedWav(image, 5, 15));
}

TEST(RipTracks, ImageNamedByAnAbsolutePathOrFromTheHomeFolder)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(20);
    dir.write("store/disc.bin", image);
    // An absolute path must be used as it stands, not joined to the folder cues. The two sheets
    // start at different sectors, 3 and 4, so that their results can be told apart.
    dir.write("cues/abs.cue", "FILE \"" + (dir / "store/disc.bin") + "\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:03\n");
    // The tilde stands for the folder in HOME, which is pointed at the temporary folder below.
    dir.write("cues/home.cue", "FILE \"~/store/disc.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:04\n");
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(RipTracks(dir / "cues/abs.cue", dir / "abs", nullptr, error, written)) << error;
    EXPECT_EQ(read_file(dir / "abs/TRACK02.WAV"), ExpectedWav(image, 3, 17));

    const char* home = std::getenv("HOME");
    // A copy is needed, as setenv() may make the pointer from getenv() invalid.
    const std::string saved = home ? home : "";
    setenv("HOME", dir.path().c_str(), 1);
    // The result is kept and checked only after HOME is restored. An ASSERT here would leave the
    // test function on failure, and later tests in the process would run with the changed HOME.
    const bool ok = RipTracks(dir / "cues/home.cue", dir / "home", nullptr, error, written);
    // If HOME was not set before, it has to be removed again, as an empty value is not the same as
    // none.
    if (home)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(read_file(dir / "home/TRACK02.WAV"), ExpectedWav(image, 4, 16));
}

TEST(RipTracks, ErrorTexts)
{
    TempDir dir;
    // Ten whole sectors and 5 bytes. A track that starts at sector 10 has no whole sector left, so
    // it counts as no audio.
    dir.write("img.bin", Image(10, 5));
    dir.write("short.bin", Image(2));
    dir.mkdir("folder.cue");
#ifndef _WIN32
    // Opening a pipe to read blocks until something writes to it, and nothing here does. A rip
    // that opened it in the plain way would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
#endif
    // No folder can be made below a plain file, so creating blocker/MUSIC fails.
    dir.write("blocker", std::string("a file where the output folder should go"));
    const std::string cue = dir / "t.cue";
    const std::string track2 = "TRACK 02 AUDIO\nINDEX 01 00:00:00\n";
    const std::string file = "FILE \"img.bin\" BINARY\n";
    // Some rows sit right at a limit. The time 477218:35:23 is (477218 * 60 + 35) * 75 + 23 =
    // 2147483648 sectors, one more than a 32-bit int holds, and the large track number is that
    // same value. The rows in lower case show that keywords are case-sensitive: such lines are
    // passed over, and the error is that of a sheet without them.
    const struct {
        std::string cue_text;
        std::string error;
        // Rows that leave this out rip to the ordinary folder; only the one with the blocked path
        // sets it.
        std::string out = "out";
    } cases[] = {
        {"", "The .cue file names no BINARY image file."},
        {track2, "The .cue file names no BINARY image file."},
        {"file \"img.bin\" binary\ntrack 02 audio\nindex 01 00:00:00\n", "The .cue file names no BINARY image file."},
        {"FILE \"img.bin\" WAVE\n" + track2, "The .cue file names no BINARY image file."},
        {file + "track 02 audio\nindex 01 00:00:00\n", "The image has no audio tracks."},
        {file + "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", "The image has no audio tracks."},
        {file + "TRACK 02 AUDIO\nINDEX 01 00:00:10\n", "The image has no audio tracks."},  // starts at the end
        {file + "TRACK 02 AUDIO\nINDEX 00 00:00:00\n", "Track 2 of the .cue file has no INDEX 01."},
        {file + "TRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\n", "Track 3 of the .cue file has no INDEX 01."},
        {"FILE \"gone.bin\" BINARY\n" + track2, "Couldn't open the image the .cue names:\n" + (dir / "gone.bin")},
        {"FILE \".\" BINARY\n" + track2, "Couldn't open the image the .cue names:\n" + native_path(dir.path() + "/")},
        {"FILE \"" + (dir / "nowhere/gone.bin") + "\" BINARY\n" + track2,
         "Couldn't open the image the .cue names:\n" + (dir / "nowhere/gone.bin")},
        {"FILE \"../gone.bin\" BINARY\n" + track2,
         "Couldn't open the image the .cue names:\n" +
             native_path(std::filesystem::path(dir.path()).parent_path().string() + "/gone.bin")},
#ifndef _WIN32  // Windows has neither /dev/zero nor named pipes in a folder
        // Devices and pipes are no images, and opening a pipe must not hang.
        {"FILE \"/dev/zero\" BINARY\n" + track2, "Couldn't open the image the .cue names:\n/dev/zero"},
        {file + track2 + "FILE \"pipe.bin\" BINARY\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n",
         "Couldn't open the image the .cue names:\n" + (dir / "pipe.bin")},
#endif
        // Every image is opened before a track is written: the second is missing.
        {file + track2 + "FILE \"gone.bin\" BINARY\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n",
         "Couldn't open the image the .cue names:\n" + (dir / "gone.bin")},
        {file + track2, "Couldn't create " + (dir / "blocker/MUSIC") + ".", "blocker/MUSIC"},
        {"FILE \"short.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:00:05\n",
         "Couldn't rip track 2 to " + (dir / "out/TRACK02.WAV") + "."},  // the image ends early
        {file + "TRACK 2147483648 AUDIO\nINDEX 01 00:00:00\n",
         "The track number 2147483648 in the .cue file is too large."},
        {file + "TRACK 02 AUDIO\nINDEX 01 477218:35:23\n",
         "The time 477218:35:23 of track 2 in the .cue file is too large."},
        {file + "TRACK 02 AUDIO\nINDEX 01 00:00:99999999999999999999\n",
         "The time 00:00:99999999999999999999 of track 2 in the .cue file is too large."},
        {file + "REM " + std::string(5000, 'x') + "\n" + track2, "Line 2 of the .cue file is too long."},
    };
    for (const auto& c : cases) {
        // The row with the overlong line has more than 5000 characters, so the trace is cut.
        SCOPED_TRACE(c.cue_text.substr(0, 200));
        // Each row replaces the same sheet, while the images stay as they were made above.
        dir.write("t.cue", c.cue_text);
        std::string error;
        std::vector<std::string> written;
        EXPECT_FALSE(RipTracks(cue, dir / c.out, nullptr, error, written));
        EXPECT_EQ(error, c.error);
        // This holds for the image that ends early as well: a track that was begun but not
        // finished is not listed.
        EXPECT_TRUE(written.empty());
        EXPECT_FALSE(file_exists(dir / "out/TRACK02.WAV")) << "no partial file";
    }

    std::string error;
    std::vector<std::string> written;
    EXPECT_FALSE(RipTracks(dir / "none.cue", dir / "out", nullptr, error, written));
    EXPECT_EQ(error, "Couldn't open " + (dir / "none.cue") + ".");
    // On some systems a folder can be opened like a file and fails only when read. It must give
    // the same message as a missing sheet.
    EXPECT_FALSE(RipTracks(dir / "folder.cue", dir / "out", nullptr, error, written));
    EXPECT_EQ(error, "Couldn't open " + (dir / "folder.cue") + ".");
    // Two mebibytes of blanks hold no bad line, so the size alone has to cause the refusal.
    dir.write("huge.cue", std::string(2 << 20, ' '));
    EXPECT_FALSE(RipTracks(dir / "huge.cue", dir / "out", nullptr, error, written));
    EXPECT_EQ(error, (dir / "huge.cue") + " is too large for a .cue file.");
}

TEST(RipTracks, NeverWritesOverItsOwnImage)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(10);
    dir.write("TRACK02.WAV", image);
    // The image has the very name that track 2 would get, and the rip below goes to the folder it
    // lies in.
    dir.write("t.cue", "FILE \"TRACK02.WAV\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n");
    std::string error;
    std::vector<std::string> written;
    EXPECT_FALSE(RipTracks(dir / "t.cue", dir.path(), nullptr, error, written));
    EXPECT_EQ(error, "Couldn't write " + (dir / "TRACK02.WAV") + ".");
    // The error alone is not enough, as the image could have been emptied before the rip gave up.
    EXPECT_EQ(read_file(dir / "TRACK02.WAV"), image);

    // Nor over the image of a later track, which it has not read yet.
    const std::vector<uint8_t> first = Image(10, 0, 500);
    // Its sectors are numbered from 500, so its bytes differ from those of the other image.
    dir.write("first.bin", first);
    dir.write("u.cue", "FILE \"first.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n"
                       "FILE \"TRACK02.WAV\" BINARY\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n");
    // Track 2 is read from first.bin, so comparing its output with its own image would find
    // nothing wrong. The output has to be compared with the images of all tracks.
    EXPECT_FALSE(RipTracks(dir / "u.cue", dir.path(), nullptr, error, written));
    EXPECT_EQ(error, "Couldn't write " + (dir / "TRACK02.WAV") + ".");
    EXPECT_EQ(read_file(dir / "TRACK02.WAV"), image);
    EXPECT_TRUE(written.empty());
}

// A later INDEX 01 of a track replaces the earlier one, and counts in the
// image of the FILE line above it: track 07 comes from b.bin. a.bin is an
// image of the sheet too, so it must be there.
TEST(RipTracks, LaterIndexLinesReplaceEarlierOnes)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(30);
    dir.write("a.bin", Image(30, 0, 1000));
    dir.write("b.bin", image);
    // The second INDEX 01 stands below the FILE line for b.bin but still belongs to track 07, as
    // no new TRACK line comes between.
    dir.write("t.cue", "FILE \"a.bin\" BINARY\nTRACK 07 AUDIO\nINDEX 01 00:00:01\nFILE \"b.bin\" BINARY\n"
                       "INDEX 01 00:00:20\nINDEX 02 00:00:25\n");
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(RipTracks(dir / "t.cue", dir / "o", nullptr, error, written)) << error;
    // Sectors 20 to 29 of b.bin. INDEX 02 at sector 25 neither moves the start nor ends the track.
    // Sound from a.bin would show, as its sectors are numbered from 1000.
    EXPECT_EQ(read_file(dir / "o/TRACK07.WAV"), ExpectedWav(image, 20, 10));
}

// The common preservation layout: one image per track, a data track first,
// then audio tracks whose images each begin with a two-second pregap.
struct PerTrackDisc {
    TempDir dir;
    std::vector<std::vector<uint8_t>> images;  // tracks 1 to 4
    PerTrackDisc()
    {
        // Each audio image is written as pregap plus sound: 150 sectors are two seconds at 75 a
        // second, the INDEX 01 time of 00:02:00.
        const int sectors[] = {400, 150 + 300, 150 + 37, 150 + 620};
        int disc_sector = 0;
        std::string cue;
        for (int t = 1; t <= 4; ++t) {
            // The last image ends with a partial sector, which is left out.
            images.push_back(Image(sectors[t - 1], t == 4 ? 1000 : 0, disc_sector));
            // The next image goes on numbering where this one ended, so the images start at disc
            // sectors 0, 400, 850 and 1037. Sound taken from the wrong image then differs.
            disc_sector += sectors[t - 1];
            const std::string name = Format("Disc (Track %d).bin", t);
            dir.write("cd/" + name, images.back());
            cue += "FILE \"" + name + "\" BINARY\r\n";
            // The data track has no pregap and starts at sector 0 of its image.
            if (t == 1)
                cue += "  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
            else
                cue += Format("  TRACK %02d AUDIO\r\n    INDEX 00 00:00:00\r\n    INDEX 01 00:02:00\r\n", t);
        }
        dir.write("cd/Disc.cue", cue);
    }
    // Takes the track number, which starts at 1, whereas `images` is indexed from 0: track 3 is
    // images[2].
    std::string image(int track) const { return dir / Format("cd/Disc (Track %d).bin", track); }
};

TEST(ParseCue, EachTrackCountsInTheImageOfItsFileLine)
{
    PerTrackDisc disc;
    std::string error;
    std::vector<std::string> images;
    std::vector<CueTrack> tracks;
    ASSERT_TRUE(ParseCue(disc.dir / "cd/Disc.cue", images, tracks, error)) << error;
    EXPECT_EQ(images, (std::vector<std::string>{disc.image(1), disc.image(2), disc.image(3), disc.image(4)}));
    ASSERT_EQ(tracks.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tracks[i].number, i + 1);
        // Times count from the start of the track's own image. The sectors of the images before it
        // are not added.
        EXPECT_EQ(tracks[i].start, i == 0 ? 0 : 150) << i;
        EXPECT_EQ(tracks[i].image, i) << i;
    }

    // An image named twice is one image; times above every FILE line count
    // in the first image, as they always did with one FILE line.
    disc.dir.write("x.cue", "TRACK 01 AUDIO\nINDEX 01 00:00:05\nFILE \"a.bin\" BINARY\nTRACK 02 AUDIO\n"
                            "INDEX 01 00:00:10\nFILE \"b.bin\" BINARY\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n"
                            "FILE \"./sub/../a.bin\" BINARY\nTRACK 04 AUDIO\nINDEX 01 00:00:20\n");
    // The vectors still hold the four images and tracks of the first sheet, and have to be
    // replaced, not added to. Neither a.bin nor b.bin exists here, so parsing must not need the
    // images themselves.
    ASSERT_TRUE(ParseCue(disc.dir / "x.cue", images, tracks, error)) << error;
    // The path ./sub/../a.bin folds to the first image, so track 4 gets image 0 again and no third
    // entry is made.
    EXPECT_EQ(images, (std::vector<std::string>{disc.dir / "a.bin", disc.dir / "b.bin"}));
    ASSERT_EQ(tracks.size(), 4u);
    const int starts[] = {5, 10, 0, 20}, in_image[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tracks[i].start, starts[i]) << i;
        EXPECT_EQ(tracks[i].image, in_image[i]) << i;
    }
}

TEST(RipTracks, OneImagePerTrack)
{
    PerTrackDisc disc;
    RipRun run;
    ASSERT_TRUE(run.rip(disc.dir / "cd/Disc.cue", disc.dir / "MUSIC")) << run.error;
    const auto& written = run.written;
    const auto& calls = run.calls;
    EXPECT_EQ(written, (std::vector<std::string>{disc.dir / "MUSIC/TRACK02.WAV", disc.dir / "MUSIC/TRACK03.WAV",
                                                 disc.dir / "MUSIC/TRACK04.WAV"}));
    // Each track from its INDEX 01 to the last whole sector of its own image;
    // the next image's pregap is not part of it.
    EXPECT_EQ(read_file(disc.dir / "MUSIC/TRACK02.WAV"), ExpectedWav(disc.images[1], 150, 300));
    EXPECT_EQ(read_file(disc.dir / "MUSIC/TRACK03.WAV"), ExpectedWav(disc.images[2], 150, 37));
    // The sound ends at sector 150 + 620 = 770, before the 1000 extra bytes of this image.
    EXPECT_EQ(read_file(disc.dir / "MUSIC/TRACK04.WAV"), ExpectedWav(disc.images[3], 150, 620));

    // The fraction done counts the sectors of all images together.
    const double total = 300 + 37 + 620;
    // The total is 957 sectors, pregaps left out. Track 4 is longer than a chunk and gets two
    // calls: at 337 + 600 = 937, and at the end after the last 20 sectors.
    const std::vector<std::pair<int, double>> expected = {
        {2, 300 / total}, {3, 337 / total}, {4, 937 / total}, {4, 1.0}};
    // The loop indexes both lists, so their lengths must agree before it runs.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(calls[i].second, expected[i].second) << i;
    }
}

TEST(RipTracks, TwoTracksInEachOfTwoImages)
{
    TempDir dir;
    const std::vector<uint8_t> a = Image(200, 500), b = Image(260, 0, 200);
    dir.write("a.bin", a);
    dir.write("b.bin", b);
    dir.write("m.cue",
              "FILE \"a.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n    INDEX 00 00:01:00\n    INDEX 01 00:01:10\n"  // sector 85
              "FILE \"b.bin\" BINARY\n"
              "  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:30\n"
              "  TRACK 04 AUDIO\n    INDEX 01 00:02:00\n");                        // sector 150
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(RipTracks(dir / "m.cue", dir / "out", nullptr, error, written)) << error;
    EXPECT_EQ(written.size(), 4u);
    // Track 1 ends at sector 85, the INDEX 01 of track 2, and keeps the pregap that begins at 75.
    EXPECT_EQ(read_file(dir / "out/TRACK01.WAV"), ExpectedWav(a, 0, 85));
    // Track 3 starts at sector 30 of another image, which must not be taken as the end here. Track
    // 2 runs to the last whole sector of a.bin: 200 - 85 = 115.
    EXPECT_EQ(read_file(dir / "out/TRACK02.WAV"), ExpectedWav(a, 85, 115));
    // Within b.bin the next start counts again: 150 - 30 = 120 sectors.
    EXPECT_EQ(read_file(dir / "out/TRACK03.WAV"), ExpectedWav(b, 30, 120));
    EXPECT_EQ(read_file(dir / "out/TRACK04.WAV"), ExpectedWav(b, 150, 110));
}

// Gaps written at the end of the track before: the FILE line of the next
// image stands between a TRACK line and its INDEX 01.
TEST(RipTracks, IndexAfterAFileLineCountsInThatImage)
{
    TempDir dir;
    const std::vector<uint8_t> a = Image(90), b = Image(70, 0, 90);
    dir.write("a.bin", a);
    dir.write("b.bin", b);
    dir.write("g.cue",
              "FILE \"a.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 00 00:01:00\n"
              "FILE \"b.bin\" BINARY\nINDEX 01 00:00:00\n");
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(RipTracks(dir / "g.cue", dir / "out", nullptr, error, written)) << error;
    // Track 03 has its INDEX 00 at sector 75 of this image but its INDEX 01 in the other. Track 02
    // is therefore not cut at 75 and gets all 90 sectors.
    EXPECT_EQ(read_file(dir / "out/TRACK02.WAV"), ExpectedWav(a, 0, 90));
    EXPECT_EQ(read_file(dir / "out/TRACK03.WAV"), ExpectedWav(b, 0, 70));
}

TEST(RipTracks, AMissingLaterImageStopsTheRipBeforeItStarts)
{
    PerTrackDisc disc;
    // The images of tracks 1 and 2 stay in place, so a rip that opened each image only when needed
    // would write track 2 first.
    std::filesystem::remove(disc.image(3));
    std::string error;
    std::vector<std::string> written;
    EXPECT_FALSE(RipTracks(disc.dir / "cd/Disc.cue", disc.dir / "MUSIC", nullptr, error, written));
    EXPECT_EQ(error, "Couldn't open the image the .cue names:\n" + disc.image(3));
    EXPECT_TRUE(written.empty());
    // The images are opened even before the output folder is made, so a failed rip leaves no empty
    // folder behind.
    EXPECT_FALSE(file_exists(disc.dir / "MUSIC"));
}

TEST(RipMessages, CountFromTheFirstMusicTrack)
{
    // A game CD: a data track, then the music on tracks 2 to 15.
    std::vector<CueTrack> tracks = {{1, "MODE1/2352", 0}};
    for (int n = 2; n <= 15; ++n) tracks.push_back({n, "AUDIO", n * 100});
    // The data track is left out of the count.
    ASSERT_EQ(CountAudioTracks(tracks), 14);
    // The message counts music tracks from 1, while the file name keeps the number on the disc:
    // track 2 is the first of 14.
    EXPECT_EQ(RipTrackMessage(2, 14), "Track 1 of 14: TRACK02.WAV");
    EXPECT_EQ(RipTrackMessage(15, 14), "Track 14 of 14: TRACK15.WAV");
    EXPECT_EQ(RipWritingMessage(14, "/g/MUSIC"), "Writing 14 tracks to /g/MUSIC");
    EXPECT_EQ(RipReplaceQuestion("/g/MUSIC"), "Replace the music tracks in /g/MUSIC?");
    EXPECT_EQ(RipDoneMessage(14, "/g/MUSIC"), "14 music tracks written to /g/MUSIC.");
    EXPECT_EQ(RipProgressValue(0.0), 0);
    // The bar runs from 0 to 999 and the value is rounded down: 0.5 * 999 = 499.5 gives 499. It
    // reaches 999 only when the rip is complete.
    EXPECT_EQ(RipProgressValue(0.5), 499);
    EXPECT_EQ(RipProgressValue(1.0), 999);
}

}  // namespace
