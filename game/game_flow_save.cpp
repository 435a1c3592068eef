// SPDX-License-Identifier: GPL-2.0-or-later
// Save games: the campaign written to and read from ten slot files.
#include "game_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow_io.h"
#include "host.h"
#include "level.h"
#include "pic.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

using namespace gf;

// ---------------------------------------------------------------------------
// Save games: a 311-byte record of the campaign counters, the score, the wear
// of the planes and the stock of the weapons, little-endian, no header.

namespace {

constexpr const char* k_cannot_create =
    ": cannot be created (the original writes through a NULL FILE* here and stops with a DOS/4GW exception)";
constexpr int k_save_bytes = 11;
constexpr int k_save_words = 4;
constexpr int k_save_table = 71;
constexpr long k_mission_record_size = 450;

// The first eleven fields are stored as their lowest byte only.
uint8_t* save_byte_field(int i)
{
    uint8_t* const fields[k_save_bytes] = {
        df::lives.ptr(),          df::mission_number.ptr(),     df::kill_count.ptr(),
        df::thermal_calls.ptr(), df::extinguishers.ptr(),   df::ammo_upgrade.ptr(),
        df::ejection_seat.ptr(), df::save_byte_67344.ptr(), df::armour_upgrade.ptr(),
        df::gun_power.ptr(),      df::gun_accuracy_bonus.ptr(),
    };
    return fields[i];
}

uint8_t* save_word_field(int i)
{
    uint8_t* const fields[k_save_words] = {df::big_bonus_threshold.ptr(), df::bonus_threshold.ptr(),
                                           df::bonus_step.ptr(), dseg_at(df::player_scores.offset_of(0), 4)};
    return fields[i];
}

// Wear of planes 1..71 and stock of weapons 0..70: the low 16 bits of each.
uint8_t* save_table_entry(int table, int k)
{
    return table == 0 ? dseg_at(df::plane_wear.offset_of(k + 1), 4) : dseg_at(df::weapon_stock.offset_of(k), 4);
}

void build_record(uint8_t* rec)
{
    int at = 0;
    for (int i = 0; i < k_save_bytes; ++i) rec[at++] = save_byte_field(i)[0];
    for (int i = 0; i < k_save_words; ++i, at += 4) std::memcpy(rec + at, save_word_field(i), 4);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < k_save_table; ++k, at += 2) std::memcpy(rec + at, save_table_entry(t, k), 2);
}

// Mended: the DOS program saved and loaded a campaign whatever it held. At
// the briefing of a mission whose word 0 is 2 `lives` is 0, and a save made
// there, or one past the last mission of the file, loaded into a game that
// stopped at once ("Divide by zero", no map). Such a record is neither
// written nor loaded; the reason is shown on the menu's top line.
const char* unplayable_reason(uint8_t lives_byte, uint8_t mission_byte)
{
    if (lives_byte == 0) return "This saved game has no lives left";
    FILE* f = Platform_Fopen(Mission_FileName(0).c_str(), df::mission_file_mode);
    if (!f) return nullptr;  // the briefing stops with the mission file's own message
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    if (size < k_mission_record_size * (long(mission_byte) + 1)) return "This saved game's mission is not in the mission file";
    return nullptr;
}

// Where a save file is, or would be created.
char* save_path(const char* name)
{
    char dos_name[280];
    Dos_TruncatePath(name, dos_name, 260);
    return host_game_path(dos_name, true);
}

// A save killed while it was written leaves its slot's temporary file; the
// next save of any slot removes them all.
void remove_stale_temporaries()
{
    char name[80];
    for (int slot = 1; slot <= SAVE_SLOTS; ++slot) {
        if (!SaveGame_FileName(slot, name, sizeof name)) continue;
        if (char* path = save_path(name)) {
            std::remove((File_LinkTarget(path) + ".tmp").c_str());
            host_free(path);
        }
    }
}

}  // namespace

bool SaveGame_FileName(int slot, char* name, size_t capacity)
{
    if (capacity < 12) return false;
    std::memset(name, 0, capacity);
    const char* base = df::save_file_name;
    std::memcpy(name, base, std::min(std::strlen(base), capacity - 1));
    // The slot number is added to the base name's 11th character, a digit:
    // '0' + 10 gives ':', which no DOS file name may hold.
    name[10] = static_cast<char>(name[10] + slot);
    return std::strchr(name, ':') == nullptr;
}

bool SaveGame_Write(int slot)
{
    char name[80];
    if (!SaveGame_FileName(slot, name, sizeof name)) return false;
    uint8_t rec[SAVE_RECORD_SIZE];
    build_record(rec);
    if (unplayable_reason(rec[0], rec[1])) return false;

    // Write the record beside the old save and move it into place, so that a
    // failed write never costs the player the save that was there. A save
    // that is a symbolic link is written through to its target.
    char* path = save_path(name);
    if (!path) FatalError(name, k_cannot_create, 1);
    const std::string final_path = path;
    host_free(path);
    remove_stale_temporaries();
    if (!File_ReplaceContents(final_path, rec, sizeof rec, df::save_write_mode)) FatalError(name, k_cannot_create, 1);
    return true;
}

namespace {

void apply_record(const uint8_t* rec, size_t got)
{
    size_t at = 0;
    for (int i = 0; i < k_save_bytes; ++i, ++at)
        if (at + 1 <= got) save_byte_field(i)[0] = rec[at];
    for (int i = 0; i < k_save_words; ++i, at += 4)
        if (at + 4 <= got) std::memcpy(save_word_field(i), rec + at, 4);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < k_save_table; ++k, at += 2)
            if (at + 2 <= got) std::memcpy(save_table_entry(t, k), rec + at, 2);
}

// A record as loading would leave the first two fields: a short file keeps
// the new-game values (`lives` 7, mission 0).
const char* record_unplayable(const uint8_t* rec, size_t got)
{
    return unplayable_reason(got >= 1 ? rec[0] : static_cast<uint8_t>(df::lives),
                             got >= 2 ? rec[1] : static_cast<uint8_t>(df::mission_number));
}

}  // namespace

void SaveGame_Read(FILE* file)
{
    uint8_t rec[SAVE_RECORD_SIZE];
    apply_record(rec, std::fread(rec, 1, sizeof rec, file));
}

void SaveGame_DrawLoadPrompt()
{
    Video_FillRect(0, 0, 319, 9, 0);
    Text_DrawSmall(0, 0, df::load_prompt_text, 0);
}

void SaveGame_LoadMenu()
{
    df::mission_number = 0;
    SaveGame_DrawLoadPrompt();
    const int n = Input_GetFKey();
    char name[80];
    FILE* f = nullptr;
    if (SaveGame_FileName(n, name, sizeof name)) f = Platform_Fopen(name, df::save_read_mode);
    if (!f) {
        Video_FillRect(0, 0, 319, 9, 0);
        Text_DrawSmall(0, 0, df::save_missing_text, 0);
        return;
    }
    uint8_t rec[SAVE_RECORD_SIZE];
    const size_t got = std::fread(rec, 1, sizeof rec, f);
    std::fclose(f);
    if (const char* why = record_unplayable(rec, got)) {
        Video_FillRect(0, 0, 319, 9, 0);
        Text_DrawSmall(0, 0, why, 0);
        return;
    }
    apply_record(rec, got);
    df::game_loaded = 1;
    df::menu_done = 1;
    df::restart_mission = df::mission_number;
    df::menu_choice = 11;
}

