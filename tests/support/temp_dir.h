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
    // Path of a file below the folder (relative path with '/').
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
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

std::vector<uint8_t> read_file(const std::string& path);
// The whole file as a string (empty when it cannot be read).
std::string read_text(const std::string& path);
bool file_exists(const std::string& path);
