// SPDX-License-Identifier: GPL-2.0-or-later
// Windows lacks a few POSIX calls the tests use; these stand in for them
// there. The Windows build includes this header into every test source.
#pragma once

#ifdef _WIN32
#include <cstdlib>

// Windows keeps no empty environment variables: an empty value removes the
// variable, as it does for any Windows program.
inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

// Replaces the trailing XXXXXX of `tmpl` and creates that folder; null when
// no name could be made.
char* mkdtemp(char* tmpl);
#endif
