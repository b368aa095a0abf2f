// stb_image, for tests that read back the PNG files the renderer writes.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
