// SPDX-License-Identifier: GPL-2.0-or-later
// LZW unpacker for the game's packed files.
//
// The DOS unpacker walked the prefix links of every code to rebuild its
// string. Here each dictionary entry also remembers where its string was
// first written to the output, so a code costs one copy of its string length.
// That shortcut only holds while the stream is well formed (every code names
// a literal, an entry already made, or the entry this very step makes); at
// the first code that is not, the unpacker falls back to walking the links
// for the rest of the stream, which gives exactly the bytes the DOS unpacker
// produced from the same damaged data.
#include "lzw.h"

#include <cstring>

namespace {

constexpr uint32_t k_entries = 4096;      // prefix and suffix tables; wider codes index them modulo this
constexpr uint32_t k_index_mask = k_entries - 1;
constexpr uint32_t k_first_width = 9;
constexpr uint32_t k_widest_valid = 24;   // an escape beyond this width yields code 0
constexpr uint32_t k_width_limit = 32;    // widths stop growing here (only hostile data gets this far)

struct Reader {
    const uint8_t* src;
    uint32_t len;
    uint32_t pos;
    uint64_t bits;   // bits read but not used; fewer than width + 8 of them
    uint32_t nbits;
    uint32_t width;
    uint32_t last;   // highest code assigned so far
};

// The DOS tables.
uint16_t s_prefix[k_entries];
uint8_t s_suffix[k_entries];
uint8_t s_scratch[k_entries];  // one string, built backwards

// Where each entry's string first appeared in the output (valid while the stream is well formed).
uint32_t s_at[k_entries];
uint16_t s_len[k_entries];     // 0: not assigned
uint8_t s_first[k_entries];

uint32_t read_code(Reader& r)
{
    for (;;) {
        while (r.nbits < r.width) {
            const uint8_t b = r.pos < r.len ? r.src[r.pos++] : 0;
            r.bits = (r.bits << 8) | b;
            r.nbits += 8;
        }
        r.nbits -= r.width;
        const uint64_t all_ones = (uint64_t{1} << r.width) - 1;
        const auto code = static_cast<uint32_t>((r.bits >> r.nbits) & all_ones);
        r.bits &= (uint64_t{1} << r.nbits) - 1;
        if (code != all_ones) return code;

        // Width escape. The code that would have been all ones at the old
        // width is never handed out as a string.
        if (r.last == all_ones - 1) r.last = static_cast<uint32_t>(all_ones);
        if (r.width < k_width_limit) ++r.width;
        if (r.width > k_widest_valid) return 0;
    }
}

// Makes the next dictionary entry; returns its code, or k_entries when none
// was made (table full, or the slot just below a width boundary at 4,095).
uint32_t add_entry(Reader& r, uint32_t prev, uint8_t c)
{
    if (r.last >= k_index_mask) return k_entries;
    uint32_t fresh = r.last + 1;
    if (fresh == (uint64_t{1} << r.width) - 1) {
        if (fresh == k_index_mask) {
            r.last = k_index_mask;
            return k_entries;
        }
        fresh = r.last + 2;
    }
    s_prefix[fresh] = static_cast<uint16_t>(prev);
    s_suffix[fresh] = c;
    r.last = fresh;
    return fresh;
}

// First byte of string(code) by the prefix links (bounded: damaged data can make loops).
uint8_t first_byte_by_links(uint32_t code)
{
    uint32_t x = code;
    for (uint32_t links = 0; x >= 256 && links < k_entries; ++links) x = s_prefix[x & k_index_mask];
    return s_suffix[x & k_index_mask];
}

// Writes string(code) by the prefix links; bytes at or past size are dropped but counted.
void put_string_by_links(uint32_t code, uint8_t* out, uint64_t& count, uint32_t size)
{
    uint32_t n = 0;
    uint32_t v = code;
    s_scratch[n++] = s_suffix[v & k_index_mask];
    while (v >= 256 && n < k_entries) {
        v = s_prefix[v & k_index_mask];
        s_scratch[n++] = s_suffix[v & k_index_mask];
    }
    const uint64_t room = count < size ? size - count : 0;
    const uint32_t keep = room < n ? static_cast<uint32_t>(room) : n;
    for (uint32_t i = 0; i < keep; ++i) out[count + i] = s_scratch[n - 1 - i];
    count += n;
}

// Writes string(code) of a well-formed entry by copying its first appearance.
void put_string_by_copy(uint32_t code, uint8_t* out, uint64_t& count, uint32_t size)
{
    if (code < 256) {
        if (count < size) out[count] = static_cast<uint8_t>(code);
        ++count;
        return;
    }
    const uint32_t n = s_len[code];
    const uint64_t room = count < size ? size - count : 0;
    const uint32_t keep = room < n ? static_cast<uint32_t>(room) : n;
    uint8_t* dst = out + count;
    const uint8_t* src = out + s_at[code];
    if (static_cast<uint64_t>(dst - src) >= keep) {
        std::memcpy(dst, src, keep);
    } else {
        // The entry made in the step before (a string followed by its own first
        // byte) overlaps its source: copy forward byte by byte.
        for (uint32_t i = 0; i < keep; ++i) dst[i] = src[i];
    }
    count += n;
}

}  // namespace

uint32_t LZW_PackedSize(const uint8_t* packed)
{
    return static_cast<uint32_t>(packed[0]) | static_cast<uint32_t>(packed[1]) << 8 |
           static_cast<uint32_t>(packed[2]) << 16 | static_cast<uint32_t>(packed[3]) << 24;
}

uint32_t LZW_Unpack(const uint8_t* packed, uint32_t packed_size, uint8_t* out)
{
    if (packed_size < 4) return 0;
    const uint32_t size = LZW_PackedSize(packed);

    Reader r{packed, packed_size, 4, 0, 0, k_first_width, 255};
    std::memset(s_prefix, 0, sizeof s_prefix);
    std::memset(s_suffix, 0, sizeof s_suffix);
    for (uint32_t i = 0; i < 256; ++i) s_suffix[i] = static_cast<uint8_t>(i);
    std::memset(s_len, 0, sizeof s_len);

    uint32_t prev = read_code(r);
    if (size == 0) return 0;

    uint64_t count = 0;
    bool well_formed = prev < 256;
    while (count < size) {
        const uint32_t code = read_code(r);
        if (well_formed) {
            const uint32_t prev_len = prev < 256 ? 1 : s_len[prev];
            const uint8_t prev_first = prev < 256 ? static_cast<uint8_t>(prev) : s_first[prev];
            uint8_t c;
            if (code < 256)
                c = static_cast<uint8_t>(code);
            else if (code <= r.last && s_len[code] != 0)
                c = s_first[code];
            else if (code > r.last)
                c = prev_first;  // the entry this step makes, if the stream is sound
            else
                well_formed = false;  // a code below the last one that was never assigned

            if (well_formed) {
                const uint32_t fresh = add_entry(r, prev, c);
                if (fresh < k_entries) {
                    s_at[fresh] = static_cast<uint32_t>(count);
                    s_len[fresh] = static_cast<uint16_t>(prev_len + 1);
                    s_first[fresh] = prev_first;
                }
                put_string_by_copy(prev, out, count, size);
                if (code >= 256 && s_len[code & k_index_mask] == 0) well_formed = false;
                if (code >= k_entries) well_formed = false;
                prev = code;
                continue;
            }
        }
        const uint8_t c = first_byte_by_links(code > r.last ? prev : code);
        add_entry(r, prev, c);
        put_string_by_links(prev, out, count, size);
        prev = code;
    }
    return size;
}
