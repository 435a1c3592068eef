// SPDX-License-Identifier: GPL-2.0-or-later
#include "le_writer.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Builds small DOS executables in the LE format, with known data and fixups. LeImageBuilder
// collects the objects of one image layout, the data object last, and its setters and fixup calls
// change that data object. write_le turns a list of objects into a file: stub, tables, fixup
// records and page data are appended in order, and the LE header is filled in last, since the
// positions it holds are known only then. The positions are also kept in the LeFile, so that tests
// can find and change single fields.
class Out {
public:
    std::vector<uint8_t> bytes;

    uint32_t pos() const { return static_cast<uint32_t>(bytes.size()); }
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { u8(static_cast<uint8_t>(v)), u8(static_cast<uint8_t>(v >> 8)); }
    void u32(uint32_t v) { u16(static_cast<uint16_t>(v)), u16(static_cast<uint16_t>(v >> 16)); }
    void raw(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    // Never shortens: content already past `at` stays as it is.
    void pad_to(uint32_t at) { bytes.resize(std::max<size_t>(bytes.size(), at), 0); }
    // Overwrites bytes already written; it does not extend the buffer.
    void put_u32(uint32_t at, uint32_t v) { le_store<uint32_t>(bytes.data() + at, v); }
};

// A 16-bit real-mode stub that says the program needs its extender.
const std::vector<uint8_t> k_stub_code = {
    0x0E,              // push cs
    0x1F,              // pop ds
    0xBA, 0x0E, 0x00,  // mov dx, message
    0xB4, 0x09,        // mov ah, 9 (print)
    0xCD, 0x21,        // int 21h
    0xB8, 0x01, 0x4C,  // mov ax, 4C01h (exit 1)
    0xCD, 0x21,        // int 21h
};
// The print call stops at the '$'. The stub code is 14 bytes long and this text follows it
// directly, hence the 0x0E loaded into dx; a longer or shorter stub must change that value too.
const char k_stub_message[] = "This program needs DOS/4GW.\r\n$";
constexpr uint32_t k_le_at = 0x80;
constexpr uint32_t k_le_header_size = 0xC4;

// Rounds up: one byte over a full page makes two pages, and an object without data has none.
uint32_t pages_of(const LeObject& o)
{
    return static_cast<uint32_t>((o.data.size() + LE_PAGE_SIZE - 1) / LE_PAGE_SIZE);
}

}  // namespace

// Bytes the fixup patches at its site. Kinds 3 and 6 are far pointers, a 16-bit selector after a
// 16-bit or 32-bit offset, so they take 4 and 6. The default covers the 32-bit offsets, among them
// kind 7.
uint32_t le_fixup_span(uint8_t kind)
{
    switch (kind) {
    case 0: return 1;
    case 2: return 2;
    case 3: return 4;
    case 5: return 2;
    case 6: return 6;
    default: return 4;
    }
}

// Encodes one record. Kind 7 at site 0x20 to object 3, offset 0x1234, with offset32 set and target
// type 0, becomes 07 10 20 00 03 34 12 00 00.
std::vector<uint8_t> le_fixup_bytes(const LeFixup& f)
{
    const bool list = f.list || f.sources.size() > 1;
    if (f.sources.size() > 255) throw std::invalid_argument("a source list holds at most 255 sites");
    if (!list && f.sources.size() != 1) throw std::invalid_argument("a record without a list has one site");
    Out o;
    o.u8(static_cast<uint8_t>((f.kind & 0x0F) | (list ? 0x10 : 0)));
    o.u8(static_cast<uint8_t>((f.target_type & 0x03) | (f.offset32 ? 0x10 : 0) | (f.object16 ? 0x40 : 0)));
    // With a list, the count stands where the single site would, and the sites themselves close
    // the record.
    if (list) o.u8(static_cast<uint8_t>(f.sources.size()));
    else o.u16(static_cast<uint16_t>(f.sources[0]));
    if (f.object16) o.u16(f.object);
    else o.u8(static_cast<uint8_t>(f.object));
    // Kind 2 patches a selector alone, which the object number settles, so the record has no
    // offset field.
    if (f.kind != 2) {
        if (f.offset32) o.u32(f.offset);
        else o.u16(static_cast<uint16_t>(f.offset));
    }
    if (list)
        for (int16_t s : f.sources) o.u16(static_cast<uint16_t>(s));
    return o.bytes;
}

// Pages count from 1. The entry after a page's own marks the end of its records, so index
// module_pages + 1 gives the end of them all.
uint32_t LeFile::page_records(uint32_t index) const
{
    return fixup_records + u32(fixup_pages + 4 * (index - 1));
}

uint32_t LeFile::u32(uint32_t at) const
{
    // Widened before adding, so that with a 64-bit size_t an offset near 2^32 cannot wrap round
    // and pass the check.
    if (size_t{at} + 4 > bytes.size()) throw std::out_of_range("LeFile::u32");
    return le_load<uint32_t>(bytes.data() + at);
}

void LeFile::set_u32(uint32_t at, uint32_t v)
{
    if (size_t{at} + 4 > bytes.size()) throw std::out_of_range("LeFile::set_u32");
    le_store<uint32_t>(bytes.data() + at, v);
}

LeFile write_le(const std::vector<LeObject>& objects)
{
    LeFile file;
    Out o;

    // MZ header and stub.
    o.u8('M'), o.u8('Z');
    o.u16(k_le_at % 512);  // bytes on the stub's last 512-byte page
    o.u16(1);              // 512-byte pages of the stub
    o.u16(0);              // relocations
    // Four paragraphs are 64 bytes, so the stub's code starts at file offset 0x40, where cs:ip 0:0
    // points.
    o.u16(4);              // header paragraphs
    o.u16(0), o.u16(0xFFFF);  // minimum and maximum extra paragraphs
    o.u16(0), o.u16(0xB8);    // ss:sp
    o.u16(0);                 // checksum
    o.u16(0), o.u16(0);       // cs:ip
    o.u16(0x40);              // relocation table: none, right after the header
    // The dword at 0x3C is where an extender looks for the LE header.
    o.pad_to(0x3C);
    o.u32(k_le_at);
    o.raw(k_stub_code);
    // The last array element, the C terminator, is left out.
    o.raw(std::vector<uint8_t>(k_stub_message, k_stub_message + sizeof k_stub_message - 1));
    o.pad_to(k_le_at);
    file.le = k_le_at;

    // Pages are numbered through the objects in order.
    uint32_t module_pages = 0;
    uint32_t last_page_bytes = 0;
    for (const LeObject& obj : objects) {
        // An object without pages gets the number the next page will have: objects of 2, 0 and 1
        // pages start at 1, 3 and 3.
        file.first_page.push_back(module_pages + 1);
        const uint32_t n = pages_of(obj);
        module_pages += n;
        // Objects without pages leave this alone, so it ends up describing the last page that has
        // data.
        if (n) last_page_bytes = static_cast<uint32_t>(obj.data.size() - size_t{LE_PAGE_SIZE} * (n - 1));
    }
    file.module_pages = module_pages;

    // The tables, each right after the one before.
    const uint32_t le = file.le;
    // Reserves the header as zeros; fields not set at the end stay 0.
    o.pad_to(le + k_le_header_size);
    file.object_table = o.pos();
    for (size_t i = 0; i < objects.size(); ++i) {
        const LeObject& obj = objects[i];
        o.u32(obj.size);
        o.u32(obj.base);
        o.u32(obj.flags);
        o.u32(file.first_page[i]);
        o.u32(pages_of(obj));
        o.u32(0);
    }
    file.page_table = o.pos();
    for (uint32_t p = 1; p <= module_pages; ++p) {
        // Page numbers are stored high byte first, unlike the other fields: page 258 is 00 01 02.
        o.u8(static_cast<uint8_t>(p >> 16)), o.u8(static_cast<uint8_t>(p >> 8)), o.u8(static_cast<uint8_t>(p));
        o.u8(0);  // a legal physical page
    }
    // The name table and the entry table are both empty, each just its closing zero byte.
    const uint32_t resident_names = o.pos();
    o.u8(0);
    const uint32_t entry_table = o.pos();
    o.u8(0);
    const uint32_t loader_end = o.pos();

    // Fixup page table and records.
    std::vector<uint8_t> records;
    std::vector<uint32_t> starts;
    for (const LeObject& obj : objects)
        for (uint32_t p = 0; p < pages_of(obj); ++p) {
            // Recorded before the lookup, because a page without fixups needs an entry too; its
            // start then equals the next page's.
            starts.push_back(static_cast<uint32_t>(records.size()));
            auto it = obj.fixups.find(p);
            if (it == obj.fixups.end()) continue;
            for (const LeFixup& f : it->second) {
                std::vector<uint8_t> r = le_fixup_bytes(f);
                records.insert(records.end(), r.begin(), r.end());
            }
        }
    // The loop above visits existing pages only and would silently drop these records.
    for (const LeObject& obj : objects)
        for (const auto& [page, fixups] : obj.fixups)
            if (page >= pages_of(obj)) throw std::invalid_argument("fixups for a page the object does not have");
    // One entry more than there are pages, to close the last page's records.
    starts.push_back(static_cast<uint32_t>(records.size()));
    file.fixup_pages = o.pos();
    for (uint32_t s : starts) o.u32(s);
    file.fixup_records = o.pos();
    o.raw(records);
    const uint32_t imports = o.pos();  // no imported modules or procedures
    const uint32_t fixup_end = o.pos();

    file.data_pages = o.pos();
    for (const LeObject& obj : objects) {
        const uint32_t n = pages_of(obj);
        if (!n) continue;
        o.raw(obj.data);
        // Fills up the object's last page, so that the next object's data begins where its page
        // number says. The index comes from the address of obj, so the loop must go by reference.
        o.pad_to(file.data_pages + LE_PAGE_SIZE * (file.first_page[&obj - objects.data()] + n - 1));
    }
    // The module's last page is stored short, cut to the byte count the header gives: two pages
    // with 100 bytes on the second take one page plus 100 bytes.
    o.bytes.resize(file.data_pages + LE_PAGE_SIZE * (module_pages ? module_pages - 1 : 0) +
                   (module_pages ? last_page_bytes : 0));

    // LE header.
    o.bytes[le + 0] = 'L';
    o.bytes[le + 1] = 'E';
    o.bytes[le + 0x08] = 2;  // 80386
    o.bytes[le + 0x0A] = 1;  // OS/2 flat model, as DOS/4GW expects
    o.put_u32(le + 0x14, module_pages);
    o.put_u32(le + 0x18, objects.empty() ? 0 : 1);  // EIP object: the code
    o.put_u32(le + 0x28, LE_PAGE_SIZE);
    o.put_u32(le + 0x2C, last_page_bytes);
    o.put_u32(le + 0x30, fixup_end - file.fixup_pages);
    o.put_u32(le + 0x38, loader_end - file.object_table);
    // Table positions count from the LE header, not from the start of the file.
    o.put_u32(le + 0x40, file.object_table - le);
    o.put_u32(le + 0x44, static_cast<uint32_t>(objects.size()));
    o.put_u32(le + 0x48, file.page_table - le);
    o.put_u32(le + 0x58, resident_names - le);
    o.put_u32(le + 0x5C, entry_table - le);
    o.put_u32(le + 0x68, file.fixup_pages - le);
    o.put_u32(le + 0x6C, file.fixup_records - le);
    o.put_u32(le + 0x70, imports - le);
    o.put_u32(le + 0x78, imports - le);
    // The data pages are the exception: their position counts from the start of the file.
    o.put_u32(le + 0x80, file.data_pages);
    o.put_u32(le + 0x94, static_cast<uint32_t>(objects.size()));  // automatic data object

    file.bytes = std::move(o.bytes);
    return file;
}

// Makes object_count - 1 small filler objects, the first with code, and then the data object,
// zeroed and with all its pages present. With a count of 3 the fillers sit at 0x10000 and 0x20000.
LeImageBuilder::LeImageBuilder(const ImageLayout& layout) : layout_(layout)
{
    for (uint32_t n = 1; n < layout.object_count; ++n) {
        LeObject obj;
        obj.base = 0x10000 * n;
        obj.size = 0x1000;
        obj.flags = n == 1 ? 0x2045 : 0x2043;  // code: readable, executable, 32-bit; others data
        if (n == 1) obj.data = {0xE9, 0x00, 0x00, 0x00, 0x00, 0xC3};  // jmp $+5; ret
        objects_.push_back(obj);
    }
    LeObject data;
    data.base = layout.linear_base;
    data.size = layout.object_size;
    data.flags = 0x2043;
    data.data.assign(layout.object_size, 0);
    objects_.push_back(data);

    // Must follow the push of the data object, which both calls write to.
    set_text(layout.marker_offset, IMAGE_MARKER);
    add_pointer(layout.marker_pointer, layout.marker_offset);
}

uint32_t LeImageBuilder::data_pages() const { return pages_of(objects_.back()); }

// Replaces bytes within the object's fixed size; a range that does not fit throws before anything
// is copied.
LeImageBuilder& LeImageBuilder::set_bytes(uint32_t offset, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t>& d = data().data;
    if (size_t{offset} + bytes.size() > d.size()) throw std::out_of_range("set_bytes past the data object");
    std::copy(bytes.begin(), bytes.end(), d.begin() + offset);
    return *this;
}

LeImageBuilder& LeImageBuilder::fill(uint32_t offset, uint32_t count, uint8_t value)
{
    return set_bytes(offset, std::vector<uint8_t>(count, value));
}

LeImageBuilder& LeImageBuilder::set_u8(uint32_t offset, uint8_t v) { return set_bytes(offset, {v}); }

LeImageBuilder& LeImageBuilder::set_u16(uint32_t offset, uint16_t v)
{
    return set_bytes(offset, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}

LeImageBuilder& LeImageBuilder::set_u32(uint32_t offset, uint32_t v)
{
    std::vector<uint8_t> b(4);
    le_store<uint32_t>(b.data(), v);
    return set_bytes(offset, b);
}

// The terminator counts towards the space: a text of 8 characters needs 9 bytes.
LeImageBuilder& LeImageBuilder::set_text(uint32_t offset, const std::string& text)
{
    std::vector<uint8_t> b(text.begin(), text.end());
    b.push_back(0);
    return set_bytes(offset, b);
}

// Fixups are stored by page, so a site that crosses a page boundary gets a record on both pages,
// the second with a negative source. With 4096-byte pages, a 4-byte site at 4094 gives 4094 on
// page 0 and -2 on page 1. A site that touches no page adds nothing.
LeImageBuilder& LeImageBuilder::add_fixup(int64_t site, uint8_t kind, uint16_t object, uint32_t offset)
{
    const int64_t end = site + le_fixup_span(kind);  // one past the site's last byte
    for (int64_t page = 0; page < data_pages(); ++page) {
        const int64_t start = page * LE_PAGE_SIZE;
        if (end <= start || site >= start + LE_PAGE_SIZE) continue;
        LeFixup f;
        f.kind = kind;
        f.object = object;
        f.offset = offset;
        f.sources = {static_cast<int16_t>(site - start)};
        add_record(static_cast<uint32_t>(page), f);
    }
    return *this;
}

LeImageBuilder& LeImageBuilder::add_pointer(uint32_t site, uint32_t target)
{
    // Kind 7 is a 32-bit offset, here into the data object itself.
    return add_fixup(site, 7, static_cast<uint16_t>(data_object()), target);
}

// Takes the record as given, with pages counted from 0. A page the object does not have is
// accepted here and makes write_le throw.
LeImageBuilder& LeImageBuilder::add_record(uint32_t page, const LeFixup& fixup)
{
    data().fixups[page].push_back(fixup);
    return *this;
}
