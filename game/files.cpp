// SPDX-License-Identifier: GPL-2.0-or-later
// Game file access.
#include "files.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "host.h"
#include "platform.h"

// Opens and loads game files under DOS naming rules. Both ways in, opening a stream and loading a
// whole file, cut the requested name to 8.3 upper case and then have the host layer turn it into a
// real path. A small table shared by the loader and the registration calls ties buffer addresses
// to their sizes. A buffer has to be registered before the load for its size to be checked.
uint8_t* g_PackBuf = nullptr;
uint8_t* g_PicBuf = nullptr;

namespace {

// The DOS program sized its path buffers for 260 characters of 8.3 path.
constexpr size_t k_dos_path_buffer = 280;
constexpr size_t k_dos_path_capacity = 260;
constexpr size_t k_joined_name_size = 108;

// Room one more element needs: an 8.3 component is at most 12 bytes, plus the terminator.
constexpr size_t k_element_room = 14;

struct BufferCapacity {
    const uint8_t* buffer;
    uint32_t capacity;
};
BufferCapacity caps[8];

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
// accept.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Returns 0 for an unregistered buffer, which File_LoadWhole takes as no known limit.
uint32_t registered_capacity(const uint8_t* buffer)
{
    for (const BufferCapacity& slot : caps)
        if (slot.buffer == buffer) return slot.capacity;
    return 0;
}

}  // namespace

// Copies one component or separator per pass: "data/longfilename.text" becomes
// "DATA/LONGFILE.TEX". A component of ".." yields nothing, and a trailing dot is dropped.
void Dos_TruncatePath(const char* source, char* target, size_t capacity)
{
    if (capacity == 0) return;
    size_t n = 0;
    const char* p = source;
    // Room is checked once per element, so output stops between components, not inside one.
    while (*p && n + k_element_room < capacity) {
        if (is_separator(*p)) {
            target[n++] = '/';
            ++p;
            continue;
        }
        const char* end = p;
        while (*end && !is_separator(*end)) ++end;
        for (int kept = 0; p < end && *p != '.'; ++p)
            if (kept < 8) {
                target[n++] = upper(*p);
                ++kept;
            }
        // The first dot starts the extension only when a character other than
        // a second dot follows it in the component.
        if (p < end && p + 1 < end && p[1] != '.') {
            target[n++] = '.';
            ++p;
            for (int kept = 0; p < end && *p != '.' && kept < 3; ++p, ++kept) target[n++] = upper(*p);
        }
        p = end;
    }
    target[n] = 0;
}

bool File_IsRegularOrNew(const char* path, bool may_create)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return may_create;
    return !ec && st.type() == std::filesystem::file_type::regular;
}

FILE* File_OpenRegular(const char* path, const char* mode)
{
    // Mended: the DOS program opened whatever the name found; on this host a
    // pipe, a device or a folder there hung or misled the game.
    const bool create = std::strchr(mode, 'w') || std::strchr(mode, 'a');
    return File_IsRegularOrNew(path, create) ? std::fopen(path, mode) : nullptr;
}

std::string File_LinkTarget(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    // The links resolved as far as they lead to something that exists; a
    // link to nothing stays as it is and is replaced.
    const fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

namespace {

// fsync of a file, and of a folder so that a rename in it reaches the disk.
bool sync_file(FILE* f)
{
#ifdef _WIN32
    return std::fflush(f) == 0;
#else
    return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
#endif
}

void sync_folder(const std::string& folder)
{
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);  // some file systems cannot sync a folder; the rename stands
    ::close(fd);
#else
    (void)folder;
#endif
}

}  // namespace

bool File_ReplaceContents(const std::string& path, const void* data, size_t size, const char* mode)
{
    const std::string target = File_LinkTarget(path);
    if (!File_IsRegularOrNew(target.c_str(), true)) return false;
    const std::string temp = target + ".tmp";
    FILE* f = File_OpenRegular(temp.c_str(), mode);
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(data, 1, size, f) == size;
        ok = sync_file(f) && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    std::error_code ec;
    // std::filesystem::rename replaces the old file on every system (C
    // rename refuses an existing target on Windows).
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::remove(temp.c_str());
        return false;
    }
    sync_folder(std::filesystem::path(target).parent_path().string());
    return true;
}

char* File_FindRegular(const char* relative)
{
    char* path = host_game_path(relative, false);
    if (path && !File_IsRegularOrNew(path, false)) {
        std::fprintf(stderr, "%s: not a regular file\n", path);
        host_free(path);
        return nullptr;
    }
    return path;
}

FILE* Platform_Fopen(const char* name, const char* mode)
{
    char dos[k_dos_path_buffer];
    Dos_TruncatePath(name, dos, k_dos_path_capacity);
    const bool create = std::strchr(mode, 'w') || std::strchr(mode, 'a');
    char* path = host_game_path(dos, create);
    if (!path) return nullptr;
    FILE* f = File_OpenRegular(path, mode);
    host_free(path);
    return f;
}

uint8_t* File_SetBufferCapacity(uint8_t* buffer, uint32_t capacity)
{
    // Looking for the same address first keeps one entry per buffer; with all eight slots taken, a
    // new buffer goes unrecorded.
    for (BufferCapacity& slot : caps)
        if (slot.buffer == buffer) {
            slot.capacity = capacity;
            return buffer;
        }
    for (BufferCapacity& slot : caps)
        if (!slot.buffer) {
            slot = {buffer, capacity};
            return buffer;
        }
    return buffer;
}

// Entries go by address alone, so a stale one would limit a later buffer allocated at the same
// place.
void File_ForgetBufferCapacities()
{
    for (BufferCapacity& slot : caps) slot = {nullptr, 0};
}

int32_t File_LoadWhole(const char* prefix, const char* name, uint8_t*& buffer, int32_t length)
{
    char joined[k_joined_name_size];
    std::snprintf(joined, sizeof joined, "%s%s", prefix, name);
    char dos[k_dos_path_buffer];
    Dos_TruncatePath(joined, dos, k_dos_path_capacity);
    char* path = host_game_path(dos, false);
    FILE* f = path ? File_OpenRegular(path, "rb") : nullptr;
    host_free(path);
    if (!f) FatalError(joined, " not found", 1);

    long size = length;
    if (length <= 0) {
        if (std::fseek(f, 0, SEEK_END) != 0 || (size = std::ftell(f)) < 0 || size > INT32_MAX ||
            std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            FatalError(joined, " not found", 1);
        }
    }

    if (length == -1 || !buffer) {
        buffer = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
        if (!buffer) {
            std::fclose(f);
            FatalError("Error allocating memory. While trying to load", joined, 6);
        }
    }

    const uint32_t capacity = registered_capacity(buffer);
    if (capacity != 0 && capacity < static_cast<unsigned long>(size)) {
        std::fclose(f);
        FatalError(joined, ": file larger than its load buffer (the original would overwrite memory)", 6);
    }

    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), f);
    (void)got;  // a short file leaves the rest of the buffer as it was
    std::fclose(f);
    return static_cast<int32_t>(size);
}

// Kept empty and uncalled: the DOS program loaded a file here that the port
// has no use for; the routine stays so the program's routines are all named.
void File_LoadStub(const char*, int32_t) {}
