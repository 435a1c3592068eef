// SPDX-License-Identifier: GPL-2.0-or-later
#include "mission_files.h"

#include "dseg_fields.h"
#include "lzw_pack.h"
#include "pic_writer.h"

namespace {

// Builds the bytes of the synthetic mission, scenery, story and picture files and writes them into
// a test's game folder. Mission records pass through mission_record_bytes, which lays each out at
// fixed offsets, and write_mission_file joins them with no header, so record i starts at byte 450
// * i. The three pictures share one banded pattern, and the writers take their pixels from the
// same functions that tests can call, so file and expectation agree.
void put_padded(std::vector<uint8_t>& rec, size_t at, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i) rec[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

// Colours step up by one every `band` rows and every 64 columns, and the modulo keeps them in
// 0..47. With base 5 and band 20, the pixel at x 130, y 45 is 5 + 2 + 2 = 9. `band` must not be
// zero.
std::vector<uint8_t> banded_picture(int rows, uint8_t base, int band)
{
    std::vector<uint8_t> px(size_t(rows) * 320);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x) px[size_t(y) * 320 + x] = static_cast<uint8_t>((base + y / band + x / 64) % 48);
    return px;
}

}  // namespace

std::vector<uint8_t> mission_record_bytes(const MissionRecord& m)
{
    std::vector<uint8_t> rec(450, 0);
    // The text is cut at 319 bytes, so byte 319 stays zero and ends even the longest briefing.
    for (size_t i = 0; i < m.briefing.size() && i < 319; ++i) rec[i] = static_cast<uint8_t>(m.briefing[i]);
    // The names fill their 20 bytes with blanks and have no terminator: "coast7" is followed by 14
    // blanks, and anything past 20 characters is dropped.
    put_padded(rec, 320, m.map, 20);
    put_padded(rec, 340, m.tileset, 20);
    // Thirty words of two bytes take 360..419, right up to the story name at 420; the value 300
    // becomes 1, 44.
    for (int k = 0; k < 30; ++k) {
        rec[360 + 2 * k] = static_cast<uint8_t>(m.words[k] >> 8);
        rec[361 + 2 * k] = static_cast<uint8_t>(m.words[k]);
    }
    put_padded(rec, 420, m.story, 20);
    // The racks end at byte 447; the last two bytes of the record stay zero.
    for (int i = 0; i < 4; ++i) {
        rec[440 + 2 * i] = static_cast<uint8_t>(m.racks[i] >> 8);
        rec[441 + 2 * i] = static_cast<uint8_t>(m.racks[i]);
    }
    return rec;
}

std::vector<ImageText> mission_image_texts()
{
    return {
        {df::mission_folder.offset, "data\\"},
        {df::mission_file_mode.offset, "rb"},
        {df::mission_missing_text.offset, " not there"},
        {df::scenery_file_name.offset, "data\\sc.dat"},
        {df::scenery_missing_text.offset, "Scenery"},
        {df::briefing_picture_name.offset, "brief.pax"},
        {df::save_hint_text.offset, "F1-F10 SAVE THE CAMPAIGN HERE  ....."},
        {df::briefing_mission_text.offset, " - "},
        {df::aero_title_player_text.offset, "PLAYER "},
        {df::aero_title_mid_text.offset, ": "},
        {df::briefing_gap_text.offset, " "},
        {df::home_plane_label.offset, "$"},
        {df::story_read_mode.offset, "r"},
        {df::story_picture_format.offset, "%s"},
        {df::story_picture_ext.offset, ".pax"},
        {df::story_scan_format.offset, "%d"},
        {df::hud_panel_folder.offset, "gfx\\"},
        {df::hud_panel_palette_ext.offset, ".pal"},
        {df::hud_palette_missing_text.offset, " missing"},
        {df::hud_panel_alloc_text.offset, "No memory for "},
        {df::not_found_text.offset, " not found"},
        {df::hud_panel_name.offset, "panel.pax"},
    };
}

std::vector<uint8_t> briefing_pixels() { return banded_picture(200, 5, 20); }
std::vector<uint8_t> story_pixels() { return banded_picture(200, 17, 10); }
// The highest colour here is 33 + 10 + 4 = 47, so the panel just fits the range without wrapping.
std::vector<uint8_t> panel_pixels() { return banded_picture(66, 33, 6); }

void write_mission_file(const TempDir& game, int mode, const std::vector<MissionRecord>& records)
{
    std::vector<uint8_t> bytes;
    for (const MissionRecord& m : records) {
        const std::vector<uint8_t> rec = mission_record_bytes(m);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    game.write("DATA/M" + std::to_string(mode), bytes);
}

void write_scenery_file(const TempDir& game, const std::vector<std::array<uint8_t, 7>>& records)
{
    std::vector<uint8_t> bytes;
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    game.write("DATA/SC.DAT", bytes);
}

void write_story_file(const TempDir& game, const std::string& name, const StoryFile& story)
{
    // The default story gives "story.pax", then "16 24 3", then the text from the third line on.
    game.write("DATA/" + name, story.picture + "\n" + std::to_string(story.x) + " " + std::to_string(story.y) + " " +
                                   std::to_string(story.value) + "\n" + story.text);
    std::string base = story.picture;
    // "story.pax" shrinks to "story", the base for both picture files; a name shorter than four
    // characters is kept whole.
    if (base.size() >= 4) base.resize(base.size() - 4);
    game.write("GFX/" + base + ".pax", pax_file(story_pixels()));
    game.write("GFX/" + base + ".pal", palette_file(test_palette(21)));
}

void write_briefing_and_panel(const TempDir& game)
{
    game.write("GFX/BRIEF.PAX", pax_file(briefing_pixels()));
    game.write("GFX/BRIEF.PAL", palette_file(test_palette(11)));
    game.write("GFX/PANEL.PAX", pax_file(panel_pixels()));
    game.write("GFX/PANEL.PAL", palette_file(test_palette(13)));
}
