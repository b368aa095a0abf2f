#pragma once
// Reads named material properties with a fallback, so a renderer without a material (or a
// material without the property) still draws in a sensible colour.
#include <string_view>

#include "engine/material.h"
#include "gfx/frame_desc.h"

namespace gfx {

inline Color MaterialColor(const engine::Material* material, std::string_view property, Color fallback) {
  return material && material->HasColor(property) ? material->GetColor(property) : fallback;
}

inline float MaterialFloat(const engine::Material* material, std::string_view property, float fallback) {
  return material && material->HasFloat(property) ? material->GetFloat(property) : fallback;
}

// The main colour ("_Color"), white when absent.
inline Color MainColorOf(const engine::Material* material) {
  return MaterialColor(material, engine::kMainColor, Color(1.0f));
}

// MainColorOf that remembers the last material asked about, for the many balls of one frame that
// share a few materials. Lives for one frame only: a material's colours may change between frames.
class MainColorMemo {
 public:
  Color Of(const engine::Material* material) {
    if (!known_ || material != material_) {
      material_ = material;
      color_ = MainColorOf(material);
      known_ = true;
    }
    return color_;
  }

 private:
  const engine::Material* material_ = nullptr;
  Color color_{1.0f};
  bool known_ = false;
};

}  // namespace gfx
