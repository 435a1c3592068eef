// SPDX-License-Identifier: GPL-2.0-or-later
#include "png_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// Deflate writes its fields least significant bit first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // Pending bits sit in the low end of acc_. At most 7 remain after a call, so the longest
    // field, 13 extra distance bits, still fits in 32. The value must have nothing set above
    // count, or it would spill into the next field.
    void bits(uint32_t value, int count)
    {
        acc_ |= value << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(uint32_t code, int length)
    {
        uint32_t rev = 0;
        // Mirrors the code so that bits() sends its top bit first: 0x31 in 8 bits, 00110001,
        // becomes 10001100.
        for (int i = 0; i < length; ++i) rev |= ((code >> i) & 1u) << (length - 1 - i);
        bits(rev, length);
    }
    // Pads the last byte with zero bits. It must run before anything is appended to the output
    // directly, as the checksum is.
    void flush()
    {
        if (fill_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        fill_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t acc_ = 0;
    int fill_ = 0;
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
void put_symbol(BitWriter& w, int sym)
{
    if (sym < 144)
        w.code(0x30 + sym, 8);
    else if (sym < 256)
        w.code(0x190 + (sym - 144), 9);
    else if (sym < 280)
        w.code(sym - 256, 7);
    else
        w.code(0xC0 + (sym - 280), 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768, since the downward searches stop only
// at a base that fits. Length 20 picks base 19, symbol 269, with 1 in two extra bits; distance 100
// picks base 97, code 13, with 3 in five extra bits.
void put_match(BitWriter& w, int length, int distance)
{
    int li = 28;
    while (deflate_len_base[li] > length) --li;
    put_symbol(w, 257 + li);
    w.bits(static_cast<uint32_t>(length - deflate_len_base[li]), deflate_len_extra[li]);
    int di = 29;
    while (deflate_dist_base[di] > distance) --di;
    w.code(static_cast<uint32_t>(di), 5);
    w.bits(static_cast<uint32_t>(distance - deflate_dist_base[di]), deflate_dist_extra[di]);
}

// The value is inverted on entry and on return, so passing an earlier result as crc continues the
// sum over further bytes.
uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put_be32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and data only.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out = {0x78, 0x01};
    BitWriter w(out);
    w.bits(1, 1);  // final block
    w.bits(1, 2);  // fixed Huffman codes

    constexpr int k_hash_bits = 15;
    constexpr int k_window = 32768;
    constexpr int k_max_match = 258;
    // The latest position seen for each hash, -1 for none. An older position is overwritten, so
    // only one candidate is tried.
    std::vector<int> head(1u << k_hash_bits, -1);
    auto hash = [&](size_t i) {
        // Reads three bytes, so i + 3 must not pass the end. Different triples can share a hash,
        // which is why the match is compared byte by byte.
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & ((1 << k_hash_bits) - 1);
    };
    const size_t n = data.size();
    size_t i = 0;
    while (i < n) {
        int best = 0;
        size_t best_from = 0;
        if (i + 3 <= n) {
            const int h = hash(i);
            const int cand = head[h];
            head[h] = static_cast<int>(i);
            if (cand >= 0 && i - static_cast<size_t>(cand) <= k_window) {
                // The match may run past i into the bytes it is producing: ten equal bytes become
                // one literal and a match of length 9 at distance 1.
                const size_t limit = std::min<size_t>(k_max_match, n - i);
                size_t len = 0;
                while (len < limit && data[static_cast<size_t>(cand) + len] == data[i + len]) ++len;
                if (len >= 3) {
                    best = static_cast<int>(len);
                    best_from = static_cast<size_t>(cand);
                }
            }
        }
        if (best >= 3) {
            put_match(w, best, static_cast<int>(i - best_from));
            // Positions inside the match are entered too, so later data can refer back to them.
            for (size_t k = i + 1; k < i + static_cast<size_t>(best) && k + 3 <= n; ++k) head[hash(k)] = static_cast<int>(k);
            i += static_cast<size_t>(best);
        } else {
            put_symbol(w, data[i]);
            ++i;
        }
    }
    // The end-of-block symbol, needed even when the input is empty.
    put_symbol(w, 256);
    w.flush();

    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65536, so
    // they pack into one word.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(out, (b << 16) | a);
    return out;
}

namespace {

// One PNG of 8-bit samples: colour type 2 (RGB) or 6 (RGBA).
std::vector<uint8_t> png_encode(const uint32_t* pixels, int width, int height, int pitch_bytes, bool alpha)
{
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * channels + 1));
    for (int y = 0; y < height; ++y) {
        // Steps by the pitch in bytes, so padding at the end of a row is skipped.
        const uint8_t* row = reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch_bytes;
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            uint32_t px;
            std::memcpy(&px, row + x * 4, 4);
            // Shifting the whole pixel value gives red, green, blue order whatever the machine's
            // byte order.
            raw.push_back(static_cast<uint8_t>(px >> 16));
            raw.push_back(static_cast<uint8_t>(px >> 8));
            raw.push_back(static_cast<uint8_t>(px));
            if (alpha) raw.push_back(static_cast<uint8_t>(px >> 24));
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, static_cast<uint32_t>(width));
    put_be32(ihdr, static_cast<uint32_t>(height));
    // 8 bits a sample, deflate, no filter set, no interlace
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
    put_chunk(png, "IHDR", ihdr);
    put_chunk(png, "IDAT", zlib_compress(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace

std::vector<uint8_t> png_encode_xrgb(const uint32_t* pixels, int width, int height, int pitch_bytes)
{
    return png_encode(pixels, width, height, pitch_bytes, false);
}

std::vector<uint8_t> png_encode_argb(const uint32_t* pixels, int width, int height, int pitch_bytes)
{
    return png_encode(pixels, width, height, pitch_bytes, true);
}
