/*
 * Looks up material properties by name, answering white for an unset colour and 0 for an unset
 * float.
 */
#include "engine/material.h"

namespace engine {

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it != colors_.end() ? it->second : colors::kWhite;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace engine
