#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world-space views.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"

namespace engine {

class SceneObject;

class Transform : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 position) { localPosition_ = position; }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat rotation) { localRotation_ = glm::normalize(rotation); }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 scale) { localScale_ = scale; }

  // The local placement exactly as it is held, to be put back bit for bit (SetLocalRotation
  // normalises): drawing between two steps moves objects for a moment and back.
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
  };
  Pose LocalPose() const { return {localPosition_, localRotation_, localScale_}; }
  void SetLocalPose(const Pose& pose) {
    localPosition_ = pose.position;
    localRotation_ = pose.rotation;
    localScale_ = pose.scale;
  }

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 position);
  glm::quat Rotation() const;
  void SetRotation(glm::quat rotation);
  // Rotation in degrees about x, y and z (applied z, then x, then y).
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 EulerAngles() const;

  glm::mat4 LocalToWorld() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  Transform* Parent() const { return parent_; }
  // With worldPositionStays the object keeps its world placement under the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();

 private:
  friend class Scene;
  void DetachFromParent();
  void MarkTransformDestroyed() { MarkDestroyed(); }

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

glm::quat EulerDegrees(glm::vec3 degrees);
glm::quat AngleAxisDegrees(float degrees, glm::vec3 axis);

}  // namespace engine
