# SPDX-License-Identifier: GPL-2.0-or-later
# Warnings are errors for our own code; third-party headers come in as SYSTEM.
function(rz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wno-missing-field-initializers -Werror)
  # GCC 12 at -O3 (Release) reports overlapping or out-of-bounds copies
  # inside libstdc++'s own std::string and std::vector code for plain
  # "x" + s and v.insert(...) calls: false alarms of that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overread>)
  endif()
endfunction()
