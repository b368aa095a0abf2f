#pragma once
// Templates: stored object descriptions. A template is a builder that makes a fresh object tree
// with its components and field values; the scene places it and then runs the creation hooks.
#include <functional>
#include <utility>

namespace engine {

class SceneObject;
class Scene;

class ObjectTemplate {
 public:
  using Builder = std::function<SceneObject&(Scene&)>;

  ObjectTemplate() = default;
  explicit ObjectTemplate(Builder builder) : builder_(std::move(builder)) {}

  explicit operator bool() const { return static_cast<bool>(builder_); }
  SceneObject& Build(Scene& scene) const { return builder_(scene); }

 private:
  Builder builder_;
};

// A template whose root object carries a component of type T.
template <class T>
class Template : public ObjectTemplate {
 public:
  using ObjectTemplate::ObjectTemplate;
};

}  // namespace engine
