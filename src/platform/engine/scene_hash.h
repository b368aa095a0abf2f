#pragma once
// A fingerprint of a scene's state (object names, activation and world placement, in creation
// order) for determinism checks: two runs with the same seed and step must agree on it.
#include <cstdint>
#include <string_view>

namespace engine {

class Scene;

std::uint64_t HashSceneState(const Scene& scene, std::uint64_t seed = 1469598103934665603ull);
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed = 1469598103934665603ull);

}  // namespace engine
