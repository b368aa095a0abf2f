# The browser build: Debian's emscripten toolchain file, with node as the runner of the wasm
# test binaries (ctest, test discovery). Node 20's fetch cannot read the .wasm beside the .js from
# disk, so it is switched off and emscripten's loader falls back to reading the file.
set(ROPEFALL_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where Debian's emscripten package lives")
include(${ROPEFALL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
find_program(ROPEFALL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ROPEFALL_NODE};--no-experimental-fetch" CACHE STRING
    "Runs the wasm test binaries" FORCE)
# The engine catches the failures of component hooks: native wasm exceptions, in every object and
# at the link (the runtime libraries come in their matching build).
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
# emcc's link step runs its JavaScript optimiser under node, which needs Debian's acorn module
# (node-acorn, in /usr/share/nodejs); a node that is not Debian's own does not look there.
set(ROPEFALL_NODE_MODULES "/usr/share/nodejs" CACHE PATH "Where Debian's node modules live")
set(CMAKE_C_LINKER_LAUNCHER env "NODE_PATH=${ROPEFALL_NODE_MODULES}")
set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=${ROPEFALL_NODE_MODULES}")
