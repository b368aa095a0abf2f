/*
 * Checks that handles to world objects stay meaningful as spheres and boxes come and go. A handle
 * whose object is gone must read defaults and write nothing, even once a new object occupies its
 * slot, while handles to surviving objects must keep finding their own data.
 */
#include <gtest/gtest.h>

#include "physics/world.h"

namespace physics {
namespace {

TEST(WorldHandles, StaleHandlesReadDefaultsAndWriteNothing) {
  World world;
  int ownerA = 0;
  int ownerB = 0;
  SphereDef def;
  def.owner = &ownerA;
  const SphereId a = world.CreateSphere(def);
  const int colliderA = world.ColliderIndex(a);
  world.DestroySphere(a);
  EXPECT_FALSE(world.IsValid(a));
  EXPECT_EQ(world.Colliders().Get(colliderA), nullptr);

  def.owner = &ownerB;
  def.position = {1.0f, 2.0f, 3.0f};
  const SphereId b = world.CreateSphere(def);  // reuses a's slot
  EXPECT_EQ(b.slot, a.slot);
  // Both ids name the same slot, so a write that looked at the slot alone would move b to 9, 9, 9.
  world.SetPosition(a, {9.0f, 9.0f, 9.0f});
  EXPECT_EQ(world.Position(b), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(world.Position(a), glm::vec3(0.0f));
  EXPECT_EQ(world.ColliderIndex(a), -1);
  ASSERT_NE(world.Colliders().Get(world.ColliderIndex(b)), nullptr);
  EXPECT_EQ(world.Colliders().Get(world.ColliderIndex(b))->owner, &ownerB);
}

TEST(WorldHandles, RemovingASphereKeepsTheOthersIntact) {
  World world;
  std::vector<SphereId> ids;
  for (int i = 0; i < 5; ++i) {
    SphereDef def;
    def.position = {static_cast<float>(i), 0.0f, 0.0f};
    def.mass = static_cast<float>(i + 1);
    ids.push_back(world.CreateSphere(def));
  }
  // Takes one from the middle: ids 0, 2, 3 and 4 must still read x = 0, 2, 3, 4 and masses 1, 3,
  // 4, 5, however the rest are stored.
  world.DestroySphere(ids[1]);
  for (const int i : {0, 2, 3, 4}) {
    EXPECT_EQ(world.Position(ids[static_cast<std::size_t>(i)]).x, static_cast<float>(i));
    EXPECT_EQ(world.Mass(ids[static_cast<std::size_t>(i)]), static_cast<float>(i + 1));
  }
  EXPECT_EQ(world.SphereCount(), 4u);
}

TEST(WorldHandles, BoxesHaveCollidersWithOwners) {
  World world;
  int owner = 0;
  BoxDef def;
  def.owner = &owner;
  const BoxId box = world.CreateBox(def);
  const int collider = world.ColliderIndex(box);
  ASSERT_NE(world.Colliders().Get(collider), nullptr);
  EXPECT_EQ(world.Colliders().Get(collider)->shape, ColliderShape::kBox);
  EXPECT_EQ(world.Colliders().Get(collider)->owner, &owner);
  world.DestroyBox(box);
  EXPECT_EQ(world.Colliders().Get(collider), nullptr);
  // A stale sphere's collider index is -1, so that lookup has to give null too.
  EXPECT_EQ(world.Colliders().Get(-1), nullptr);
}

}  // namespace
}  // namespace physics
