#pragma once
// Facts of the play that a run may record as a stream: a tear, a sale, a purchase, ... Each is a
// name with a few named values. The game sends them as they happen; nothing is kept, and with no
// listener attached a send costs a test of one pointer.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

using PlayEventValue = std::variant<std::int64_t, double, std::string>;
using PlayEventField = std::pair<std::string_view, PlayEventValue>;

class PlayEventChannel {
 public:
  using Listener = std::function<void(std::string_view name, std::initializer_list<PlayEventField> fields)>;

  // One listener at a time (the run's recorder); an empty one detaches it.
  void Listen(Listener listener) { listener_ = std::move(listener); }
  bool Listening() const { return static_cast<bool>(listener_); }

  void Send(std::string_view name, std::initializer_list<PlayEventField> fields = {}) const {
    if (listener_) listener_(name, fields);
  }

 private:
  Listener listener_;
};

}  // namespace engine
