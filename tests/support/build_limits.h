#pragma once
// What a test needs that a build may lack: the browser build (run under node) has one thread and
// one process. A test that needs more says so first and is skipped there, saying why.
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
