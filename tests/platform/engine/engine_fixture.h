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
  int ExecutionOrder() const override { return order_; }
  std::function<void()> onStart;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
  int order_;
};

}  // namespace engine::testing
