// SPDX-License-Identifier: GPL-2.0-or-later
// Small file helpers shared by the configuration model and the ripper. Paths
// are UTF-8 text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A std::filesystem path from UTF-8 text, and back.
std::filesystem::path Utf8Path(const std::string& path);
std::string PathText(const std::filesystem::path& path);
// `name` inside `folder`.
std::string JoinPath(const std::string& folder, const std::string& name);

// fopen with a UTF-8 path; null on failure.
std::FILE* OpenFile(const std::string& path, const char* mode);

// True when `path` names an existing regular file (not a folder, pipe or device).
bool IsRegularFile(const std::string& path);

// Removes the temporary files of our own that writes killed before their
// rename left beside `path` (a symbolic link: beside its target): the name,
// ".new-" and eight hex digits.
void RemoveStaleTemporaries(const std::string& path);

// A new file beside `path` that replaces it only when it is whole: it is
// written under `path` + ".new-" + eight hex digits, and Commit() flushes,
// syncs and renames it over `path` (a symbolic link: over its target), with
// the old file's permissions. Destroyed without a commit, it is removed and
// `path` stays as it was. Temporary files that killed writes left beside the
// target are removed when a replacement starts.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Null when the new file could not be created.
    std::FILE* file() const { return file_.get(); }
    bool Commit();

private:
    std::filesystem::path target_;
    std::string temp_;
    FilePtr file_;
};

// Replaces the contents of `path`: the bytes go to a new file in the same
// folder, which is flushed, closed and renamed over `path`. A full disk or a
// crash leaves the old file as it was. A symbolic link is written through to
// its target, and the new file keeps the old one's permissions. The file and
// its folder are synced to the disk, and temporary files that killed writes
// left beside the target are removed first.
bool ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes);

// printf into a std::string (on Windows MinGW's C99 printf, not msvcrt's,
// which knows no %zu).
#ifdef _WIN32
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
#endif
