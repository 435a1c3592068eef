#include "temp_dir.h"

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
    // With '/' on every system, so that paths the tests join and paths the
    // programs print look alike.
    std::string tmpl = (fs::temp_directory_path() / "rztest-XXXXXX").generic_string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::mkdir(const std::string& rel) const { fs::create_directories(path_ + "/" + rel); }

bool TempDir::copy_to(const std::string& dest) const
{
    // File by file: MinGW's std::filesystem::copy of a whole folder fails
    // with "File exists" for a destination on the drive of the temporary
    // folder, the usual case on Windows.
    std::error_code ec;
    fs::create_directories(dest, ec);
    for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path to = fs::path(dest) / fs::relative(it->path(), path_, ec);
        if (ec) break;
        if (it->is_directory(ec))
            fs::create_directories(to, ec);
        else if (!ec)
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) std::fprintf(stderr, "%s: %s\n", dest.c_str(), ec.message().c_str());
    return !ec;
}

void TempDir::write(const std::string& rel, const std::vector<uint8_t>& bytes) const
{
    fs::path p = fs::path(path_) / rel;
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
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string read_text(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool file_exists(const std::string& path) { return fs::exists(path); }
