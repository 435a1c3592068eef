#include "file_io.h"

#include <cstdarg>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path Utf8Path(const std::string& path)
{
    return fs::path(std::u8string(path.begin(), path.end()));
}

std::string PathText(const fs::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return PathText(Utf8Path(folder) / Utf8Path(name));
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(Utf8Path(path).c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(Utf8Path(path), ec);
}

namespace {
// The file that `path` stands for: a symbolic link is followed to its target,
// so that replacing the contents leaves the link in place.
fs::path ReplacedFile(const fs::path& path)
{
    fs::path target = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}
}  // namespace

bool ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const fs::path target = ReplacedFile(Utf8Path(path));
    const std::string target_text = PathText(target);
    std::random_device random;
    std::string temp;
    FilePtr f;
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        temp = target_text + Format(".new-%08x", static_cast<unsigned>(random()));
        f.reset(OpenFile(temp, "wbx"));  // exclusive: never reuse someone's file
    }
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    ok = std::fflush(f.get()) == 0 && ok;
#ifndef _WIN32
    // The new file takes the old one's permissions (and owner, where allowed).
    struct stat old_stat {};
    if (ok && stat(target_text.c_str(), &old_stat) == 0) {
        ok = fchmod(fileno(f.get()), old_stat.st_mode & 07777) == 0;
        if (fchown(fileno(f.get()), old_stat.st_uid, old_stat.st_gid) != 0) {
            // Only the owner's group or root may hand a file on; the file
            // then belongs to the user who writes it.
        }
    }
    ok = ok && fsync(fileno(f.get())) == 0;
#endif
    ok = std::fclose(f.release()) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(Utf8Path(temp), target, ec);
    if (!ok || ec) {
        fs::remove(Utf8Path(temp), ec);
        return false;
    }
    return true;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}
