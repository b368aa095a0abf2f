#pragma once
// Assembles GLSL ES 3.00 sources ("#version 300 es" only, so WebGL2 takes them unchanged)
// and the pieces several shaders share: the scene's lighting and signed-distance coverage.
#include <string>
#include <string_view>

namespace gfx {

std::string VertexShaderSource(std::string_view body);
// Adds float precision, ShadeSurface(albedo, normal, toEye, shininess, specular) and
// Coverage(distance) (antialiased 0..1 from a signed distance in pixels, negative inside) and
// SdfText(value, edge, fill, outline, outlineShift) (premultiplied distance-field text).
std::string FragmentShaderSource(std::string_view body);

}  // namespace gfx
