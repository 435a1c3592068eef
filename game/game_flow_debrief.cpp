// SPDX-License-Identifier: GPL-2.0-or-later
// After a flight: the debriefing's comment and score, the end screen of a
// flight that ended badly, and the finish screens of a game (the campaign's
// picture, the aero contest's score table, the training credits).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow.h"
#include "game_flow_io.h"
#include "pic.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

using namespace gf;

namespace {

constexpr int k_comment_lines = 28;
constexpr int k_comment_limit = 80;   // fgets limit: 79 characters and the terminator
constexpr int k_wrap_width = 240;
constexpr int k_score_slots = 8;

// Lines of the comment file, by what they comment on.
constexpr int k_line_any = 0;             // 0..3
constexpr int k_line_level_wreck = 4;
constexpr int k_line_deck = 5;            // 5..7
constexpr int k_line_runway = 8;          // 8..11
constexpr int k_line_ejected = 12;        // 12, 13
constexpr int k_line_killed = 14;         // 14..18
constexpr int k_line_rough_ground = 19;   // 19, 20
constexpr int k_line_last_life = 21;
constexpr int k_line_accomplished = 22;   // 22..24, 25..27 with a load lost

constexpr int k_tile_runway = 129;
constexpr int k_tile_deck = 130;
constexpr int k_eject_killed = 99;

std::string decimal(int32_t v)
{
    char digits[16];
    return itoa_rz(v, digits);
}

// Word wrap as the game's text boxes do it: a line ends after the blank before
// the first word that crosses the width; a rest narrower than the width is one line.
std::vector<std::string> wrap_lines(const std::string& text, int width)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const char* rest = text.c_str() + at;
        const int fit = Text_FitWidth(rest, width);
        size_t take = text.size() - at;
        if (fit >= 1 && Text_WidthSmall(rest) >= width) take = std::min(take, static_cast<size_t>(fit) + 1);
        lines.emplace_back(text, at, take);
        at += take;
    }
    return lines;
}

void draw_centred_small(int centre_x, int y, const std::string& text, int page_flag)
{
    Text_DrawSmall(centre_x - Text_WidthSmall(text.c_str()) / 2, y, text.c_str(), page_flag);
}

void draw_centred_big(int y, const std::string& text)
{
    Text_DrawBig(160 - Text_WidthBig(text.c_str()) / 2, y, text.c_str(), 0);
}

// The lines below the comment. The game placed them 8 x debrief_row (320)
// lines further down the drawing page, below the part of the page the view
// shows; here they are counted from the top of the view so the player sees them.
int score_line_y(int offset) { return offset + 8 * (df::debrief_row - 40) + df::scroll_y; }

void draw_score_line(int offset, const std::string& text)
{
    draw_centred_small(160 + df::scroll_x, score_line_y(offset), text, 1);
}

// The mission's value into the current player's score, with its lines.
void credit_mission()
{
    if (df::mission_value <= 0) {
        draw_score_line(80, df::message_texts[71]);
        return;
    }
    if (df::game_mode == 3) {
        df::mission_value = df::mission_value - (df::aero_bonus + 10 * df::aero_score);
        df::score_multiplier = df::aero_column;
    } else {
        df::score_multiplier = df::difficulty + 1;
    }
    const int32_t m = df::score_multiplier;
    const std::string line = std::string(df::message_texts[69]) + decimal(df::mission_value) + df::score_points_text.get();
    // The score is a DOS 32-bit word: it wraps rather than saturates.
    const int p = df::current_player;
    if (p >= 0 && p < k_score_slots)
        df::player_scores[p] = static_cast<int32_t>(static_cast<uint32_t>(df::player_scores[p]) +
                                                    static_cast<uint32_t>(df::mission_value) * static_cast<uint32_t>(m));
    draw_score_line(80, line);
    // Mended: the game drew the multiplier 2 lines below the points, over
    // them; it goes one text line lower here.
    if (m > 1) draw_score_line(90, df::multiplier_text.get() + decimal(m) + df::message_texts[70]);
}

}  // namespace

void Sarcasm_Load()
{
    FILE* f = Platform_Fopen(df::comment_file_name, df::comment_file_mode);
    if (!f) FatalError(df::comment_file_name, df::comment_missing_text, 1);
    for (int k = 0; k < k_comment_lines; ++k)
        read_line(f, image_slot(df::comment_lines.offset_of(k), k_comment_limit), k_comment_limit, false);
    std::fclose(f);
}

int Debrief_ChooseComment()
{
    df::flow_state = 1;
    df::death_picture = df::engine_exploded == 1 ? 5 : 3;
    int line = k_line_any + Rand(3);
    if (Rand(1) == 1 && (df::wreck_facing == 0 || df::wreck_facing > 7)) {
        line = k_line_level_wreck;
        df::death_picture = 2;
    }
    if (df::wreck_tile == k_tile_deck || df::wreck_surface == k_tile_deck) {
        line = k_line_deck + Rand(2);
        df::death_picture = 1;
    }
    if (df::wreck_tile == k_tile_runway) {
        line = k_line_runway + Rand(3);
        df::death_picture = 4;
    }
    if (df::eject_state >= 100) {
        df::death_picture = 0;
        line = k_line_ejected;
        if (Rand(1) == 1) line = k_line_ejected + 1;
    }
    if (df::eject_state == k_eject_killed) {
        df::death_picture = 6;
        df::flow_state = 0;
        line = k_line_killed;
        if (Rand(1) == 1 && df::hits_taken > 4) line = k_line_killed + 1 + Rand(1);
        if (Rand(1) == 1 && df::wreck_tile == k_tile_deck) line = k_line_killed + 3;
        if (Rand(1) == 1) line = k_line_killed + 4;
    }
    if (df::ground_state > 1 && df::eject_state == 0) {
        df::flow_state = 0;
        line = k_line_rough_ground + Rand(1);
    }
    if (df::lives == 0 && df::eject_state == k_eject_killed) {
        df::flow_state = 0;
        df::death_picture = 6;
        line = k_line_last_life;
    }
    if (df::mission_result == 2) {
        df::flow_state = 0;
        // cargo_lost is a flag; any other value would reach past the 28 lines.
        line = k_line_accomplished + (df::cargo_lost != 0 ? 3 : 0) + Rand(2);
    } else if (df::game_mode == 3) {
        line = -1 - (58 + Rand(1));
        df::flow_state = 0;
    }
    if (df::abduction >= 64) {
        line = -1 - 60;
        df::flow_state = 0;
        df::selected_plane = 0;
    }
    return line;
}

void Mission_Debrief()
{
    df::draw_page_base = df::draw_page_base == PAGE_BASE_A ? PAGE_BASE_B : PAGE_BASE_A;
    if (df::comment_lines[0][0] == 0) Sarcasm_Load();

    const int choice = Debrief_ChooseComment();
    df::comment_text.set(choice >= 0 ? df::comment_lines[choice] : df::message_texts[-1 - choice]);
    const size_t n = std::strlen(df::comment_text);
    if (n == 0 || df::comment_text.str()[n - 1] != ' ') {
        const std::string with_blank = df::comment_text.get() + df::debrief_space_text.get();
        df::comment_text.set(with_blank.c_str());
    }
    if (df::eject_state > 0) df::ground_state = 0;

    df::debrief_row = 40;
    const std::string text = df::debrief_space_text.get() + df::comment_text.get();
    const std::vector<std::string> lines = wrap_lines(text, k_wrap_width);
    for (size_t k = 0; k < lines.size(); ++k)
        draw_centred_small(160 + df::scroll_x, 44 + 10 * static_cast<int>(k) + df::scroll_y, lines[k], 1);

    if (df::eject_state == k_eject_killed && df::game_mode == 0)
        draw_score_line(80, df::message_texts[98] + decimal(df::lives) + df::message_texts[99]);
    if (df::mission_result == 2) credit_mission();
    if (df::game_mode == 3) {
        for (int p = 0; p < 2; ++p)
            draw_score_line(102 + 12 * p, df::message_texts[61] + std::string(df::message_texts[63]) +
                                              decimal(df::player_scores[p]));
    }
    if (flow_tracing()) {
        // Who flew which mission (the briefing's title: player and heat), how
        // it ended, and the comment and score the debriefing shows.
        // The comment file's lines keep their line end: the trace line stops there.
        const int p = df::current_player;
        const char* comment = df::comment_text.str();
        std::printf("debrief mode %d mission %d player %d heat %d lives %d plane %d result %d score %d: %.*s\n",
                    int(df::game_mode), int(df::mission_number), p + 1, int(df::heats_played) + 1, int(df::lives),
                    int(df::selected_plane), int(df::mission_result),
                    p >= 0 && p < k_score_slots ? int(df::player_scores[p]) : 0,
                    static_cast<int>(std::strcspn(comment, "\r\n")), comment);
        std::fflush(stdout);
    }
}

void EndGame_Screen()
{
    df::spin_counter = 0;
    if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;

    if (df::lives == -10) {
        switch (df::game_mode) {
        case 0:
            Pal_Fade(0, 256, 0, 32);
            Pic_LoadPax(df::finish_picture_name, 0, 0);
            Video_SetStartAndPan(0, 0, 0);
            Video_SetSplitLine(400);
            Pal_Fade(0, 256, 1, 32);
            break;
        case 3:
            AeroScores_Screen();
            break;
        default:
            if (df::map_width != 0)
                Level_DrawBackground((df::base_left_x + (df::base_right_x - df::base_left_x) / 2) / 16 - 9, 53);
            draw_centred_small(160, 120, df::message_texts[65] + decimal(df::player_scores[0]), 0);
            TrainingCredits_Screen();
            break;
        }
        return;
    }

    // The picture of how the flight ended: the 8th character of the name is
    // its number.
    char stem[9] = {};
    std::memcpy(stem, df::death_picture_stem.str(), 8);
    stem[7] = static_cast<char>('0' + df::death_picture);
    const std::string name = std::string(stem) + df::death_picture_ext.get();
    Pal_Fade(0, 256, 0, 32);
    Video_SetSplitLine(400);
    Video_SetStartAndPan(0, 20, 0);
    Pic_LoadPax(name.c_str(), 0, 0);
    const std::vector<std::string> lines = wrap_lines(df::comment_text.get(), k_wrap_width);
    for (size_t k = 0; k < lines.size(); ++k)
        draw_centred_small(160 + df::scroll_x, 12 + 10 * static_cast<int>(k), lines[k], 0);
    if (df::cd_music_on) {
        df::end_screen_music = 1;
        CD_PlayTrack(df::death_picture + 7);
    }
    Pal_Fade(0, 256, 1, 32);
}

void TrainingCredits_Screen()
{
    Pal_Fade(0, 256, 0, 32);
    if (df::game_mode == 1) df::name_work.set(df::credits_picture_a);
    if (df::game_mode == 2) df::name_work.set(df::credits_picture_b);
    Pic_LoadPax(df::name_work, 0, 0);
    Video_SetSplitLine(400);
    Video_SetStartAndPan(0, 0, 0);
    Pal_Fade(0, 64, 1, 32);
}

std::string AeroScores_Line(int player, int32_t score)
{
    std::string line = df::aero_score_player_text.get() + decimal(player + 1) + df::aero_score_template.get();
    const std::string digits = decimal(score);
    if (digits.size() >= line.size())
        line = digits;
    else
        line.replace(line.size() - digits.size(), digits.size(), digits);
    return line;
}

int AeroScores_Winner()
{
    const int players = std::min<int>(df::player_count, k_score_slots);
    int winner = 0;
    for (int i = 1; i < players; ++i)
        if (df::player_scores[i] > df::player_scores[winner]) winner = i;
    return winner;
}

void AeroScores_Screen()
{
    Pal_Fade(0, 256, 0, 32);
    Pic_LoadPax(df::aero_scores_picture_name, 0, 0);
    Video_SetStartAndPan(0, 0, 0);
    Video_SetSplitLine(400);
    const int players = std::min<int>(df::player_count, k_score_slots);
    const int winner = AeroScores_Winner();
    const std::string winner_line = df::aero_score_player_text.get() + decimal(winner + 1) + df::aero_winner_text.get();
    for (int i = 0; i < players; ++i) {
        const std::string line = AeroScores_Line(i, df::player_scores[i]);
        draw_centred_big(86 + 13 * i, line);
        if (flow_tracing()) std::printf("scores %s\n", line.c_str());
    }
    draw_centred_big(190, winner_line);
    if (flow_tracing()) {
        std::printf("winner %s\n", winner_line.c_str());
        std::fflush(stdout);
    }
    Pal_Fade(0, 256, 1, 32);
}
