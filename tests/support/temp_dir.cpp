// SPDX-License-Identifier: GPL-2.0-or-later
#include "temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#ifdef _WIN32
#include <random>

#include "posix_shims.h"
#endif

namespace fs = std::filesystem;

#ifdef _WIN32
std::vector<std::string>& temp_dirs_of_this_test()
{
    static std::vector<std::string> dirs;
    return dirs;
}

namespace {
// In the rerun that captures a fatal exit (exit_capture.cpp) the test's
// folders are the parent's, named in the order the parent made them.
const std::vector<std::string>& borrowed_dirs()
{
    static const std::vector<std::string> dirs = [] {
        std::vector<std::string> list;
        const char* v = std::getenv("RZ_EXIT_CAPTURE_DIRS");
        for (std::string rest = v ? v : ""; !rest.empty();) {
            const size_t bar = rest.find('|');
            list.push_back(rest.substr(0, bar));
            rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
        }
        return list;
    }();
    return dirs;
}

bool borrowed(const std::string& path)
{
    return std::find(borrowed_dirs().begin(), borrowed_dirs().end(), path) != borrowed_dirs().end();
}
}  // namespace
#endif

namespace {
void copy_file_over(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();  // an empty file inserts nothing
    if (!in.is_open() || !out) ec = std::make_error_code(std::errc::io_error);
}

// The tests' paths are UTF-8; Windows would read a narrow path in its ANSI code page.
fs::path u8(const std::string& path)
{
    return fs::path(std::u8string(path.begin(), path.end()));
}
}  // namespace

#ifdef _WIN32
char* mkdtemp(char* tmpl)
{
    const size_t n = std::char_traits<char>::length(tmpl);
    if (n < 6 || std::string(tmpl + n - 6) != "XXXXXX") return nullptr;
    static std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = n - 6; i < n; ++i) tmpl[i] = letters[random() % (sizeof letters - 1)];
        std::error_code ec;
        if (fs::create_directory(tmpl, ec)) return tmpl;
        if (ec) return nullptr;  // not "exists already"
    }
    return nullptr;
}
#endif

TempDir::TempDir()
{
#ifdef _WIN32
    std::vector<std::string>& made = temp_dirs_of_this_test();
    if (made.size() < borrowed_dirs().size()) {
        path_ = borrowed_dirs()[made.size()];
        made.push_back(path_);
        return;
    }
#endif
    std::string tmpl = native_path((fs::temp_directory_path() / "rztest-XXXXXX").string());
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
#ifdef _WIN32
    made.push_back(path_);
#endif
}

std::string native_path(std::string path)
{
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

std::string TempDir::operator/(const std::string& rel) const { return native_path(path_ + "/" + rel); }

TempDir::~TempDir()
{
    std::error_code ec;
#ifdef _WIN32
    if (borrowed(path_)) return;  // the parent's
#endif
    fs::remove_all(u8(path_), ec);
}

void TempDir::mkdir(const std::string& rel) const { fs::create_directories(u8(path_ + "/" + rel)); }

bool TempDir::copy_to(const std::string& dest) const
{
    // File by file, through streams: MinGW's std::filesystem takes any two
    // files on one drive for the same file (Windows has no inode numbers),
    // so its copy of a folder fails with "File exists" and its copy of a
    // file over another does nothing, for a destination on the drive of the
    // temporary folder, the usual case on Windows.
    std::error_code ec;
    fs::create_directories(u8(dest), ec);
    for (fs::recursive_directory_iterator it(u8(path_), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path to = u8(dest) / fs::relative(it->path(), u8(path_), ec);
        if (ec) break;
        if (it->is_directory(ec))
            fs::create_directories(to, ec);
        else if (!ec)
            copy_file_over(it->path(), to, ec);
    }
    if (ec) std::fprintf(stderr, "%s: %s\n", dest.c_str(), ec.message().c_str());
    return !ec;
}

void TempDir::write(const std::string& rel, const std::vector<uint8_t>& bytes) const
{
    fs::path p = u8(path_) / u8(rel);
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

void TempDir::write(const std::string& rel, const std::string& text) const
{
    write(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream f(u8(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string read_text(const std::string& path)
{
    std::ifstream f(u8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool file_exists(const std::string& path) { return fs::exists(u8(path)); }
