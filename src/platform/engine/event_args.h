#pragma once
// The plain base of every event argument: carries nothing itself, so events with no data need
// no fields and events with data derive from it. Told apart by their run-time type.
namespace engine {

class EventArgs {
 public:
  EventArgs() = default;
  EventArgs(const EventArgs&) = default;
  EventArgs& operator=(const EventArgs&) = default;
  virtual ~EventArgs() = default;
};

}  // namespace engine
