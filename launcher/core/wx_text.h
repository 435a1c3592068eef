// SPDX-License-Identifier: GPL-2.0-or-later
// Between the launcher's UTF-8 std::string and the toolkit's wxString.
#pragma once

#include <string>

#include <wx/string.h>

inline wxString WxText(const std::string& s) { return wxString::FromUTF8(s.data(), s.size()); }

inline std::string Utf8Text(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}
