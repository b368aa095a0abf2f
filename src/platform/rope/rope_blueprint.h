#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace rope {

// A distance constraint between two consecutive particles of a rope.
struct StructuralElement {
  int particle1 = 0;  // indices within the rope, particle2 == particle1 + 1
  int particle2 = 1;
  float restLength = 0.0f;
};

// Particles of the rope that act together, e.g. an end that an attachment pins.
struct ParticleGroup {
  std::vector<int> particleIndices;  // indices within the rope
};

// What a rope is made from, with defaults for a rope across the game's screen.
struct RopeBlueprintDef {
  // Polyline in the rope's own space; particles are spread evenly along it by arc length.
  std::vector<glm::vec3> path{{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
  int particleCount = 60;
  float thickness = 0.05f;  // particle radius
  float particleMass = 1.0f;
  // Groups spread evenly along the path: group 0 at the first end, the last group at the other.
  int groupCount = kMinGroupCount;

  static constexpr int kMinGroupCount = 7;   // the game binds groups 0 and 6 to the ends
  static constexpr int kMinParticleCount = 2;
};

// The built form of a definition: particle positions, structural elements and groups.
// Bad values in the definition are reported and replaced by safe ones.
class RopeBlueprint {
 public:
  explicit RopeBlueprint(const RopeBlueprintDef& def = {});

  std::span<const glm::vec3> Positions() const { return positions_; }
  std::span<const StructuralElement> Elements() const { return elements_; }
  std::span<const ParticleGroup> Groups() const { return groups_; }
  int ParticleCount() const { return static_cast<int>(positions_.size()); }
  float Thickness() const { return thickness_; }
  void SetThickness(float thickness);
  float ParticleMass() const { return particleMass_; }
  float RestLength() const;

 private:
  void SpreadAlongPath(const std::vector<glm::vec3>& path, int particleCount);
  void BuildGroups(int groupCount);

  std::vector<glm::vec3> positions_;
  std::vector<StructuralElement> elements_;
  std::vector<ParticleGroup> groups_;
  float thickness_ = 0.05f;
  float particleMass_ = 1.0f;
};

}  // namespace rope
