// SPDX-License-Identifier: GPL-2.0-or-later
#include "png_reader.h"

#include <cstddef>
#include <cstdio>

#include "png_writer.h"

namespace {

// Decodes a PNG held in memory into packed pixels and loads numbered snapshots from a folder.
// png_read_rgb walks the chunks, takes size and channel count from the header chunk, joins the
// compressed data and passes it to inflate, which pulls bits through BitReader and symbols through
// fixed_symbol. A failure is passed up as false or -1 and ends as an image without pixels, so
// callers test `pixels` for being empty.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Reads bits from the lowest of each byte upwards. It keeps a reference, so the vector must
// outlive the reader.
class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& d) : data_(d) {}
    bool ok() const { return ok_; }
    uint32_t bits(int n)
    {
        uint32_t v = 0;
        // The first bit read becomes bit 0: reading 1, 1, 0 gives 3.
        for (int i = 0; i < n; ++i) v |= uint32_t(bit()) << i;
        return v;
    }
    uint32_t bit()
    {
        // Past the end the reader returns zeros and ok_ stays false from then on, so callers can
        // read several bits and check once afterwards.
        if (pos_ / 8 >= data_.size()) {
            ok_ = false;
            return 0;
        }
        const uint32_t b = (data_[pos_ / 8] >> (pos_ % 8)) & 1u;
        ++pos_;
        return b;
    }
    // Rounds up to a byte border: 19 becomes 24, and 24 stays 24.
    void align() { pos_ = (pos_ + 7) / 8 * 8; }
    size_t byte_pos() const { return pos_ / 8; }
    void skip_bytes(size_t n) { pos_ += 8 * n; }

private:
    const std::vector<uint8_t>& data_;
    size_t pos_ = 16;   // after the zlib header
    bool ok_ = true;
};

// The fixed literal/length code: codes are read most significant bit first.
int fixed_symbol(BitReader& r)
{
    uint32_t code = 0;
    for (int len = 1; len <= 9 && r.ok(); ++len) {
        code = code << 1 | r.bit();
        // No short code is the start of a longer one, so the first length that matches is the
        // answer. The eight bits 0x91 give 0x61, the letter 'a'.
        if (len == 7 && code <= 0x17) return int(code) + 256;
        if (len == 8 && code >= 0x30 && code <= 0xBF) return int(code - 0x30);
        if (len == 8 && code >= 0xC0 && code <= 0xC7) return int(code - 0xC0) + 280;
        if (len == 9 && code >= 0x190) return int(code - 0x190) + 144;
    }
    return -1;
}

// Appends to `out`; on failure the bytes decoded so far stay there.
bool inflate(const std::vector<uint8_t>& z, std::vector<uint8_t>& out)
{
    BitReader r(z);
    for (;;) {
        const uint32_t last = r.bit();
        const uint32_t type = r.bits(2);
        if (type == 0) {
            r.align();
            const size_t at = r.byte_pos();
            // Four bytes precede the stored data: the length and its complement, which is passed
            // over without being compared.
            if (at + 4 > z.size()) return false;
            const size_t len = z[at] | size_t(z[at + 1]) << 8;
            if (at + 4 + len > z.size()) return false;
            out.insert(out.end(), z.begin() + long(at + 4), z.begin() + long(at + 4 + len));
            r.skip_bytes(4 + len);
        } else if (type == 1) {
            for (;;) {
                const int sym = fixed_symbol(r);
                if (sym < 0 || !r.ok()) return false;
                if (sym < 256) {
                    out.push_back(uint8_t(sym));
                    continue;
                }
                if (sym == 256) break;
                const int li = sym - 257;
                // Symbols 286 and 287 can be coded but stand for no length, and would index past
                // the 29 lengths.
                if (li >= 29) return false;
                const int length = deflate_len_base[li] + int(r.bits(deflate_len_extra[li]));
                uint32_t di = 0;
                // Distance codes come most significant bit first, unlike the extra bits, which
                // bits() reads lowest first.
                for (int k = 0; k < 5; ++k) di = di << 1 | r.bit();
                if (di >= 30) return false;
                const size_t distance = size_t(deflate_dist_base[di]) + r.bits(deflate_dist_extra[di]);
                if (distance > out.size()) return false;
                // The copy goes byte by byte because source and target may overlap: distance 1
                // with length 5 repeats the last byte five times.
                for (int k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
            }
        } else {
            return false;   // dynamic codes: never written by rzport
        }
        // Catches a stream that ran out of bits during the last block.
        if (last) return r.ok();
    }
}

}  // namespace

RgbImage png_read_rgb(const std::vector<uint8_t>& png)
{
    RgbImage img;
    if (png.size() < 8) return img;
    std::vector<uint8_t> z;
    int width = 0, height = 0;
    size_t channels = 3;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = be32(&png[at]);
        if (at + 12 + len > png.size()) return img;
        const uint8_t* type = &png[at + 4];
        const uint8_t* data = &png[at + 8];
        if (type[0] == 'I' && type[1] == 'H' && type[2] == 'D' && type[3] == 'R' && len >= 13) {
            width = int(be32(data));
            height = int(be32(data + 4));
            // Only 8 bits per component are taken, as colour type 2 (RGB) or 6 (RGBA).
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6)) return img;
            channels = data[9] == 6 ? 4 : 3;
        } else if (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T') {
            // The data chunks form one stream that may be split at any byte, so they are joined
            // before inflating.
            z.insert(z.end(), data, data + len);
        }
        // Length, type and checksum take four bytes each; the checksum is stepped over.
        at += 12 + len;
    }
    std::vector<uint8_t> raw;
    if (width <= 0 || height <= 0 || !inflate(z, raw)) return img;
    // Each row starts with a filter byte: 320 RGB pixels need 961 bytes.
    const size_t stride = size_t(width) * channels + 1;
    if (raw.size() < stride * size_t(height)) return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &raw[stride * size_t(y)];
        // `img` already has its size and pixels here, so a fresh empty image is returned to report
        // the failure.
        if (row[0] != 0) return RgbImage{};
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 1 + channels * size_t(x);
            const uint32_t alpha = channels == 4 ? uint32_t(p[3]) << 24 : 0;
            img.pixels[size_t(y) * size_t(width) + size_t(x)] = alpha | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return img;
}

std::string snapshot_name(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "snap%04d.png", i);
    return name;
}

RgbImage read_snapshot(const TempDir& dir, int i)
{
    const std::string path = dir / snapshot_name(i);
    return file_exists(path) ? png_read_rgb(read_file(path)) : RgbImage{};
}
