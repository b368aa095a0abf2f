#pragma once
// Colours are four floats: red, green, blue, alpha.
#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;

inline Color Lerp(const Color& from, const Color& to, float t) { return from + (to - from) * t; }

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

}  // namespace engine
