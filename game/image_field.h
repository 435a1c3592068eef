// SPDX-License-Identifier: GPL-2.0-or-later
// Typed views of image fields: a named offset with the DOS program's width.
//
//   df::mission_number = 3;            // i32 at its offset
//   int x = df::air_x[slot];           // element of a table of i32
//   df::map_name.set("MAP01");         // zero-terminated text
//
// Each view is an empty constexpr object; reading and writing always goes
// through le_load / le_store, so unaligned fields are fine.
#pragma once

#include <type_traits>

#include "dseg.h"
#include "platform.h"

namespace image_field {

// Kept: sums and differences of 32-bit fields wrap as on the DOS machine
// (values from the game's files reach them); narrower ones are made in int
// and cut back to their width, as the DOS program stored them.
template <typename T>
constexpr T add_field(T a, T b)
{
    if constexpr (std::is_same_v<T, int32_t>) return wrap32(int64_t{a} + b);
    else return static_cast<T>(a + b);
}
template <typename T>
constexpr T sub_field(T a, T b)
{
    if constexpr (std::is_same_v<T, int32_t>) return wrap32(int64_t{a} - b);
    else return static_cast<T>(a - b);
}

template <class Img, typename T, uint32_t Off>
struct Scalar {
    using value_type = T;
    static constexpr uint32_t offset = Off;
    static constexpr uint32_t width = sizeof(T);
    static_assert(Off + sizeof(T) <= Img::object_size, "field lies outside the data object");

    static T get() { return le_load<T>(Img::base() + Off); }
    static void set(T v) { le_store<T>(Img::base() + Off, v); }
    static uint8_t* ptr() { return Img::base() + Off; }

    operator T() const { return get(); }
    const Scalar& operator=(T v) const { set(v); return *this; }
    const Scalar& operator+=(T v) const { set(add_field(get(), v)); return *this; }
    const Scalar& operator-=(T v) const { set(sub_field(get(), v)); return *this; }
    const Scalar& operator|=(T v) const { set(static_cast<T>(get() | v)); return *this; }
    const Scalar& operator&=(T v) const { set(static_cast<T>(get() & v)); return *this; }
    const Scalar& operator++() const { set(add_field(get(), T(1))); return *this; }
    const Scalar& operator--() const { set(sub_field(get(), T(1))); return *this; }
};

// One element of a table, returned by Table::operator[].
template <class Img, typename T>
struct ElementRef {
    uint32_t offset;
    T get() const { return le_load<T>(image_at<Img>(offset, sizeof(T))); }
    void set(T v) const { le_store<T>(image_at<Img>(offset, sizeof(T)), v); }
    operator T() const { return get(); }
    const ElementRef& operator=(T v) const { set(v); return *this; }
    const ElementRef& operator=(const ElementRef& o) const { set(o.get()); return *this; }
    const ElementRef& operator+=(T v) const { set(add_field(get(), v)); return *this; }
    const ElementRef& operator-=(T v) const { set(sub_field(get(), v)); return *this; }
    const ElementRef& operator++() const { set(add_field(get(), T(1))); return *this; }
    const ElementRef& operator--() const { set(sub_field(get(), T(1))); return *this; }
};

// A table of Count elements (Count 0: the using code knows the length). The
// index is not clipped to Count because the DOS code did not clip it either;
// it is only kept inside the image.
template <class Img, typename T, uint32_t Off, uint32_t Count>
struct Table {
    using value_type = T;
    static constexpr uint32_t offset = Off;
    static constexpr uint32_t count = Count;
    static constexpr uint32_t width = sizeof(T) * (Count ? Count : 1);
    static_assert(Off + width <= Img::object_size, "table lies outside the data object");

    static uint32_t offset_of(int64_t i) { return static_cast<uint32_t>(Off + i * int64_t(sizeof(T))); }
    ElementRef<Img, T> operator[](int64_t i) const
    {
        int64_t at = int64_t(Off) + i * int64_t(sizeof(T));
        if (at < 0 || at + int64_t(sizeof(T)) > int64_t(Img::buffer_size))
            image_out_of_range(Img::name, static_cast<uint32_t>(at), sizeof(T));
        return ElementRef<Img, T>{static_cast<uint32_t>(at)};
    }
    static uint8_t* ptr() { return Img::base() + Off; }
};

// A zero-terminated text of at most MaxLen bytes including the terminator
// (MaxLen 0: bounded only by the image).
template <class Img, uint32_t Off, uint32_t MaxLen>
struct Text {
    static constexpr uint32_t offset = Off;
    static constexpr uint32_t width = MaxLen ? MaxLen : 1;
    static constexpr uint32_t capacity = MaxLen ? MaxLen : Img::buffer_size - Off;
    static_assert(Off + width <= Img::object_size, "text lies outside the data object");

    static char* str() { return reinterpret_cast<char*>(Img::base() + Off); }
    static const char* c_str() { return str(); }
    static std::string get()
    {
        const char* s = str();
        size_t n = 0;
        while (n < capacity && s[n]) ++n;
        return std::string(s, n);
    }
    // Copies with the terminator, cut to the field's capacity.
    static void set(const char* s)
    {
        size_t n = std::strlen(s);
        if (n > capacity - 1) n = capacity - 1;
        std::memcpy(str(), s, n);
        str()[n] = 0;
    }
    operator const char*() const { return c_str(); }
};

// Fixed-size text slots one after another (names in 40-byte slots and the like).
template <class Img, uint32_t Off, uint32_t Stride>
struct TextSlots {
    static constexpr uint32_t offset = Off;
    static constexpr uint32_t stride = Stride;
    static constexpr uint32_t width = Stride;
    static char* slot(int64_t i)
    {
        int64_t at = int64_t(Off) + i * int64_t(Stride);
        if (at < 0 || at + int64_t(Stride) > int64_t(Img::buffer_size))
            image_out_of_range(Img::name, static_cast<uint32_t>(at), Stride);
        return reinterpret_cast<char*>(Img::base() + at);
    }
    static uint32_t offset_of(int64_t i) { return static_cast<uint32_t>(Off + i * int64_t(Stride)); }
    const char* operator[](int64_t i) const { return slot(i); }
};

}  // namespace image_field
