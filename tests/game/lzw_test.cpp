// SPDX-License-Identifier: GPL-2.0-or-later
// The LZW unpacker: round trips through the test packer, hand-made streams
// for the width escape and the undefined-code rules, and damaged streams
// checked against the step-by-step reference.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lzw.h"
#include "lzw_pack.h"

namespace {

constexpr uint8_t k_canary = 0xA5;
constexpr size_t k_canary_len = 64;

// Unpacks into a buffer of exactly the announced size followed by canary bytes,
// and checks that nothing past the size was touched.
std::vector<uint8_t> unpack(const std::vector<uint8_t>& packed, uint32_t* returned = nullptr)
{
    const uint32_t size = packed.size() >= 4 ? LZW_PackedSize(packed.data()) : 0;
    std::vector<uint8_t> out(size + k_canary_len, k_canary);
    const uint32_t r = LZW_Unpack(packed.data(), static_cast<uint32_t>(packed.size()), out.data());
    if (returned) *returned = r;
    for (size_t i = size; i < out.size(); ++i) {
        EXPECT_EQ(out[i], k_canary) << "written past the unpacked size at " << i;
        if (out[i] != k_canary) break;
    }
    out.resize(size);
    return out;
}

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(LzwUnpack, RoundTripsManySizesAndKindsOfData)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs;
    for (size_t n : {0, 1, 2, 3, 7, 255, 256, 257, 511, 1000, 4095, 4096, 20000})
        inputs.emplace_back("random " + std::to_string(n), random_bytes(n, static_cast<uint32_t>(n)));
    for (int rows : {1, 66, 200, 240})
        inputs.emplace_back("picture rows " + std::to_string(rows), picture_like(rows, static_cast<uint32_t>(rows)));
    inputs.emplace_back("map 85000", map_like(85000, 3));
    inputs.emplace_back("zeros 70000", std::vector<uint8_t>(70000, 0));  // one long run: every code is the newest entry
    inputs.emplace_back("random 85000", random_bytes(85000, 9));         // dictionary fills and stays
    std::vector<uint8_t> two(9000);
    for (size_t i = 0; i < two.size(); ++i) two[i] = static_cast<uint8_t>((i / 3) % 2 ? 'a' : 'b');
    inputs.emplace_back("two letters", two);

    for (const auto& [name, data] : inputs)
        for (bool end_code : {true, false}) {
            SCOPED_TRACE(name + (end_code ? " with end code" : " without end code"));
            const std::vector<uint8_t> packed = lzw_pack(data, end_code);
            uint32_t returned = 0;
            EXPECT_EQ(unpack(packed, &returned), data);
            EXPECT_EQ(returned, data.size());
            EXPECT_EQ(lzw_unpack_reference(packed.data(), packed.size()), data);
        }
}

TEST(LzwUnpack, ShortInputAndEmptyHeader)
{
    uint8_t out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t three[3] = {9, 0, 0};
    EXPECT_EQ(LZW_Unpack(three, 3, out), 0u);
    EXPECT_EQ(out[0], 1);
    uint32_t returned = 99;
    EXPECT_TRUE(unpack(LzwBits(0).code(65, 9).code(66, 9).bytes(), &returned).empty());
    EXPECT_EQ(returned, 0u);
    // A header alone: the size is produced from zero bits past the end.
    EXPECT_EQ(unpack(LzwBits(3).bytes()), std::vector<uint8_t>(3, 0));
}

TEST(LzwUnpack, HandMadeStreams)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> packed;
        std::vector<uint8_t> want;
    };
    // 256 literals 0..255 at width 9 make the entries 256..510.
    auto literals = [](uint32_t size) {
        LzwBits b(size);
        for (uint32_t i = 0; i < 256; ++i) b.code(i, 9);
        return b;
    };
    std::vector<uint8_t> all_bytes(256);
    for (int i = 0; i < 256; ++i) all_bytes[i] = static_cast<uint8_t>(i);
    auto then = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> v = all_bytes;
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };
    std::vector<uint8_t> loop(4098, 'B');
    loop[0] = 'A';

    const std::vector<Case> cases = {
        // The second code is 256, the entry that step itself makes: its string
        // is the first string followed by its own first byte.
        {"newest entry", LzwBits(3).code('A', 9).code(256, 9).code(0, 9).bytes(), bytes("AAA")},
        {"newest entry of a pair", LzwBits(4).code('A', 9).code('B', 9).code(257, 9).code(0, 9).bytes(),
         bytes("ABBB")},
        // Escape at width 9 while the last code is 510: 511 is never handed out,
        // the next entry (255, 'Z') is 512.
        {"escape at 510", literals(259).code(511, 9).code('Z', 10).code(512, 10).code(0, 10).bytes(),
         then({'Z', 255, 'Z'})},
        // No escape: the entry after 510 skips 511 all the same.
        {"skip 511", literals(259).code('Z', 9).code(511, 9).code(512, 10).code(0, 10).bytes(),
         then({'Z', 255, 'Z'})},
        // A code beyond the last: its entry's first byte comes from the previous
        // string; the code itself names an empty slot and reads as two zero bytes.
        {"undefined code", LzwBits(3).code('A', 9).code(300, 9).code(0, 9).bytes(), bytes(std::string("A\0\0", 3))},
        // An undefined code that the next step defines as its own prefix: the
        // string walk stops after 4,096 bytes.
        {"self-linked entry", LzwBits(4098).code('A', 9).code(257, 9).code('B', 9).code(0, 9).bytes(), loop},
        // Widths beyond 24: the escape that leaves 24 yields code 0, and the
        // codes stay 25 bits wide.
        {"past width 24",
         [] {
             LzwBits b(3);
             b.code('A', 9);
             for (unsigned w = 9; w <= 24; ++w) b.code((1u << w) - 1, w);
             return b.code('B', 25).code(0, 25).bytes();
         }(),
         bytes(std::string("A\0B", 3))},
        // The unpacked size cuts the last string.
        {"cut at the size", LzwBits(2).code('A', 9).code(256, 9).code(0, 9).bytes(), bytes("AA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unpack(c.packed), c.want);
        EXPECT_EQ(lzw_unpack_reference(c.packed.data(), c.packed.size()), c.want);
    }
}

// Literal codes until the dictionary's last code is 4,094, then the code 4,095
// at width 13. Whether 4,095 became an entry depends on the width when it came up.
TEST(LzwUnpack, CodeFourThousandNinetyFive)
{
    for (unsigned width : {9u, 12u}) {
        SCOPED_TRACE("width " + std::to_string(width));
        LzwBits b(0);
        std::vector<uint8_t> want;
        auto literal = [&](uint8_t v) {
            b.code(v, width);
            want.push_back(v);
        };
        for (unsigned w = 9; w < width; ++w) b.code((1u << w) - 1, w);  // widen at the start
        // The first literal makes no entry; each next one makes one: 256..4094 at
        // width 12, and at width 9 the same minus 511, which is skipped.
        const int count = width == 12 ? 3840 : 3839;
        for (int i = 0; i < count; ++i) literal(static_cast<uint8_t>(i * 7 + 1));
        literal('Q');  // width 12: at 4,095 no entry, last becomes 4,095; width 9: 4,095 = (prev, 'Q')
        for (unsigned w = width; w < 13; ++w) b.code((1u << w) - 1, w);
        b.code(4095, 13).code(0, 13);
        if (width == 12) {
            want.insert(want.end(), {0, 0});  // never assigned: an empty slot
        } else {
            want.push_back(want[want.size() - 2]);
            want.push_back('Q');
        }
        std::vector<uint8_t> packed = b.bytes();
        const uint32_t size = static_cast<uint32_t>(want.size());
        for (int i = 0; i < 4; ++i) packed[i] = static_cast<uint8_t>(size >> (8 * i));
        EXPECT_EQ(unpack(packed), want);
        EXPECT_EQ(lzw_unpack_reference(packed.data(), packed.size()), want);
    }
}

TEST(LzwUnpack, CodesWiderThanTwelveBitsIndexModulo4096)
{
    // 'A' 'B' make entry 256 = "AB"; at width 13, 4096 + 256 names the same slot.
    const std::vector<uint8_t> packed = LzwBits(6)
                                            .code('A', 9).code('B', 9).code(511, 9).code(1023, 10)
                                            .code(2047, 11).code(4095, 12).code(4096 + 256, 13)
                                            .code('C', 13).code(0, 13).bytes();
    EXPECT_EQ(unpack(packed), bytes(std::string("ABABC\0", 6)));
}

TEST(LzwUnpack, DamagedStreamsGiveTheReferenceBytesAndStayInBounds)
{
    std::mt19937 rng(2024);
    const std::vector<std::vector<uint8_t>> sources = {picture_like(200, 1), map_like(30000, 2),
                                                       random_bytes(5000, 3), std::vector<uint8_t>(9000, 7)};
    int runs = 0;
    for (const auto& data : sources) {
        const std::vector<uint8_t> packed = lzw_pack(data);
        for (int k = 0; k < 60; ++k, ++runs) {
            std::vector<uint8_t> bad = packed;
            switch (k % 3) {
            case 0:  // truncated
                bad.resize(4 + rng() % (packed.size() - 4));
                break;
            case 1:  // a few bytes overwritten
                for (int n = 0; n < 1 + k % 5; ++n) bad[4 + rng() % (bad.size() - 4)] = static_cast<uint8_t>(rng());
                break;
            default:  // random bits after a valid start
                for (size_t i = 4 + (rng() % (bad.size() - 4)); i < bad.size(); ++i) bad[i] = static_cast<uint8_t>(rng());
                break;
            }
            SCOPED_TRACE("run " + std::to_string(runs));
            ASSERT_EQ(unpack(bad), lzw_unpack_reference(bad.data(), bad.size()));
        }
    }
    // Pure noise with a small header: every rule gets hit.
    for (int k = 0; k < 300; ++k) {
        std::vector<uint8_t> bad = random_bytes(4 + rng() % 3000, static_cast<uint32_t>(rng()));
        const uint32_t size = rng() % 20000;
        for (int i = 0; i < 4; ++i) bad[i] = static_cast<uint8_t>(size >> (8 * i));
        if (k % 2) for (size_t i = 4; i < bad.size(); ++i) bad[i] |= 0xF0;  // many escapes
        SCOPED_TRACE("noise " + std::to_string(k));
        ASSERT_EQ(unpack(bad), lzw_unpack_reference(bad.data(), bad.size()));
    }
}
