# Warnings for our own targets; third-party headers come in as system includes.
function(ropefall_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(EMSCRIPTEN)
    # Its libc++ has only <experimental/coroutine> (engine/coroutine.h picks it), which clang 14 calls deprecated.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
  if(ROPEFALL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
