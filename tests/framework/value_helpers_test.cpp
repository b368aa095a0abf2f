// Vector conversions, alpha setters, the animator reset, get-or-add for components and the
// float-to-whole-number conversion the cash sums use.
#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "engine/material.h"
#include "engine/ui.h"
#include "framework/extensions/animator_extensions.h"
#include "framework/extensions/color_extensions.h"
#include "framework/extensions/vector3_extensions.h"
#include "framework/io/file_system.h"
#include "framework/utility/get_or_add_component_utility.h"
#include "framework/utility/wrapping_int32.h"
#include "support/engine_test.h"
#include "support/temp_folder.h"

namespace vesk::testing {
namespace {

using framework::extensions::AnimatorExtensions;
using framework::extensions::ColorExtensions;
using framework::extensions::Vector3Extensions;
using framework::utility::GetOrAddComponentUtility;
using framework::utility::SerializableVector3;

// Small helpers are checked one at a time, by comparing the values or components they leave
// behind. The conversion and truncation tests stand alone, while those on images, labels,
// animators and components use a scene object that the fixture creates for each test. The
// component tests also pin down timing: a destroyed component must not be returned again, and a
// removed one lives until its frame ends.
TEST(VectorConversionTest, CopiesTheThreeComponentsBothWays) {
  const glm::vec3 vector(1.5f, -2.0f, 3.25f);
  const SerializableVector3 stored = Vector3Extensions::FromVector3(vector);
  EXPECT_EQ(stored, SerializableVector3(1.5f, -2.0f, 3.25f));
  EXPECT_EQ(Vector3Extensions::ToVector3(stored), vector);
}

TEST(VectorConversionTest, SerialisesAsXYZ) {
  test_support::TempFolder folder;
  const std::string path = folder.File("vector.json");
  framework::io::FileSystem::Save(path, SerializableVector3(1.0f, 2.5f, -3.0f));
  // The values are exact in binary, so the text is short and predictable. Whole numbers keep their
  // .0 because they are stored as floating point.
  EXPECT_EQ(framework::io::FileSystem::ReadAllText(path), R"({"x":1.0,"y":2.5,"z":-3.0})");
  EXPECT_EQ(framework::io::FileSystem::Load<SerializableVector3>(path), SerializableVector3(1.0f, 2.5f, -3.0f));
}

class ValueHelpersTest : public test_support::EngineTest {
 protected:
  engine::SceneObject& object = scene().CreateObject("object");
};

// Casting NaN or a float outside the range to an integer is undefined in C++, so the helper must
// deal with those first. INT32_MAX itself has no exact float: the nearest is 2147483648, which
// must clamp, and the next float below it is 128 less, 2147483520, which fits.
TEST(TruncateToInt32Test, TruncatesTowardZeroAndClampsWhatDoesNotFit) {
  const std::pair<float, std::int32_t> cases[] = {
      {1.9f, 1},          {-1.9f, -1},          {0.0f, 0},           {std::nanf(""), 0},
      {3e9f, INT32_MAX},  {2147483648.0f, INT32_MAX}, {-3e9f, INT32_MIN}, {-2147483648.0f, INT32_MIN},
      {2147483520.0f, 2147483520},  // the largest float below 2^31 converts as it is
  };
  for (const auto& [value, whole] : cases) EXPECT_EQ(framework::utility::TruncateToInt32(value), whole) << value;
}

// Image and label expose their colour as a member, but the material goes through a getter and
// setter, so each kind is tried. Exact comparison works because the other channels are only
// carried over.
TEST_F(ValueHelpersTest, SetAlphaKeepsRedGreenAndBlue) {
  auto& image = object.Add<engine::Image>();
  auto& label = object.Add<engine::TextLabel>();
  image.color = {0.1f, 0.2f, 0.3f, 1.0f};
  label.color = {0.4f, 0.5f, 0.6f, 0.7f};
  engine::Material material("m", "unlit");
  material.SetMainColor({0.7f, 0.8f, 0.9f, 1.0f});
  ColorExtensions::SetAlpha(image, 0.25f);
  ColorExtensions::SetAlpha(label, 0.0f);
  ColorExtensions::SetAlpha(material, 0.5f);
  EXPECT_EQ(image.color, engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
  EXPECT_EQ(label.color, engine::Color(0.4f, 0.5f, 0.6f, 0.0f));
  EXPECT_EQ(material.MainColor(), engine::Color(0.7f, 0.8f, 0.9f, 0.5f));
}

TEST_F(ValueHelpersTest, ResetAllTriggersClearsEveryTrigger) {
  auto& animator = object.Add<engine::Animator>();
  animator.transitions = {{"Open", "Closed", "Opened"}};
  // Open leads only from Closed to Opened, so starting in Opened leaves the trigger unused and
  // still set for the reset to clear.
  animator.state = "Opened";
  animator.SetTrigger("Open");   // no transition from Opened: stays set
  animator.SetTrigger("Shake");  // no transition at all: stays set
  // Without these checks the test could pass on triggers that were never set.
  ASSERT_TRUE(animator.IsTriggerSet("Open"));
  ASSERT_TRUE(animator.IsTriggerSet("Shake"));
  AnimatorExtensions::ResetAllTriggers(animator);
  EXPECT_FALSE(animator.IsTriggerSet("Open"));
  EXPECT_FALSE(animator.IsTriggerSet("Shake"));
  // Clearing triggers must not move the animator to another state.
  EXPECT_EQ(animator.state, "Opened");
}

TEST_F(ValueHelpersTest, GetOrAddComponentAddsOnlyOnce) {
  auto& first = GetOrAddComponentUtility::GetOrAddComponent<engine::Image>(object);
  auto& second = GetOrAddComponentUtility::GetOrAddComponent<engine::Image>(object);
  // Equal addresses show that the second call found the first component, and the count shows that
  // no hidden extra was added.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(object.FindAll<engine::Image>().size(), 1u);
}

TEST_F(ValueHelpersTest, GetOrAddComponentReplacesADestroyedOne) {
  auto& first = object.Add<engine::Image>();
  // The reference to the destroyed component is not used after this. The lookup has to pass over
  // it and add a new one.
  scene().DestroyNow(first);
  auto& added = GetOrAddComponentUtility::GetOrAddComponent<engine::Image>(object);
  EXPECT_TRUE(added.Alive());
  EXPECT_EQ(object.Find<engine::Image>(), &added);
}

TEST_F(ValueHelpersTest, RemoveComponentDestroysAtTheEndOfTheFrame) {
  auto& image = object.Add<engine::Image>();
  GetOrAddComponentUtility::RemoveComponent<engine::Image>(object);
  // Removal is deferred, so code running later in the same frame can still use the component.
  // After the frame the reference must not be touched, and the test asks the object instead.
  EXPECT_TRUE(image.Alive());
  Frames(1);
  EXPECT_EQ(object.Find<engine::Image>(), nullptr);
  GetOrAddComponentUtility::RemoveComponent<engine::Image>(object);  // none left: nothing happens
  Frames(1);
  EXPECT_TRUE(object.Alive());
}

}  // namespace
}  // namespace vesk::testing
