// SPDX-License-Identifier: GPL-2.0-or-later
#include "folder_check.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

#include "dseg.h"
#include "dseg_fields.h"
#include "files.h"
#include "game_flow_io.h"
#include "host.h"
#include "intro.h"
#include "level.h"
#include "lzw.h"
#include "sound.h"

namespace {

using gf::copy_padded;
using gf::replace_ext;
using gf::scan_word;
using gf::strip_map_variant;

// The largest unpacked size a packed file may announce before the check
// calls it damaged: far beyond anything the game's buffers take.
constexpr uint32_t k_sane_unpacked = 16u << 20;
constexpr uint32_t k_panel_bytes = 0x5280;
constexpr int k_mission_record = 450;
constexpr int k_scenery_record = 7;
constexpr int k_plane_record = 220;
constexpr int k_plane_record_read = 160;  // what the hangar needs of a record
constexpr int k_game_modes = 4;  // campaign, two training sequences, aero contest

class Checker {
public:
    std::vector<std::string> lines;

    // Opens the file by its DOS name, as the game does; false after a line
    // for a missing one. The same name is looked at once.
    bool read(const std::string& name, std::vector<uint8_t>* bytes = nullptr)
    {
        if (!seen.insert(shown(name)).second) return false;
        FILE* f = Platform_Fopen(name.c_str(), "rb");
        if (!f) {
            missing(name);
            return false;
        }
        if (bytes) {
            bytes->clear();
            uint8_t chunk[65536];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
        }
        std::fclose(f);
        return true;
    }

    void file(const std::string& name) { read(name); }

    // A file the game reads a fixed number of bytes of.
    void sized(const std::string& name, uint32_t size)
    {
        std::vector<uint8_t> bytes;
        if (read(name, &bytes) && bytes.size() < size)
            damaged(name, std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes");
    }

    // A packed file: its code stream must fill the size its header gives
    // before the file ends, and fit the buffer the game unpacks it into
    // (0: a buffer made to measure).
    void packed(const std::string& name, uint32_t largest = 0)
    {
        std::vector<uint8_t> bytes;
        if (!read(name, &bytes)) return;
        if (bytes.size() < 4) return damaged(name, "too short for a packed file");
        if (bytes.size() > PACK_BUF_SIZE && largest != k_panel_bytes)
            return damaged(name, "larger than the game's load buffer");
        const uint32_t size = LZW_PackedSize(bytes.data());
        if (size > (largest ? largest : k_sane_unpacked)) return damaged(name, "unpacks larger than its buffer");
        if (!complete(bytes, size)) damaged(name, "the packed data ends early");
    }

    // A full-screen picture of GFX and its palette beside it.
    void picture(const char* name)
    {
        if (!name[0]) return;
        const std::string path = std::string("gfx/") + name;
        packed(path, PIC_BUF_SIZE);
        file(path.substr(0, path.size() >= 4 ? path.size() - 4 : path.size()) + ".pal");
    }

    void missing(const std::string& name) { lines.push_back(shown(name) + ": missing"); }
    void damaged(const std::string& name, const std::string& why)
    {
        lines.push_back(shown(name) + ": damaged (" + why + ")");
    }

private:
    std::set<std::string> seen;

    // Names as a DOS user reads them, whatever case and slash the image
    // gives; a byte that is no printable character (a damaged record) as '?'.
    static std::string shown(std::string name)
    {
        for (char& ch : name) {
            const auto c = static_cast<unsigned char>(ch);
            ch = c == '/' ? '\\' : c < 0x20 || c > 0x7E ? '?' : static_cast<char>(std::toupper(c));
        }
        return name;
    }

    // The unpacker reads missing bytes as zeros. Unpacked as it is and with
    // 0x55 or 0xAA bytes behind it (never all ones, which only widen the
    // codes), a stream that runs out before the unpacked data is full reads
    // a bit that differs in one of them; a whole one never reads past its end
    // (an end code after the last byte the game needs may be cut unharmed).
    static bool complete(const std::vector<uint8_t>& bytes, uint32_t size)
    {
        const auto unpack = [&](int pad) {
            std::vector<uint8_t> in = bytes;
            if (pad >= 0) in.insert(in.end(), 64, static_cast<uint8_t>(pad));
            std::vector<uint8_t> out(size ? size : 1);
            LZW_Unpack(in.data(), static_cast<uint32_t>(in.size()), out.data());
            return out;
        };
        const std::vector<uint8_t> plain = unpack(-1);
        return unpack(0x55) == plain && unpack(0xAA) == plain;
    }
};

// "<text without its last four characters><ending's first four>", as the
// game names a panel's or a tileset's palette.
std::string with_ending(const std::string& name, const char* ending)
{
    return name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + std::string(ending).substr(0, 4);
}

// The executable's data object, loaded as the game loads it.
bool image_loaded(Checker& c, const ImageLayout& layout, uint8_t* image)
{
    const char* why = dseg_load_file(layout, image);
    if (!why) return true;
    if (std::strcmp(why, "not found in the game folder") == 0)
        c.missing(layout.file);
    else
        c.damaged(layout.file, why);
    return false;
}

void check_intro(Checker& c)
{
    if (!image_loaded(c, ISEG_LAYOUT, g_iseg)) return;
    const auto in_intro = [](const char* name) { return std::string("intro\\") + name; };
    c.file(in_intro("intro.sam"));
    c.sized(in_intro(ifd::intro_sprite_file), INTRO_SPRITE_BANK_SIZE);
    c.sized(in_intro(ifd::intro_font_file1), INTRO_FONT1_SIZE);
    c.sized(in_intro(ifd::intro_font_file2), INTRO_FONT2_SIZE);
    c.sized(in_intro(ifd::intro_small_font_file), INTRO_SMALL_FONT_SIZE);
    c.sized(in_intro(ifd::intro_tile_file), INTRO_TILE_FILE_SIZE);
    c.sized(in_intro(ifd::intro_char1_file), INTRO_CHAR1_SIZE);
    c.sized(in_intro(ifd::intro_star_file), INTRO_STAR_FILE_SIZE);
    for (int i = 0; i < 8; ++i) c.file(in_intro(ifd::intro_frame_files[i]));
}

// What rz_main and the start of the outer loop read, and the menu's lists.
void check_start_and_menu(Checker& c)
{
    // RZ.CFG read over the image's copy, as rz_main reads it.
    std::vector<uint8_t> cfg;
    const bool cfg_read = c.read(df::config_file_name.get(), &cfg);
    const bool effects_on = !cfg_read || (cfg.size() >= 4 && (cfg[2] | cfg[3]) != 0);
    c.packed(df::sprite_folder.get() + df::sprite_bank_name.get());
    c.file(df::colour_file_name.get());
    c.file(df::font_folder.get() + df::small_font_name.get());
    c.file(df::font_folder.get() + df::big_font_name.get());
    // The effect bank is opened only while the sound effects are on.
    if (effects_on) c.sized(SFX_BANK_FILE, SFX_BANK_SIZE);
    c.file(df::game_data_name.get());
    c.file(df::data_folder.get() + df::startup_table_name.get());
    // The plane records: each names the sprite bank of its plane, which the
    // hangar loads when the plane is chosen.
    std::vector<uint8_t> planes;
    if (c.read(df::data_folder.get() + df::misc_data_name.get(), &planes)) {
        for (size_t at = 0; at + k_plane_record_read <= planes.size(); at += k_plane_record) {
            std::string bank(reinterpret_cast<const char*>(planes.data() + at + 20), 20);
            bank.resize(std::strlen(bank.c_str()));
            while (!bank.empty() && bank.back() == ' ') bank.pop_back();
            if (bank.empty()) continue;
            c.packed(df::plane_folder.get() + with_ending(bank, df::plane_bank_ext.c_str()), MAP_BUF_SIZE);
        }
    }
    c.file(df::data_folder.get() + df::misc_z_data_name.get());
    const std::string panel = df::hud_panel_folder.get() + df::hud_panel_name.get();
    c.packed(panel, k_panel_bytes);
    c.file(with_ending(panel, df::hud_panel_palette_ext.c_str()));

    c.file(df::plane_list_name.get());
    c.file(df::weapon_list_name.get());
    c.file(df::message_file_name.get());
    c.file(df::wear_limit_file_name.get());
    c.file(df::damage_text_file_name.get());
    c.file(df::flight_table_folder.get() + df::flight_table_name.get());
    for (const char* name : {df::menu_picture_name.c_str(), df::aero_picture_name.c_str(),
                             df::briefing_picture_name.c_str(), df::hangar_picture_name.c_str(),
                             df::weapon_picture_name.c_str(), df::weapon_page_picture_name.c_str(),
                             df::finish_picture_name.c_str(), df::aero_scores_picture_name.c_str()})
        c.picture(name);
    c.picture(df::credits_picture_a);
    c.picture(df::credits_picture_b);
    // The end screens of a flight that ended badly, 0 to 6.
    for (int n = 0; n <= 6; ++n) {
        char stem[9] = {};
        std::memcpy(stem, df::death_picture_stem.c_str(), 8);
        stem[7] = static_cast<char>('0' + n);
        c.picture((std::string(stem) + df::death_picture_ext.get()).c_str());
    }
    c.file(df::comment_file_name.get());
}

// A mission record names its map, its tileset (with the backdrops drawn
// behind it) and its story screen.
void check_mission_record(Checker& c, const uint8_t* rec)
{
    char text[21];
    copy_padded(rec + 320, 20, text);
    if (text[0]) {
        const int variant_before = df::map_variant;
        strip_map_variant(text);
        const int variant = df::map_variant;
        df::map_variant = variant_before;
        const std::string map = df::map_folder.get();
        c.file(map + text + df::val_ext_text.get());
        std::string base = std::string(text).substr(0, 6);
        base += static_cast<char>('0' + variant / 10);
        base += static_cast<char>('0' + variant % 10);
        c.file(map + base + df::mp2_ext_text.get());
        c.packed(map + base + df::mxp_ext_text.get(), MAP_GRID_SIZE);
    }
    copy_padded(rec + 340, 20, text);
    if (text[0]) {
        replace_ext(text, sizeof text, df::tileset_ext_text);
        const std::string tiles = df::tileset_folder.get();
        c.packed(tiles + text, TILE_DATA_SIZE);
        c.file(tiles + with_ending(text, df::hud_panel_palette_ext.c_str()));
        // The backdrop of a clear day (two sky palettes) or of a storm.
        const bool storm = (rec[360 + 50] << 8 | rec[361 + 50]) == 1;
        std::string loaded = with_ending(text, df::tileset_loaded_ext.c_str());
        loaded.resize(loaded.size() >= 3 ? loaded.size() - 3 : 0);
        c.packed(tiles + loaded + (storm ? "dx1" : "dx0"), PARALLAX_SIZE);
        for (const char* pal : storm ? std::vector<const char*>{"p10"} : std::vector<const char*>{"p00", "p01"})
            c.file(tiles + loaded + pal);
    }
    copy_padded(rec + 420, 20, text);
    if (text[0]) {
        const std::string story = df::mission_folder.get() + text;
        if (!c.read(story)) return;
        FILE* f = Platform_Fopen(story.c_str(), df::story_read_mode);
        char picture[80] = {};
        if (f) {
            scan_word(f, df::story_picture_format, picture, sizeof picture);
            std::fclose(f);
        }
        if (!picture[0]) return;
        replace_ext(picture, sizeof picture, df::story_picture_ext);
        c.picture(picture);
    }
}

// The scenery records the missions use name the vehicle bank of their terrain.
void check_scenery(Checker& c, const std::set<int>& used)
{
    std::vector<uint8_t> scenery;
    if (!c.read(df::scenery_file_name.get(), &scenery)) return;
    for (int number : used) {
        const size_t at = size_t(number) * k_scenery_record;
        // A record past the end reads as zeros, as in the game.
        const uint8_t terrain = at + 6 < scenery.size() ? scenery[at + 6] : 0;
        std::string bank = df::vehicle_bank_name.get();
        if (bank.size() > 5) bank[5] = static_cast<char>('a' + terrain);
        c.packed(df::vehicle_bank_folder.get() + bank, MAP_BUF_SIZE);
    }
}

void check_missions(Checker& c)
{
    std::set<int> sceneries;
    for (int mode = 0; mode < k_game_modes; ++mode) {
        char name[16] = {};
        std::strncpy(name, df::mission_folder, sizeof name - 1);
        name[5] = 'M';
        name[6] = static_cast<char>('0' + mode);
        name[7] = 0;
        std::vector<uint8_t> bytes;
        if (!c.read(name, &bytes)) continue;
        for (size_t at = 0; at + k_mission_record <= bytes.size(); at += k_mission_record) {
            const uint8_t* rec = bytes.data() + at;
            check_mission_record(c, rec);
            // Mission word 8 picks the scenery: hundreds + 1; a campaign-like
            // mission with no units of its own has the first.
            const int w8 = rec[360 + 16] << 8 | rec[361 + 16];
            sceneries.insert(mode <= 2 && w8 % 100 == 0 ? 1 : w8 / 100 + 1);
        }
    }
    check_scenery(c, sceneries);
}

}  // namespace

std::vector<std::string> Folder_Check()
{
    Checker c;
    const bool game_image = image_loaded(c, DSEG_LAYOUT, g_dseg);
    check_intro(c);
    if (!game_image) {
        // Without the image the game's own names are unknown: the folders
        // that hold them stand in for them.
        for (const char* folder : {"DATA", "GFX", "MAP", "MISC", "PLANE"}) {
            char* path = host_game_path(folder, false);
            if (!path) c.missing(folder);
            host_free(path);
        }
        return c.lines;
    }
    check_start_and_menu(c);
    check_missions(c);
    return c.lines;
}

int Folder_CheckMain(const char* game_dir)
{
    if (!host_init(game_dir, 1, false, false)) return 1;
    const std::vector<std::string> lines = Folder_Check();
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    host_shutdown();
    return lines.empty() ? 0 : 1;
}
