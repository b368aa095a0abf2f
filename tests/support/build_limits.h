#pragma once
// What a test needs that a build may lack: the browser build (run under node) has one thread, one
// process and an in-memory file system. A test that needs more says so first and is skipped there,
// saying why.
#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ROPEFALL_NEEDS_THREADS() GTEST_SKIP() << "this build has no threads"
#else
#define ROPEFALL_NEEDS_THREADS() static_cast<void>(0)
#endif

#if defined(__EMSCRIPTEN__)
#define ROPEFALL_NEEDS_PROCESSES() GTEST_SKIP() << "this build cannot start processes"
#else
#define ROPEFALL_NEEDS_PROCESSES() static_cast<void>(0)
#endif

#if defined(__EMSCRIPTEN__)
#define ROPEFALL_NEEDS_HOST_FILE_SYSTEM() \
  GTEST_SKIP() << "this build's tests run on an in-memory file system (no FIFOs, no source tree)"
#else
#define ROPEFALL_NEEDS_HOST_FILE_SYSTEM() static_cast<void>(0)
#endif
