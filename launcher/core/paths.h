// SPDX-License-Identifier: GPL-2.0-or-later
// Path helpers that follow the toolkit's file-name rules (wxFileName), so the
// launcher compares and shows paths the way its windows do. UTF-8 text.
#pragma once

#include <string>

// The text as a full path, as wxFileName gives it.
std::string FullPath(const std::string& text);
// True when both texts name the same path once made absolute and normalised.
bool SamePath(const std::string& a, const std::string& b);
// Name and extension without the folder.
std::string FileNameOf(const std::string& path);
// The folder that holds `path`.
std::string FolderOf(const std::string& path);
