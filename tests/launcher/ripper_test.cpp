#include "ripper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

// Sector bytes that differ by track, sector and position, so any misplaced
// byte shows.
uint8_t SectorByte(int sector, int offset) { return static_cast<uint8_t>(sector * 7 + offset * 13 + (offset >> 8)); }

std::vector<uint8_t> Image(int sectors, int extra_bytes = 0)
{
    std::vector<uint8_t> bytes(static_cast<std::size_t>(sectors) * kSectorBytes + extra_bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = SectorByte(static_cast<int>(i / kSectorBytes), static_cast<int>(i % kSectorBytes));
    return bytes;
}

// The WAV a track of the image should give: the header, then its sectors as they are.
std::vector<uint8_t> ExpectedWav(const std::vector<uint8_t>& image, int first, int count)
{
    std::vector<uint8_t> wav = WavHeader(static_cast<uint32_t>(count) * kSectorBytes);
    wav.insert(wav.end(), image.begin() + static_cast<std::ptrdiff_t>(first) * kSectorBytes,
               image.begin() + static_cast<std::ptrdiff_t>(first + count) * kSectorBytes);
    return wav;
}

TEST(WavHeader, CdAudioLayout)
{
    const std::vector<uint8_t> h = WavHeader(2352 * 3);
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
    std::vector<uint8_t> image = Image(100, 1000);
    Disc()
    {
        dir.write("cd/disc.bin", image);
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
    std::string image, error;
    std::vector<CueTrack> tracks;
    ASSERT_TRUE(ParseCue(disc.dir / "cd/disc.cue", image, tracks, error)) << error;
    EXPECT_EQ(image, disc.dir / "cd/disc.bin");
    ASSERT_EQ(tracks.size(), 6u);
    const int starts[] = {0, 10, 40, 55, 55, 80};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tracks[i].number, i + 1);
        EXPECT_EQ(tracks[i].type, i == 0 ? "MODE1/2352" : "AUDIO");
        EXPECT_EQ(tracks[i].start, starts[i]) << i;
    }
}

TEST(RipTracks, WritesEveryAudioTrackByteForByte)
{
    Disc disc;
    std::string error;
    std::vector<std::string> written;
    std::vector<std::pair<int, double>> calls;
    auto progress = [&](int track, double fraction) {
        calls.emplace_back(track, fraction);
        return true;
    };
    ASSERT_TRUE(RipTracks(disc.dir / "cd/disc.cue", disc.dir / "out/MUSIC", progress, error, written)) << error;
    const std::string out = disc.dir / "out/MUSIC";
    EXPECT_EQ(written, (std::vector<std::string>{out + "/TRACK02.WAV", out + "/TRACK03.WAV", out + "/TRACK04.WAV",
                                                 out + "/TRACK05.WAV", out + "/TRACK06.WAV"}));
    // Each track runs to the next one's INDEX 01 (its pregap included); the
    // last one to the last whole sector.
    EXPECT_EQ(read_file(out + "/TRACK02.WAV"), ExpectedWav(disc.image, 10, 30));
    EXPECT_EQ(read_file(out + "/TRACK03.WAV"), ExpectedWav(disc.image, 40, 15));
    EXPECT_EQ(read_file(out + "/TRACK04.WAV"), ExpectedWav(disc.image, 55, 0));
    EXPECT_EQ(read_file(out + "/TRACK04.WAV").size(), 44u);
    EXPECT_EQ(read_file(out + "/TRACK05.WAV"), ExpectedWav(disc.image, 55, 25));
    EXPECT_EQ(read_file(out + "/TRACK06.WAV"), ExpectedWav(disc.image, 80, 20));
    EXPECT_FALSE(file_exists(out + "/TRACK01.WAV"));

    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().first, 2);
    EXPECT_DOUBLE_EQ(calls.front().second, 30.0 / 90.0);
    EXPECT_EQ(calls.back().first, 6);
    EXPECT_DOUBLE_EQ(calls.back().second, 1.0);
}

TEST(RipTracks, CopiesLongTracksInChunks)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(1500);
    dir.write("a.img", image);
    dir.write("a.cue", "FILE \"a.img\" BINARY\nTRACK 2 AUDIO\nINDEX 01 00:00:00\n");
    std::string error;
    std::vector<std::string> written;
    std::vector<double> fractions;
    ASSERT_TRUE(RipTracks(dir / "a.cue", dir / "m", [&](int, double f) { fractions.push_back(f); return true; },
                          error, written));
    EXPECT_EQ(fractions, (std::vector<double>{600.0 / 1500, 1200.0 / 1500, 1.0}));
    EXPECT_EQ(read_file(dir / "m/TRACK02.WAV"), ExpectedWav(image, 0, 1500));
}

TEST(RipTracks, CancelKeepsFinishedTracksAndDeletesThePartialOne)
{
    TempDir dir;
    dir.write("c.bin", Image(3000));
    dir.write("c.cue",
              "FILE \"c.bin\" BINARY\n"
              "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
              "TRACK 02 AUDIO\nINDEX 01 00:00:10\n"
              "TRACK 03 AUDIO\nINDEX 01 00:10:00\n"
              "TRACK 04 AUDIO\nINDEX 01 00:20:00\n"
              "TRACK 05 AUDIO\nINDEX 01 00:30:00\n");
    std::string error = "not cleared";
    std::vector<std::string> written;
    auto cancel_in_track_4 = [](int track, double) { return track != 4; };
    EXPECT_FALSE(RipTracks(dir / "c.cue", dir / "m", cancel_in_track_4, error, written));
    EXPECT_EQ(error, "");
    EXPECT_EQ(written, (std::vector<std::string>{dir / "m/TRACK02.WAV", dir / "m/TRACK03.WAV"}));
    EXPECT_EQ(read_file(dir / "m/TRACK03.WAV").size(), 44u + 750u * kSectorBytes);
    EXPECT_FALSE(file_exists(dir / "m/TRACK04.WAV"));
    EXPECT_FALSE(file_exists(dir / "m/TRACK05.WAV"));
}

TEST(RipTracks, ImageNamedRelativeToTheCueSheetsFolder)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(20);
    dir.write("discs/images/Talon \xc3\xa9.bin", image);  // é, written as ISO-8859-1 in the sheet
    dir.write("discs/cue/../t.cue", "FILE \"./images/Talon \xe9.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:05\n");
    dir.write("discs/sub/sub.cue", "FILE \"../images/x/../Talon \xe9.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:05\n");
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(RipTracks(dir / "discs/t.cue", dir / "out", nullptr, error, written)) << error;
    EXPECT_EQ(read_file(dir / "out/TRACK02.WAV"), ExpectedWav(image, 5, 15));

    // Out of the cue sheet's folder: refused.
    EXPECT_FALSE(RipTracks(dir / "discs/sub/sub.cue", dir / "out2", nullptr, error, written));
    EXPECT_EQ(error, "The .cue file names an image outside its own folder:\n" + (dir / "discs/images/Talon \xc3\xa9.bin"));
    EXPECT_FALSE(file_exists(dir / "out2"));
}

TEST(RipTracks, ErrorTexts)
{
    TempDir dir;
    dir.write("img.bin", Image(10, 5));
    dir.write("short.bin", Image(2));
    dir.mkdir("folder.cue");
    dir.write("blocker", std::string("a file where the output folder should go"));
    const std::string cue = dir / "t.cue";
    const std::string track2 = "TRACK 02 AUDIO\nINDEX 01 00:00:00\n";
    const std::string file = "FILE \"img.bin\" BINARY\n";
    const struct {
        std::string cue_text;
        std::string error;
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
        {"FILE \".\" BINARY\n" + track2, "The .cue file names an image outside its own folder:\n" + dir.path() + "/"},
        {"FILE \"/etc/passwd\" BINARY\n" + track2, "The .cue file names an image outside its own folder:\n/etc/passwd"},
        {"FILE \"../x.bin\" BINARY\n" + track2,
         "The .cue file names an image outside its own folder:\n" +
             std::filesystem::path(dir.path()).parent_path().string() + "/x.bin"},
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
        SCOPED_TRACE(c.cue_text.substr(0, 200));
        dir.write("t.cue", c.cue_text);
        std::string error;
        std::vector<std::string> written;
        EXPECT_FALSE(RipTracks(cue, dir / c.out, nullptr, error, written));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(written.empty());
        EXPECT_FALSE(file_exists(dir / "out/TRACK02.WAV")) << "no partial file";
    }

    std::string error;
    std::vector<std::string> written;
    EXPECT_FALSE(RipTracks(dir / "none.cue", dir / "out", nullptr, error, written));
    EXPECT_EQ(error, "Couldn't open " + (dir / "none.cue") + ".");
    EXPECT_FALSE(RipTracks(dir / "folder.cue", dir / "out", nullptr, error, written));
    EXPECT_EQ(error, "Couldn't open " + (dir / "folder.cue") + ".");
    dir.write("huge.cue", std::string(2 << 20, ' '));
    EXPECT_FALSE(RipTracks(dir / "huge.cue", dir / "out", nullptr, error, written));
    EXPECT_EQ(error, (dir / "huge.cue") + " is too large for a .cue file.");
}

TEST(RipTracks, NeverWritesOverItsOwnImage)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(10);
    dir.write("TRACK02.WAV", image);
    dir.write("t.cue", "FILE \"TRACK02.WAV\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n");
    std::string error;
    std::vector<std::string> written;
    EXPECT_FALSE(RipTracks(dir / "t.cue", dir.path(), nullptr, error, written));
    EXPECT_EQ(error, "Couldn't write " + (dir / "TRACK02.WAV") + ".");
    EXPECT_EQ(read_file(dir / "TRACK02.WAV"), image);
}

TEST(RipTracks, LaterFileAndIndexLinesReplaceEarlierOnes)
{
    TempDir dir;
    const std::vector<uint8_t> image = Image(30);
    dir.write("b.bin", image);
    dir.write("t.cue", "FILE \"a.bin\" BINARY\nTRACK 07 AUDIO\nINDEX 01 00:00:01\nFILE \"b.bin\" BINARY\n"
                       "INDEX 01 00:00:20\nINDEX 02 00:00:25\n");
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(RipTracks(dir / "t.cue", dir / "o", nullptr, error, written)) << error;
    EXPECT_EQ(read_file(dir / "o/TRACK07.WAV"), ExpectedWav(image, 20, 10));
}

TEST(RipMessages, CountFromTheFirstMusicTrack)
{
    // A game CD: a data track, then the music on tracks 2 to 15.
    std::vector<CueTrack> tracks = {{1, "MODE1/2352", 0}};
    for (int n = 2; n <= 15; ++n) tracks.push_back({n, "AUDIO", n * 100});
    ASSERT_EQ(CountAudioTracks(tracks), 14);
    EXPECT_EQ(RipTrackMessage(2, 14), "Track 1 of 14: TRACK02.WAV");
    EXPECT_EQ(RipTrackMessage(15, 14), "Track 14 of 14: TRACK15.WAV");
    EXPECT_EQ(RipWritingMessage(14, "/g/MUSIC"), "Writing 14 tracks to /g/MUSIC");
    EXPECT_EQ(RipReplaceQuestion("/g/MUSIC"), "Replace the music tracks in /g/MUSIC?");
    EXPECT_EQ(RipDoneMessage(14, "/g/MUSIC"), "14 music tracks written to /g/MUSIC.");
    EXPECT_EQ(RipProgressValue(0.0), 0);
    EXPECT_EQ(RipProgressValue(0.5), 499);
    EXPECT_EQ(RipProgressValue(1.0), 999);
}

}  // namespace
