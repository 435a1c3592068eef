// SPDX-License-Identifier: GPL-2.0-or-later
// Emulated VGA: Mode X memory, CRTC, DAC, the frame composer and the drawing primitives.
//
// The DOS program drew into a VGA card in unchained 320 x 240 mode (Mode X):
// four planes of 64 K addresses, a 384-pixel virtual line of 96 addresses,
// hardware scrolling through the CRTC start address and pixel panning, a split
// line below which the display restarts at address 0, and a DAC of 256 colours
// with 6-bit components. Here the card is plain memory: `vram` holds VGA address
// A of plane p at index A * 4 + p, so pixel x of a virtual line is an ordinary
// byte store and no plane switching is needed.
#pragma once

#include <cstdint>

inline constexpr uint32_t VRAM_SIZE = 0x40000;        // 256 KB: 64 K addresses x 4 planes
inline constexpr int VGA_LINE_ADDRESSES = 96;         // one 384-pixel virtual line
inline constexpr int VGA_LINE_PIXELS = 384;
inline constexpr int VGA_PAGE_ADDRESSES = 23040;      // a full-screen page of 240 lines
inline constexpr int VGA_SPLIT_NONE = 240;            // split line value meaning "no split"
inline constexpr int32_t PAGE_BASE_A = 6336;          // the game's two back-buffer bases
inline constexpr int32_t PAGE_BASE_B = 30912;
inline constexpr int PAGE_VISIBLE_OFFSET = 1536;      // 16 lines: a game page's visible area
inline constexpr uint8_t SPRITE_TRANSPARENT = 64;     // colour the sprite blits skip

struct Crtc {
    uint16_t start;  // start address, in VGA addresses
    uint8_t pan;     // horizontal pixel panning, 0 to 3
    uint16_t split;  // line from which the display restarts at address 0; 240 = no split
};

extern uint8_t vram[VRAM_SIZE];
extern uint8_t dac[768];
extern Crtc crtc;

// 320 x 240 pixels 0x00RRGGBB from vram, dac and crtc.
void compose(uint32_t* frame, int64_t retrace);
// The host's frame source: composes into `frame` only when the bytes on show,
// the DAC or the CRTC changed since its last frame, which `frame` must still
// hold; returns whether it composed.
bool compose_if_changed(uint32_t* frame, int64_t retrace);
// The ways compose can turn memory into pixels; all give the same frame.
// Compose takes the fastest one this processor has: AVX-512 byte permutes,
// else lookups of colour pairs. One lookup a pixel, the plainest form, is
// there for tests and benchmarks to compare.
enum class ComposePath { portable, pairs, vbmi };
// Lets tests and benchmarks pick a path. False, with nothing changed, when
// this processor lacks it.
bool compose_use_path(ComposePath path);
ComposePath compose_best_path();

// --- mode and display ---
void Video_Init();
void Video_SetModeX();
void Video_SetTextMode();
void Video_SelectPlane(int plane);
int Video_WaitVSync();
void Video_SetStartAndPan(int x, int y, int base);
void Video_SetSplitLine(int line);
void Video_ShowPage(int n);
int Video_GetPage();
void Video_FlipPage();

// --- pixels and shapes (x, y: pixels of the virtual screen from address 0) ---
void Video_PutPixel(int x, int y, int colour);
int Video_ReadPixel(int x, int y, int base);
void Video_SetLineColor(int colour);
void Video_DrawLineColor(int x1, int y1, int x2, int y2);
void Video_DrawLine(int x1, int y1, int x2, int y2, int colour);
void Video_FillRect(int x1, int y1, int x2, int y2, int colour);
void Video_BlitLinearToPlanar(const uint8_t* source, int x, int y, int width, int height);
void Video_CopyRect(int source_page, int x1, int y1, int x2, int y2, int target_page, int tx, int ty);

// --- palette entries (the game's palette lives in the image; the DAC is the card's) ---
void Pal_SetColor(int i, int r, int g, int b);
void Pal_SetColorNoUpload(int i, int r, int g, int b);
void Pal_SetColor12(int i, int rgb);
void Pal_Upload(int first, int end);
void Pal_UploadAll();
void Pal_Black(int first, int end);

// --- palette effects (video_palette.cpp) ---
// Fades DAC entries first to end - 1 over `steps` retraces: type 0 out, 1 in,
// 2 half out, 3 half back in; a second fade of the same type does nothing.
void Pal_Fade(int first, int end, int type, int steps);
void Pal_CycleEffects();
void Pal_SaveNight();
void Pal_NightAltitude();
void Pal_Restore();

// --- the HUD panel picture ---
// Loads the cockpit panel (a packed picture of at most 66 rows) into the start
// of video memory, which the display shows below the split line, with its
// palette in entries 0..63, and sets the split at line 175.
void Pic_LoadHudPanel(const char* name);

// --- sprite banks, blits and the sprite queue (video_sprites.cpp) ---
//
// A sprite record: hot spot x and y, width in 4-pixel groups, height (u16
// each), then the pixels plane by plane. Sprite numbers run from 1; the
// size queries and the queue's hot-spot test know 1 to 530.
inline constexpr int SPRITE_TAB_SIZE = 2048;
inline constexpr int SPRITE_QUERY_LAST = 530;
inline constexpr int SPRITE_QUEUE_CAPACITY = 182;

extern uint8_t* g_SpriteBank;
extern uint32_t g_SpriteBankSize;
extern uint8_t* g_SpriteTab[SPRITE_TAB_SIZE];

// First call: loads, unpacks and indexes the bank; returns where the record
// walk ended. Later calls read the mission's sprite colours; return 95.
int Sprites_LoadSpx(const char* name);
// Fills g_SpriteTab from an unpacked bank, adding the image's sprite colour
// offset to the pixels; stops at the first record that does not fit.
uint32_t Sprites_IndexBank(uint8_t* bank, uint32_t size);
// Frees the bank and empties the table (the game never does; tests do).
void Sprites_ForgetBank();
int Sprites_CountInBank(const uint8_t* data, uint32_t length);
void Sprites_ReplaceFromBank(int sprite, int record, const uint8_t* bank, uint32_t bank_size);

void Sprite_Blit(int x, int y, const uint8_t* sprite, int page);
void Sprite_BlitShift(int x, int y, const uint8_t* sprite, int page);
void Sprite_BlitMirror(int x, int y, const uint8_t* sprite, int page);
void Sprite_DrawNow(int x, int y, int number);
void Sprite_DrawNowShift(int x, int y, int number);
int Sprite_GetX(int number);
int Sprite_GetY(int number);
int Sprite_GetWidth(int number);
int Sprite_GetHeight(int number);
int Sprite_Mirror(int number);
void Sprite_ClearQueue();
void Sprite_Queue(int x, int y, int number);
void Sprite_DrawQueue();

// --- fonts and text (video_text.cpp) ---
//
// Both fonts are files of 16-byte pixel rows; the character orders are texts
// of the image. The page flag 1 draws into the back buffer (draw_page_base),
// 0 relative to address 0.
extern uint8_t* g_SmallFont;
extern uint32_t g_SmallFontSize;
extern uint8_t* g_BigFont;
extern uint32_t g_BigFontSize;

void Fonts_Load();
void Text_DrawSmall(int x, int y, const char* text, int page_flag);
void Text_DrawBig(int x, int y, const char* text, int page_flag);
int Text_WidthSmall(const char* text);
int Text_WidthBig(const char* text);
int Text_FitWidth(const char* text, int width);
void Text_DrawDigit(int x, int y, int digit);
void Text_DrawNumber(int x, int y, int value, int count);

// --- tile background and parallax backdrop (video_tiles.cpp) ---
//
// The window of 24 x 13 tiles that the mission draws into the back buffer
// every frame, plane by plane as on the VGA; with the detail option on, tile
// pixels of colour 128 show the far backdrop, which scrolls slower than the map.
void Level_DrawBackground(int column, int row);
void Tiles_DrawColumns(const uint8_t* grid, uint8_t* const* tiles, int page_selector, int plane);
void Tiles_DrawColumnsParallax(const uint8_t* grid, uint8_t* const* tiles, int page_selector, int plane,
                               const uint8_t* backdrop, int backdrop_offset);
