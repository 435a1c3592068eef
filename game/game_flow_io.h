// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the game's text and data files the way the C runtime of the DOS
// program did: the scan formats come from the image, numbers land in image
// fields, lines in image text slots. Shared by the game flow's files.
#pragma once

#include <cstdint>
#include <cstdio>

namespace gf {

// One "%d" conversion of `format` (white space, an optional sign, decimal
// digits). When no number can be read, `value` keeps what it held and false
// comes back. Formats of any other shape stop the program.
bool scan_int(FILE* file, const char* format, int32_t& value);

// One "%s" conversion of `format`: a word up to the next white space, cut
// to `capacity` - 1 characters (the rest of the word is skipped). An empty
// word at the end of the file leaves `out` empty. Formats of any other shape
// stop the program.
void scan_word(FILE* file, const char* format, char* out, size_t capacity);

// A number into an image field; a failed read leaves the field as it was.
template <class Field>
void scan_into(FILE* file, const char* format, Field&& field)
{
    int32_t v = static_cast<int32_t>(field);
    if (scan_int(file, format, v)) field = v;
}

// Pairs of numbers: for each index, one into the first table, one into the second.
template <class A, class B>
void scan_pairs(FILE* file, const char* format, A first, B second, int count)
{
    for (int i = 0; i < count; ++i) {
        scan_into(file, format, first[i]);
        scan_into(file, format, second[i]);
    }
}

// fgets into an image slot: `limit` bytes at most, terminator included. With
// `strip` the last character (the line end) is removed after a good read.
void read_line(FILE* file, char* slot, int limit, bool strip);

// A text slot of the image that may be written with `limit` bytes.
char* image_slot(uint32_t offset, int limit);

// How many rows of `stride` bytes fit from `start` up to the next field at `end`.
constexpr int rows_between(uint32_t start, uint32_t end, uint32_t stride) { return int((end - start) / stride); }

FILE* open_or_fail(const char* name, const char* mode, const char* first, const char* second);

void set_bytes_zero(uint8_t* p, size_t n);

// True when RZ_TRACE asks for trace lines (a period of 1 or more). The game
// flow then prints a line for each debriefing and for the score table, beside
// the mission loop's frame lines.
bool flow_tracing();

// Names in the mission records.
// A blank-padded field of `length` bytes into `out` (at least `length`
// bytes): the last byte becomes the end, trailing blanks are removed.
void copy_padded(const uint8_t* field, int length, char* out);
// Replaces the last four characters of `text` (all of it when shorter) with
// `ext`, as far as `capacity` allows.
void replace_ext(char* text, size_t capacity, const char* ext);
// Up to two trailing digits of a map name are taken off; the last one taken
// (the first of two) is the map variant.
void strip_map_variant(char* name);

// Numbers of a file loaded into g_MapBuf, read as 16-bit words. Reads never
// leave the data; past its end a read gives 0xFFFF, the lists' end mark.
class WordReader {
public:
    WordReader(const uint8_t* data, uint32_t size, bool big_endian) : data_(data), size_(size), be_(big_endian) {}
    uint32_t next();
    void skip() { pos_ += 2; }

private:
    const uint8_t* data_;
    uint32_t size_;
    bool be_;
    uint32_t pos_ = 0;
};

}  // namespace gf
