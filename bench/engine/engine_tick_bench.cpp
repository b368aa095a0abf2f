// Per-frame cost of the engine: 2,000 objects with 3 updating components each, one Tick against a
// bare loop making the same 6,000 virtual calls. Prints both and their ratio (goal below 1.5).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bare_work.h"
#include "engine/engine.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kComponentsPerObject = 3;
constexpr int kRounds = 2000;

struct Ticker : engine::Component {
  long counter = 0;
  void OnFrame() override { ++counter; }
};

template <class Body>
double MedianNs(Body&& body) {
  std::vector<double> samples;
  samples.reserve(kRounds);
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    body();
    samples.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(samples.begin(), samples.begin() + kRounds / 2, samples.end());
  return samples[kRounds / 2];
}

}  // namespace

int main() {
  engine::Engine engine;
  for (int i = 0; i < kObjects; ++i) {
    engine::SceneObject& object = engine.GetScene().CreateObject("object");
    for (int c = 0; c < kComponentsPerObject; ++c) object.Add<Ticker>();
  }
  engine.Tick(1.0 / 60.0);  // starts everything

  // The bare loop gets the same scattered heap layout: one allocation per object.
  std::vector<std::unique_ptr<bench::Work>> owned;
  std::vector<bench::Work*> bare;
  for (int i = 0; i < kObjects * kComponentsPerObject; ++i) {
    owned.push_back(bench::MakeWork());
    bare.push_back(owned.back().get());
  }

  const double tickNs = MedianNs([&] { engine.Tick(1.0 / 60.0); });
  const double bareNs = MedianNs([&] {
    for (bench::Work* work : bare) work->Step();
  });
  std::printf("engine tick, %d objects x %d components: %.1f us\n", kObjects, kComponentsPerObject, tickNs / 1e3);
  std::printf("bare loop, same virtual calls:          %.1f us\n", bareNs / 1e3);
  std::printf("tick ratio engine/bare: %.2f\n", tickNs / bareNs);
  return 0;
}
