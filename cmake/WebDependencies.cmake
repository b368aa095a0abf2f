# Dependencies of the browser build. Debian's glm and nlohmann packages export -isystem
# /usr/include, where em++ would then find glibc's headers before its own; so the header-only
# libraries come in as imported targets over a folder that holds only their headers. GoogleTest is
# built from Debian's sources with the same compiler. SDL2, GLESv2, Box2D and Google Benchmark
# have no browser build here.
set(ROPEFALL_HOST_INCLUDE "/usr/include" CACHE PATH "Where Debian keeps the glm, nlohmann and stb headers")
set(ROPEFALL_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "Debian's GoogleTest sources")

set(web_headers ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${web_headers})
foreach(library glm nlohmann stb)
  if(NOT EXISTS ${ROPEFALL_HOST_INCLUDE}/${library})
    message(FATAL_ERROR "${ROPEFALL_HOST_INCLUDE}/${library} is missing (scripts/setup installs it)")
  endif()
  file(CREATE_LINK ${ROPEFALL_HOST_INCLUDE}/${library} ${web_headers}/${library} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})
set(STB_INCLUDE_DIR ${web_headers}/stb)

# No threads in the browser: Threads::Threads is an empty target there.
add_library(Threads::Threads INTERFACE IMPORTED)

if(ROPEFALL_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ROPEFALL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
