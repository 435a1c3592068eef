// SPDX-License-Identifier: GPL-2.0-or-later
// The synthetic game's mission files and the image texts that name them: the
// mission file of each game mode (450-byte records), the scenery file, story
// files with their pictures, the briefing picture and the instrument panel.
//
//   MissionRecord m;
//   m.map = "FIELD01";
//   m.words[8] = 0;                  // no enemy bombers
//   write_mission_file(game, 0, {m});
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flow_files.h"
#include "temp_dir.h"

struct MissionRecord {
    std::string briefing = "Take off, fly along the valley and come back in one piece.";
    std::string map;                 // base name, up to 19 characters; trailing digits: the variant
    std::string tileset;             // blank: keep the tileset of the last mission
    std::array<uint16_t, 30> words{};
    std::string story;               // blank: no story screen
    std::array<uint16_t, 4> racks{}; // the four default rack weapons
};

// The 450 bytes of a record: blank-padded names, big-endian words.
std::vector<uint8_t> mission_record_bytes(const MissionRecord& m);

struct StoryFile {
    std::string picture = "story.pax";   // its last four characters are replaced by the image's extension
    int x = 16, y = 24, value = 3;
    std::string text = "The valley is quiet tonight.\nFly low.\n";
};

// Texts of the set-up: mission folder, modes, messages, title pieces, the
// story's scan formats and extensions, the briefing and panel pictures.
std::vector<ImageText> mission_image_texts();

// DATA/M<mode> with the records one after another.
void write_mission_file(const TempDir& game, int mode, const std::vector<MissionRecord>& records);
// DATA/SC.DAT: 7 bytes a record (enemy skill, gun damage, missiles,
// bombs, bomb weapon, bomb row, terrain letter).
void write_scenery_file(const TempDir& game, const std::vector<std::array<uint8_t, 7>>& records);
// DATA/<name> and the picture it names, GFX/<picture> with its palette.
void write_story_file(const TempDir& game, const std::string& name, const StoryFile& story);
// The briefing picture and the instrument panel (66 rows) with their palettes.
void write_briefing_and_panel(const TempDir& game);

// Pixels of the synthetic briefing, story and panel pictures, for tests that
// compare the screen with them.
std::vector<uint8_t> briefing_pixels();
std::vector<uint8_t> story_pixels();
std::vector<uint8_t> panel_pixels();
