// SPDX-License-Identifier: GPL-2.0-or-later
#include "lzw_pack.h"

#include <random>
#include <stdexcept>
#include <unordered_map>

namespace {

// Packs bytes into a variable-width LZW stream, unpacks such streams with a plain reference
// decoder, and generates data to feed them. lzw_pack extends the longest known string byte by
// byte; on a miss it writes the string's code and leaves string plus next byte as a pending entry.
// Packer numbers that entry only when the next code is written, because lzw_unpack_reference makes
// it at that same moment. Both sides must change width and last index by the same rules, or the
// codes after the first difference mean other strings.
constexpr uint32_t k_none = 0xFFFFFFFFu;
constexpr uint32_t k_pending = 0xFFFFFFFEu;  // the entry the unpacker makes while reading the next code

void put_u32le(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The packer keeps the unpacker's view of the dictionary: `last` and `width`
// evolve exactly as they will while the stream is read back.
class Packer {
public:
    explicit Packer(uint32_t size) : bits_(size) {}

    // Index the unpacker will give the entry it makes at its next code, or k_none.
    uint32_t next_index() const
    {
        if (last_ >= 4095) return k_none;
        uint32_t fresh = last_ + 1;
        // The all-ones value of the current width is the escape, so no entry may get it: at width
        // 9 with last_ 510 the next entry is 512, not 511. At width 12 the skipped index is 4095,
        // and no entry is made.
        if (fresh == (1u << width_) - 1) {
            if (fresh == 4095) return k_none;
            fresh = last_ + 2;
        }
        return fresh;
    }

    // Writes a dictionary code (or k_pending) with any escapes it needs and
    // makes the entry the unpacker makes at that point. Returns the code written.
    uint32_t write(uint32_t code)
    {
        uint32_t value;
        for (;;) {
            // Resolved again on each pass, since widening can move a pending index: with last_
            // 1022 it is 1023 at width 9 but 1024 at width 10, where 1023 is the escape.
            value = code == k_pending ? next_index() : code;
            const uint32_t ones = (1u << width_) - 1;
            if (value < ones) break;
            bits_.code(ones, width_);
            // Counts the reserved index as used before the wider codes free it. Otherwise last_
            // 510 would give 511 at width 10, where the unpacker gives 512.
            if (last_ == ones - 1) last_ = ones;
            ++width_;
        }
        bits_.code(value, width_);
        // Done after the escapes, with the width the unpacker has once it has read this code. The
        // first code of a stream finds nothing pending and makes no entry.
        if (pending_) {
            const uint32_t idx = next_index();
            if (idx != k_none)
                dict_[key(pend_prefix_, pend_byte_)] = idx;
            // the unpacker's bookkeeping when no entry is made at 4,095
            last_ = idx != k_none ? idx : 4095;
        }
        return value;
    }

    // Holds the pair back until the next write() numbers it. The prefix must be a real code as
    // write() returns it, not k_pending.
    void set_pending(uint32_t prefix, uint8_t byte)
    {
        pending_ = true;
        pend_prefix_ = prefix;
        pend_byte_ = byte;
    }

    // Looks up string s followed by b. A pair still waiting for its index matches as k_pending:
    // for the bytes 97 97 97, the first is written, the pair (97, 97) waits, and the other two
    // match it, giving codes 97 and 256. k_pending itself cannot be extended, as it has no index
    // to look up yet.
    uint32_t extend(uint32_t s, uint8_t b) const
    {
        if (s != k_pending) {
            auto it = dict_.find(key(s, b));
            if (it != dict_.end()) return it->second;
            if (pending_ && s == pend_prefix_ && b == pend_byte_ && next_index() != k_none)
                return k_pending;
        }
        return k_none;
    }

    std::vector<uint8_t> bytes() const { return bits_.bytes(); }

private:
    static uint32_t key(uint32_t code, uint8_t b) { return code << 8 | b; }

    LzwBits bits_;
    uint32_t width_ = 9;
    // Last index given out or skipped. Codes 0 to 255 are the single bytes, so the first entry is
    // 256.
    uint32_t last_ = 255;
    std::unordered_map<uint32_t, uint32_t> dict_;
    bool pending_ = false;
    uint32_t pend_prefix_ = 0;
    uint8_t pend_byte_ = 0;
};

}  // namespace

LzwBits::LzwBits(uint32_t unpacked_size) { put_u32le(out_, unpacked_size); }

// Bits of value above width are dropped. At most 7 bits wait in acc_ between calls, so even width
// 32 needs only 39 of its 64 bits. Code 97 in 9 bits gives the byte 0x30 and leaves a single 1 bit
// waiting.
LzwBits& LzwBits::code(uint32_t value, unsigned width)
{
    if (width == 0 || width > 32) throw std::invalid_argument("code width");
    acc_ = (acc_ << width) | (value & ((uint64_t{1} << width) - 1));
    nacc_ += width;
    while (nacc_ >= 8) {
        nacc_ -= 8;
        out_.push_back(static_cast<uint8_t>(acc_ >> nacc_));
    }
    acc_ &= (uint64_t{1} << nacc_) - 1;
    return *this;
}

// Pads a copy, so more codes can still be added afterwards; a single waiting 1 bit comes out as
// 0x80.
std::vector<uint8_t> LzwBits::bytes() const
{
    std::vector<uint8_t> out = out_;
    if (nacc_) out.push_back(static_cast<uint8_t>(acc_ << (8 - nacc_)));
    return out;
}

std::vector<uint8_t> lzw_pack(const std::vector<uint8_t>& data, bool end_code)
{
    Packer p(static_cast<uint32_t>(data.size()));
    if (data.empty()) return p.bytes();
    uint32_t s = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const uint8_t b = data[i];
        const uint32_t longer = p.extend(s, b);
        if (longer != k_none) {
            s = longer;
            continue;
        }
        const uint32_t written = p.write(s);
        p.set_pending(written, b);
        s = b;
    }
    p.write(s);
    // The unpacker puts a string out only after reading the code that follows it, so the last
    // string needs one more code, whose value does not reach the output.
    if (end_code) p.write(0);
    return p.bytes();
}

std::vector<uint8_t> lzw_unpack_reference(const uint8_t* packed, size_t packed_size)
{
    if (packed_size < 4) return {};
    const uint32_t size = static_cast<uint32_t>(packed[0]) | static_cast<uint32_t>(packed[1]) << 8 |
                          static_cast<uint32_t>(packed[2]) << 16 | static_cast<uint32_t>(packed[3]) << 24;
    std::vector<uint16_t> prefix(4096, 0);
    std::vector<uint8_t> suffix(4096, 0);
    for (int i = 0; i < 256; ++i) suffix[i] = static_cast<uint8_t>(i);
    size_t pos = 4;
    uint64_t bitbuf = 0;
    unsigned count = 0;
    unsigned w = 9;
    uint32_t last = 255;

    auto read_code = [&]() -> uint32_t {
        for (;;) {
            while (count < w) {
                bitbuf = (bitbuf << 8) + (pos < packed_size ? packed[pos] : 0);
                ++pos;
                count += 8;
            }
            count -= w;
            const uint64_t ones = (uint64_t{1} << w) - 1;
            const uint32_t code = static_cast<uint32_t>((bitbuf >> count) & ones);
            bitbuf &= (uint64_t{1} << count) - 1;
            if (code != ones) return code;
            const unsigned old = w;
            if (w < 32) ++w;  // the widths stop at 32
            if (last == (uint64_t{1} << old) - 2) last = static_cast<uint32_t>((uint64_t{1} << old) - 1);
            // Past width 24 an escape yields code 0 instead of another read, so a long run of 1
            // bits cannot hold the loop.
            if (w > 24) return 0;
        }
    };
    auto first_byte = [&](uint32_t code) {
        uint32_t x = code;
        int links = 0;
        // Damaged streams can hold codes above 4095 or links that run in a circle; the modulo and
        // the link limit keep the walk inside the table and finite.
        while (x >= 256 && links < 4096) {
            x = prefix[x % 4096];
            ++links;
        }
        return suffix[x % 4096];
    };

    std::vector<uint8_t> out(size);
    std::vector<uint8_t> backwards;
    backwards.reserve(4096);
    uint32_t prev = read_code();
    uint64_t produced = 0;
    while (produced < size) {
        const uint32_t code = read_code();
        // A code above last names the entry about to be made, whose string is prev's plus prev's
        // own first byte. After 97, code 256 takes its first byte from 97, and entry 256 becomes
        // (97, 97). This must be decided before last moves on.
        const uint8_t c = first_byte(code > last ? prev : code);
        if (last < 4095) {
            uint32_t fresh = last + 1;
            bool add = true;
            if (fresh == (uint64_t{1} << w) - 1) {
                if (fresh == 4095) {
                    add = false;
                    last = 4095;
                } else {
                    fresh = last + 2;
                }
            }
            if (add) {
                prefix[fresh] = static_cast<uint16_t>(prev);
                suffix[fresh] = c;
                last = fresh;
            }
        }
        backwards.assign(1, suffix[prev % 4096]);
        uint32_t link = prev;
        while (link >= 256 && backwards.size() < 4096) {
            link = prefix[link % 4096];
            backwards.push_back(suffix[link % 4096]);
        }
        // The links run from last byte to first, so the string is put out in reverse. Bytes beyond
        // size are counted but dropped.
        for (auto it = backwards.rbegin(); it != backwards.rend(); ++it, ++produced)
            if (produced < size) out[produced] = *it;
        prev = code;
    }
    return out;
}

// Repeatable for a seed only within one standard library, as the results of
// uniform_int_distribution are not fixed by the standard.
std::vector<uint8_t> picture_like(int rows, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(static_cast<size_t>(rows) * 320);
    // sky gradient in bands
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x) px[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>(y * 16 / (rows ? rows : 1));
    // filled rectangles and discs
    std::uniform_int_distribution<int> cx(0, 319), cy(0, rows > 0 ? rows - 1 : 0), col(16, 63), rad(4, 40);
    for (int n = 0; n < 24; ++n) {
        const int x0 = cx(rng), y0 = cy(rng), r = rad(rng);
        const auto c = static_cast<uint8_t>(col(rng));
        const bool disc = n % 2;
        for (int y = y0 - r; y <= y0 + r; ++y)
            for (int x = x0 - r; x <= x0 + r; ++x)
                if (y >= 0 && y < rows && x >= 0 && x < 320 &&
                    (!disc || (x - x0) * (x - x0) + (y - y0) * (y - y0) <= r * r))
                    px[static_cast<size_t>(y) * 320 + x] = c;
    }
    // a dithered patch and some noise, as in shaded artwork
    for (int y = rows / 2; y < rows; ++y)
        for (int x = 0; x < 120; ++x)
            if ((x + y) % 2) px[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>(40 + (x / 30));
    std::uniform_int_distribution<size_t> any(0, px.empty() ? 0 : px.size() - 1);
    for (size_t n = 0; n < px.size() / 50; ++n) px[any(rng)] = static_cast<uint8_t>(rng() & 63);
    return px;
}

std::vector<uint8_t> map_like(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    // 64-row columns of 16-bit tile numbers: sky, a ground line, earth below,
    // with buildings repeating every few columns.
    uint16_t column[64];
    size_t at = 0;
    int col = 0;
    while (at < size) {
        const int ground = 40 + static_cast<int>((col / 7) % 9);
        const bool building = (col % 13) < 3;
        for (int r = 0; r < 64; ++r) {
            uint16_t t = r < ground ? 0 : (r == ground ? 17 : 33);
            if (building && r >= ground - 5 && r < ground) t = static_cast<uint16_t>(100 + (col % 13) * 8 + (ground - r));
            // About one tile in 256 becomes a random number, which breaks up the repeats.
            if ((rng() & 255) == 0) t = static_cast<uint16_t>(rng() & 511);
            column[r] = t;
        }
        for (int r = 0; r < 64 && at < size; ++r) {
            out[at++] = static_cast<uint8_t>(column[r]);
            // An odd size ends after the low byte of a word.
            if (at < size) out[at++] = static_cast<uint8_t>(column[r] >> 8);
        }
        ++col;
    }
    return out;
}

std::vector<uint8_t> random_bytes(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}
