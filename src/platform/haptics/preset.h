#pragma once
// The haptic presets the game plays.
namespace haptics {

enum class Preset { SoftImpact, HeavyImpact };
inline constexpr int kPresetCount = 2;

}  // namespace haptics
