#pragma once
// A small engine for tests: fixed 1/60 s frames, in-memory preferences, log captured.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine::testing {

inline constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Log::SetStderr(false); }
  ~EngineTest() override { Log::SetStderr(true); }

  void Frames(int count, double delta = kFrame) {
    for (int i = 0; i < count; ++i) engine.Tick(delta);
  }
  Scene& scene() { return engine.GetScene(); }

  Engine engine;
  LogCapture log;
};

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
