// Template factories: the made item is inactive at the origin with scale 1 and already set up.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "framework/utility/factories/abs_scene_object_factory.h"
#include "support/engine_test.h"

namespace vesk::testing {
namespace {

using framework::utility::factories::AbsSceneObjectFactory;
using framework::utility::factories::IFactoryItem;
using framework::utility::factories::IFactoryItemArg;

// Carries a number that differs between the factory calls of a test, so a check on Arg() shows
// which call set the item up.
struct Size : IFactoryItemArg {
  explicit Size(int v) : value(v) {}
  int value;
};

enum class Kind { Small, Large };

// Notes what it was set up with and whether its object was active at that moment.
template <class Interface>
class NotingItem : public engine::Component, public Interface {
 public:
  const Size& Arg() const override { return arg_; }
  void SetArg(const Size& arg) override { arg_ = arg; }
  void ReInitialize(const Size& arg) override {
    SetArg(arg);
    ++reInitializeCount;
    // Recorded during the call, because the state at set-up cannot be seen from outside once
    // GetItem has returned.
    activeWhenSetUp = object().IsSwitchedOn();
  }
  int reInitializeCount = 0;
  // Starts as true so that a factory which never calls ReInitialize fails the check for false.
  bool activeWhenSetUp = true;

 private:
  // Size has no default constructor, so the member needs a starting value; no test asks for 0.
  Size arg_{0};
};

using Item = NotingItem<IFactoryItem<Size>>;

// The kind is fixed when the template builds the item, so TemplateType() reveals which template
// the factory picked.
class KindItem : public NotingItem<IFactoryItem<Size, Kind>> {
 public:
  explicit KindItem(Kind kind) : kind_(kind) {}
  Kind TemplateType() const override { return kind_; }

 private:
  Kind kind_;
};

// Both factories are empty because the tests exercise the base class alone.
class ItemFactory : public AbsSceneObjectFactory<Item, Size> {};
class KindFactory : public AbsSceneObjectFactory<KindItem, Size, Kind> {};

// A template that places its root away from the origin, scaled and turned.
template <class T, class... Args>
engine::Template<T> OffsetTemplate(Args... args) {
  // Captures the arguments by value, since the function runs later, when the factory makes an
  // item.
  return engine::Template<T>([=](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("item");
    // Position, rotation and scale all differ from the expected result, so a factory that forgets
    // to reset one of them is caught.
    root.transform().SetPosition({5.0f, -5.0f, 5.0f});
    root.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    root.transform().SetLocalScale(glm::vec3(2.0f));
    root.Add<T>(args...);
    return root;
  });
}

class FactoryTest : public test_support::EngineTest {
 protected:
  static void ExpectMadeInactiveAtOriginWithUnitScale(const engine::Component& item, int size) {
    const engine::Transform& transform = item.object().transform();
    EXPECT_FALSE(item.object().IsSwitchedOn());
    EXPECT_EQ(transform.Position(), glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(transform.Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    // The reference cast throws if the item lacks this interface. Keyed items go through it too,
    // so their interface must also be an IFactoryItem<Size>.
    const auto& noted = dynamic_cast<const IFactoryItem<Size>&>(item);
    EXPECT_EQ(noted.Arg().value, size);
  }
};

TEST_F(FactoryTest, ItemIsMadeInactiveAtTheOriginWithUnitScaleAndSetUp) {
  auto& factory = scene().CreateObject("factory").Add<ItemFactory>();
  factory.SetTemplate(OffsetTemplate<Item>());
  Item& item = factory.GetItem(Size(4));
  ExpectMadeInactiveAtOriginWithUnitScale(item, 4);
  EXPECT_EQ(item.reInitializeCount, 1);
  EXPECT_FALSE(item.activeWhenSetUp);
  EXPECT_EQ(item.object().transform().Parent(), nullptr);
}

TEST_F(FactoryTest, ItemIsMadeUnderTheContainerAtTheWorldOrigin) {
  auto& factory = scene().CreateObject("factory").Add<ItemFactory>();
  factory.SetTemplate(OffsetTemplate<Item>());
  engine::SceneObject& container = scene().CreateObject("container");
  // Away from the origin, so an item placed relative to its container would end up at 1, 2, 3 and
  // fail the position check.
  container.transform().SetPosition({1.0f, 2.0f, 3.0f});
  Item& item = factory.GetItem(Size(7), container.transform());
  EXPECT_EQ(item.object().transform().Parent(), &container.transform());
  ExpectMadeInactiveAtOriginWithUnitScale(item, 7);
}

TEST_F(FactoryTest, KeyedFactoryMakesTheItemOfTheAskedKind) {
  auto& factory = scene().CreateObject("factory").Add<KindFactory>();
  factory.SetTemplates({{Kind::Small, OffsetTemplate<KindItem>(Kind::Small)},
                        {Kind::Large, OffsetTemplate<KindItem>(Kind::Large)}});
  KindItem& large = factory.GetItem(Kind::Large, Size(9));
  EXPECT_EQ(large.TemplateType(), Kind::Large);
  EXPECT_EQ(large.reInitializeCount, 1);
  ExpectMadeInactiveAtOriginWithUnitScale(large, 9);
  // The first item serves as the container here; only the kind of the second is checked.
  KindItem& small = factory.GetItem(Kind::Small, Size(1), large.transform());
  EXPECT_EQ(small.TemplateType(), Kind::Small);
}

TEST_F(FactoryTest, KeyedFactoryWithoutATemplateForTheKindRefuses) {
  auto& factory = scene().CreateObject("factory").Add<KindFactory>();
  // One kind does have a template, so the refusal comes from the missing key and not from an empty
  // factory.
  factory.SetTemplates({{Kind::Small, OffsetTemplate<KindItem>(Kind::Small)}});
  EXPECT_THROW(factory.GetItem(Kind::Large, Size(1)), std::logic_error);
}

// The template yields an object without an Item. GetItem returns a reference and has nothing to
// refer to, so it must throw.
TEST_F(FactoryTest, ATemplateWithoutTheItemComponentRefuses) {
  auto& factory = scene().CreateObject("factory").Add<ItemFactory>();
  factory.SetTemplate(engine::Template<Item>(
      [](engine::Scene& scene) -> engine::SceneObject& { return scene.CreateObject("bare"); }));
  EXPECT_THROW(factory.GetItem(Size(1)), std::logic_error);
}

}  // namespace
}  // namespace vesk::testing
