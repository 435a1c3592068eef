// Game file access.
#include "files.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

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

FILE* Platform_Fopen(const char* name, const char* mode)
{
    char dos[k_dos_path_buffer];
    Dos_TruncatePath(name, dos, k_dos_path_capacity);
    // Only modes that may create a file ask the host for a creatable path; "r+" does not.
    const bool create = std::strchr(mode, 'w') || std::strchr(mode, 'a');
    char* path = host_game_path(dos, create);
    if (!path) return nullptr;
    FILE* f = std::fopen(path, mode);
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

// A positive length is read as given, zero or less measures the file, and -1 also forces a new
// allocation even when buffer is set. The result is the size asked for, not the bytes read.
int32_t File_LoadWhole(const char* prefix, const char* name, uint8_t*& buffer, int32_t length)
{
    char joined[k_joined_name_size];
    std::snprintf(joined, sizeof joined, "%s%s", prefix, name);
    char dos[k_dos_path_buffer];
    Dos_TruncatePath(joined, dos, k_dos_path_capacity);
    char* path = host_game_path(dos, false);
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    host_free(path);
    if (!f) FatalError(joined, " not found", 1);

    long size = length;
    if (length <= 0) {
        // A folder opens on this host but has no size: treat it as not found.
        if (std::fseek(f, 0, SEEK_END) != 0 || (size = std::ftell(f)) < 0 || size > INT32_MAX ||
            std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            FatalError(joined, " not found", 1);
        }
    }

    if (length == -1 || !buffer) {
        // An empty file still gets one byte, since malloc(0) may return null and look like a
        // failure.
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

void File_LoadStub(const char*, int32_t) {}
