#pragma once
// The engine tests' fixture and a component that journals its hooks.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "support/engine_test.h"

namespace engine::testing {

using test_support::EngineTest;
using test_support::kFrame;

// Records every hook it receives into a shared journal as "name:Hook".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name, int order = 0)
      : journal_(journal), name_(std::move(name)), order_(order) {}
  int HookOrder() const override { return order_; }
  std::function<void()> onStart;

 protected:
  void OnCreated() override { Note("OnCreated"); }
  void OnActivated() override { Note("OnActivated"); }
  void OnFirstFrame() override {
    Note("OnFirstFrame");
    if (onStart) onStart();
  }
  void OnFrame() override { Note("OnFrame"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnDeactivated() override { Note("OnDeactivated"); }
  void OnDestroying() override { Note("OnDestroying"); }

 private:
  void Note(const char* hook) { journal_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
  int order_;
};

}  // namespace engine::testing
