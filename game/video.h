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

// The host's frame source: 320 x 240 pixels 0x00RRGGBB from vram, dac and crtc.
void compose(uint32_t* frame, int64_t retrace);
// Lets tests and benchmarks turn off the vector path that compose takes on
// processors with AVX-512 byte permutes (the result is the same).
void compose_use_simd(bool on);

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

// --- palette effects ---
void Pal_CycleEffects();

// --- the HUD panel picture ---
// Loads the cockpit panel (a packed picture of at most 66 rows) into the start
// of video memory, which the display shows below the split line, with its
// palette in entries 0..63, and sets the split at line 175.
void Pic_LoadHudPanel(const char* name);
