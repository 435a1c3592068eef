# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building the Windows programs with Debian's MinGW-w64 (POSIX threads).
# RZ_WIN_PREFIX is the folder the cross-built SDL 3, wxWidgets and GoogleTest
# were installed into (scripts/build-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RZ_WIN_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RZ_WIN_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RZ_WIN_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RZ_WIN_TRIPLET}-windres)
set(CMAKE_AR ${RZ_WIN_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${RZ_WIN_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${RZ_WIN_TRIPLET} $ENV{RZ_WIN_PREFIX} ${RZ_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
