// SPDX-License-Identifier: GPL-2.0-or-later
// The image loader: what a good executable gives, where each fixup kind
// writes, the sites at page boundaries and object ends, and every reason a
// file is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dseg.h"
#include "dseg_fields.h"
#include "game_folder.h"
#include "host.h"
#include "process.h"

namespace {

constexpr uint8_t k_canary = 0xEE;
constexpr uint32_t k_margin = 64;

// Parses into a buffer with a canary margin behind the object, which must
// come through untouched.
struct Parsed {
    std::string reason;  // "" when the file was accepted
    std::vector<uint8_t> image;

    uint32_t u32(uint32_t at) const { return le_load<uint32_t>(image.data() + at); }
};

Parsed parse(const std::vector<uint8_t>& file, const ImageLayout& layout = DSEG_LAYOUT)
{
    Parsed p;
    p.image.assign(layout.object_size + k_margin, k_canary);
    const char* why = dseg_parse(file.data(), file.size(), layout, p.image.data());
    p.reason = why ? why : "";
    for (uint32_t i = layout.object_size; i < p.image.size(); ++i)
        if (p.image[i] != k_canary) ADD_FAILURE() << "byte " << i << " past the object was written";
    return p;
}

std::vector<uint8_t> bytes_at(const Parsed& p, int64_t at, uint32_t n)
{
    return std::vector<uint8_t>(p.image.begin() + at, p.image.begin() + at + n);
}

std::vector<uint8_t> le_bytes(uint64_t v, uint32_t n)
{
    std::vector<uint8_t> b(n);
    for (uint32_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
}

}  // namespace

TEST(ImageParse, GoodExecutablesLoad)
{
    for (const ImageLayout* layout : {&DSEG_LAYOUT, &ISEG_LAYOUT}) {
        LeImageBuilder exe(*layout);
        exe.set_text(5000, "TRACK%02d").fill(layout->object_size - 8, 8, 0x5A);
        Parsed p = parse(exe.build().bytes, *layout);
        ASSERT_EQ(p.reason, "") << layout->file;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p.image[layout->marker_offset]), 10), "ABCDEFGHIJ");
        EXPECT_EQ(p.u32(layout->marker_pointer), layout->linear_base + layout->marker_offset);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p.image[5000])), "TRACK%02d");
        // The module's last page is short; its bytes reach the object's end.
        EXPECT_EQ(bytes_at(p, layout->object_size - 8, 8), std::vector<uint8_t>(8, 0x5A));
    }
}

TEST(ImageParse, ObjectBeyondItsPagesIsZero)
{
    LeImageBuilder exe;
    exe.data().data.assign(3 * LE_PAGE_SIZE + 10, 0x11);  // three pages and ten bytes in the file
    exe.set_text(DSEG_LAYOUT.marker_offset, IMAGE_MARKER);
    Parsed p = parse(exe.build().bytes);
    ASSERT_EQ(p.reason, "");
    EXPECT_EQ(p.image[3 * LE_PAGE_SIZE + 9], 0x11);
    for (uint32_t i = 3 * LE_PAGE_SIZE + 10; i < DSEG_OBJECT_SIZE; ++i) ASSERT_EQ(p.image[i], 0) << i;
}

TEST(ImageParse, EveryFixupKindWritesItsBytes)
{
    // Bases of the synthetic executable's objects: 0x10000 * n below the data object.
    auto base_of = [](uint16_t object) { return object == 5 ? DSEG_LINEAR_BASE : 0x10000u * object; };
    struct Case {
        uint8_t kind;
        uint16_t object;
        uint32_t offset;
        std::vector<int16_t> sources;  // in page 3 of the data object
        bool object16, offset32;
    };
    const std::vector<Case> cases = {
        {0, 5, 0x1234, {100}, false, true},
        {2, 1, 0, {110}, false, true},
        {3, 5, 0x2345, {120}, false, false},
        {5, 1, 0x0456, {130}, false, true},
        {6, 5, 0x13579, {140}, true, true},
        {7, 2, 0x0BCD, {150, 200, -300}, false, false},  // source list, sites on page 2 as well
        {7, 5, 0x14000, {160}, true, true},
        {8, 1, 0x0020, {170, 220}, false, true},
        {8, 5, 0x100, {180}, false, true},
    };
    LeImageBuilder exe;
    const uint32_t page = 3;
    exe.fill(2 * LE_PAGE_SIZE, 2 * LE_PAGE_SIZE, k_canary);
    for (const Case& c : cases) {
        LeFixup f;
        f.kind = c.kind;
        f.object = c.object;
        f.offset = c.offset;
        f.sources = c.sources;
        f.object16 = c.object16;
        f.offset32 = c.offset32;
        exe.add_record(page, f);
    }
    Parsed p = parse(exe.build().bytes);
    ASSERT_EQ(p.reason, "");
    for (const Case& c : cases) {
        const uint32_t value = base_of(c.object) + c.offset;
        for (int16_t s : c.sources) {
            const int64_t site = int64_t{page} * LE_PAGE_SIZE + s;
            const uint32_t site_linear = DSEG_LINEAR_BASE + static_cast<uint32_t>(site);
            std::vector<uint8_t> want;
            switch (c.kind) {
            case 0: want = le_bytes(value, 1); break;
            case 2: want = {0, 0}; break;
            case 3: want = le_bytes(value & 0xFFFF, 4); break;
            case 5: want = le_bytes(value, 2); break;
            case 6: want = le_bytes(value, 6); break;
            case 7: want = le_bytes(value, 4); break;
            case 8: want = le_bytes(value - site_linear - 4, 4); break;
            }
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " site " << site);
            EXPECT_EQ(bytes_at(p, site, static_cast<uint32_t>(want.size())), want);
            EXPECT_EQ(p.image[site - 1], k_canary);
            EXPECT_EQ(p.image[site + static_cast<int64_t>(want.size())], k_canary);
        }
    }
}

TEST(ImageParse, SitesAcrossPageBoundaries)
{
    const uint32_t value = DSEG_LINEAR_BASE + 0x4242;
    LeImageBuilder exe;
    exe.fill(0, 8, k_canary);
    for (uint32_t page : {1u, 2u, 3u}) exe.fill(page * LE_PAGE_SIZE - 4, 8, k_canary);

    exe.add_fixup(-2, 7, 5, 0x4242);                // begins before the object: not written at all
    exe.add_fixup(LE_PAGE_SIZE - 2, 7, 5, 0x4242);  // in the records of pages 0 and 1
    // A straddling site in the records of one page only, either one.
    LeFixup f{.kind = 7, .object = 5, .offset = 0x4242};
    f.sources = {LE_PAGE_SIZE - 2};
    exe.add_record(1, f);  // site 2 * 4096 - 2, from page 1
    f.sources = {-2};
    exe.add_record(3, f);  // site 3 * 4096 - 2, from page 3
    Parsed p = parse(exe.build().bytes);
    ASSERT_EQ(p.reason, "");

    EXPECT_EQ(bytes_at(p, 0, 2), std::vector<uint8_t>(2, k_canary));
    for (uint32_t page : {1u, 2u, 3u}) {
        EXPECT_EQ(p.u32(page * LE_PAGE_SIZE - 2), value) << "boundary before page " << page;
        EXPECT_EQ(p.image[page * LE_PAGE_SIZE - 3], k_canary);
        EXPECT_EQ(p.image[page * LE_PAGE_SIZE + 2], k_canary);
    }
}

TEST(ImageParse, SitesAtTheObjectsEnd)
{
    // Each part of a site is written only when it lies wholly inside the
    // object; the parse helper also checks that nothing past the end changes.
    const uint32_t end = DSEG_OBJECT_SIZE;
    const uint8_t c = k_canary;
    struct Case {
        uint32_t back;  // the site is this many bytes before the end
        uint8_t kind;
        std::vector<uint8_t> last8;  // the object's last eight bytes afterwards
    };
    const std::vector<Case> cases = {
        {2, 7, {c, c, c, c, c, c, c, c}},                 // 32-bit offset running past the end
        {8, 6, {0x42, 0x42, 0x08, 0x00, 0, 0, c, c}},     // 16:32 pointer wholly inside
        {4, 6, {c, c, c, c, 0x42, 0x42, 0x08, 0x00}},     // its selector would pass the end
        {2, 3, {c, c, c, c, c, c, 0x42, 0x42}},           // 16:16 pointer, selector outside
        {1, 0, {c, c, c, c, c, c, c, 0x42}},              // the object's very last byte
    };
    for (const Case& k : cases) {
        LeImageBuilder exe;
        exe.fill(end - 8, 8, k_canary).add_fixup(end - k.back, k.kind, 5, 0x4242);
        Parsed p = parse(exe.build().bytes);
        ASSERT_EQ(p.reason, "");
        EXPECT_EQ(bytes_at(p, end - 8, 8), k.last8) << "kind " << int(k.kind) << " at end - " << k.back;
    }
}

TEST(ImageParse, RecordsOfOtherObjectsAreIgnored)
{
    // The loader applies only the data object's fixups: a record it would
    // refuse, in the code object's page, does not matter.
    LeImageBuilder exe;
    exe.objects()[0].fixups[0].push_back(LeFixup{.kind = 4, .sources = {0}});
    EXPECT_EQ(parse(exe.build().bytes).reason, "");
}

TEST(ImageParse, EveryRefusalHasItsReason)
{
    const std::string not_cd = "unexpected object layout (not the CD version?)";
    const std::string wrong_object = "data object is not at the expected address / size";
    const std::string check = "data segment check failed (not the CD version?)";
    struct Case {
        const char* what;
        std::function<void(LeImageBuilder&)> exe;  // change before writing
        std::function<void(LeFile&)> file;         // change after writing
        std::string reason;
        const ImageLayout* layout = &DSEG_LAYOUT;
    };
    const uint32_t data_index = 2;  // the data object's first page table entry (after the code page)
    auto record = [](LeFixup f) { return [f](LeImageBuilder& e) { e.add_record(2, f); }; };
    // Moves the records of the module's last page (a data page) to the end of
    // the file, where they claim `claimed` bytes; all other pages get none.
    auto tail_record = [](std::vector<uint8_t> bytes, uint32_t claimed) {
        return [bytes, claimed](LeFile& f) {
            const uint32_t at = static_cast<uint32_t>(f.bytes.size()) - f.fixup_records;
            for (uint32_t i = 0; i < f.module_pages; ++i) f.set_u32(f.fixup_pages + 4 * i, at);
            f.set_u32(f.fixup_pages + 4 * f.module_pages, at + claimed);
            f.bytes.insert(f.bytes.end(), bytes.begin(), bytes.end());
        };
    };
    const std::vector<Case> cases = {
        {"63 bytes", nullptr, [](LeFile& f) { f.bytes.resize(63); }, "not an MZ executable"},
        {"no MZ", nullptr, [](LeFile& f) { f.bytes[1] = 'M'; }, "not an MZ executable"},
        {"LE offset past the end", nullptr, [](LeFile& f) { f.set_u32(0x3C, static_cast<uint32_t>(f.bytes.size()) - 1); },
         "no LE header"},
        {"no LE", nullptr, [](LeFile& f) { f.bytes[f.le + 1] = 'X'; }, "no LE header"},
        {"page size", nullptr, [](LeFile& f) { f.set_u32(f.le + 0x28, 8192); }, not_cd},
        {"four objects", [](LeImageBuilder& e) { e.objects().erase(e.objects().begin()); }, nullptr, not_cd},
        {"game file as the intro", nullptr, nullptr, not_cd, &ISEG_LAYOUT},
        {"data object base", [](LeImageBuilder& e) { e.data().base += LE_PAGE_SIZE; }, nullptr, wrong_object},
        {"data object size", [](LeImageBuilder& e) { e.data().size -= 1; }, nullptr, wrong_object},
        {"iterated page", nullptr, [&](LeFile& f) { f.bytes[f.page_entry(data_index + 3) + 3] = 1; },
         "iterated/invalid data page"},
        {"page number 0", nullptr, [&](LeFile& f) { f.set_u32(f.page_entry(data_index + 3), 0); },
         "iterated/invalid data page"},
        {"ends inside the last page", nullptr, [](LeFile& f) { f.bytes.resize(f.bytes.size() - 1); }, "truncated"},
        {"page past the end", nullptr, [&](LeFile& f) { f.bytes[f.page_entry(data_index) + 1] = 0x10; }, "truncated"},
        {"import", record({.sources = {0}, .target_type = 1}), nullptr, "import fixup in the data object"},
        {"object 0", record({.object = 0, .sources = {0}}), nullptr, "fixup target object"},
        {"object 6", record({.object = 6, .sources = {0}, .object16 = true}), nullptr, "fixup target object"},
        {"record past the end", nullptr, tail_record({0x07, 0x10, 0x00}, 9), "fixup target object"},
        {"source list past the end", nullptr, tail_record({0x17, 0x10, 200, 5, 0, 0, 0, 0, 1, 0}, 408),
         "fixup target object"},
        {"marker", [](LeImageBuilder& e) { e.set_text(DSEG_LAYOUT.marker_offset, "ABCDEFGHIK"); }, nullptr, check},
        {"pointer", [](LeImageBuilder& e) { e.data().fixups.clear(); }, nullptr, check},
        {"pointer to the marker's second letter",
         [](LeImageBuilder& e) {
             e.data().fixups.clear();
             e.add_pointer(DSEG_LAYOUT.marker_pointer, DSEG_LAYOUT.marker_offset + 1);
         },
         nullptr, check},
    };
    for (const Case& c : cases) {
        LeImageBuilder exe;
        if (c.exe) c.exe(exe);
        LeFile file = exe.build();
        if (c.file) c.file(file);
        EXPECT_EQ(parse(file.bytes, *c.layout).reason, c.reason) << c.what;
    }

    for (uint8_t kind : {1, 4, 9, 10, 11, 12, 13, 14, 15}) {
        LeImageBuilder exe;
        exe.add_record(5, LeFixup{.kind = kind, .sources = {0}});
        EXPECT_EQ(parse(exe.build().bytes).reason, "unknown fixup type") << "kind " << int(kind);
    }
}

// Reading the executable from the game folder.
class ImageFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false)); }
    void TearDown() override { host_shutdown(); }

    std::string load(const ImageLayout& layout, uint8_t* image)
    {
        const char* why = dseg_load_file(layout, image);
        return why ? why : "";
    }
    TempDir game;
};

TEST_F(ImageFile, NamesMatchWithoutRegardToCase)
{
    game.write("rz_cdrom.exe", LeImageBuilder(DSEG_LAYOUT).set_text(400, "RZ.CFG").build().bytes);
    game.write("Intro/intro.EXE", LeImageBuilder(ISEG_LAYOUT).build().bytes);
    std::memset(g_dseg, 0x77, DSEG_OBJECT_SIZE);
    ASSERT_EQ(load(DSEG_LAYOUT, g_dseg), "");
    EXPECT_STREQ(dseg_text(400), "RZ.CFG");
    EXPECT_EQ(dseg_u32(DSEG_LAYOUT.marker_pointer), 0x80BF0u);
    for (uint32_t i = DSEG_OBJECT_SIZE; i < DSEG_BUFFER_SIZE; ++i) ASSERT_EQ(g_dseg[i], 0) << i;
    ASSERT_EQ(load(ISEG_LAYOUT, g_iseg), "");
    EXPECT_EQ(le_load<uint32_t>(g_iseg + ISEG_LAYOUT.marker_pointer), 0x60260u);
}

TEST_F(ImageFile, FilesThatCannotBeRead)
{
    EXPECT_EQ(load(DSEG_LAYOUT, g_dseg), "not found in the game folder");
    // A link to nothing is listed in the folder but does not open.
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links for a test program on Windows (nor under Wine)";
#else
    ASSERT_EQ(symlink((game / "nowhere").c_str(), (game / "RZ_CDROM.EXE").c_str()), 0);
#endif
    EXPECT_EQ(load(DSEG_LAYOUT, g_dseg), "cannot be opened");
    // A folder, a pipe or a device is no file to read.
    game.mkdir("INTRO/INTRO.EXE");
    EXPECT_EQ(load(ISEG_LAYOUT, g_iseg), "not a regular file");
#ifndef _WIN32
    std::remove((game / "RZ_CDROM.EXE").c_str());
    ASSERT_EQ(mkfifo((game / "RZ_CDROM.EXE").c_str(), 0600), 0);
    EXPECT_EQ(load(DSEG_LAYOUT, g_dseg), "not a regular file");
#endif
}

TEST_F(ImageFile, BadNamesTheIntroExecutable)
{
    EXPECT_EXIT(Iseg_Load(), testing::ExitedWithCode(1),
                testing::Eq(std::string("INTRO/INTRO.EXE: not found in the game folder\n\nThe port reads the data segment "
                            "of the original executable (Game/INTRO/INTRO.EXE, CD version 1994).\n")));
}

// rzport itself, headless.
TEST(ImageLoad, RzportEndsWithTheLoaderMessage)
{
    LeImageBuilder import;
    import.add_record(0, LeFixup{.sources = {8}, .target_type = 2});
    const std::vector<std::pair<const LeImageBuilder*, std::string>> cases = {
        {nullptr, "not found in the game folder"},
        {&import, "import fixup in the data object"},
    };
    for (const auto& [exe, reason] : cases) {
        TempDir game;
        if (exe) write_game_exe(game, *exe);
        ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "RZ_CDROM.EXE: " + reason +
                             "\n\nThe port reads the data segment of the original executable "
                             "(Game/RZ_CDROM.EXE, CD version 1994).\n");
    }
}

TEST(ImageLoad, GoodExecutableReachesTheMainRoutine)
{
    // The main routine's first file is the sprite bank the image names.
    TempDir game;
    LeImageBuilder exe;
    exe.set_text(df::sprite_bank_name.offset, "sprites.spx");
    write_game_exe(game, exe);
    ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"});
    EXPECT_EQ(r.err, "sprites.spx not found\n");
    EXPECT_EQ(r.status, 1);
}
