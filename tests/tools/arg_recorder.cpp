// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows stand-in for rzport in tests of starting the game (a shell
// script elsewhere, see tests/support/arg_recorder.h): records its working
// folder and arguments, one per line, in <program>.out.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}
}  // namespace

int wmain(int argc, wchar_t** argv)
{
    wchar_t cwd[MAX_PATH * 4];
    GetCurrentDirectoryW(MAX_PATH * 4, cwd);
    std::wstring self(MAX_PATH * 4, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const std::wstring tmp = self + L".tmp", out = self + L".out";
    FILE* f = _wfopen(tmp.c_str(), L"wb");
    if (!f) return 1;
    std::fprintf(f, "%s\n", utf8(cwd).c_str());
    for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", utf8(argv[i]).c_str());
    std::fclose(f);
    return MoveFileExW(tmp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
