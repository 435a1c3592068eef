// The game's file access: DOS 8.3 names, case-insensitive lookup in the game
// folder, and the whole-file loader with its table of buffer capacities.
#pragma once

#include <cstdint>
#include <cstdio>

// The two shared load buffers, allocated once by the game's main routine:
// packed files are loaded into g_PackBuf and pictures unpacked into g_PicBuf.
inline constexpr uint32_t PACK_BUF_SIZE = 85000;
inline constexpr uint32_t PIC_BUF_SIZE = 82000;
extern uint8_t* g_PackBuf;
extern uint8_t* g_PicBuf;

// Writes the DOS 8.3 form of a relative path into `target` (capacity bytes):
// components upper case, names cut to 8 and extensions to 3 characters, "/"
// as the separator. Stops early when fewer than 15 bytes of room remain.
void Dos_TruncatePath(const char* source, char* target, size_t capacity);

// Opens a game file by its DOS name; creates it when the mode writes or appends.
// Null when it cannot be found or opened.
FILE* Platform_Fopen(const char* name, const char* mode);

// Records how many bytes `buffer` holds, so File_LoadWhole refuses larger files.
uint8_t* File_SetBufferCapacity(uint8_t* buffer, uint32_t capacity);
// Empties the table as at process start (the game never does; tests do).
void File_ForgetBufferCapacities();

// Loads prefix + name: `length` > 0 reads that many bytes, otherwise the whole
// file. -1 always allocates a new buffer of the file's size; otherwise a buffer
// is allocated only when `buffer` is null. Missing, unopenable or too large
// for its registered buffer ends the program. Returns the bytes loaded.
int32_t File_LoadWhole(const char* prefix, const char* name, uint8_t*& buffer, int32_t length);

// Where the DOS program loaded a file the port has no use for.
void File_LoadStub(const char* name, int32_t value);
