#pragma once
// Haptics: preset impact patterns and a global on/off switch that silences every preset. The
// device side is a backend; without one (or on a desktop) a played preset is only counted.
#include <array>
#include <cstdint>

namespace haptics {

enum class Preset { SoftImpact, HeavyImpact };
inline constexpr int kPresetCount = 2;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Play(Preset preset) = 0;
};

class Haptics {
 public:
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  void SetBackend(Backend* backend) { backend_ = backend; }

  void Play(Preset preset) {
    if (!enabled_) return;
    ++played_[static_cast<std::size_t>(preset)];
    if (backend_) backend_->Play(preset);
  }
  std::uint64_t PlayedCount(Preset preset) const { return played_[static_cast<std::size_t>(preset)]; }

 private:
  bool enabled_ = true;
  Backend* backend_ = nullptr;
  std::array<std::uint64_t, kPresetCount> played_{};
};

}  // namespace haptics
