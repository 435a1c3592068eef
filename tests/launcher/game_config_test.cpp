// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "temp_dir.h"

namespace {

// Checks the game's 60-byte settings file and the launcher tables built on it. Hex builds
// kShipped, the reference bytes, before the tests run. The file tests put such bytes into a fresh
// TempDir, load them, change words by their cfg_ index, write them back and compare the raw bytes
// on disk, so an error in either direction shows. The later tests use no files: they hold the
// scancode names, the list of key actions and the repair of joystick thresholds against tables
// written out here.
std::vector<uint8_t> Hex(const std::string& text)
{
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    // Extraction into an unsigned parses a number such as 1C; into a uint8_t it would take the
    // single character 1 instead.
    unsigned b;
    while (in >> std::hex >> b) bytes.push_back(static_cast<uint8_t>(b));
    // The loop ends at the end of the text or at the first token that is not hex, so a typo in the
    // table shortens the result instead of raising an error.
    return bytes;
}

// The shipped RZ.CFG, byte by byte.
const std::vector<uint8_t> kShipped = Hex(
    "01 00 01 00 12 00 1C 00 1E 00 16 00 26 00 20 00 19 00 0F 00 30 00 01 00 48 00 50 00 4B 00 "
    "4D 00 2A 00 36 00 00 00 15 01 08 01 23 04 1C 04 01 00 39 00 38 00 1D 00 37 00 0E 00 05 00");

// Ties the defaults in the code to the file's bytes in both directions: defaults to bytes, and
// file to words and back to the same file.
TEST(GameConfig, DefaultsAreTheShippedFileAndRoundTrip)
{
    // 30 words of two bytes. This catches a byte dropped from the table, or a typo that stopped
    // Hex early, before the comparisons below blame the defaults for it.
    ASSERT_EQ(kShipped.size(), 60u);
    EXPECT_EQ(GameConfigBytes(DefaultGameConfig()), kShipped);

    TempDir dir;
    dir.write("RZ.CFG", kShipped);
    GameConfig read;
    std::string error;
    ASSERT_TRUE(ReadGameConfig(dir / "RZ.CFG", read, error)) << error;
    EXPECT_EQ(read, DefaultGameConfig());
    ASSERT_TRUE(WriteGameConfig(dir / "RZ.CFG", read, error)) << error;
    EXPECT_EQ(read_file(dir / "RZ.CFG"), kShipped);
}

TEST(GameConfig, WordsAreLittleEndianAtTwiceTheirIndex)
{
    GameConfig c;
    // The low byte is n and the high byte 0x80 + n, so a swapped pair or a shifted index can't
    // pass. Word 5 is 0x8505: byte 10 must be 0x05 and byte 11 must be 0x85.
    for (int n = 0; n < kGameConfigWords; ++n) c.words[n] = static_cast<uint16_t>(0x0101 * n + 0x8000);
    const std::vector<uint8_t> bytes = GameConfigBytes(c);
    for (int n = 0; n < kGameConfigWords; ++n) {
        EXPECT_EQ(bytes[2 * n], (0x0101 * n + 0x8000) & 0xFF) << n;
        EXPECT_EQ(bytes[2 * n + 1], ((0x0101 * n + 0x8000) >> 8) & 0xFF) << n;
    }
    // The way back takes a bare pointer and no length, so the caller has to supply all 60 bytes.
    EXPECT_EQ(GameConfigFromBytes(bytes.data()), c);
}

// The two readers fail differently. ReadGameConfig returns false and leaves the caller's words as
// they were; LoadGameConfig hands back the defaults. Both give the same error fragment, which has
// no file name in it.
TEST(GameConfig, BadFilesGiveTheErrorFragmentAndTheDefaults)
{
    TempDir dir;
    dir.write("empty", std::vector<uint8_t>{});
    // 59 bytes, one under the limit, so the length check is tried right at its edge.
    dir.write("short", std::vector<uint8_t>(kShipped.begin(), kShipped.end() - 1));
    // A folder exists under its name but must be reported just like a missing file.
    dir.mkdir("folder");
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"missing", "can't be opened"},
        {"folder", "can't be opened"},
        {"empty", "is shorter than 60 bytes"},
        {"short", "is shorter than 60 bytes"},
    };
    for (const auto& c : cases) {
        GameConfig config = DefaultGameConfig();
        // The default for word 0 is 1, so a 7 that survives shows the failed read neither cleared
        // the words nor reset them to the defaults.
        config.words[0] = 7;
        std::string error;
        EXPECT_FALSE(ReadGameConfig(dir / c.name, config, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(config.words[0], 7) << "a failed read leaves the words alone";

        const LoadedGameConfig loaded = LoadGameConfig(true, dir / c.name);
        EXPECT_EQ(loaded.config, DefaultGameConfig()) << c.name;
        EXPECT_EQ(loaded.error, c.error) << c.name;
    }
    // With false as the first argument, having no file is not an error: the defaults come back
    // without a message, whereas a missing file with true reports one.
    const LoadedGameConfig none = LoadGameConfig(false, "");
    EXPECT_EQ(none.config, DefaultGameConfig());
    EXPECT_EQ(none.error, "");
}

TEST(GameConfig, LongFileReadsSixtyBytesAndIsWrittenBackShort)
{
    TempDir dir;
    std::vector<uint8_t> bytes = kShipped;
    // Offset 58 is the low byte of word 29, the last word. The shipped value is 5, so reading 7
    // proves that the read reaches the end of the 60 bytes.
    bytes[58] = 7;  // Sound Blaster IRQ 7
    // Twelve surplus bytes. They must neither make the read fail nor turn up in the file written
    // back.
    bytes.resize(72, 0xEE);
    dir.write("RZ.CFG", bytes);
    const LoadedGameConfig loaded = LoadGameConfig(true, dir / "RZ.CFG");
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.config.words[cfg_sb_irq], 7);
    std::string error;
    ASSERT_TRUE(WriteGameConfig(dir / "RZ.CFG", loaded.config, error));
    EXPECT_EQ(read_file(dir / "RZ.CFG"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60));
}

TEST(GameConfig, WordsTheLauncherDoesNotShowSurviveEdits)
{
    TempDir dir;
    GameConfig c = DefaultGameConfig();
    // These values are no key codes, so a load or a write that validated or normalised the unseen
    // words would alter them.
    c.words[cfg_key_word4] = 0xFFFF;
    c.words[cfg_key_word6] = 0x0000;
    c.words[cfg_key_word7] = 0x1234;
    // Bit 15 is set on top of 5; the word must be kept whole, not cut down to a plausible number.
    c.words[cfg_sb_irq] = 0x8005;
    std::string error;
    ASSERT_TRUE(WriteGameConfig(dir / "RZ.CFG", c, error));
    // Three rounds of load, edit and write, as in repeated sessions, so that a loss in any one of
    // them reaches the final check. The pause key goes through 0x10, 0x11 and 0x12.
    for (int round = 0; round < 3; ++round) {
        LoadedGameConfig loaded = LoadGameConfig(true, dir / "RZ.CFG");
        loaded.config.words[cfg_key_pause] = static_cast<uint16_t>(0x10 + round);
        loaded.config.words[cfg_music] = static_cast<uint16_t>(round & 1);
        ASSERT_TRUE(WriteGameConfig(dir / "RZ.CFG", loaded.config, error));
    }
    const GameConfig last = LoadGameConfig(true, dir / "RZ.CFG").config;
    EXPECT_EQ(last.words[cfg_key_word4], 0xFFFF);
    EXPECT_EQ(last.words[cfg_key_word6], 0x0000);
    EXPECT_EQ(last.words[cfg_key_word7], 0x1234);
    EXPECT_EQ(last.words[cfg_sb_irq], 0x8005);
    // The value from the last round shows that the edits were really saved and the words above did
    // not survive merely because nothing was written.
    EXPECT_EQ(last.words[cfg_key_pause], 0x12);
}

TEST(GameConfig, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    std::string error;
    // No such folder.
    EXPECT_FALSE(WriteGameConfig(dir / "gone/RZ.CFG", DefaultGameConfig(), error));
    // Unlike the fragments from reading, a write error is a complete sentence that includes the
    // path.
    EXPECT_EQ(error, "Couldn't write " + (dir / "gone/RZ.CFG") + ".");

    // The new contents can't replace the old (here a folder stands in the
    // way): what was there stays, and the temporary file is gone.
    dir.write("RZ.CFG/keep", std::string("x"));
    // RZ.CFG is now a folder with a file in it, and a file can't be renamed over a folder, so the
    // write fails at its last step.
    EXPECT_FALSE(WriteGameConfig(dir / "RZ.CFG", DefaultGameConfig(), error));
    EXPECT_EQ(error, "Couldn't write " + (dir / "RZ.CFG") + ".");
    EXPECT_TRUE(file_exists(dir / "RZ.CFG/keep"));

    // A successful write leaves only RZ.CFG behind.
    dir.write("other/RZ.CFG", kShipped);
    GameConfig c = DefaultGameConfig();
    c.words[cfg_music] = 0;
    ASSERT_TRUE(WriteGameConfig(dir / "other/RZ.CFG", c, error));
    int entries = 0;
    // A temporary file left behind would fail twice here: by its name and by the count.
    for (const auto& e : std::filesystem::directory_iterator(dir / "other")) {
        EXPECT_EQ(e.path().filename(), "RZ.CFG");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // Music is word 0, so its low byte is the first of the file. It was 1 in the shipped bytes, so
    // 0 proves that the new contents arrived.
    EXPECT_EQ(read_file(dir / "other/RZ.CFG")[0], 0);
}

TEST(GameConfig, WriteGoesThroughSymbolicLinksAndKeepsPermissions)
{
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links for a test program on Windows (nor under Wine)";
#endif
    namespace fs = std::filesystem;
    TempDir dir;
    // RZ.CFG links, through a second link, to a file kept elsewhere that only
    // its owner may read and write.
    dir.write("kept/rz.cfg", kShipped);
    fs::permissions(dir / "kept/rz.cfg", fs::perms::owner_read | fs::perms::owner_write);
    dir.mkdir("g");
    // A relative link target is resolved from the folder that holds the link, here g, not from the
    // working folder.
    fs::create_symlink("../kept/rz.cfg", dir / "g/link.cfg");
    fs::create_symlink("link.cfg", dir / "g/RZ.CFG");
    GameConfig c = DefaultGameConfig();
    c.words[cfg_key_pause] = 0x39;
    std::string error;
    ASSERT_TRUE(WriteGameConfig(dir / "g/RZ.CFG", c, error)) << error;
    // Renaming a new file over the link's own path would put a plain file in its place, so the
    // write has to follow the chain to its end first. Both links must still be links afterwards.
    EXPECT_TRUE(fs::is_symlink(dir / "g/RZ.CFG"));
    EXPECT_EQ(fs::read_symlink(dir / "g/RZ.CFG"), "link.cfg");
    EXPECT_TRUE(fs::is_symlink(dir / "g/link.cfg"));
    EXPECT_EQ(read_file(dir / "kept/rz.cfg"), GameConfigBytes(c));
    // A file that replaces another brings its own permissions with it, so the old ones have to be
    // carried over. The mask leaves only the read, write and execute bits to compare.
    EXPECT_EQ(fs::status(dir / "kept/rz.cfg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A plain file keeps its permissions as well, here read-only for others.
    dir.write("h/RZ.CFG", kShipped);
    // This is 0664. Under the common umask of 022 a newly created file can't get group write, so
    // the result is right only if the bits are set explicitly.
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read;
    fs::permissions(dir / "h/RZ.CFG", shared);
    ASSERT_TRUE(WriteGameConfig(dir / "h/RZ.CFG", c, error)) << error;
    EXPECT_EQ(fs::status(dir / "h/RZ.CFG").permissions() & fs::perms::all, shared);
    EXPECT_EQ(read_file(dir / "h/RZ.CFG"), GameConfigBytes(c));
    int entries = 0;
    // The count looks in kept, where the real file is, and not in g, which holds only the links.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "kept")) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left beside the target";
}

// A leftover is known by its whole name: the settings file's name, then .new- and exactly eight
// hex digits. Of the survivors, one has two digits, one has a ninth character and one belongs to
// another file. Loosening the match would delete files that are not the launcher's.
TEST(GameConfig, AWriteRemovesTheTemporariesOfKilledWrites)
{
    TempDir dir;
    dir.write("RZ.CFG", kShipped);
    // Left by writes killed before their rename, and three that are not ours.
    for (const char* name : {"RZ.CFG.new-0123abcd", "RZ.CFG.new-ffffffff", "RZ.CFG.new-12", "RZ.CFG.new-0123abcdX",
                             "OTHER.CFG.new-0123abcd"})
        dir.write(name, std::string("x"));
    std::string error;
    ASSERT_TRUE(WriteGameConfig(dir / "RZ.CFG", DefaultGameConfig(), error)) << error;
    EXPECT_FALSE(file_exists(dir / "RZ.CFG.new-0123abcd"));
    EXPECT_FALSE(file_exists(dir / "RZ.CFG.new-ffffffff"));
    EXPECT_TRUE(file_exists(dir / "RZ.CFG.new-12"));
    EXPECT_TRUE(file_exists(dir / "RZ.CFG.new-0123abcdX"));
    EXPECT_TRUE(file_exists(dir / "OTHER.CFG.new-0123abcd"));
}

TEST(GameConfig, ReadFileBytesReadsWholeFilesOnly)
{
    TempDir dir;
    dir.write("a", std::string("hello"));
    dir.mkdir("d");
    // One vector serves all three reads. It holds the five bytes of hello after the first, so
    // finding it empty at the end shows that a failed read clears it.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(dir / "a", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes));
    EXPECT_FALSE(ReadFileBytes(dir / "d", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(ScancodeNames, EveryCodeHasItsNameOrTheFallback)
{
    // The PC keyboard's set-1 make codes 0x01 to 0x58, in code order, without
    // 0x54 to 0x56.
    const char* const names[] = {
        "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Backspace", "Tab",
        "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "Ctrl", "A", "S",
        "D", "F", "G", "H", "J", "K", "L", ";", "'", "`", "Left Shift", "\\", "Z", "X", "C",
        "V", "B", "N", "M", ",", ".", "/", "Right Shift", "Keypad *", "Alt", "Space",
        "Caps Lock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Num Lock",
        "Scroll Lock", "Home / Keypad 7", "Up / Keypad 8", "Page Up / Keypad 9", "Keypad -",
        "Left / Keypad 4", "Keypad 5", "Right / Keypad 6", "Keypad +", "End / Keypad 1",
        "Down / Keypad 2", "Page Down / Keypad 3", "Insert / Keypad 0", "Delete / Keypad .",
        "F11", "F12"};
    // 0x01 to 0x53 are 83 codes, and 0x57 and 0x58 make 85. A comma missing between two names
    // would join them and shift the names after it; the count catches that.
    ASSERT_EQ(std::size(names), 85u);
    std::map<uint16_t, std::string> expected;
    uint16_t code = 1;
    for (const char* name : names) {
        // Delete takes 0x53, which leaves the counter at 0x54; the jump gives F11 0x57 and F12
        // 0x58.
        if (code == 0x54) code = 0x57;
        expected[code++] = name;
    }
    EXPECT_EQ(ScancodeNames(), expected);

    // The counter is wider than a scancode because a uint16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        const uint16_t code16 = static_cast<uint16_t>(c);
        auto it = expected.find(code16);
        if (it != expected.end()) {
            EXPECT_EQ(KeyName(code16), it->second);
            EXPECT_TRUE(IsPcKey(code16));
        } else {
            char fallback[32];
            // 02 is a minimum width: 0 prints as 0x00, while 0x1C48 keeps its four digits.
            std::snprintf(fallback, sizeof fallback, "Scancode 0x%02X", c);
            // ASSERT stops at the first failure; over 65,000 codes take this branch and would
            // flood the output.
            ASSERT_EQ(KeyName(code16), fallback);
            ASSERT_FALSE(IsPcKey(code16));
        }
    }
    EXPECT_EQ(KeyName(0x54), "Scancode 0x54");
    EXPECT_EQ(KeyName(0x00), "Scancode 0x00");
    // The low byte 0x48 alone would be the Up key, so this shows that the whole word is looked up.
    EXPECT_EQ(KeyName(0x1C48), "Scancode 0x1C48");
}

TEST(KeyActions, EighteenKeyWordsWithPcKeysAsDefaults)
{
    const auto& actions = KeyActions();
    std::set<int> words;
    std::set<std::string> names;
    for (const KeyAction& a : actions) {
        words.insert(a.word);
        names.insert(a.name);
        // A default outside the name table would appear on the key page as a bare scancode.
        EXPECT_TRUE(IsPcKey(DefaultGameConfig().words[a.word])) << a.name;
        EXPECT_NE(std::string(a.help), "") << a.name;
    }
    // Every key word but the three the launcher keeps unseen (4, 6, 7).
    EXPECT_EQ(words, (std::set<int>{2, 3, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25, 26, 27, 28}));
    EXPECT_EQ(names.size(), 18u);
    // The order matters as well as the contents, since the key binding functions address an action
    // by its row.
    EXPECT_EQ(actions.front().word, cfg_key_rotate_acw);
    EXPECT_STREQ(actions.front().name, "Rotate anti-clockwise / helicopter up");
    EXPECT_EQ(actions.back().word, cfg_key_self_destruct);
    EXPECT_STREQ(actions.back().help, "Ends the mission and costs every life.");
}

TEST(FixJoystickCalibration, ResetsOnlyUnusableThresholds)
{
    // The thresholds are usable when both lows are above zero, each low is below its high and no
    // value has bit 15 set. 1 and 0x7FFF are the outermost values accepted here.
    const struct {
        uint16_t x_low, y_low, x_high, y_high;
        bool usable;
    } cases[] = {
        {277, 264, 1059, 1052, true},
        {300, 300, 900, 900, true},
        {1, 1, 0x7FFF, 0x7FFF, true},
        {0, 0, 0, 0, false},
        {0, 264, 1059, 1052, false},     // no left
        {277, 0, 1059, 1052, false},     // no up
        {1059, 264, 1059, 1052, false},  // x_low == x_high
        {1100, 264, 1059, 1052, false},  // x_low > x_high
        {277, 1052, 1059, 1052, false},  // y_low == y_high
        {277, 264, 0x8000, 1052, false}, // bit 15: a timed-out read
        {277, 264, 1059, 0x8000, false},
        {277, 264, 1059, 0xFFFF, false},
    };
    for (const auto& c : cases) {
        GameConfig config = DefaultGameConfig();
        config.words[cfg_joystick] = 1;
        config.words[cfg_joy_x_low] = c.x_low;
        config.words[cfg_joy_y_low] = c.y_low;
        config.words[cfg_joy_x_high] = c.x_high;
        config.words[cfg_joy_y_high] = c.y_high;
        // Copied after the thresholds are set, so the comparisons below cover the whole config,
        // including the joystick switch, which a repair must leave on.
        GameConfig before = config;
        // The result is true when something was reset, the opposite of usable.
        EXPECT_EQ(FixJoystickCalibration(config), !c.usable) << c.x_low << " " << c.y_low;
        if (c.usable) {
            EXPECT_EQ(config, before);
        } else {
            // One bad value resets all four, so that old and new thresholds are never mixed. The
            // shipped file holds the same numbers: bytes 15 01 are 0x0115, which is 277.
            before.words[cfg_joy_x_low] = 277;
            before.words[cfg_joy_y_low] = 264;
            before.words[cfg_joy_x_high] = 1059;
            before.words[cfg_joy_y_high] = 1052;
            EXPECT_EQ(config, before) << c.x_low << " " << c.y_low;
        }
    }
}

}  // namespace
