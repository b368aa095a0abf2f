// Prints the code points the renderer bakes into its text atlas, one "U+XXXX" a line: the list
// the browser game's font is cut down to.
#include <cstdio>

#include "gfx/font_atlas.h"

int main() {
  for (const char32_t code : gfx::BakedCodePoints()) std::printf("U+%04X\n", static_cast<unsigned>(code));
  return 0;
}
