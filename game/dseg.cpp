// SPDX-License-Identifier: GPL-2.0-or-later
// Data segment images and their loader.
//
// The DOS program was linked as an LE executable for the DOS/4GW extender.
// The extender loaded each object at its relocation base, copied its pages
// from the file and patched the fixup sites with the linear addresses of
// their targets. The loader does the same for the last object only (the data
// object) and keeps the result as the image.
#include "dseg.h"

#include <cstdio>
#include <cstdlib>

#include "files.h"
#include "host.h"

uint8_t g_dseg[DSEG_BUFFER_SIZE];
uint8_t* const g_dsegp = g_dseg;
uint8_t g_iseg[ISEG_BUFFER_SIZE];
uint8_t* g_isegp = g_iseg;

void image_out_of_range(const char* image, uint32_t offset, uint32_t width)
{
    host_fatal_code(1, "%s access outside the image at offset %u (%u bytes)", image,
                    static_cast<unsigned>(offset), static_cast<unsigned>(width));
}

namespace {

constexpr uint32_t k_page_size = 4096;
constexpr uint32_t k_object_entry_size = 24;
constexpr uint32_t k_max_objects = 6;

// LE header fields, relative to the header.
constexpr uint32_t le_module_pages = 0x14;
constexpr uint32_t le_page_size = 0x28;
constexpr uint32_t le_last_page_bytes = 0x2C;
constexpr uint32_t le_object_table = 0x40;
constexpr uint32_t le_object_count = 0x44;
constexpr uint32_t le_page_table = 0x48;
constexpr uint32_t le_fixup_page_table = 0x68;
constexpr uint32_t le_fixup_record_table = 0x6C;
constexpr uint32_t le_data_pages = 0x80;  // relative to the file start

// Fixup record bits.
constexpr uint8_t src_kind_mask = 0x0F;
constexpr uint8_t src_list = 0x10;
constexpr uint8_t tgt_type_mask = 0x03;
constexpr uint8_t tgt_offset32 = 0x10;
constexpr uint8_t tgt_object16 = 0x40;

// The executable in memory. Offsets are 64-bit so that no sum of file values
// wraps; a field that does not lie wholly inside the file reads as 0.
struct FileView {
    const uint8_t* data;
    size_t size;

    bool has(uint64_t off, uint64_t len) const { return off <= size && len <= size - off; }
    uint8_t u8(uint64_t off) const { return has(off, 1) ? data[off] : 0; }
    uint32_t u32(uint64_t off) const { return has(off, 4) ? le_load<uint32_t>(data + off) : 0; }
};

// Writes `len` bytes of `value` at image offset `at` when they lie wholly
// inside the object; a part that reaches outside is skipped whole.
void put(uint8_t* image, uint32_t object_size, int64_t at, uint32_t len, uint32_t value)
{
    if (at < 0 || at + len > object_size) return;
    for (uint32_t i = 0; i < len; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Bytes a fixup kind writes: the offset part and the selector part after it.
struct KindShape {
    bool known;
    uint32_t offset_len;
    uint32_t selector_len;
};

KindShape kind_shape(uint8_t kind)
{
    switch (kind) {
    case 0: return {true, 1, 0};   // byte
    case 2: return {true, 0, 2};   // 16-bit selector
    case 3: return {true, 2, 2};   // 16:16 pointer
    case 5: return {true, 2, 0};   // 16-bit offset
    case 6: return {true, 4, 2};   // 16:32 pointer
    case 7: return {true, 4, 0};   // 32-bit offset
    case 8: return {true, 4, 0};   // 32-bit self-relative
    default: return {false, 0, 0};
    }
}

// Applies the fixup records of one page of the data object.
// `page_offset` is the page's offset in the object (4096 per page).
const char* apply_page_fixups(const FileView& f, uint64_t pos, uint64_t end, uint64_t page_offset,
                              const uint32_t* object_bases, const ImageLayout& layout, uint8_t* image)
{
    while (pos < end) {
        if (!f.has(pos, 2)) return "fixup target object";
        const uint8_t src = f.u8(pos);
        const uint8_t flags = f.u8(pos + 1);
        if ((flags & tgt_type_mask) != 0) return "import fixup in the data object";
        const uint8_t kind = src & src_kind_mask;
        const KindShape shape = kind_shape(kind);
        if (!shape.known) return "unknown fixup type";

        const bool list = (src & src_list) != 0;
        const uint32_t object_len = (flags & tgt_object16) ? 2 : 1;
        const uint32_t offset_len = kind == 2 ? 0 : (flags & tgt_offset32) ? 4 : 2;
        uint64_t p = pos + 2;
        uint32_t count = 1;
        if (list) {
            if (!f.has(p, 1)) return "fixup target object";
            count = f.u8(p);
            p += 1;
        } else {
            p += 2;  // the one source offset
        }
        const uint64_t object_at = p;
        const uint64_t offset_at = object_at + object_len;
        const uint64_t sources_at = list ? offset_at + offset_len : pos + 2;
        const uint64_t record_end = list ? sources_at + 2ull * count : offset_at + offset_len;
        if (!f.has(pos, record_end - pos)) return "fixup target object";

        const uint32_t object = object_len == 2 ? (f.u8(object_at) | f.u8(object_at + 1) << 8)
                                                : f.u8(object_at);
        if (object < 1 || object > layout.object_count) return "fixup target object";
        uint32_t target_offset = 0;
        if (offset_len == 4) target_offset = f.u32(offset_at);
        else if (offset_len == 2) target_offset = f.u8(offset_at) | f.u8(offset_at + 1) << 8;
        const uint32_t value = object_bases[object - 1] + target_offset;

        for (uint32_t s = 0; s < count; ++s) {
            const uint64_t at = sources_at + 2ull * s;
            const int16_t source = static_cast<int16_t>(f.u8(at) | f.u8(at + 1) << 8);
            const int64_t site = static_cast<int64_t>(page_offset) + source;
            const uint32_t site_linear = layout.linear_base + static_cast<uint32_t>(site);
            const uint32_t written = kind == 8 ? value - (site_linear + 4) : value;
            put(image, layout.object_size, site, shape.offset_len, written);
            // Protected-mode selectors mean nothing to the port: always 0.
            put(image, layout.object_size, site + shape.offset_len, shape.selector_len, 0);
        }
        pos = record_end;
    }
    return nullptr;
}

static_assert(DSEG_LAYOUT.marker_offset + sizeof IMAGE_MARKER - 1 <= DSEG_OBJECT_SIZE &&
              DSEG_LAYOUT.marker_pointer + 4 <= DSEG_OBJECT_SIZE);
static_assert(ISEG_LAYOUT.marker_offset + sizeof IMAGE_MARKER - 1 <= ISEG_OBJECT_SIZE &&
              ISEG_LAYOUT.marker_pointer + 4 <= ISEG_OBJECT_SIZE);
static_assert(ISEG_BUFFER_SIZE >= ISEG_OBJECT_SIZE + 256, "the intro image keeps a zero margin");

// The file being loaded, for bad().
const char* loading_file = DSEG_LAYOUT.file;

}  // namespace

const char* dseg_parse(const uint8_t* file, size_t size, const ImageLayout& layout, uint8_t* image)
{
    const FileView f{file, size};
    if (size < 64 || file[0] != 'M' || file[1] != 'Z') return "not an MZ executable";
    const uint64_t le = f.u32(0x3C);
    if (!f.has(le, 2) || file[le] != 'L' || file[le + 1] != 'E') return "no LE header";

    const uint32_t module_pages = f.u32(le + le_module_pages);
    const uint32_t last_page_bytes = f.u32(le + le_last_page_bytes);
    const uint64_t object_table = le + f.u32(le + le_object_table);
    const uint64_t page_table = le + f.u32(le + le_page_table);
    const uint64_t fixup_pages = le + f.u32(le + le_fixup_page_table);
    const uint64_t fixup_records = le + f.u32(le + le_fixup_record_table);
    const uint64_t data_pages = f.u32(le + le_data_pages);
    if (f.u32(le + le_page_size) != k_page_size || f.u32(le + le_object_count) != layout.object_count ||
        layout.object_count - 1 >= k_max_objects)
        return "unexpected object layout (not the CD version?)";

    uint32_t bases[k_max_objects] = {};
    for (uint32_t i = 0; i < layout.object_count; ++i)
        bases[i] = f.u32(object_table + uint64_t{k_object_entry_size} * i + 4);
    const uint64_t data_entry = object_table + uint64_t{k_object_entry_size} * (layout.object_count - 1);
    const uint32_t object_base = bases[layout.object_count - 1];
    const uint32_t object_size = f.u32(data_entry + 0);
    const uint32_t first_index = f.u32(data_entry + 12);
    const uint32_t page_count = f.u32(data_entry + 16);
    if (object_base != layout.linear_base || object_size != layout.object_size)
        return "data object is not at the expected address / size";

    // Pages. Each entry names a physical page of the file; the last page of
    // the module may be short. The object's tail beyond its pages stays zero.
    std::memset(image, 0, layout.object_size);
    for (uint32_t k = 0; k < page_count; ++k) {
        const uint64_t index = uint64_t{first_index} + k;
        const uint64_t entry = page_table + 4 * (index - 1);
        const uint32_t page = uint32_t{f.u8(entry)} << 16 | uint32_t{f.u8(entry + 1)} << 8 | f.u8(entry + 2);
        // Type 0 is a legal physical page; pages count from 1 (0 would name
        // the bytes before the data pages).
        if (f.u8(entry + 3) != 0 || page == 0) return "iterated/invalid data page";
        const uint32_t page_bytes = index == module_pages ? last_page_bytes : k_page_size;
        const uint64_t from = data_pages + uint64_t{page - 1} * k_page_size;
        if (!f.has(from, page_bytes)) return "truncated";
        const uint64_t dest = uint64_t{k} * k_page_size;
        if (dest < layout.object_size) {
            const uint64_t room = layout.object_size - dest;
            std::memcpy(image + dest, file + from, page_bytes < room ? page_bytes : room);
        }
    }

    for (uint32_t k = 0; k < page_count; ++k) {
        const uint64_t index = uint64_t{first_index} + k;
        const uint64_t start = fixup_records + f.u32(fixup_pages + 4 * (index - 1));
        const uint64_t end = fixup_records + f.u32(fixup_pages + 4 * index);
        if (const char* why = apply_page_fixups(f, start, end, uint64_t{k} * k_page_size, bases, layout, image))
            return why;
    }

    if (std::memcmp(image + layout.marker_offset, IMAGE_MARKER, sizeof IMAGE_MARKER - 1) != 0 ||
        le_load<uint32_t>(image + layout.marker_pointer) != layout.linear_base + layout.marker_offset)
        return "data segment check failed (not the CD version?)";
    return nullptr;
}

const char* dseg_load_file(const ImageLayout& layout, uint8_t* image)
{
    char* path = host_game_path(layout.file, false);
    if (!path) return "not found in the game folder";
    // A folder, pipe or device of that name would hang or mislead the loader.
    const bool regular = File_IsRegularOrNew(path, true);
    std::FILE* fp = regular ? std::fopen(path, "rb") : nullptr;
    host_free(path);
    if (!regular) return "not a regular file";
    if (!fp) return "cannot be opened";

    // All offsets of an LE file are 32-bit, so a longer "file" is none we could
    // read (a folder reports the largest size there is).
    long size = -1;
    if (std::fseek(fp, 0, SEEK_END) == 0) size = std::ftell(fp);
    uint8_t* data = nullptr;
    bool read = false;
    if (size >= 0 && static_cast<unsigned long>(size) <= UINT32_MAX && std::fseek(fp, 0, SEEK_SET) == 0) {
        data = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
        read = data && std::fread(data, 1, static_cast<size_t>(size), fp) == static_cast<size_t>(size);
    }
    std::fclose(fp);
    const char* why = read ? dseg_parse(data, static_cast<size_t>(size), layout, image) : "read error";
    std::free(data);
    return why;
}

void bad(const char* message)
{
    host_fatal_code(1,
                    "%s: %s\n\nThe port reads the data segment of the original executable "
                    "(Game/%s, CD version 1994).",
                    loading_file, message, loading_file);
}

namespace {
uint8_t* load_or_die(const ImageLayout& layout, uint8_t* image)
{
    loading_file = layout.file;
    if (const char* why = dseg_load_file(layout, image)) bad(why);
    return image;
}
}  // namespace

void Dseg_Load() { load_or_die(DSEG_LAYOUT, g_dseg); }

uint8_t* Iseg_Load() { return load_or_die(ISEG_LAYOUT, g_iseg); }
