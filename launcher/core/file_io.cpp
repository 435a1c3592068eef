// SPDX-License-Identifier: GPL-2.0-or-later
#include "file_io.h"

#include <cstdarg>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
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

// A rename reaches the disk only with its folder.
void SyncFolder(const fs::path& folder)
{
#ifndef _WIN32
    const int fd = open(folder.empty() ? "." : PathText(folder).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)fsync(fd);  // some file systems cannot sync a folder; the rename stands
    close(fd);
#else
    (void)folder;
#endif
}
}  // namespace

void RemoveStaleTemporaries(const std::string& path)
{
    const fs::path target = ReplacedFile(Utf8Path(path));
    const std::string prefix = PathText(target.filename()) + ".new-";
    std::error_code ec;
    fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = PathText(it->path().filename());
        if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string::npos) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

FileReplacement::FileReplacement(const std::string& path) : target_(ReplacedFile(Utf8Path(path)))
{
    RemoveStaleTemporaries(PathText(target_));
    std::random_device random;
    const std::string target_text = PathText(target_);
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        temp_ = target_text + Format(".new-%08x", static_cast<unsigned>(random()));
        file_.reset(OpenFile(temp_, "wbx"));  // exclusive: never reuse someone's file
    }
    if (!file_) temp_.clear();
}

FileReplacement::~FileReplacement()
{
    file_.reset();
    std::error_code ec;
    if (!temp_.empty()) fs::remove(Utf8Path(temp_), ec);
}

bool FileReplacement::Commit()
{
    if (!file_) return false;
    bool ok = std::fflush(file_.get()) == 0;
#ifndef _WIN32
    // The new file takes the old one's permissions (and owner, where allowed).
    struct stat old_stat {};
    if (ok && stat(PathText(target_).c_str(), &old_stat) == 0) {
        ok = fchmod(fileno(file_.get()), old_stat.st_mode & 07777) == 0;
        if (fchown(fileno(file_.get()), old_stat.st_uid, old_stat.st_gid) != 0) {
            // Only the owner's group or root may hand a file on; the file
            // then belongs to the user who writes it.
        }
    }
    // On the disk before the rename: a power cut must not leave the new
    // name on an empty file.
    ok = ok && fsync(fileno(file_.get())) == 0;
#endif
    ok = std::fclose(file_.release()) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(Utf8Path(temp_), target_, ec);
    if (!ok || ec) return false;  // the destructor removes the new file
    temp_.clear();
    SyncFolder(target_.parent_path());
    return true;
}

bool ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FileReplacement replacement(path);
    if (!replacement.file()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), replacement.file()) != bytes.size()) return false;
    return replacement.Commit();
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
