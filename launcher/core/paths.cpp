// SPDX-License-Identifier: GPL-2.0-or-later
#include "paths.h"

#include <wx/filename.h>

#include "wx_text.h"

// Each helper turns its UTF-8 text into the toolkit's string type, lets a temporary wxFileName do
// the path work, and turns any text result back into UTF-8.
std::string FullPath(const std::string& text)
{
    return Utf8Text(wxFileName(WxText(text)).GetFullPath());
}

bool SamePath(const std::string& a, const std::string& b)
{
    return wxFileName(WxText(a)).SameAs(wxFileName(WxText(b)));
}

std::string FileNameOf(const std::string& path)
{
    return Utf8Text(wxFileName(WxText(path)).GetFullName());
}

std::string FolderOf(const std::string& path) { return Utf8Text(wxFileName(WxText(path)).GetPath()); }
