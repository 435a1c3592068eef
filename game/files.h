// SPDX-License-Identifier: GPL-2.0-or-later
// The game's file access: DOS 8.3 names, case-insensitive lookup in the game
// folder, and the whole-file loader with its table of buffer capacities.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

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

// True when `path` names a regular file (or a symbolic link to one), or names
// nothing yet and `may_create`. A pipe would block the game in open() for
// ever, a device such as /dev/zero never ends, and a folder has no size.
bool File_IsRegularOrNew(const char* path, bool may_create);
// fopen of a host path that refuses anything but regular files (see above).
FILE* File_OpenRegular(const char* path, const char* mode);

// host_game_path for a file the game only reads: null (with a line on
// standard error) when what the name finds is not a regular file. Free the
// result with host_free.
char* File_FindRegular(const char* relative);

// The file a host path stands for: symbolic links are followed to their
// target, so that replacing the contents leaves the link in place.
std::string File_LinkTarget(const std::string& path);
// Replaces the contents of the host file `path` (a link: of its target): the
// bytes go to `path`.tmp beside it (left over from a killed write, it is
// overwritten), opened with `mode`; they are synced to the disk and renamed
// over the old file, and the folder is synced. False on any failure, and the
// old file stays as it was.
bool File_ReplaceContents(const std::string& path, const void* data, size_t size, const char* mode);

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
