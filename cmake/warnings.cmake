# Warnings are errors for our own code; third-party headers come in as SYSTEM.
function(rz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wno-missing-field-initializers -Werror)
endfunction()
