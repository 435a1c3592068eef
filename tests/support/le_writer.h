// SPDX-License-Identifier: GPL-2.0-or-later
// Synthetic LE executables of the kind DOS/4GW loaded: an MZ stub, the LE
// header, the object table, the object page table, the fixup page table, the
// fixup records and the data pages.
//
//   LeImageBuilder exe;                        // RZ_CDROM.EXE that passes every check
//   exe.set_text(116, "MAP01");                // bytes of the data object at DSEG offsets
//   exe.add_pointer(400, 116);                 // u32 at DSEG 400 = 0x80000 + 116, by a fixup
//   write_game_exe(game_dir, exe);             // (game_folder.h)
//
// write_le is the general writer; LeFile tells where each table went so that
// a test can spoil one field of an otherwise good file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dseg.h"

inline constexpr uint32_t LE_PAGE_SIZE = 4096;

// One fixup record of the LE format.
struct LeFixup {
    uint8_t kind = 7;              // low nibble of the source type: 0 byte, 2 selector, 3 16:16,
                                   // 5 16-bit offset, 6 16:32, 7 32-bit offset, 8 self-relative
    uint16_t object = 1;           // target object, numbered from 1
    uint32_t offset = 0;           // target offset (not written for kind 2)
    std::vector<int16_t> sources;  // sites, as offsets from the start of the page
    bool list = false;             // a source list (written anyway for more than one source)
    bool object16 = false;         // 16-bit object number, else 8-bit
    bool offset32 = true;          // 32-bit target offset, else 16-bit
    uint8_t target_type = 0;       // bits 0-1 of the target flags; 0 = internal reference
};

// The record's bytes.
std::vector<uint8_t> le_fixup_bytes(const LeFixup& fixup);

// Bytes that a fixup of this kind writes at its site (4 for kinds the loader refuses).
uint32_t le_fixup_span(uint8_t kind);

struct LeObject {
    uint32_t base = 0;         // relocation base address
    uint32_t size = 0;         // virtual size
    uint32_t flags = 0;
    std::vector<uint8_t> data; // contents of its pages: as many 4096-byte pages as it takes
    std::map<uint32_t, std::vector<LeFixup>> fixups;  // records by page of the object (from 0)
};

// A written executable and the file offsets of its parts.
struct LeFile {
    std::vector<uint8_t> bytes;
    uint32_t le = 0;             // LE header
    uint32_t object_table = 0;
    uint32_t page_table = 0;     // object page table
    uint32_t fixup_pages = 0;    // fixup page table
    uint32_t fixup_records = 0;  // fixup record table
    uint32_t data_pages = 0;
    uint32_t module_pages = 0;
    std::vector<uint32_t> first_page;  // per object: index of its first page table entry (from 1)

    uint32_t object_entry(uint32_t object) const { return object_table + 24 * (object - 1); }
    uint32_t page_entry(uint32_t index) const { return page_table + 4 * (index - 1); }
    uint32_t page_data(uint32_t page) const { return data_pages + LE_PAGE_SIZE * (page - 1); }
    // File offset of the fixup records of page table entry `index`.
    uint32_t page_records(uint32_t index) const;

    // Fields of the file at file offsets (bounds-checked).
    uint32_t u32(uint32_t at) const;
    void set_u32(uint32_t at, uint32_t v);
};

LeFile write_le(const std::vector<LeObject>& objects);

// An executable whose last object is the data object of an image layout: the
// other objects (code and stack) lie at 0x10000, 0x20000, ... below it, the
// code object has one page and a few bytes, and the data object holds the
// marker and the fixed-up pointer to it, so it passes the loader's check.
class LeImageBuilder {
public:
    explicit LeImageBuilder(const ImageLayout& layout = DSEG_LAYOUT);

    const ImageLayout& layout() const { return layout_; }
    uint32_t data_object() const { return layout_.object_count; }
    uint32_t data_pages() const;

    // Contents of the data object at image offsets.
    LeImageBuilder& set_bytes(uint32_t offset, const std::vector<uint8_t>& bytes);
    LeImageBuilder& fill(uint32_t offset, uint32_t count, uint8_t value);
    LeImageBuilder& set_u8(uint32_t offset, uint8_t v);
    LeImageBuilder& set_u16(uint32_t offset, uint16_t v);
    LeImageBuilder& set_u32(uint32_t offset, uint32_t v);
    LeImageBuilder& set_text(uint32_t offset, const std::string& text);  // with its terminator

    // A fixup of `kind` with its site at image offset `site` (which may begin
    // before the object or run past its end), recorded in every data page the
    // site touches, as a linker does for sites across a page boundary.
    LeImageBuilder& add_fixup(int64_t site, uint8_t kind, uint16_t object, uint32_t offset);
    // The 32-bit linear pointer at `site` to image offset `target`.
    LeImageBuilder& add_pointer(uint32_t site, uint32_t target);
    // A record exactly as given, in the records of data page `page`.
    LeImageBuilder& add_record(uint32_t page, const LeFixup& fixup);

    // All objects, the data object last, for changes the helpers do not cover.
    std::vector<LeObject>& objects() { return objects_; }
    LeObject& data() { return objects_.back(); }

    LeFile build() const { return write_le(objects_); }

private:
    ImageLayout layout_;
    std::vector<LeObject> objects_;
};
