# Run as a script at every build (cmake -P): writes OUTPUT, a header with ROPEFALL_SOURCE_FINGERPRINT,
# a hash of every file under SOURCE_DIR/src, so two builds of the same sources (native and
# browser alike) share it and any change to the game's code makes another. The header is only
# rewritten when the fingerprint changes, so an unchanged tree rebuilds nothing.
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*)
list(SORT files)
set(listing "")
foreach(file IN LISTS files)
  file(SHA256 ${SOURCE_DIR}/${file} hash)
  string(APPEND listing "${file} ${hash}\n")
endforeach()
string(SHA256 fingerprint "${listing}")
string(SUBSTRING ${fingerprint} 0 16 fingerprint)
set(text "// Written by cmake/SourceFingerprint.cmake.\n#define ROPEFALL_SOURCE_FINGERPRINT \"${fingerprint}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
