// SPDX-License-Identifier: GPL-2.0-or-later
// The game's outer loop, the main menu and its options, and save games.
//
// Everything here works on the data segment image: the menu's choices, the
// counters of a campaign and the tables read from the game's text files are
// image fields, as they were in the DOS program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Plane records and plane flight data, loaded once at start.
extern uint8_t* g_MiscData;
extern uint8_t* g_MiscZData;
extern int32_t g_MiscDataSize;
extern int32_t g_MiscZDataSize;

// --- outer loop -----------------------------------------------------------

// Runs the game from the first menu until the player quits.
void Game_Run();
// The data that stays in memory for the whole run: the game data text file,
// the start-up table, the main sprite bank and the plane data files.
void Game_LoadStartupData();
// The outer loop's pieces around one flight: the state of a new attempt once
// the mission is set up (target vehicles, base radar, ground crew, music);
// the bookkeeping after the flight (loss of the aircraft, wear, the spent
// bonuses; true when the mission's value is to be cleared after the
// debriefing); and what follows a sequence of missions.
void Game_PrepareFlight();
bool Game_AfterFlight();
void Game_EndSequence(bool clear_mission_value);

// --- mission set-up and briefing --------------------------------------------

// Before every mission: the briefing when the mission changed, plane
// selection when no plane is chosen, the racks, the map and the start on the runway.
void Mission_Setup();
// Reads the mission record, decodes its parameter words, shows the story and
// the briefing (F1..F10 save the campaign there), loads the map the mission names.
void Mission_LoadBriefing();
// The story screen of the mission record, on page 1, until a key is released.
void Story_ShowAsc();
// Puts what is left on the racks back into the weapon stock.
void Weapons_ReturnUnused();
// Loads the racks from the stock, as far as the plane can lift and carry.
void Mission_ResetState();
// The chosen plane's climb, handling, turn rate, undercarriage and armour
// into the flight fields.
void Mission_CopyPlaneFigures();

// --- debriefing, end screens and scores (game_flow_debrief.cpp) -----------

// The comment file's first 28 lines into comment_lines; a missing file stops
// the program.
void Sarcasm_Load();
// After every flight: the comment on how it ended, drawn over the game view,
// and the mission's value credited when it was accomplished.
void Mission_Debrief();
// The picture of how the flight ended with its comment and CD track, or, for
// a finished game, the finish picture, the score table or the credits.
void EndGame_Screen();
void TrainingCredits_Screen();
// The aero contest's score table for every player and the winner.
void AeroScores_Screen();
// Index of the comment line the debriefing picks (the random draws in the
// game's order); sets death_picture, flow_state, selected_plane as it goes.
// Returns -1 - k for message k of the message file.
int Debrief_ChooseComment();
// The score table's line of a player: the score's digits overwrite the end of
// the line (a score longer than the line replaces it).
std::string AeroScores_Line(int player, int32_t score);
// The first player with the highest score (a later one needs a higher score).
int AeroScores_Winner();

// --- main menu and options --------------------------------------------------

void MainMenu();
// Re-reads the plane, weapon and message lists and, unless a training
// mission restarts, the wear limits, damage texts and flight tables.
void MainMenu_ReadGameFiles();
void MainMenu_Draw();
// Seeds the random numbers from RZ_SEED, or from the clock.
void MainMenu_SeedRandom();
// With RZ_MISSION set and a new campaign chosen: start at that mission, on
// the map the mission file gives it.
void MainMenu_ApplyStartMission();
void AeroOptions_Menu();

// --- screen hit zones (menus and selection screens) -------------------------

void Zone_Clear();
void Zone_Add(int id, int x1, int y1, int x2, int y2);
// Id of the first zone that contains the point, 0 when none does.
int Zone_HitTest(int x, int y);

// --- plane selection (game_flow_plane.cpp) ----------------------------------

// The plane's set-up table (1600 bytes of big-endian words, swapped on
// reading), allocated with 16384 bytes on first use.
inline constexpr int HELI_HD_SIZE = 16384;
inline constexpr int HELI_HD_READ = 1600;
extern uint8_t* g_HeliHD;

// The hangar screen: returns with selected_plane set and the plane set up
// (its sprites in the main bank, its flight figures in the flight fields).
void PlaneSelect_Screen();
// The strings of the selected plane's record: name, bank name, description.
void PlaneRecord_Load();
// Flight data, set-up table and sprite bank of the plane in setup_plane.
void Plane_SetupSprites();
// The plane's sprite bank, unpacked into g_MapBuf (size in briefing_row).
void Plane_LoadSpx();
// Sprite replace_sprite_number of the main bank from record loop_index of g_MapBuf.
void Plane_ReplaceSprite();
// Copies the flight data words into the flight fields.
void Plane_ApplyFlightData();
// Shared with the weapon screen: its picture (flag set) or the hangar's.
void SelectScreen_LoadBg(int flag);
// Draws info_text word-wrapped into the box at the top, then empties it.
void SelectScreen_DrawInfoBox(int flag);
// Small-font text whose middle is at x + 29.
void Text_DrawCenteredAt(int colour, int x, int y, const char* text);

// --- save games -------------------------------------------------------------

// The mission file of game mode 0..3 (450-byte records, one per mission).
std::string Mission_FileName(int game_mode);

inline constexpr int SAVE_RECORD_SIZE = 311;
inline constexpr int SAVE_SLOTS = 10;

// File name of a save slot (1..10) into `name`; false when the name cannot be
// used (the last slot's name holds a ':', which DOS cannot store).
bool SaveGame_FileName(int slot, char* name, size_t capacity);
// Writes the campaign to slot 1..10. Returns false, and leaves every file as
// it was, for a slot whose name cannot be used and for a campaign that could
// not be played on loading (no lives left, or a mission past the mission file).
bool SaveGame_Write(int slot);
// Reads a save record from an open file into the image; fields the file is
// too short for keep their values.
void SaveGame_Read(FILE* file);
void SaveGame_DrawLoadPrompt();
void SaveGame_LoadMenu();
