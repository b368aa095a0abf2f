/*
 * Keeps a material's colours and floats in two separate maps keyed by property name, so one name
 * can hold a value in each. Setters add or overwrite, and nothing checks a name against the
 * shader.
 */
#pragma once
// A material: a shader name and named colour and float properties ("_BaseColor",
// "_FresnelColor", "_FresnelPower", "_TintColor", the main colour "_Color").
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/color.h"

namespace engine {

inline constexpr const char* kMainColor = "_Color";

class Material {
 public:
  Material() = default;
  Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& Name() const { return name_; }
  const std::string& Shader() const { return shader_; }

  void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
  Color GetColor(std::string_view property) const;
  // Tells a colour that was set to white from one never set, which GetColor answers alike.
  bool HasColor(std::string_view property) const { return colors_.contains(property); }
  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const;
  bool HasFloat(std::string_view property) const { return floats_.contains(property); }

  Color MainColor() const { return GetColor(kMainColor); }
  void SetMainColor(Color value) { SetColor(kMainColor, value); }

  // The copy has its own maps, so changing it leaves other holders of this material untouched.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::string name_;
  std::string shader_;
  // std::less<> lets a string_view be looked up without building a std::string first.
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
