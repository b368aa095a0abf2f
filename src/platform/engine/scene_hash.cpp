/*
 * Folds bytes into a running 64-bit hash, xor first and then multiply, and passes each result on
 * as the seed of the next step. The scene hash is one such chain through its objects, so their
 * order matters as well as their values.
 */
#include "engine/scene_hash.h"

#include <cstring>

#include "engine/scene.h"

namespace engine {
namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
  return hash;
}

}  // namespace

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed) { return Mix(seed, bytes.data(), bytes.size()); }

std::uint64_t HashSceneState(const Scene& scene, std::uint64_t seed) {
  std::uint64_t hash = seed;
  for (const SceneObject* object : scene.Objects()) {
    hash = HashBytes(object->Name(), hash);
    const unsigned char active = object->IsOnInTree() ? 1 : 0;
    hash = Mix(hash, &active, 1);
    const glm::vec3 position = object->transform().Position();
    const glm::quat rotation = object->transform().Rotation();
    // The raw float bytes go in, so the smallest rounding difference shows, and 0.0 and -0.0 hash
    // differently though they compare equal.
    hash = Mix(hash, &position, sizeof(position));
    hash = Mix(hash, &rotation, sizeof(rotation));
  }
  return hash;
}

}  // namespace engine
