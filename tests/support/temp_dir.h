// SPDX-License-Identifier: GPL-2.0-or-later
// A temporary folder that is removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of a file below the folder (relative path with '/'), with the
    // system's own separators ('\\' on Windows).
    std::string operator/(const std::string& rel) const;
    // Writes a file, creating its folders.
    void write(const std::string& rel, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& rel, const std::string& text) const;
    void mkdir(const std::string& rel) const;
    // Copies everything below the folder into `dest` (created when missing),
    // over what is there; false with a message on stderr when that fails.
    bool copy_to(const std::string& dest) const;

private:
    std::string path_;
};

// `path` with the system's own separators: '/' becomes '\\' on Windows.
std::string native_path(std::string path);

#ifdef _WIN32
// The folders made since the current test began, in order (exit_capture.cpp).
std::vector<std::string>& temp_dirs_of_this_test();
#endif

std::vector<uint8_t> read_file(const std::string& path);
// The whole file as a string (empty when it cannot be read).
std::string read_text(const std::string& path);
bool file_exists(const std::string& path);
