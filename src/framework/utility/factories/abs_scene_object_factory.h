#pragma once
// Factory bases that make configured items from templates set in the scene. Derive a concrete
// factory for a concrete item type.
//   AbsSceneObjectFactory<T, TArg>         one template (_template)
//   AbsSceneObjectFactory<T, TArg, TEnum>  one template per kind (_templates), picked by
//                                          TemplateType; a kind without a template is a set-up
//                                          error (std::logic_error)
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object_template.h"
#include "engine/transform.h"
#include "framework/utility/factories/factory_item_maker.h"
#include "framework/utility/factories/i_factory_item.h"

namespace vesk::framework::utility::factories {

template <class T, class TArg, class TEnum = void>
class AbsSceneObjectFactory;

template <class T, class TArg>
class AbsSceneObjectFactory<T, TArg, void> : public engine::Component {
  static_assert(std::is_base_of_v<engine::Component, T>, "factory items are components");
  static_assert(std::is_base_of_v<IFactoryItem<TArg>, T>, "factory items implement IFactoryItem<TArg>");

 public:
  // Scene data: the template whose root carries the item component.
  void SetTemplate(engine::Template<T> objectTemplate) { _template = std::move(objectTemplate); }

  template <class TItem = T>
  TItem& GetItem(const TArg& arg, engine::Transform& parentContainer) {
    return MakeFactoryItem<TItem>(scene(), _template, arg, &parentContainer);
  }
  template <class TItem = T>
  TItem& GetItem(const TArg& arg) {
    return MakeFactoryItem<TItem>(scene(), _template, arg, nullptr);
  }

 protected:
  AbsSceneObjectFactory() = default;

 private:
  engine::Template<T> _template;
};

template <class T, class TArg, class TEnum>
class AbsSceneObjectFactory : public engine::Component {
  static_assert(std::is_base_of_v<engine::Component, T>, "factory items are components");
  static_assert(std::is_base_of_v<IFactoryItem<TArg, TEnum>, T>, "factory items implement IFactoryItem<TArg, TEnum>");

 public:
  // Scene data: one template per kind. A template cannot be asked for its kind before it is
  // built, so each is listed with the TemplateType its item reports.
  struct KindTemplate {
    TEnum templateType;
    engine::Template<T> objectTemplate;
  };
  void SetTemplates(std::vector<KindTemplate> templates) { _templates = std::move(templates); }

  template <class TTemplate = T>
  TTemplate& GetItem(TEnum templateType, const TArg& arg, engine::Transform& parentContainer) {
    return MakeFactoryItem<TTemplate>(scene(), GetTemplate<TTemplate>(templateType), arg, &parentContainer);
  }
  template <class TTemplate = T>
  TTemplate& GetItem(TEnum templateType, const TArg& arg) {
    return MakeFactoryItem<TTemplate>(scene(), GetTemplate<TTemplate>(templateType), arg, nullptr);
  }

 protected:
  AbsSceneObjectFactory() = default;

 private:
  // The first template listed for templateType.
  template <class TTemplate>
  const engine::Template<T>& GetTemplate(TEnum templateType) const {
    for (const KindTemplate& entry : _templates)
      if (entry.templateType == templateType) return entry.objectTemplate;
    throw std::logic_error("no factory template for kind " +
                           std::to_string(static_cast<std::underlying_type_t<TEnum>>(templateType)));
  }

  std::vector<KindTemplate> _templates;
};

}  // namespace vesk::framework::utility::factories
