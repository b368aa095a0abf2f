/*
 * Holds fragment shader source as a string to be placed ahead of the code that calls IconPixel.
 * Small distance helpers build one distance function per icon, negative inside the shape, and
 * IconPixel picks one by number and turns the distance into coverage. The coin takes its own path,
 * since it also varies the shade. The numbers have to agree with IconShape, whose value the batch
 * builder sends in extra.z.
 */
#pragma once
// GLSL for the interface's icons, drawn from signed distances in the icon's own square (q runs
// from -1 to 1 across it, y down), so they stay crisp at any size. IconPixel gives the shade to
// multiply the icon's colour by and the pixel's coverage.
namespace gfx {

// Taking the min of two distances joins shapes, and subtracting a constant grows them and rounds
// their corners, so the cross's 0.15 gives strokes 0.3 wide. The up arrow is the right arrow with
// q turned: the top point (0, -1) maps to (1, 0), where the tip points. The gear's edge swings
// between 0.66 and 0.90 eight times a turn, and its hole has radius 0.3. A number that matches no
// icon leaves the cross. In IconCoverage a pixel on the edge gets 0.5, and the floor on fwidth
// prevents a division by zero where the distance is constant.
inline constexpr const char* kUiIconFunctions = R"(
const int kIconArrowRight = 0;
const int kIconArrowUp = 1;
const int kIconGear = 2;
const int kIconCoin = 3;
const int kIconGrowth = 4;
const int kIconCross = 5;

float SdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}

float SdBox(vec2 p, vec2 halfSize) {
  vec2 d = abs(p) - halfSize;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}

// Exact distance to a triangle: the nearest edge, signed by which side of every edge p lies.
float SdTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float orientation = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), orientation * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), orientation * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), orientation * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

// An arrow pointing along +x: a thick shaft and a broad head, corners softly rounded.
float ArrowDistance(vec2 q) {
  float shaft = SdBox(q - vec2(-0.32, 0.0), vec2(0.46, 0.16));
  float head = SdTriangle(q, vec2(0.86, 0.0), vec2(0.06, 0.62), vec2(0.06, -0.62));
  return min(shaft, head) - 0.05;
}

// Eight square-ish teeth round a ring with a hole in the middle.
float GearDistance(vec2 q) {
  float r = length(q);
  float tooth = smoothstep(-0.25, 0.25, cos(8.0 * atan(q.y, q.x)));
  float outer = (r - (0.66 + 0.24 * tooth)) * 0.8;  // the teeth's sides are steeper than a circle's
  return max(outer, 0.3 - r);
}

// Three bars rising to the right, and an arrow climbing above them.
float GrowthDistance(vec2 q) {
  float bars = min(min(SdBox(q - vec2(-0.58, 0.62), vec2(0.15, 0.26)),
                       SdBox(q - vec2(-0.04, 0.46), vec2(0.15, 0.42))),
                   SdBox(q - vec2(0.50, 0.30), vec2(0.15, 0.58)));
  float line = SdSegment(q, vec2(-0.82, -0.02), vec2(0.38, -0.62)) - 0.08;
  float head = SdTriangle(q, vec2(0.86, -0.86), vec2(0.22, -0.84), vec2(0.58, -0.32)) - 0.02;
  return min(bars - 0.04, min(line, head));
}

float CrossDistance(vec2 q) {
  return min(SdSegment(q, vec2(-0.62, -0.62), vec2(0.62, 0.62)),
             SdSegment(q, vec2(-0.62, 0.62), vec2(0.62, -0.62))) - 0.15;
}

// Antialiased coverage of a distance field in any units: one pixel's change of it is the edge.
float IconCoverage(float d) {
  return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
}

// x: shade for the colour, y: coverage.
vec2 IconPixel(int icon, vec2 q) {
  if (icon == kIconCoin) {
    // Flat, not a ball: a darker rim, a groove inside it, a face lit a little from the top.
    float r = length(q);
    float rim = 1.0 - IconCoverage(r - 0.8);
    float groove = IconCoverage(abs(r - 0.72) - 0.025);
    float face = 1.06 - 0.14 * (q.y * 0.5 + 0.5);
    float shade = mix(face, 0.74, rim) * (1.0 - 0.3 * groove);
    return vec2(shade, IconCoverage(r - 0.98));
  }
  float d = CrossDistance(q);
  if (icon == kIconArrowRight) d = ArrowDistance(q);
  if (icon == kIconArrowUp) d = ArrowDistance(vec2(-q.y, q.x));
  if (icon == kIconGear) d = GearDistance(q);
  if (icon == kIconGrowth) d = GrowthDistance(q);
  return vec2(1.0, IconCoverage(d));
}
)";

}  // namespace gfx
