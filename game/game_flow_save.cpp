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

// The first eleven fields are stored as their lowest byte only.
uint8_t* save_byte_field(int i)
{
    uint8_t* const fields[k_save_bytes] = {
        df::lives.ptr(),          df::mission_number.ptr(),     df::kill_count.ptr(),
        df::save_byte_66324.ptr(), df::extinguishers.ptr(),   df::save_byte_68068.ptr(),
        df::ejection_seat.ptr(), df::save_byte_67344.ptr(), df::save_byte_68064.ptr(),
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

    // Write the record beside the old save and move it into place, so that a
    // failed write never costs the player the save that was there.
    char dos_name[280];
    Dos_TruncatePath(name, dos_name, 260);
    char* path = host_game_path(dos_name, true);
    if (!path) FatalError(name, k_cannot_create, 1);
    const std::string final_path = path;
    host_free(path);
    const std::string temp_path = final_path + ".tmp";
    FILE* f = std::fopen(temp_path.c_str(), df::save_write_mode);
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(rec, 1, sizeof rec, f) == sizeof rec;
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok) {
        // Replaces the old save on every system (C rename refuses an existing
        // target on Windows).
        std::error_code ec;
        std::filesystem::rename(temp_path, final_path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::remove(temp_path.c_str());
        FatalError(name, k_cannot_create, 1);
    }
    return true;
}

void SaveGame_Read(FILE* file)
{
    uint8_t rec[SAVE_RECORD_SIZE];
    const size_t got = std::fread(rec, 1, sizeof rec, file);
    size_t at = 0;
    for (int i = 0; i < k_save_bytes; ++i, ++at)
        if (at + 1 <= got) save_byte_field(i)[0] = rec[at];
    for (int i = 0; i < k_save_words; ++i, at += 4)
        if (at + 4 <= got) std::memcpy(save_word_field(i), rec + at, 4);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < k_save_table; ++k, at += 2)
            if (at + 2 <= got) std::memcpy(save_table_entry(t, k), rec + at, 2);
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
    SaveGame_Read(f);
    std::fclose(f);
    df::game_loaded = 1;
    df::menu_done = 1;
    df::restart_mission = df::mission_number;
    df::menu_choice = 11;
}

