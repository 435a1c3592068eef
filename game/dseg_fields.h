// SPDX-License-Identifier: GPL-2.0-or-later
// Named fields of the game's data segment image.
//
// dseg_fields.def is the one table of (name, offset, width): every field that
// game code touches by name is a row there, and this header turns each row
// into a typed view in namespace df. tests/game/dseg_fields_test.cpp proves
// that no two names share an offset and that every field lies in the object.
#pragma once

#include <cstdint>

#include "image_field.h"

namespace df {

using u8 = uint8_t;
using i8 = int8_t;
using u16 = uint16_t;
using i16 = int16_t;
using u32 = uint32_t;
using i32 = int32_t;
using f32 = float;

#define RZ_FIELD(name, off, type) inline constexpr image_field::Scalar<DsegImage, type, off> name{};
#define RZ_TABLE(name, off, type, count) \
    inline constexpr image_field::Table<DsegImage, type, off, count> name{};
#define RZ_TEXT(name, off, maxlen) inline constexpr image_field::Text<DsegImage, off, maxlen> name{};
#define RZ_TEXT_SLOTS(name, off, stride) \
    inline constexpr image_field::TextSlots<DsegImage, off, stride> name{};
#define RZ_ALIAS(name, field) inline constexpr auto name = field;
#define RZ_VIEW(inner, outer)
#include "dseg_fields.def"
#include "dseg_fields_undef.h"

// The catalogue as data, for checks and diagnostics.
struct FieldInfo {
    const char* name;
    uint32_t offset;
    uint32_t width;  // bytes covered (a table with no count covers one element)
};

inline constexpr FieldInfo k_fields[] = {
#define RZ_FIELD(name, off, type) {#name, off, sizeof(type)},
#define RZ_TABLE(name, off, type, count) {#name, off, uint32_t(sizeof(type) * ((count) ? (count) : 1))},
#define RZ_TEXT(name, off, maxlen) {#name, off, (maxlen) ? (maxlen) : 1u},
#define RZ_TEXT_SLOTS(name, off, stride) {#name, off, stride},
#define RZ_ALIAS(name, field)
#define RZ_VIEW(inner, outer)
#include "dseg_fields.def"
#include "dseg_fields_undef.h"
};

// The overlaps the table declares: `inner` shares bytes with `outer` (a field
// of a record that is also named whole, or tables of the DOS program that run
// into each other).
struct FieldView {
    const char* inner;
    const char* outer;
};

inline constexpr FieldView k_views[] = {
#define RZ_FIELD(name, off, type)
#define RZ_TABLE(name, off, type, count)
#define RZ_TEXT(name, off, maxlen)
#define RZ_TEXT_SLOTS(name, off, stride)
#define RZ_ALIAS(name, field)
#define RZ_VIEW(inner, outer) {#inner, #outer},
#include "dseg_fields.def"
#include "dseg_fields_undef.h"
};

}  // namespace df
