#pragma once
// The baked font and its texture, shared by the label and interface passes. Both are absent
// when no font could be loaded; text is then skipped.
#include "gfx/font_atlas.h"
#include "gfx/gl_api.h"

namespace gfx {

struct TextResources {
  const FontAtlas* font = nullptr;
  GLuint atlasTexture = 0;

  bool Available() const { return font != nullptr && atlasTexture != 0; }
};

}  // namespace gfx
