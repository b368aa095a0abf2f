/*
 * Gives frame tests receivers that append their label to one journal, so the order of its entries
 * is the order of reception. A manager can also throw or broadcast further down, while a view
 * counts its initialisations instead. The journal is held by reference and must outlive its
 * receivers.
 */
#pragma once
// Managers, presenters and views for tests of the frame: each receiver notes its label in a
// shared journal when it receives an event.
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/base_event_args.h"
#include "framework/core/base_manager.h"
#include "framework/ui/base_presenter.h"
#include "framework/ui/base_view.h"

namespace vesk::testing {

struct Ping : framework::core::BaseEventArgs {};

using Journal = std::vector<std::string>;

class TestManager : public framework::core::BaseManager {
 public:
  TestManager(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::string_view TypeName() const override { return "TestManager"; }
  void Receive(const framework::core::BaseEventArgs* e) override {
    // Noted before anything else, so a manager that throws still shows up, and ahead of whatever
    // it broadcasts to.
    journal_.push_back(label_);
    // With both flags set the throw wins and nothing is passed down.
    if (failOnReceive) throw std::runtime_error(label_ + " failed");
    if (passDown) BroadcastDownward(e);
  }

  bool failOnReceive = false;
  bool passDown = false;

 private:
  Journal& journal_;
  std::string label_;
};

class TestView : public framework::ui::BaseView {
 public:
  int initializeCount = 0;

 protected:
  void Initialize() override { ++initializeCount; }
};

class TestPresenter : public framework::ui::BasePresenter {
 public:
  TestPresenter(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::string_view TypeName() const override { return "TestPresenter"; }
  void Receive(const framework::core::BaseEventArgs*) override { journal_.push_back(label_); }

 private:
  Journal& journal_;
  std::string label_;
};

}  // namespace vesk::testing
