#pragma once
// The window shapes the game is laid out for: portrait, from 9:21 (tall phones) to 9:16. A
// desktop window resized outside that range is brought back to the nearest shape in it; a browser
// canvas takes the largest shape in the range that fits its page.
namespace host {

struct WindowShape {
  int width = 0;
  int height = 0;
  bool operator==(const WindowShape&) const = default;
};

inline constexpr float kWidestPortrait = 9.0f / 16.0f;   // width over height
inline constexpr float kNarrowestPortrait = 9.0f / 21.0f;

// The same shape when it is within the range (or degenerate); else the height kept and the
// width narrowed to 9:16, or the width kept and the height cut to 9:21.
WindowShape FitPortrait(WindowShape shape);

}  // namespace host
