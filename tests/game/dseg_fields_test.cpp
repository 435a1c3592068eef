// SPDX-License-Identifier: GPL-2.0-or-later
// The field catalogue: one name per offset, one offset per name, every field
// inside the data object, and typed access that is little-endian and unaligned.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "dseg_fields.h"

TEST(FieldCatalogue, NamesAndOffsetsAreOneToOne)
{
    std::map<uint32_t, std::string> by_offset;
    std::set<std::string> names;
    for (const df::FieldInfo& f : df::k_fields) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name << " is named twice";
        auto [it, fresh] = by_offset.emplace(f.offset, f.name);
        EXPECT_TRUE(fresh) << f.name << " and " << it->second << " share offset " << f.offset;
        EXPECT_LE(f.offset + f.width, DSEG_OBJECT_SIZE) << f.name << " reaches past the object";
    }
    EXPECT_GT(names.size(), 300u);
}

// Two fields that share bytes must be declared as a view (RZ_VIEW), and every
// declared view must really overlap: a table with a wrong count or a field
// at a wrong offset shows here.
TEST(FieldCatalogue, EveryOverlapIsADeclaredView)
{
    std::set<std::pair<std::string, std::string>> declared;
    for (const df::FieldView& v : df::k_views) declared.emplace(v.inner, v.outer);
    std::set<std::pair<std::string, std::string>> found;
    for (const df::FieldInfo& a : df::k_fields)
        for (const df::FieldInfo& b : df::k_fields) {
            const bool a_first = a.offset < b.offset || (a.offset == b.offset && std::string(a.name) < b.name);
            if (&a == &b || !a_first || b.offset >= a.offset + a.width) continue;
            found.emplace(b.name, a.name);
            EXPECT_TRUE(declared.count({b.name, a.name}))
                << a.name << " (" << a.offset << ", " << a.width << " bytes) covers " << b.name << " at "
                << b.offset << " with no RZ_VIEW(" << b.name << ", " << a.name << ") row";
        }
    for (const auto& [inner, outer] : declared)
        EXPECT_TRUE(found.count({inner, outer})) << "RZ_VIEW(" << inner << ", " << outer << ") shares no bytes";
}

TEST(FieldCatalogue, ScalarsAreLittleEndianAndUnaligned)
{
    std::memset(g_dseg, 0xEE, 64);
    // The small font's character table pointer sits at the odd offset 17.
    const uint8_t bytes[4] = {0xF0, 0x0B, 0x08, 0x00};
    std::memcpy(g_dseg + 17, bytes, 4);
    EXPECT_EQ(dseg_u32(17), 0x80BF0u);
    EXPECT_EQ(dseg_u16(18), 0x080Bu);

    // Writing through a view touches exactly the field's bytes.
    std::memset(g_dseg + df::mission_number.offset - 2, 0xAA, 8);
    df::mission_number = -2;
    EXPECT_EQ(g_dseg[df::mission_number.offset - 1], 0xAA);
    EXPECT_EQ(g_dseg[df::mission_number.offset + 4], 0xAA);
    EXPECT_EQ(g_dseg[df::mission_number.offset], 0xFE);
    EXPECT_EQ(g_dseg[df::mission_number.offset + 3], 0xFF);
    EXPECT_EQ(int32_t(df::mission_number), -2);
    df::mission_number += 5;
    EXPECT_EQ(int32_t(df::mission_number), 3);
}

TEST(FieldCatalogue, TablesAndTexts)
{
    df::air_x[0] = 100;
    df::air_x[4] = -999;
    EXPECT_EQ(dseg_i32(df::air_x.offset + 16), -999);
    EXPECT_EQ(int32_t(df::air_x[0]), 100);

    df::briefing_text.set(std::string(400, 'x').c_str());
    EXPECT_EQ(df::briefing_text.get().size(), 319u);  // cut to the field, terminator kept
    EXPECT_EQ(g_dseg[df::briefing_text.offset + 319], 0);

    df::speed_cap_table[3] = 2.5f;
    EXPECT_FLOAT_EQ(dseg_f32(df::speed_cap_table.offset_of(3)), 2.5f);
}

TEST(FieldCatalogue, DosPointers)
{
    uint32_t off = 0;
    EXPECT_TRUE(dseg_pointer_offset(0x80BF0, &off));
    EXPECT_EQ(off, 0xBF0u);
    EXPECT_FALSE(dseg_pointer_offset(0x7FFFF, &off));
    EXPECT_FALSE(dseg_pointer_offset(DSEG_LINEAR_BASE + DSEG_OBJECT_SIZE, &off));
}
