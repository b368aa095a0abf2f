/*
 * Builds whole shader sources by joining strings: the version line, then for fragment shaders a
 * shared prelude, then the caller's body. Bodies therefore carry no version line of their own and
 * must not redefine the prelude's names.
 */
#include "gfx/shader_library.h"

namespace gfx {
namespace {

// GLSL ES requires this directive on the very first line, so it leads both kinds of source.
constexpr std::string_view kVersion = "#version 300 es\n";

// ShadeSurface expects unit n and toEye. Coverage gives 1 at -0.5, 0.5 on the edge and 0 at 0.5.
// SdfText lays the fill over the outline, so a fully opaque fill hides the outline beneath it.
constexpr std::string_view kFragmentPrelude = R"(
precision highp float;
precision highp int;

// Key light from the upper left on the camera's side; normalised by hand.
const vec3 kKeyDirection = vec3(-0.4575, 0.7625, -0.4575);
const vec3 kKeyColor = vec3(1.0, 0.96, 0.90);
const vec3 kSkyAmbient = vec3(0.58, 0.62, 0.74);
const vec3 kGroundAmbient = vec3(0.17, 0.14, 0.20);

vec3 ShadeSurface(vec3 albedo, vec3 n, vec3 toEye, float shininess, float specular) {
  float diffuse = max(dot(n, kKeyDirection), 0.0);
  vec3 ambient = mix(kGroundAmbient, kSkyAmbient, n.y * 0.5 + 0.5);
  vec3 halfway = normalize(kKeyDirection + toEye);
  float highlight = pow(max(dot(n, halfway), 0.0), shininess) * specular;
  return albedo * (ambient + kKeyColor * diffuse * 0.85) + kKeyColor * highlight;
}

float Coverage(float signedDistance) {
  return clamp(0.5 - signedDistance, 0.0, 1.0);
}

// Premultiplied colour of distance-field text from an atlas sample: `edge` is the value on
// the glyph outline and the outline band reaches outlineShift below it.
vec4 SdfText(float value, float edge, vec4 fill, vec4 outline, float outlineShift) {
  float aa = max(fwidth(value) * 0.7, 1e-4);
  float inside = smoothstep(edge - aa, edge + aa, value);
  float border = smoothstep(edge - outlineShift - aa, edge - outlineShift + aa, value);
  vec4 fillPremultiplied = vec4(fill.rgb * fill.a, fill.a) * inside;
  vec4 outlinePremultiplied = vec4(outline.rgb * outline.a, outline.a) * border;
  return fillPremultiplied + outlinePremultiplied * (1.0 - fillPremultiplied.a);
}
)";

}  // namespace

std::string VertexShaderSource(std::string_view body) {
  std::string source(kVersion);
  source += body;
  return source;
}

std::string FragmentShaderSource(std::string_view body) {
  std::string source(kVersion);
  // Goes before the body, since GLSL needs functions declared before use; it stays out of vertex
  // shaders because fwidth exists only in fragment shaders.
  source += kFragmentPrelude;
  source += body;
  return source;
}

}  // namespace gfx
