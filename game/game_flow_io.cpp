// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the game's text and data files the way the C runtime of the DOS
// program did.
#include "game_flow_io.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "platform.h"

namespace {

// The game reads its numbers with a scan format taken from the image: one
// integer conversion, with optional white space around it (white space in a
// format skips any amount of it). Formats of any other shape are refused
// rather than handed to scanf.
struct IntFormat {
    bool skip_after = false;  // %d skips leading white space by itself
};

IntFormat int_format(const char* format)
{
    IntFormat f;
    const char* p = format;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    // "%ld" is the same conversion on the DOS program's 32-bit ints.
    if (p[0] != '%') FatalError(format, ": scan format not understood", 1);
    p += p[1] == 'l' ? 2 : 1;
    if (*p != 'd') FatalError(format, ": scan format not understood", 1);
    ++p;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
        f.skip_after = true;
        ++p;
    }
    if (*p) FatalError(format, ": scan format not understood", 1);
    return f;
}

void skip_space(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF && (c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
                                             c == '\v' || c == '\f')) {
    }
    if (c != EOF) std::ungetc(c, file);
}

// A format that is one conversion `conv` with optional white space around it.
bool one_conversion(const char* format, const char* conv)
{
    const char* p = format;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    const size_t n = std::strlen(conv);
    if (std::strncmp(p, conv, n) != 0) return false;
    p += n;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    return *p == 0;
}

}  // namespace

namespace gf {

void scan_word(FILE* file, const char* format, char* out, size_t capacity)
{
    if (!one_conversion(format, "%s")) FatalError(format, ": scan format not understood", 1);
    skip_space(file);
    size_t n = 0;
    int c;
    while ((c = std::fgetc(file)) != EOF && !std::isspace(c)) {
        if (n + 1 < capacity) out[n++] = static_cast<char>(c);
    }
    if (c != EOF) std::ungetc(c, file);
    if (capacity > 0) out[n] = 0;
}

// One "%d" conversion: white space, an optional sign, decimal digits. The
// character that ends the number stays in the stream. When no number can be
// read, `value` keeps what it held and false comes back.
bool scan_int(FILE* file, const char* format, int32_t& value)
{
    const IntFormat f = int_format(format);
    skip_space(file);
    int c = std::fgetc(file);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c == EOF || c < '0' || c > '9') {
        if (c != EOF) std::ungetc(c, file);
        return false;
    }
    uint32_t v = 0;
    while (c != EOF && c >= '0' && c <= '9') {
        v = v * 10 + static_cast<uint32_t>(c - '0');
        c = std::fgetc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    value = static_cast<int32_t>(negative ? 0u - v : v);
    if (f.skip_after) skip_space(file);
    return true;
}

// fgets into an image slot: `limit` bytes at most, terminator included. With
// `strip` the last character (the line end) is removed after a good read.
void read_line(FILE* file, char* slot, int limit, bool strip)
{
    if (!std::fgets(slot, limit, file)) return;
    if (strip) {
        const size_t n = std::strlen(slot);
        if (n > 0) slot[n - 1] = 0;
    }
}

// A text slot of the image that may be written with `limit` bytes.
char* image_slot(uint32_t offset, int limit)
{
    return reinterpret_cast<char*>(dseg_at(offset, static_cast<uint32_t>(limit)));
}

FILE* open_or_fail(const char* name, const char* mode, const char* first, const char* second)
{
    FILE* file = Platform_Fopen(name, mode);
    if (!file) FatalError(first, second, 1);
    return file;
}

void set_bytes_zero(uint8_t* p, size_t n) { std::memset(p, 0, n); }

void copy_padded(const uint8_t* field, int length, char* out)
{
    std::memcpy(out, field, static_cast<size_t>(length));
    out[length - 1] = 0;
    Str_TrimRight(out, length - 2);
}

void replace_ext(char* text, size_t capacity, const char* ext)
{
    const size_t len = std::strlen(text);
    const size_t at = len >= 4 ? len - 4 : 0;
    const size_t n = std::min(std::strlen(ext), capacity - 1 - at);
    std::memcpy(text + at, ext, n);
    text[at + n] = 0;
}

void strip_map_variant(char* name)
{
    for (int d = 0; d < 2; ++d) {
        const size_t len = std::strlen(name);
        if (len == 0 || name[len - 1] < '0' || name[len - 1] > '9') break;
        df::map_variant = name[len - 1] - '0';
        name[len - 1] = 0;
    }
}

uint32_t WordReader::next()
{
    if (!data_ || pos_ + 2 > size_) {
        pos_ += 2;
        return 0xFFFF;
    }
    const uint8_t a = data_[pos_], b = data_[pos_ + 1];
    pos_ += 2;
    return be_ ? (uint32_t(a) << 8 | b) : (uint32_t(b) << 8 | a);
}

bool flow_tracing()
{
    static const bool on = [] {
        const char* v = std::getenv("RZ_TRACE");
        return v && std::strtol(v, nullptr, 10) >= 1;
    }();
    return on;
}

}  // namespace gf
