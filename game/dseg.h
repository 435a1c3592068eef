// SPDX-License-Identifier: GPL-2.0-or-later
// The data segment images of the DOS executables.
//
// The DOS program kept all of its state and constant tables in one flat data
// object. The port copies that object out of the user's executable at start
// and then treats it as its whole global state: every field is a fixed byte
// offset in the image, little-endian, with the DOS program's width, and often
// unaligned. Nothing here casts pointers into the image; every access goes
// through the byte-wise readers below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// --- little-endian, alignment-free access to raw bytes --------------------

template <typename T>
inline T le_load(const uint8_t* p)
{
    static_assert(sizeof(T) <= 8);
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<U>(v | static_cast<U>(static_cast<U>(p[i]) << (8 * i)));
    T out;
    std::memcpy(&out, &v, sizeof(T));
    return out;
}

template <typename T>
inline void le_store(uint8_t* p, T value)
{
    using U = std::conditional_t<sizeof(T) == 1, uint8_t,
              std::conditional_t<sizeof(T) == 2, uint16_t,
              std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U v;
    std::memcpy(&v, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// --- the two images -------------------------------------------------------

// Game image: object 5 of RZ_CDROM.EXE, linked at linear 0x80000.
inline constexpr uint32_t DSEG_LINEAR_BASE = 0x80000;
inline constexpr uint32_t DSEG_OBJECT_SIZE = 0x14750;  // 83,792 bytes
inline constexpr uint32_t DSEG_BUFFER_SIZE = 87888;    // object plus zero padding

// Intro image: object 6 of INTRO/INTRO.EXE, linked at linear 0x60000.
inline constexpr uint32_t ISEG_LINEAR_BASE = 0x60000;
inline constexpr uint32_t ISEG_OBJECT_SIZE = 0x83D0;   // 33,744 bytes
inline constexpr uint32_t ISEG_BUFFER_SIZE = ISEG_OBJECT_SIZE + 4096;

extern uint8_t g_dseg[DSEG_BUFFER_SIZE];
extern uint8_t* const g_dsegp;
extern uint8_t g_iseg[ISEG_BUFFER_SIZE];
extern uint8_t* g_isegp;

// Any field access that would leave the image ends the program: in the DOS
// program it would have scribbled over other memory.
[[noreturn]] void image_out_of_range(const char* image, uint32_t offset, uint32_t width);

struct DsegImage {
    static constexpr const char* name = "data segment";
    static constexpr uint32_t linear_base = DSEG_LINEAR_BASE;
    static constexpr uint32_t object_size = DSEG_OBJECT_SIZE;
    static constexpr uint32_t buffer_size = DSEG_BUFFER_SIZE;
    static uint8_t* base() { return g_dseg; }
};

struct IsegImage {
    static constexpr const char* name = "intro segment";
    static constexpr uint32_t linear_base = ISEG_LINEAR_BASE;
    static constexpr uint32_t object_size = ISEG_OBJECT_SIZE;
    static constexpr uint32_t buffer_size = ISEG_BUFFER_SIZE;
    static uint8_t* base() { return g_iseg; }
};

template <class Img>
inline uint8_t* image_at(uint32_t offset, uint32_t width)
{
    if (offset > Img::buffer_size || width > Img::buffer_size - offset)
        image_out_of_range(Img::name, offset, width);
    return Img::base() + offset;
}

// Raw reads and writes by offset, for code that walks the image with a
// computed offset (a record it has found, a pointer it has followed).
inline uint8_t*  dseg_at(uint32_t off, uint32_t width = 1) { return image_at<DsegImage>(off, width); }
inline uint8_t   dseg_u8(uint32_t off)  { return *dseg_at(off); }
inline int8_t    dseg_i8(uint32_t off)  { return le_load<int8_t>(dseg_at(off)); }
inline uint16_t  dseg_u16(uint32_t off) { return le_load<uint16_t>(dseg_at(off, 2)); }
inline int16_t   dseg_i16(uint32_t off) { return le_load<int16_t>(dseg_at(off, 2)); }
inline uint32_t  dseg_u32(uint32_t off) { return le_load<uint32_t>(dseg_at(off, 4)); }
inline int32_t   dseg_i32(uint32_t off) { return le_load<int32_t>(dseg_at(off, 4)); }
inline float     dseg_f32(uint32_t off) { return le_load<float>(dseg_at(off, 4)); }
inline void dseg_set_u8(uint32_t off, uint8_t v)   { *dseg_at(off) = v; }
inline void dseg_set_u16(uint32_t off, uint16_t v) { le_store(dseg_at(off, 2), v); }
inline void dseg_set_i16(uint32_t off, int16_t v)  { le_store(dseg_at(off, 2), v); }
inline void dseg_set_u32(uint32_t off, uint32_t v) { le_store(dseg_at(off, 4), v); }
inline void dseg_set_i32(uint32_t off, int32_t v)  { le_store(dseg_at(off, 4), v); }
inline void dseg_set_f32(uint32_t off, float v)    { le_store(dseg_at(off, 4), v); }

// A zero-terminated text at an image offset, as a C string. The image's
// last byte of padding is always zero, so the scan never leaves the buffer.
inline const char* dseg_text(uint32_t off) { return reinterpret_cast<const char*>(dseg_at(off)); }

// DOS linear pointers stored in the image: 0x80000 + offset for a target
// inside the data object. Returns false for anything else.
inline bool dseg_pointer_offset(uint32_t linear, uint32_t* offset)
{
    if (linear < DSEG_LINEAR_BASE || linear - DSEG_LINEAR_BASE >= DSEG_OBJECT_SIZE)
        return false;
    *offset = linear - DSEG_LINEAR_BASE;
    return true;
}
inline uint32_t dseg_linear(uint32_t offset) { return DSEG_LINEAR_BASE + offset; }

// --- loading (dseg.cpp) ----------------------------------------------------

// Where an image comes from: the data object is the last object of an LE
// executable that DOS/4GW loaded. The loader checks the object count, the
// object's base and size, and a ten-letter marker with a pointer to it that
// only the CD version has (the pointer also proves the fixups were applied).
struct ImageLayout {
    const char* file;          // relative to the game folder; named in the messages
    uint32_t object_count;     // the data object is the last one
    uint32_t linear_base;
    uint32_t object_size;
    uint32_t marker_offset;    // image offset of "ABCDEFGHIJ"
    uint32_t marker_pointer;   // image offset of the u32 linear pointer to it
};

inline constexpr char IMAGE_MARKER[] = "ABCDEFGHIJ";

// The marker is the small font's character table; the pointer at DSEG 17 is
// the font's reference to it.
inline constexpr ImageLayout DSEG_LAYOUT{"RZ_CDROM.EXE", 5, DSEG_LINEAR_BASE, DSEG_OBJECT_SIZE,
                                         0xBF0, 0x11};
inline constexpr ImageLayout ISEG_LAYOUT{"INTRO/INTRO.EXE", 6, ISEG_LINEAR_BASE, ISEG_OBJECT_SIZE,
                                         0x260, 0x7B5};

// Builds an image from the bytes of an executable already in memory: clears
// the object's bytes of `image` (layout.object_size of them), copies the data
// pages, applies the fixups and runs the check. Never touches `image` beyond
// the object's size and never reads outside `file`. Returns nullptr on
// success, else the reason the file was refused (the image is then garbage).
const char* dseg_parse(const uint8_t* file, size_t size, const ImageLayout& layout, uint8_t* image);

// Finds the executable in the game folder (host_game_path), reads it whole and
// parses it into `image`. Returns nullptr or the reason.
const char* dseg_load_file(const ImageLayout& layout, uint8_t* image);

void Dseg_Load();
uint8_t* Iseg_Load();
// The loaders' fatal exit: names the file being loaded, status 1.
[[noreturn]] void bad(const char* message);
