#pragma once
// The one place that names the OpenGL ES 3 headers (desktop Mesa and Emscripten alike).
#include <GLES3/gl3.h>
